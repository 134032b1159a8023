#include "fuzz_targets.h"

#include "app/app_path.h"
#include "app/commands.h"
#include "app/post_document_command.h"
#include "common/baht_text.h"
#include "common/dates.h"
#include "common/number_format.h"
#include "db/data_connection.h"
#include "db/data_folder.h"
#include "db/sql_statement.h"
#include "documents/document_entry_rules.h"
#include "spreadsheet/sheet_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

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

// A spreadsheet file of any bytes read row by row, as the import reads it: rows or a failure,
// never a crash or a hang.
FuzzOutcome SheetFile(const QString &workFolder, const QByteArray &input)
{
    const QString path = QDir(workFolder).filePath(QStringLiteral("fuzz-sheet"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
        return FuzzOutcome::NotCounted;
    file.close();
    for (const TextEncoding encoding : {TextEncoding::Detect, TextEncoding::Windows874}) {
        SheetReader reader;
        SheetFailure failure;
        if (!reader.open(path, encoding, {}, &failure))
            continue;
        SheetRow row;
        while (reader.next(&row, &failure)) {
        }
    }
    return FuzzOutcome::NotCounted;
}

FuzzOutcome Dates(const QByteArray &input)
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
    return FuzzOutcome::NotCounted;
}

FuzzOutcome Numbers(const QByteArray &input)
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
    return FuzzOutcome::NotCounted;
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

int Command(const QString &workFolder, const QString &command, const QByteArray &input)
{
    QStringList arguments = {QStringLiteral("larderon"), command};
    for (const QString &word : Words(input))
        arguments.append(word == u"DATA" ? DemoFolder(workFolder) : word);
    return RunCommand(arguments);
}

// How much the commands have said on standard error so far: the size of the output log that the
// fuzzer sends it to. -1 when standard error is no file (then what was said cannot be told).
qint64 ErrorOutputSize()
{
    std::fflush(stderr);
    struct stat status;
    if (::fstat(STDERR_FILENO, &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return qint64(status.st_size);
}

bool SaidSomething(qint64 before)
{
    return before < 0 || ErrorOutputSize() > before;
}

// The files the commands have written into the work folder or the demo data folder: everything but
// the fuzzer's own (its log, kept inputs, the demo folder as it was made) and the database's files
// (data.abs and its companions come and go with the connections; no output may take their names).
QStringList WrittenFiles(const QString &workFolder)
{
    const QDir data(DemoFolder(workFolder));
    static const QStringList dataAsMade = data.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList written;
    const QDir work(workFolder);
    for (const QString &name : work.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name != u"output.log" && !name.startsWith(QLatin1String("input-")) && work.filePath(name) != data.path())
            written.append(work.filePath(name));
    }
    for (const QString &name : data.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!dataAsMade.contains(name) && !name.startsWith(QLatin1String("data.abs")))
            written.append(data.filePath(name));
    }
    return written;
}

void RemoveFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

// A command line for a command that writes a file: its exit code, what it said and what it left.
FuzzOutcome CheckedCommand(const QString &workFolder, const QString &command, const QByteArray &input)
{
    RemoveFiles(WrittenFiles(workFolder)); // what an accepted input wrote before
    const qint64 said = ErrorOutputSize();
    const int code = Command(workFolder, command, input);
    const QStringList written = WrittenFiles(workFolder);
    if (code == 0)
        return FuzzOutcome::Accepted;
    if ((code != 1 && code != 2) || !SaidSomething(said) || !written.isEmpty()) {
        qFatal("%s refused its arguments without saying so cleanly: exit %d, %s, left behind: %s", qPrintable(command), code,
               SaidSomething(said) ? "a message" : "no message", qPrintable(written.join(QStringLiteral(", "))));
    }
    return FuzzOutcome::RefusedCleanly;
}

// The demo folder's documents and lines of every kind, counted on a connection of the fuzzer's own.
// The post-document target holds it, so that it closes with the targets, before the application.
class DocumentCounter
{
public:
    explicit DocumentCounter(QString workFolder) : m_workFolder(std::move(workFolder)) {}

    std::pair<qint64, qint64> count()
    {
        QString error;
        if (!m_connection) {
            if (!UseDataFolder(DemoFolder(m_workFolder), &error) || !(m_connection = OpenDataConnection(&error)))
                qFatal("the fuzzer cannot open the demo data: %s", qPrintable(error));
        }
        SqlStatement count(m_connection->database(),
                           {QStringLiteral(" select (select count(*) from invoice) + (select count(*) from order0) "),
                            QStringLiteral(" + (select count(*) from Tmpord), "),
                            QStringLiteral(" (select count(*) from invoice1) + (select count(*) from order1) "),
                            QStringLiteral(" + (select count(*) from Tmpord1) ")});
        if (!count.exec(&error) || !count.query().next())
            qFatal("the fuzzer cannot count the documents: %s", qPrintable(error));
        return {count.query().value(0).toLongLong(), count.query().value(1).toLongLong()};
    }

    // Whatever post-document saved is what the document window would have taken: every stored
    // document's date and time, every line's quantity.
    void checkSaved()
    {
        for (const char *table : {"invoice", "order0", "Tmpord"}) {
            for (const QVariantList &row : rows(QStringLiteral(" select inv_no, inv_date, inv_time from %1 ").arg(QLatin1String(table)))) {
                for (const EntryProblem &problem :
                     {DocumentEntryRules::date(row.at(1).toString()), DocumentEntryRules::time(row.at(2).toString())}) {
                    if (!problem.isEmpty())
                        qFatal("post-document saved %s, which the window would refuse: %s", qPrintable(row.at(0).toString()),
                               qPrintable(problem.gloss));
                }
            }
        }
        for (const char *table : {"invoice1", "order1", "Tmpord1"}) {
            for (const QVariantList &row : rows(QStringLiteral(" select inv_no, pro_qty from %1 ").arg(QLatin1String(table)))) {
                const EntryProblem problem = DocumentEntryRules::quantity(row.at(1).toDouble());
                if (!problem.isEmpty())
                    qFatal("post-document saved a line of %s that the window would refuse: %s", qPrintable(row.at(0).toString()),
                           qPrintable(problem.gloss));
            }
        }
    }

private:
    QList<QVariantList> rows(const QString &select)
    {
        SqlStatement statement(m_connection->database(), {select});
        QString error;
        if (!statement.exec(&error))
            qFatal("the fuzzer cannot read the documents: %s", qPrintable(error));
        QList<QVariantList> found;
        while (statement.query().next())
            found.append({statement.query().value(0), statement.query().value(1), statement.query().value(2)});
        return found;
    }

    QString m_workFolder;
    std::unique_ptr<Connection> m_connection;
};

// One document through post-document: saved whole (one more document, with lines) or refused
// cleanly (exit 1 or 2, a message, no document and no line more than before).
FuzzOutcome PostDocumentInput(const QString &workFolder, DocumentCounter &counter, const QByteArray &input)
{
    const auto [documents, lines] = counter.count();
    const qint64 said = ErrorOutputSize();
    const int code = PostDocument(DemoFolder(workFolder), input);
    const auto [documentsAfter, linesAfter] = counter.count();
    if (code == 0) {
        if (documentsAfter != documents + 1 || linesAfter <= lines)
            qFatal("post-document reported a document saved that is not there whole");
        counter.checkSaved();
        return FuzzOutcome::Accepted;
    }
    if ((code != 1 && code != 2) || !SaidSomething(said) || documentsAfter != documents || linesAfter != lines) {
        qFatal("post-document refused a document without doing so cleanly: exit %d, %s, documents %lld -> %lld, "
               "lines %lld -> %lld", code, SaidSomething(said) ? "a message" : "no message", documents, documentsAfter,
               lines, linesAfter);
    }
    return FuzzOutcome::RefusedCleanly;
}

// Values of every JSON type, of the shapes the document's members take and of shapes they do not.
QJsonValue AnyValue(QRandomGenerator &random, int depth = 0)
{
    static const QStringList texts = {QString(), QStringLiteral(" "), QStringLiteral("C0001"), QStringLiteral("S0001"),
                                      QStringLiteral("E0001"), QStringLiteral("A4-80G"), QStringLiteral("GLV-L"),
                                      QStringLiteral("P001"), QStringLiteral("000001"), QStringLiteral("999999"),
                                      QStringLiteral("31/02/2569"), QStringLiteral("15/11/2569"), QStringLiteral("25:61:61"),
                                      QStringLiteral("9:05"), QStringLiteral("23:59:59"), QStringLiteral("24:00"),
                                      QStringLiteral("10:30\n"), QStringLiteral(" 15/11/2569"),
                                      QStringLiteral("out"), QStringLiteral("in"), QStringLiteral("order"),
                                      QStringLiteral("ฝ่ายบัญชี สำนักงานใหญ่"), QString(300, QChar(0x0E01)),
                                      QStringLiteral("'; drop table invoice; --"), QStringLiteral("\u0000"), QString(QChar(0))};
    static const double numbers[] = {0,    -0.0,    -1,          1e-9,   0.1,           0.125, 2.5,
                                     1e9, 1e308, -1e308, 4.9e-324, 1e-320, 123456789.123456, 999999999.99};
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
    // Half the time the document keeps its shape and one value the entry rules judge changes: a
    // line's quantity, the time or the date, to a value near or past what the window takes.
    if (random.bounded(2)) {
        static const double quantities[] = {0,    -0.0, 1,     -1,     0.01,          -0.01,        0.001,   0.125,
                                            2.675, 1e9, -1e9, 1e308, -1e308, 1e-320, 999999999.99, -999999999.99, 999999999.995};
        static const QStringList times = {QStringLiteral("0:00"), QStringLiteral("23:59:59"), QStringLiteral("24:00"),
                                          QStringLiteral("9:5"),  QStringLiteral("12:60"),    QStringLiteral(" 9:05"),
                                          QStringLiteral(""),     QStringLiteral("lunch"),    QStringLiteral("10:30:00 PM")};
        static const QStringList dates = {QStringLiteral("29/02/2567"), QStringLiteral("29/02/2566"),
                                          QStringLiteral("15/11/2569 "), QStringLiteral("15/11/69")};
        switch (random.bounded(3)) {
        case 0: {
            QJsonArray lines = document.value(QStringLiteral("lines")).toArray();
            if (!lines.isEmpty()) {
                const int at = int(random.bounded(lines.size()));
                QJsonObject line = lines.at(at).toObject();
                line.insert(QStringLiteral("qty"), quantities[random.bounded(int(std::size(quantities)))]);
                lines.replace(at, line);
                document.insert(QStringLiteral("lines"), lines);
            }
            break;
        }
        case 1:
            document.insert(QStringLiteral("time"), times.at(int(random.bounded(times.size()))));
            break;
        default:
            document.insert(QStringLiteral("date"), dates.at(int(random.bounded(dates.size()))));
            break;
        }
        return QJsonDocument(document).toJson(QJsonDocument::Compact);
    }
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
        "0", "-3", "84", "85", "1,2,3", "1,,2", "1-4", "2.5", "1e308", "NaN", "4.35", "5.2", "14.8", "-0", "8850999320014", "01/11/2569", "31/02/2569", "30/11/2569",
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

// A sticker command line; a third of the time the offsets change to values near or past what keeps
// the stickers on the sheet, or the names and cut lines that the offsets must make room for.
QByteArray ReshapeStickerWords(const QByteArray &seed, QRandomGenerator &random)
{
    if (random.bounded(3))
        return ReshapeWords(seed, random);
    static const QList<QByteArray> offsets = {"-1", "-0", "0", "2", "3.1", "3.2", "4.35", "4.36", "5.1", "5.2",
                                              "14.7", "14.8", "15.55", "15.6", "999", "1e308", "1e-320"};
    QList<QByteArray> line = seed.split('\0');
    for (const QByteArray option : {"--top", "--left"}) {
        if (random.bounded(2))
            continue;
        const qsizetype at = line.indexOf(option);
        const QByteArray value = offsets.at(int(random.bounded(offsets.size())));
        if (at >= 0 && at + 1 < line.size())
            line[at + 1] = value;
        else
            line << option << value;
    }
    for (const QByteArray option : {"--names", "--lines"}) {
        if (random.bounded(3) == 0 && !line.removeOne(option))
            line.append(option);
    }
    return line.join('\0');
}

} // namespace

QList<FuzzTarget> FuzzTargets(const QString &workFolder)
{
    return {
        {QStringLiteral("spreadsheet-file"),
         {"\xEF\xBB\xBF\xE0\xB8\xA3\xE0\xB8\xAB\xE0\xB8\xB1\xE0\xB8\xAA;name\r\nA1;\"x \"\"y\"\"\r\nz\"\r\n",
          "code\tqty\nP1\t10\n\"P2\t5\n", "\xC3\xD0\xCB\xD1\xCA,\xAA\xD7\xE8\xCD\r\nA,B\r\n",
          QByteArray("PK\x03\x04\x14\0\0\0\x08\0", 10)},
         [workFolder](const QByteArray &input) { return SheetFile(workFolder, input); }, {}},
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
          R"({"kind":"order","party":"S0001","employee":"E0001","first_number":"000001","time":"9:05","lines":[{"product":"A4-80G","qty":-1.25}]})"},
         [workFolder, counter = std::make_shared<DocumentCounter>(workFolder)](const QByteArray &input) {
             return PostDocumentInput(workFolder, *counter, input);
         },
         ReshapeDocument},
        {QStringLiteral("report-options"),
         {Joined({"stock-card", "DATA", "--from", "01/11/2569", "--to", "30/11/2569", "--product", "A4-80G", "--json"}),
          Joined({"goods-out", "DATA", "--group", "ทั้งหมด", "--sort", "name", "--csv", "out.csv"}),
          Joined({"goods-in", "DATA", "--layout", "2", "--pdf", "in.pdf"}),
          Joined({"reorder", "DATA", "--sort", "code", "--json"}),
          Joined({"expiry", "DATA", "--date", "31/12/2569", "--sort", "expiry", "--json"})},
         [workFolder](const QByteArray &input) {
             Command(workFolder, QStringLiteral("report"), input);
             return FuzzOutcome::NotCounted;
         },
         ReshapeWords},
        {QStringLiteral("sticker-options"),
         {Joined({"DATA", "8850999320014", "s.pdf", "--sheet", "a4", "--symbology", "ean13", "--check-digit", "--names"}),
          Joined({"DATA", "A4-80G", "s.pdf", "--sheet", "a9", "--symbology", "code128", "--align", "right", "--top", "2.5",
                  "--left", "0", "--skip", "1,2,30"}),
          Joined({"DATA", "PEN-BL", "s.pdf", "--sheet", "a10", "--symbology", "code128", "--names", "--lines", "--top", "5",
                  "--left", "14.7"}),
          Joined({"DATA", "8850999320014", "s.pdf", "--sheet", "register", "--symbology", "ean13", "--lines"})},
         [workFolder](const QByteArray &input) { return CheckedCommand(workFolder, QStringLiteral("pdf-stickers"), input); },
         ReshapeStickerWords},
    };
}
