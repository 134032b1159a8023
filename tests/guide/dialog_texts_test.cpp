#include "guide/message_catalogue.h"

#include <QDirIterator>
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

// The Thai string literals written inside the arguments of a call that opens just before from;
// literals that only blanks separate are one text, as the compiler joins them.
QStringList ThaiLiteralsOfCall(const QString &source, qsizetype from)
{
    QStringList texts;
    QString current;
    bool open = false; // current may still be joined by the next literal
    int depth = 1;
    for (qsizetype i = from; i < source.size() && depth > 0; ++i) {
        const QChar c = source.at(i);
        if (c == u'"') {
            const qsizetype end = LiteralEnd(source, i);
            const QString text = Unescaped(QStringView(source).mid(i + 1, end - i - 1));
            current = open ? current + text : text;
            open = true;
            i = end;
            continue;
        }
        if (c.isSpace())
            continue;
        if (open && IsThai(current))
            texts.append(current);
        open = false;
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
    }
    return texts;
}

// Every Thai text a window of the program writes straight into a call of the dialogs port.
QList<WrittenText> ThaiTextsGivenToTheDialogs()
{
    static const QRegularExpression call(
        QStringLiteral("Dialogs\\(\\)\\s*\\.\\s*(?:message|error|askYesNo|inputText)\\s*\\("));
    const QString root = QStringLiteral(LARDERON_SOURCE_DIR "/src");
    QList<WrittenText> found;
    QDirIterator files(root, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto it = call.globalMatch(source); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            for (const QString &text : ThaiLiteralsOfCall(source, match.capturedEnd()))
                found.append({path.mid(root.size() + 1), text});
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
    ASSERT_GE(texts.size(), 20);
    const QString page = MessagesPageHtml();
    QStringList missing;
    for (const WrittenText &written : texts)
        if (!OnThePage(written.text).match(page).hasMatch())
            missing.append(written.file + QStringLiteral(": ") + written.text);
    missing.removeDuplicates();
    EXPECT_EQ(missing.join(u'\n').toStdString(), "")
        << "give each a meaning and what to do in the message catalogue, then larderon-guide-tool messages";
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

TEST(MessagesPage, TheSearchJoinsAdjacentLiteralsAndSkipsEnglish)
{
    const QString source = QStringLiteral(
        "f(this, QStringLiteral(\"ก \"\n  \"ข\\n\").arg(g(\"x\")), tr(\"English only\"), QString::fromUtf8(\"ค \\\"ง\\\"\")); h(\"จ\")");
    EXPECT_EQ(ThaiLiteralsOfCall(source, 2),
              QStringList({QStringLiteral("ก ข\n"), QStringLiteral("ค \"ง\"")}));
}
