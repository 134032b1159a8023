/*
 * Runs the stock count from the command line: DATA_DIR, an action word and the action's own words,
 * with options that depend on the action. Three checks run before any data is opened: parse splits
 * words from options, a table gives the word count each action needs, and refuseOptions the
 * options it takes. Then the data folder is chosen, one connection opened and a CountStore built
 * on it. list, start, post and cancel work from the count's name alone, while add, import, sheet
 * and differences first look the stored count up. Each store call that changes data is given the
 * system as the one who counts.
 */
#include "app/count_command.h"

#include "app/command_output.h"
#include "app/data_commands.h"
#include "common/atomic_file.h"
#include "db/data_connection.h"
#include "report/report_layout.h"
#include "report/report_output.h"
#include "reports/csv_export.h"
#include "stockcount/count_messages.h"
#include "stockcount/count_reports.h"
#include "stockcount/count_store.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

namespace {

const char kCommand[] = "count";

struct CountArguments
{
    QStringList words; // what is not an option: DATA_DIR, the action and its own words
    QStringList groups;
    QString fromCode;
    QString toCode;
    QString note;
    // keep unless --uncounted is given; the word is turned into an Uncounted value only after the
    // usage checks, so a bad word is reported as wrong usage.
    QString uncounted = QStringLiteral("keep");
    QString csv;
    QString pdf;
    QString xlsx;
    bool json = false;
    bool expected = false;
    bool barcodes = false;
    QStringList given; // the options given, for the check of what the action takes
};

// Options that take the next argument as their value; every other word starting with "--" is taken
// as a flag.
const QStringList kValueOptions = {"--group", "--from-code", "--to-code", "--note", "--uncounted", "--csv", "--pdf", "--xlsx"};

bool parse(const QStringList &arguments, CountArguments *args, QString *why)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString word = arguments.at(i);
        // "--" alone is kept as a word, not treated as an option.
        if (!word.startsWith(QLatin1String("--")) || word == u"--") {
            args->words.append(word);
            continue;
        }
        args->given.append(word);
        if (!kValueOptions.contains(word)) {
            (word == u"--json" ? args->json : word == u"--expected" ? args->expected : args->barcodes) = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            *why = QStringLiteral("%1 needs a value").arg(word);
            return false;
        }
        const QString value = arguments.at(++i);
        // --group may repeat, and each value is kept; the other value options keep their last
        // value.
        if (word == u"--group")
            args->groups.append(value);
        else if (word == u"--from-code")
            args->fromCode = value;
        else if (word == u"--to-code")
            args->toCode = value;
        else if (word == u"--note")
            args->note = value;
        else if (word == u"--uncounted")
            args->uncounted = value;
        else if (word == u"--csv")
            args->csv = value;
        else if (word == u"--xlsx")
            args->xlsx = value;
        else
            args->pdf = value;
    }
    return true;
}

int fail(const CountProblem &problem)
{
    return FailCommand(kCommand, problem.thai, problem.english);
}

int failWrite(const QString &error, const QString &english)
{
    return FailCommand(kCommand, error, english);
}

QJsonObject jsonOf(const CountInfo &count)
{
    // state is one of three words: open, cancelled, or otherwise posted.
    return {{QStringLiteral("name"), count.name},
            {QStringLiteral("state"), count.open() ? QStringLiteral("open")
                                      : count.cancelled() ? QStringLiteral("cancelled") : QStringLiteral("posted")},
            {QStringLiteral("scope"), count.scope},
            {QStringLiteral("note"), count.note},
            {QStringLiteral("products"), count.products},
            {QStringLiteral("started"), count.startDate + u' ' + count.startTime},
            {QStringLiteral("started_by"), count.startUser},
            // When and by whom it was posted, or cancelled (its state says which).
            {QStringLiteral("posted"), count.open() ? QString() : count.postDate + u' ' + count.postTime},
            {QStringLiteral("posted_by"), count.postUser},
            {QStringLiteral("goods_in"), count.inNumber},
            {QStringLiteral("goods_out"), count.outNumber}};
}

