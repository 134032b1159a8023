/*
 * Runs the import and export commands against a data folder. Both commands sort their words with
 * split, into positional arguments, valued options and switches. Both also check the folder
 * through useData before anything is opened. Import checks the whole file with the Importer and
 * writes only when check-only is off and no row was refused. printSummary reports the counts as
 * text or JSON. Export writes one register, never the opening stock, through ExportRegister on a
 * connection of its own.
 */
#include "app/spreadsheet_commands.h"

#include "app/app_path.h"
#include "app/command_output.h"
#include "common/dates.h"
#include "db/data_connection.h"
#include "engine/data_store.h"
#include "spreadsheet/importer.h"
#include "spreadsheet/register_export.h"
#include "spreadsheet/xlsx_writer.h"

#include <QJsonDocument>
#include <QTextStream>

namespace {

// What split sorted the words into. A valued option given twice keeps its last value, since
// QHash::insert replaces the earlier one.
struct Arguments
{
    QStringList positional;
    QHash<QString, QString> values;
    QSet<QString> switches;
};

// Splits the words into positional arguments, options with a value and switches; the empty text
// when they are sound, else what is wrong.
QString split(const QStringList &arguments, const QStringList &valueOptions, const QStringList &switchOptions,
              Arguments *args)
{
    // Words keep their order in positional. A word without two leading dashes, such as a file name
    // or -x, is positional.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (!a.startsWith(QLatin1String("--")) || a == u"-") {
            args->positional.append(a);
            continue;
        }
        // The option's name without its dashes: "--sheet" gives "sheet". A bare "--" gives an
        // empty name, which is unknown unless a list holds it.
        const QString option = a.mid(2);
        if (switchOptions.contains(option)) {
            args->switches.insert(option);
        } else if (valueOptions.contains(option)) {
            // A valued option as the last word is refused. Otherwise the next word is taken
            // whatever it looks like: "--sheet --update" makes "--update" the sheet's name.
            if (i + 1 >= arguments.size())
                return QStringLiteral("%1 needs a value").arg(a);
            args->values.insert(option, arguments.at(++i));
        } else {
            return QStringLiteral("unknown option '%1'").arg(a);
        }
    }
    return {};
}

// HoldsData must accept the folder before UseDataFolder switches to it. On either refusal the exit
// code of FailCommand goes into *code and false is returned, so the caller returns that code
// unchanged.
bool useData(const char *command, const QString &dataFolder, int *code)
{
    QString error;
    if (!HoldsData(dataFolder)) {
        *code = FailCommand(command, QStringLiteral("ไม่พบฐานข้อมูลในโฟลเดอร์ %1").arg(dataFolder),
                            QStringLiteral("'%1' is not a data folder: it holds neither data.abs nor server.ini").arg(dataFolder));
        return false;
    }
    if (!UseDataFolder(dataFolder, &error)) {
        *code = FailCommand(command, QStringLiteral("ไม่พบฐานข้อมูลในโฟลเดอร์ %1").arg(dataFolder), error);
        return false;
    }
    return true;
}

// With json, only the indented JSON of the summary is printed. The text form lists the counts,
// then each refusal as "row R, C: thai (english)". It names the document only when there is one
// and ends with whether anything was written.
void printSummary(const ImportSummary &summary, const ImportKindDef &kind, const QString &fileName, bool json)
{
    QTextStream out(stdout);
    if (json) {
        out << QJsonDocument(summary.toJson(kind, fileName)).toJson(QJsonDocument::Indented);
        return;
    }
    out << "rows read: " << summary.read << "\nnew: " << summary.added << "\nupdated: " << summary.updated
        << "\nunchanged: " << summary.unchanged << "\nrefused: " << summary.refused << '\n';
    for (const RowRefusal &refusal : summary.refusals)
        out << "row " << refusal.row << ", " << refusal.column << ": " << refusal.thai << " (" << refusal.english << ")\n";
    if (!summary.document.isEmpty())
        out << "document: " << summary.document << '\n';
    out << "written: " << (summary.written ? "yes" : "no") << Qt::endl;
}

} // namespace

