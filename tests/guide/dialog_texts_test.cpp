#include "guide/message_catalogue.h"

#include <QDirIterator>
#include <QHash>
#include <QSet>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct WrittenText
{
    QString file; // relative to the source tree
    QString text; // as the program holds it, escapes undone, %1 left in place
};

bool IsThai(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F)
            return true;
    return false;
}

// The end of the string literal that opens at quote (the index of its closing quote).
qsizetype LiteralEnd(const QString &source, qsizetype quote)
{
    qsizetype i = quote + 1;
    while (i < source.size() && source.at(i) != u'"')
        i += source.at(i) == u'\\' ? 2 : 1;
    return i;
}

QString Unescaped(QStringView body)
{
    QString text;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body.at(i) != u'\\' || i + 1 == body.size()) {
            text.append(body.at(i));
            continue;
        }
        const QChar next = body.at(++i);
        text.append(next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next);
    }
    return text;
}

// The index of the bracket that closes the one opened just before from (string literals skipped).
qsizetype ClosingBracket(const QString &source, qsizetype from, QChar open, QChar close)
{
    int depth = 1;
    qsizetype i = from;
    for (; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (c == u'"')
            i = LiteralEnd(source, i);
        else if (c == open)
            ++depth;
        else if (c == close && --depth == 0)
            break;
    }
    return i;
}

// The Thai string literals of a piece of code; literals that only blanks separate are one text, as
// the compiler joins them.
QStringList ThaiLiterals(const QString &code)
{
    QStringList texts;
    QString current;
    bool open = false; // current may still be joined by the next literal
    for (qsizetype i = 0; i <= code.size(); ++i) {
        if (i < code.size() && code.at(i) == u'"') {
            const qsizetype end = LiteralEnd(code, i);
            const QString text = Unescaped(QStringView(code).mid(i + 1, end - i - 1));
            current = open ? current + text : text;
            open = true;
            i = end;
            continue;
        }
        if (i < code.size() && code.at(i).isSpace())
            continue;
        if (open && IsThai(current))
            texts.append(current);
        open = false;
    }
    return texts;
}

// The Thai texts written inside the arguments of a call that opens just before from.
QStringList ThaiLiteralsOfCall(const QString &source, qsizetype from)
{
    return ThaiLiterals(source.mid(from, ClosingBracket(source, from, u'(', u')') - from));
}

struct Sources
{
    QHash<QString, QString> files; // relative path -> text, every .cpp and .h under src
};

Sources ReadSources()
{
    const QString root = QStringLiteral(LARDERON_SOURCE_DIR "/src");
    Sources sources;
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            sources.files.insert(path.mid(root.size() + 1), QString::fromUtf8(file.readAll()));
    }
    return sources;
}

// The Thai texts a file gives the variable name, in "name = ...;" or "name += ...;".
QStringList ThaiTextsGivenTo(const QString &name, const QString &source)
{
    const QRegularExpression assignment(QStringLiteral("\\b%1\\s*\\+?=(?!=)([^;]*);").arg(name));
    QStringList texts;
    for (auto it = assignment.globalMatch(source); it.hasNext();)
        texts += ThaiLiterals(it.next().captured(1));
    return texts;
}

// Every Thai text the program gives the dialogs port: written straight into a call of the port, or
// returned by a function that such a call asks for its text and whose name says it gives one
// ("BackupDoneText" in Dialogs().message(this, BackupDoneText(outcome))), put into a variable
// that such a call is given, or made into a failure or a problem that a window shows.
QList<WrittenText> ThaiTextsGivenToTheDialogs()
{
    static const QRegularExpression call(
        QStringLiteral("Dialogs\\(\\)\\s*\\.\\s*(?:message|error|askYesNo|inputText)\\s*\\("));
    static const QRegularExpression messageFunction(
        QStringLiteral("\\b(\\w+(?:Text|Message|Question|Prompt|Title|Reminder|Notice))\\s*\\("));
    // A variable given as a whole argument, "question" in Dialogs().askYesNo(this, question).
    static const QRegularExpression wholeArgument(QStringLiteral("(?:^|,)\\s*([A-Za-z_]\\w*)\\s*(?=,|$)"));
    const Sources sources = ReadSources();
    QList<WrittenText> found;
    QSet<QString> functions;
    for (auto file = sources.files.cbegin(); file != sources.files.cend(); ++file) {
        if (!file.key().endsWith(QStringLiteral(".cpp")))
            continue;
        const QString &source = file.value();
        for (auto it = call.globalMatch(source); it.hasNext();) {
            const qsizetype from = it.next().capturedEnd();
            const QString arguments = source.mid(from, ClosingBracket(source, from, u'(', u')') - from);
            for (const QString &text : ThaiLiterals(arguments))
                found.append({file.key(), text});
            for (auto name = messageFunction.globalMatch(arguments); name.hasNext();)
                functions.insert(name.next().captured(1));
            for (auto name = wholeArgument.globalMatch(arguments); name.hasNext();)
                for (const QString &text : ThaiTextsGivenTo(name.next().captured(1), source))
                    found.append({file.key(), text});
        }
    }
    // Every text passes the port's own WithThaiSentence, which may put a Thai sentence before it.
    functions.insert(QStringLiteral("WithThaiSentence"));
    // A function that gives a failure or a problem gives its Thai text to the window that shows it.
    static const QRegularExpression definition(QStringLiteral(
        "\\b(QString|\\w+(?:Failure|Problem))\\s+(?:\\w+::)*(\\w+)\\s*\\([^;{)]*\\)\\s*(?:const\\s*)?\\{"));
    for (auto file = sources.files.cbegin(); file != sources.files.cend(); ++file) {
        const QString &source = file.value();
        for (auto it = definition.globalMatch(source); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            if (match.captured(1) == QStringLiteral("QString") && !functions.contains(match.captured(2)))
                continue;
            const qsizetype from = match.capturedEnd();
            for (const QString &text : ThaiLiterals(source.mid(from, ClosingBracket(source, from, u'{', u'}') - from)))
                found.append({file.key(), text});
        }
    }
    return found;
}