// A product not yet counted has a null "counted", and a difference with no value a null "value",
// rather than 0.
QJsonArray jsonOf(const QList<CountDifference> &list)
{
    QJsonArray rows;
    for (const CountDifference &d : list) {
        QJsonObject row = {{QStringLiteral("product"), d.row.product},
                           {QStringLiteral("name"), d.row.name},
                           {QStringLiteral("unit"), d.row.unit},
                           {QStringLiteral("group"), d.row.group},
                           {QStringLiteral("expected"), d.row.expected},
                           {QStringLiteral("counted"), d.row.counted ? QJsonValue(*d.row.counted) : QJsonValue()},
                           {QStringLiteral("difference"), d.difference},
                           {QStringLiteral("value"), d.value ? QJsonValue(*d.value) : QJsonValue()},
                           {QStringLiteral("balance_now"), d.row.balanceNow},
                           {QStringLiteral("after_post"), d.afterPost}};
        rows.append(row);
    }
    return rows;
}

// Lines of a scanner's or a phone's export: a code and a quantity (1 when left out), separated by a
// comma, a semicolon or a tab, in double quotes or not. A first line whose quantity is no number
// is its column headings.
bool readImport(const QString &fileName, QList<ImportedCount> *lines, CountProblem *problem)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        problem->thai = QStringLiteral("อ่านแฟ้ม %1 ไม่ได้").arg(fileName);
        problem->english = QStringLiteral("cannot read '%1': %2").arg(fileName, file.errorString());
        return false;
    }
    // The file is read as UTF-8, and a leading byte-order mark is dropped so it does not become
    // part of the first code.
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Lines may end in CRLF, LF or CR.
    const QStringList rows = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).trimmed().isEmpty())
            continue;
        // Fields split on a comma, a semicolon or a tab. Quotes around a field are then removed
        // and doubled quotes inside made single, so "ABC";"2" gives code ABC and quantity 2.
        QStringList fields = rows.at(i).split(QRegularExpression(QStringLiteral("[,;\t]")));
        for (QString &field : fields) {
            field = field.trimmed();
            if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
                field = field.mid(1, field.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        }
        ImportedCount line;
        // Numbered from 1 over all the file's lines, blank ones included, so a message points at
        // the line as it stands in the file.
        line.line = i + 1;
        line.code = fields.value(0);
        const QString quantity = fields.value(1);
        // A missing or empty second field means one.
        line.quantity = 1;
        if (!quantity.isEmpty()) {
            const CountProblem wrong = CheckCountQuantityText(quantity, &line.quantity);
            if (!wrong.thai.isEmpty()) {
                bool number = false;
                QString(quantity).remove(u',').toDouble(&number);
                if (lines->isEmpty() && !number)
                    continue; // the headings
                problem->thai = CountMessages::importLine(line.line, wrong.thai);
                problem->english = QStringLiteral("line %1: %2").arg(line.line).arg(wrong.english);
                return false;
            }
        }
        lines->append(line);
    }
    return true;
}

int usage(const QString &why = {})
{
    return BadUsage(kCommand, why);
}

// The options each action takes.
QString refuseOptions(const QString &action, const CountArguments &args)
{
    // An action missing from this table would get an empty list and refuse every option;
    // CountCommand checks the action before it gets here.
    static const QHash<QString, QStringList> allowed = {
        {QStringLiteral("start"), {"--group", "--from-code", "--to-code", "--note"}},
        {QStringLiteral("sheet"), {"--expected", "--barcodes"}},
        {QStringLiteral("add"), {}},
        {QStringLiteral("import"), {}},
        {QStringLiteral("differences"), {"--uncounted", "--json", "--csv", "--pdf", "--xlsx"}},
        {QStringLiteral("post"), {"--uncounted"}},
        {QStringLiteral("cancel"), {}},
        {QStringLiteral("list"), {}},
    };
    for (const QString &option : args.given) {
        if (!allowed.value(action).contains(option))
            return QStringLiteral("%1 is not an option of '%2'").arg(option, action);
    }
    return {};
}

} // namespace

