#include "fuzz_targets.h"

#include "app/commands.h"
#include "app/post_document_command.h"
#include "common/baht_text.h"
#include "common/dates.h"
#include "common/number_format.h"
#include "db/data_folder.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <limits>

namespace {

// The input's text as the program receives typed text: UTF-8, invalid bytes replaced.
QString Text(const QByteArray &input)
{
    return QString::fromUtf8(input);
}

// The input cut at its first NUL into two texts (a value and a mask, say).
std::pair<QString, QString> TwoTexts(const QByteArray &input)
{
    const qsizetype cut = input.indexOf('\0');
    if (cut < 0)
        return {Text(input), QString()};
    return {Text(input.left(cut)), Text(input.mid(cut + 1))};
}

void Dates(const QByteArray &input)
{
    const QString text = Text(input);
    QString message;
    const QDate date = TextToDate(text, &message);
    if (date.isValid() && DateToText(date).isEmpty())
        qFatal("a date that reads has no text");
    IsValidDateText(text);
    DateKey(text);
    FirstWord(text);
    int number = 0;
    std::memcpy(&number, input.constData(), std::min<size_t>(sizeof number, size_t(input.size())));
    ZeroPad(text, number % 64);
    MonthStartText(number % 16, number);
    MonthEndText(number >> 4, number);
}

void Numbers(const QByteArray &input)
{
    const auto [value, mask] = TwoTexts(input);
    QString message;
    double number = 0;
    if (IsNumberText(value, &message))
        number = value.trimmed().toDouble();
    else if (input.size() >= qsizetype(sizeof(double)))
        std::memcpy(&number, input.constData(), sizeof number); // any bit pattern: NaN, infinities, denormals
    FormatGeneral(number);
    FormatMask(number, mask);
    const qint64 fixed = MoneyToFixed(number);
    BahtText(fixed);
    qint64 raw = 0;
    std::memcpy(&raw, input.constData(), std::min<size_t>(sizeof raw, size_t(input.size())));
    BahtText(raw);
    NumberToWords(int(raw));
}

// The words of a command line: the input split at NULs and line breaks. Paths that leave the
// work folder are dropped, so that the commands write only where the fuzzer runs.
QStringList Words(const QByteArray &input)
{
    QStringList words;
    for (const QByteArray &piece : input.split('\0')) {
        for (const QString &word : Text(piece).split(QLatin1Char('\n'))) {
            if (word.startsWith(QLatin1Char('/')) || word.contains(QLatin1String("..")) || word.startsWith(QLatin1Char('~')))
                continue;
            words.append(word);
        }
    }
    return words;
}

QByteArray Joined(std::initializer_list<const char *> words)
{
    QByteArray joined;
    for (const char *w : words) {
        if (!joined.isEmpty())
            joined.append('\0');
        joined.append(w);
    }
    return joined;
}

// The demo data folder the commands work on, made once. "DATA" in a command line names it.
QString DemoFolder(const QString &workFolder)
{
    static QString folder;
    if (folder.isEmpty()) {
        const QString path = QDir(workFolder).filePath(QStringLiteral("data"));
        QString error;
        if (!QDir(path).exists(QStringLiteral("data.abs")) && !CreateDataFolder(path, true, &error))
            qFatal("the demo data folder could not be made: %s", qPrintable(error));
        folder = path;
    }
    return folder;
}

void Command(const QString &workFolder, const QString &command, const QByteArray &input)
{
    QStringList arguments = {QStringLiteral("larderon"), command};
    for (const QString &word : Words(input))
        arguments.append(word == u"DATA" ? DemoFolder(workFolder) : word);
    RunCommand(arguments);
}

// Values of every JSON type, of the shapes the document's members take and of shapes they do not.
QJsonValue AnyValue(QRandomGenerator &random, int depth = 0)
{
    static const QStringList texts = {QString(), QStringLiteral(" "), QStringLiteral("C0001"), QStringLiteral("S0001"),
                                      QStringLiteral("E0001"), QStringLiteral("A4-80G"), QStringLiteral("GLV-L"),
                                      QStringLiteral("P001"), QStringLiteral("000001"), QStringLiteral("999999"),
                                      QStringLiteral("31/02/2569"), QStringLiteral("15/11/2569"), QStringLiteral("25:61:61"),
                                      QStringLiteral("out"), QStringLiteral("in"), QStringLiteral("order"),
                                      QStringLiteral("ฝ่ายบัญชี สำนักงานใหญ่"), QString(300, QChar(0x0E01)),
                                      QStringLiteral("'; drop table invoice; --"), QStringLiteral("\u0000"), QString(QChar(0))};
    static const double numbers[] = {0, -1, 1e-9, 0.1, 2.5, 1e9, 1e308, -1e308, 4.9e-324, 123456789.123456};
    switch (random.bounded(depth > 2 ? 4 : 6)) {
    case 0:
        return texts.at(int(random.bounded(texts.size())));
    case 1:
        return numbers[random.bounded(int(std::size(numbers)))];
    case 2:
        return bool(random.bounded(2));
    case 3:
        return QJsonValue(QJsonValue::Null);
    case 4: {
        QJsonArray array;
        for (int i = int(random.bounded(4)); i > 0; --i)
            array.append(AnyValue(random, depth + 1));
        return array;
    }
    default: {
        QJsonObject object;
        for (const char *key : {"product", "qty", "project", "detail1", "detail2"}) {
            if (random.bounded(3))
                object.insert(QLatin1String(key), AnyValue(random, depth + 1));
        }
        return object;
    }
    }
}

// A seed document with some members given other values, removed or added, and lines changed.
QByteArray ReshapeDocument(const QByteArray &seed, QRandomGenerator &random)
{
    QJsonObject document = QJsonDocument::fromJson(seed).object();
    static const char *members[] = {"kind", "party", "employee", "date", "time", "ref", "first_number", "lines", "extra"};
    for (int i = 1 + int(random.bounded(3)); i > 0; --i) {
        const QLatin1String key(members[random.bounded(int(std::size(members)))]);
        if (random.bounded(4) == 0)
            document.remove(key);
        else
            document.insert(key, AnyValue(random));
    }
    if (random.bounded(2)) {
        QJsonArray lines = document.value(QStringLiteral("lines")).toArray();
        for (int i = int(random.bounded(5)); i > 0; --i)
            lines.append(AnyValue(random, 2));
        document.insert(QStringLiteral("lines"), lines);
    }
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

// A command line with words replaced, inserted or removed; words of the commands' own options and
// values most of the time.
QByteArray ReshapeWords(const QByteArray &seed, QRandomGenerator &random)
{
    static const QList<QByteArray> words = {
        "stock-card", "goods-in", "goods-out", "reorder", "expiry", "DATA", "A4-80G", "GLV-L", "NOPE", "--from", "--to",
        "--product", "--detail", "--group", "--sort", "--layout", "--date", "--json", "--pdf", "--csv", "--help", "--sheet",
        "--symbology", "--check-digit", "--lines", "--names", "--align", "--top", "--left", "--skip", "a4", "a9", "a10",
        "register", "ean13", "code128", "left", "centre", "right", "code", "name", "date", "group", "expiry", "1", "2",
        "0", "-3", "84", "85", "1,2,3", "1,,2", "1-4", "2.5", "1e308", "NaN", "01/11/2569", "31/02/2569", "30/11/2569",
        "ทั้งหมด", "DRINK", "out.pdf", "out.csv", "s.pdf", "", " ", "-"};
    QList<QByteArray> line = seed.split('\0');
    // The leading words (report name, data folder, product, file) stay most of the time, so that
    // most lines reach the options.
    int leading = 0;
    while (leading < line.size() && !line.at(leading).startsWith("--"))
        ++leading;
    const int first = random.bounded(10) == 0 ? 0 : leading;
    for (int i = 1 + int(random.bounded(4)); i > 0; --i) {
        const int at = first + int(random.bounded(quint32(line.size() - first + 1)));
        const QByteArray word = words.at(int(random.bounded(words.size())));
        // A word that is no option goes in place of another: most such words are an option's value.
        switch (word.startsWith("--") ? random.bounded(3) : 1 + random.bounded(2)) {
        case 0:
            line.insert(at, word);
            break;
        case 1:
            if (at < line.size())
                line[at] = word;
            break;
        default:
            if (at < line.size())
                line.removeAt(at);
            break;
        }
    }
    return line.join('\0');
}

} // namespace

QList<FuzzTarget> FuzzTargets(const QString &workFolder)
{
    return {
        {QStringLiteral("dates"),
         {"15/11/2569", "29/02/2567", "  /  /    ", "31/12/9999", "01/01/0544", "1/1/2569", "๑๕/๑๑/๒๕๖๙"},
         Dates, {}},
        {QStringLiteral("numbers"),
         {QByteArray("1234.5\0#,##0.00", 15), QByteArray("-0.005\0##0.0000", 15), QByteArray("2.5E-3\0#,##0", 12),
          QByteArray("99999999999\0 ###,###,##0.00 ", 28), "nan", " 12 "},
         Numbers, {}},
        {QStringLiteral("post-document"),
         {R"({"kind":"out","party":"C0001","employee":"E0001","first_number":"000001","lines":[{"product":"A4-80G","qty":1}]})",
          R"({"kind":"in","party":"S0001","employee":"E0001","date":"15/11/2569","time":"10:30:00","ref":"ใบส่งของ 7","lines":[{"product":"GLV-L","qty":2.5,"detail1":"SN 1"}]})",
          R"({"kind":"order","party":"S0001","lines":[]})"},
         [workFolder](const QByteArray &input) { PostDocument(DemoFolder(workFolder), input); }, ReshapeDocument},
        {QStringLiteral("report-options"),
         {Joined({"stock-card", "DATA", "--from", "01/11/2569", "--to", "30/11/2569", "--product", "A4-80G", "--json"}),
          Joined({"goods-out", "DATA", "--group", "ทั้งหมด", "--sort", "name", "--csv", "out.csv"}),
          Joined({"goods-in", "DATA", "--layout", "2", "--pdf", "in.pdf"}),
          Joined({"reorder", "DATA", "--sort", "code", "--json"}),
          Joined({"expiry", "DATA", "--date", "31/12/2569", "--sort", "expiry", "--json"})},
         [workFolder](const QByteArray &input) { Command(workFolder, QStringLiteral("report"), input); }, ReshapeWords},
        {QStringLiteral("sticker-options"),
         {Joined({"DATA", "A4-80G", "s.pdf", "--sheet", "a4", "--symbology", "ean13", "--check-digit", "--names"}),
          Joined({"DATA", "GLV-L", "s.pdf", "--sheet", "a9", "--symbology", "code128", "--align", "right", "--top", "2.5",
                  "--left", "-1", "--skip", "1,2,84"}),
          Joined({"DATA", "A4-80G", "s.pdf", "--sheet", "register", "--symbology", "ean13", "--lines"})},
         [workFolder](const QByteArray &input) { Command(workFolder, QStringLiteral("pdf-stickers"), input); }, ReshapeWords},
    };
}