int ImportCommand(const QStringList &arguments)
{
    Arguments args;
    // The valued options are sheet, date and encoding. The switches are update, check-only and
    // json. Any other --word is a usage error.
    const QString problem = split(arguments, {"sheet", "date", "encoding"}, {"update", "check-only", "json"}, &args);
    if (!problem.isEmpty())
        return BadUsage("import", problem);
    // The positional words are the folder, the kind and the file, in that order.
    if (args.positional.size() != 3)
        return BadUsage("import", QStringLiteral("DATA_DIR, KIND and FILE are needed"));
    const std::optional<ImportKind> kind = ImportKindNamed(args.positional.at(1));
    if (!kind)
        return BadUsage("import", QStringLiteral("unknown kind '%1' (one of %2)")
                                      .arg(args.positional.at(1), ImportKindNames().join(QStringLiteral(", "))));
    ImportOptions options;
    options.kind = *kind;
    options.sheet = args.values.value(QStringLiteral("sheet"));
    options.update = args.switches.contains(QStringLiteral("update"));
    options.date = args.values.value(QStringLiteral("date"));
    // A given --date is accepted only for the opening stock and must pass IsValidDateText. Without
    // --date, options.date stays empty.
    if (args.values.contains(QStringLiteral("date"))) {
        if (*kind != ImportKind::OpeningStock)
            return BadUsage("import", QStringLiteral("--date is for the opening stock only"));
        if (!IsValidDateText(options.date))
            return BadUsage("import", QStringLiteral("วันที่ \"%1\" ไม่ถูกต้อง (--date takes a date dd/mm/yyyy in the "
                                                     "Buddhist era)")
                                          .arg(options.date));
    }
    if (options.update && *kind == ImportKind::OpeningStock)
        return BadUsage("import", QStringLiteral("--update is for the registers; the opening stock adds a document"));
    // Without --encoding the text is "auto", which leaves options.encoding as ImportOptions sets
    // it. Any value other than the three named ones is refused.
    const QString encoding = args.values.value(QStringLiteral("encoding"), QStringLiteral("auto"));
    if (encoding == u"utf-8")
        options.encoding = TextEncoding::Utf8;
    else if (encoding == u"windows-874")
        options.encoding = TextEncoding::Windows874;
    else if (encoding != u"auto")
        return BadUsage("import", QStringLiteral("--encoding takes auto, utf-8 or windows-874"));
    const QString dataFolder = args.positional.at(0);
    const QString fileName = args.positional.at(2);
    // Both names are checked before the folder is touched. On a refusal the exit code is 1.
    if (UnreadableName("import", {dataFolder, fileName}))
        return 1;
    int code = 0;
    if (!useData("import", dataFolder, &code))
        return code;
    QString error;
    // The importer is opened only after useData has chosen the folder.
    const std::unique_ptr<Importer> importer = Importer::open(*kind, &error);
    if (!importer)
        return FailCommand("import", CannotOpenDataText(error), QStringLiteral("the data cannot be opened"));
    const ImportKindDef &def = ImportKindDefOf(*kind);
    const bool json = args.switches.contains(QStringLiteral("json"));
    ImportSummary summary;
    SheetFailure failure;
    // Every import is checked first, and the check fills the summary. A failure here means the
    // file could not be taken as a sheet, and no summary is printed.
    if (!importer->check(fileName, options, &summary, &failure))
        return FailCommand("import", failure.thai, failure.english);
    // On the command line nobody looks at the refusals before the write: a file with one writes
    // nothing, and the summary says what to correct.
    if (args.switches.contains(QStringLiteral("check-only")) || summary.refused > 0) {
        printSummary(summary, def, fileName, json);
        // Check-only with no refused row prints the summary and succeeds. Any refused row fails
        // the command, whether check-only was given or not.
        if (summary.refused == 0)
            return 0;
        return FailCommand("import", QStringLiteral("มีแถวที่ไม่ถูกต้อง %1 แถว ไม่มีข้อมูลใดถูกบันทึก").arg(summary.refused),
                           QStringLiteral("%1 rows refused; nothing was written").arg(summary.refused));
    }
    // Write gets the same options and summary. The summary is printed only after write succeeds.
    if (!importer->write(fileName, options, &summary, &failure))
        return FailCommand("import", failure.thai, failure.english);
    printSummary(summary, def, fileName, json);
    return 0;
}

int ExportCommand(const QStringList &arguments)
{
    Arguments args;
    // Export takes no options, so any --word is reported as unknown.
    const QString problem = split(arguments, {}, {}, &args);
    if (!problem.isEmpty())
        return BadUsage("export", problem);
    if (args.positional.size() != 3)
        return BadUsage("export", QStringLiteral("DATA_DIR, KIND and FILE are needed"));
    const std::optional<ImportKind> kind = ImportKindNamed(args.positional.at(1));
    // The opening stock is refused like an unknown name. The names offered in the message leave it
    // out.
    if (!kind || *kind == ImportKind::OpeningStock) {
        QStringList names = ImportKindNames();
        names.removeAll(ImportKindDefOf(ImportKind::OpeningStock).name);
        return BadUsage("export", QStringLiteral("unknown register '%1' (one of %2)")
                                      .arg(args.positional.at(1), names.join(QStringLiteral(", "))));
    }
    const QString dataFolder = args.positional.at(0);
    const QString fileName = args.positional.at(2);
    if (UnreadableName("export", {dataFolder, fileName}))
        return 1;
    int code = 0;
    if (!useData("export", dataFolder, &code))
        return code;
    QString error;
    // The connection is opened after useData has switched to the folder.
    const std::unique_ptr<Connection> connection = OpenDataConnection(&error);
    if (!connection)
        return FailCommand("export", CannotOpenDataText(error), QStringLiteral("the data cannot be opened"));
    int rows = 0;
    // The register is written with the default DataExportOptions. The row count it reports is what
    // SayWritten prints, e.g. "12 rows".
    if (!ExportRegister(connection->database(), *kind, fileName, DataExportOptions(), &rows, &error))
        return FailCommand("export", QStringLiteral("Export ข้อมูล TO : %1 ไม่สำเร็จ").arg(fileName), error);
    SayWritten(fileName, QStringLiteral("%1 rows").arg(rows));
    return 0;
}