int CountCommand(const QStringList &arguments)
{
    CountArguments args;
    QString why;
    if (!parse(arguments, &args, &why))
        return usage(why);
    // At least DATA_DIR and the action are needed.
    if (args.words.size() < 2)
        return usage();
    const QString folder = args.words.at(0);
    const QString action = args.words.at(1);
    const QStringList rest = args.words.mid(2);
    // The least and most words each action takes after its name. For example, add takes 2 or 3
    // (count, product, quantity), so "add C1 P9" passes and "add C1" is wrong usage.
    const QHash<QString, std::pair<int, int>> counts = {
        {QStringLiteral("start"), {1, 1}}, {QStringLiteral("sheet"), {2, 2}},       {QStringLiteral("add"), {2, 3}},
        {QStringLiteral("import"), {2, 2}}, {QStringLiteral("differences"), {1, 1}}, {QStringLiteral("post"), {1, 1}},
        {QStringLiteral("cancel"), {1, 1}}, {QStringLiteral("list"), {0, 0}}};
    if (!counts.contains(action))
        return usage(QStringLiteral("unknown action '%1'").arg(action));
    if (rest.size() < counts.value(action).first || rest.size() > counts.value(action).second)
        return usage(QStringLiteral("wrong number of words for '%1'").arg(action));
    const QString options = refuseOptions(action, args);
    if (!options.isEmpty())
        return usage(options);
    // Checked for every action, although only differences and post use the value.
    const std::optional<Uncounted> uncounted = UncountedFromWord(args.uncounted);
    if (!uncounted)
        return usage(QStringLiteral("--uncounted takes zero or keep"));
    // differences writes to exactly one place: the four choices must add up to 1. For example,
    // --json with --csv d.csv adds up to 2 and is wrong usage.
    if (action == u"differences"
        && int(args.json) + int(!args.csv.isEmpty()) + int(!args.pdf.isEmpty()) + int(!args.xlsx.isEmpty()) != 1)
        return usage(QStringLiteral("give one of --json, --csv OUT.csv, --xlsx OUT.xlsx and --pdf OUT.pdf"));
    // The words after the action are checked, so count names and file names holding U+FFFD are
    // refused; list has none.
    if (UnreadableName(kCommand, rest))
        return 1;

    QString databasePath;
    if (!UseCommandDataFolder(kCommand, folder, &databasePath))
        return 1;
    QString error;
    const std::unique_ptr<Connection> connection = OpenDataConnection(&error);
    if (!connection)
        return FailCommand(kCommand, QStringLiteral("เปิดฐานข้อมูลไม่ได้"), QStringLiteral("cannot open the database: %1").arg(error));
    CountStore store(connection->database());
    // There is no login here, so each change below is made in the system's name.
    const Counter who = Counter::ofSystem();
    CountProblem problem;
    QTextStream out(stdout);

    // list takes no count name, so it is answered before rest.at(0) is read.
    if (action == u"list") {
        QList<CountInfo> list;
        if (!store.counts(&list, &problem))
            return fail(problem);
        QJsonArray rows;
        for (const CountInfo &count : list)
            rows.append(jsonOf(count));
        out << QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Indented));
        return 0;
    }
    const QString name = rest.at(0);
    if (action == u"start") {
        CountInfo started;
        if (!store.start(name, {args.groups, args.fromCode, args.toCode}, args.note, who, &started, &problem))
            return fail(problem);
        out << "Started " << started.name << " (" << started.products << " products)" << Qt::endl;
        return 0;
    }
    if (action == u"post") {
        PostedCount posted;
        if (!store.post(name, *uncounted, who, &posted, &problem))
            return fail(problem);
        // Up to two lines, inNumber then outNumber, each printed only when it is not empty.
        for (const QString &number : {posted.inNumber, posted.outNumber}) {
            if (!number.isEmpty())
                out << number << Qt::endl;
        }
        return 0;
    }
    if (action == u"cancel") {
        if (!store.cancel(name, who, &problem))
            return fail(problem);
        out << "Cancelled " << name << Qt::endl;
        return 0;
    }
    // The remaining actions need the stored count; an unknown name fails here, before any of them
    // runs.
    CountInfo count;
    if (!store.find(name, &count, &problem))
        return fail(problem);
    if (action == u"add") {
        double quantity = 1;
        // A given quantity goes through the same check as an imported one; without one it is 1.
        if (rest.size() == 3) {
            problem = CheckCountQuantityText(rest.at(2), &quantity);
            if (!problem.thai.isEmpty())
                return fail(problem);
        }
        CountEntry saved;
        if (!store.addEntry(count, rest.at(1), quantity, who, &saved, &problem))
            return fail(problem);
        out << saved.product << ' ' << saved.quantity << Qt::endl;
        return 0;
    }
    if (action == u"import") {
        QList<ImportedCount> lines;
        // The whole file is read and checked before the store sees any of it, so a bad line stores
        // nothing. "Added N" counts the lines kept, without headings or blank lines.
        if (!readImport(rest.at(1), &lines, &problem) || !store.importEntries(count, lines, who, &problem))
            return fail(problem);
        out << "Added " << lines.size() << " entries" << Qt::endl;
        return 0;
    }
    if (action == u"sheet") {
        QList<CountRow> rows;
        if (!store.rows(count, &rows, &problem))
            return fail(problem);
        // --expected and --barcodes shape the sheet; it is laid out as a report and written as a
        // PDF to the file given after the count's name.
        if (!WriteReportPdf(LayoutReport(CountSheetReport(count, rows, {args.expected, args.barcodes})), rest.at(1), &error))
            return failWrite(error, QStringLiteral("the PDF file could not be written"));
        SayWritten(rest.at(1));
        return 0;
    }
    // differences
    CountDifferences differences;
    // By now exactly one output was asked for, so the branches below are tried in turn and the
    // last one, CSV, needs no test.
    if (!store.differences(count, *uncounted, &differences, &problem))
        return fail(problem);
    if (args.json) {
        const QJsonObject object = {{QStringLiteral("count"), jsonOf(count)},
                                    {QStringLiteral("uncounted_as"), args.uncounted},
                                    {QStringLiteral("counted"), jsonOf(differences.counted)},
                                    {QStringLiteral("uncounted"), jsonOf(differences.uncounted)},
                                    {QStringLiteral("surplus_value"), differences.surplusValue},
                                    {QStringLiteral("shortage_value"), differences.shortageValue}};
        out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
        return 0;
    }
    if (!args.pdf.isEmpty()) {
        if (!WriteReportPdf(LayoutReport(CountDifferencesReport(count, differences, *uncounted)), args.pdf, &error))
            return failWrite(error, QStringLiteral("the PDF file could not be written"));
        SayWritten(args.pdf);
        return 0;
    }
    if (!args.xlsx.isEmpty()) {
        if (!WriteCountDifferencesXlsx(args.xlsx, OutputName::Given, count, differences, *uncounted, &error))
            return failWrite(QStringLiteral("บันทึกแฟ้ม %1 ไม่ได้").arg(args.xlsx), error);
        SayWritten(args.xlsx);
        return 0;
    }
    // CountDifferencesCsv collects in losses what it could not put into the CSV. WriteCsvExport
    // may turn that into a warning, which is printed after the file is written; the command still
    // exits 0.
    Windows874Losses losses;
    const QByteArray csv = CountDifferencesCsv(count, differences, *uncounted, &losses);
    QString warning;
    if (!WriteCsvExport({args.csv, OutputName::Given}, csv, losses, args.csv, &warning, &error))
        return failWrite(error, QStringLiteral("the CSV file could not be written"));
    if (!warning.isEmpty())
        WarnCommand(kCommand, warning);
    SayWritten(args.csv);
    return 0;
}