// text as a pattern of the messages page: escaped as the page writes it, each value the program
// fills in (%1, %2 ...) matching the bracketed word the page shows in its place.
QRegularExpression OnThePage(const QString &text)
{
    const QString shown = text.trimmed().toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    QString pattern;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(shown); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        pattern += QRegularExpression::escape(shown.mid(from, match.capturedStart() - from))
                   + QStringLiteral("\\[[^\\]<]+\\]");
        from = match.capturedEnd();
    }
    return QRegularExpression(pattern + QRegularExpression::escape(shown.mid(from)));
}

} // namespace

TEST(MessagesPage, NamesEveryThaiTextTheWindowsGiveTheDialogs)
{
    const QList<WrittenText> texts = ThaiTextsGivenToTheDialogs();
    // The windows write many of their texts in place; finding none means the search went wrong.
    ASSERT_GE(texts.size(), 40);
    const QString page = MessagesPageHtml();
    QStringList missing;
    for (const WrittenText &written : texts)
        if (!OnThePage(written.text).match(page).hasMatch())
            missing.append(written.file + QStringLiteral(": ") + written.text);
    missing.removeDuplicates();
    missing.sort();
    EXPECT_TRUE(missing.isEmpty())
        << "give each a meaning and what to do in the message catalogue, then larderon-guide-tool messages:\n"
        << missing.join(u'\n').toStdString();
}

TEST(MessagesPage, ThePagePatternFitsTheBracketedValues)
{
    struct Case
    {
        QString text;
        QString page;
        bool found;
    };
    const QList<Case> cases = {
        {QStringLiteral("พิมพ์เอกสารเลขที่ %1 ไม่ได้\n%2"), QStringLiteral("<b>พิมพ์เอกสารเลขที่ [เลขที่] ไม่ได้<br>[เหตุผล]</b>"), true},
        {QStringLiteral("\nต้องการบันทึก <PDF>"), QStringLiteral("ต้องการบันทึก &lt;PDF&gt;"), true},
        {QStringLiteral("จำนวน %1 รายการ"), QStringLiteral("จำนวน %1 รายการ"), false},
        {QStringLiteral("จำนวน %1 รายการ"), QStringLiteral("จำนวน  รายการ"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OnThePage(c.text).match(c.page).hasMatch(), c.found) << c.text.toStdString();
}

TEST(MessagesPage, TheSearchJoinsAdjacentLiteralsStopsAtTheCallsEndAndSkipsEnglish)
{
    const QString source = QStringLiteral(
        "f(this, QStringLiteral(\"ก \"\n  \"ข\\n\").arg(g(\"x\")), tr(\"English only\"), QString::fromUtf8(\"ค \\\"ง\\\"\")); h(\"จ\")");
    EXPECT_EQ(ThaiLiteralsOfCall(source, 2),
              QStringList({QStringLiteral("ก ข\n"), QStringLiteral("ค \"ง\"")}));
}

TEST(MessagesPage, TheSearchFollowsAVariableThroughItsAssignments)
{
    const QString source = QStringLiteral(
        "QString text = QStringLiteral(\"ก\");\nif (text == \"ข\") text += tr(\"ค %1\").arg(n);\ncontext = \"ง\";\n");
    EXPECT_EQ(ThaiTextsGivenTo(QStringLiteral("text"), source), QStringList({QStringLiteral("ก"), QStringLiteral("ค %1")}));
}
