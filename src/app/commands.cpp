/*
 * Dispatches `larderon COMMAND ...`. AnswerWithoutRunning settles version, help and option errors
 * from the command table. RunCommand then hands each remaining line to the function for its
 * command; several are here: creating a data folder, moving one to a server, and printing one
 * stored document to PDF or to a preview window. Each command parses its own arguments, refuses
 * names with bytes that were not UTF-8, points the shared state at the data folder and only then
 * opens data. FailCommand gives exit code 1, BadUsage 2, and -1 means no command, so the window
 * starts.
 */
#include "app/commands.h"

#include "app/app_path.h"
#include "app/audit_command.h"
#include "app/command_output.h"
#include "cli/command_table.h"
#include "app/post_document_command.h"
#include "app/count_command.h"
#include "app/report_command.h"
#include "app/data_commands.h"
#include "app/reset_password_command.h"
#include "app/spreadsheet_commands.h"
#include "app/sticker_command.h"
#include "app/window_placement.h"
#include "admin/database_tools.h"
#include "audit/audit_trail.h"

#include "common/shared_state.h"
#include "db/data_connection.h"
#include "db/data_folder.h"
#include "db/move_to_server.h"
#include "printing/document_layout.h"
#include "report/report_output.h"
#include "report/report_preview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

int initData(const QStringList &args)
{
    QStringList rest = args;
    // --demo may stand anywhere, and every occurrence of it is removed.
    const bool demo = rest.removeAll(QStringLiteral("--demo")) > 0;
    QString serverText;
    // --server and its value are both taken out, so exactly one word, the folder, must remain.
    const qsizetype serverAt = rest.indexOf(QStringLiteral("--server"));
    if (serverAt >= 0) {
        if (serverAt + 1 >= rest.size())
            return BadUsage("init-data", QStringLiteral("--server needs the server's settings"));
        serverText = rest.takeAt(serverAt + 1);
        rest.removeAt(serverAt);
    }
    if (rest.size() != 1 || rest.first().startsWith(QLatin1String("--")))
        return BadUsage("init-data");
    // Checked before anything is created, so a name holding U+FFFD never becomes a real folder.
    if (UnreadableName("init-data", rest))
        return 1;
    QString error;
    ServerConfig server;
    // The server settings are parsed before any creation; a parse error counts as wrong usage (2),
    // while a failure to create is a failure (1).
    if (serverAt >= 0 && !ParseServerConnectionText(serverText, &server, &error))
        return BadUsage("init-data", QStringLiteral("--server: ") + error);
    const bool created = serverAt >= 0 ? CreateServerDataFolder(rest.first(), server, demo, &error)
                                       : CreateDataFolder(rest.first(), demo, &error);
    if (!created)
        return FailCommand("init-data", QStringLiteral("สร้างโฟลเดอร์ข้อมูลไม่ได้"), error);
    // For example, "init-data shop --demo" prints "Created shop with demo data".
    QTextStream(stdout) << "Created " << rest.first() << (demo ? " with demo data" : "")
                        << (serverAt >= 0 ? QStringLiteral(" on %1").arg(server.describe()) : QString()) << Qt::endl;
    return 0;
}

// move-to-server DATA_DIR --server "host=... dbname=... user=...": the folder's data.abs into an
// empty database of a server; the folder then names the server.
int moveToServer(const QStringList &args)
{
    QStringList rest = args;
    const qsizetype serverAt = rest.indexOf(QStringLiteral("--server"));
    // Unlike init-data, --server is required here, and it must have a value.
    if (serverAt < 0 || serverAt + 1 >= rest.size())
        return BadUsage("move-to-server", QStringLiteral("--server is needed"));
    const QString serverText = rest.takeAt(serverAt + 1);
    rest.removeAt(serverAt);
    if (rest.size() != 1 || rest.first().startsWith(QLatin1String("--")))
        return BadUsage("move-to-server");
    if (UnreadableName("move-to-server", rest))
        return 1;
    QString error;
    ServerConfig server;
    if (!ParseServerConnectionText(serverText, &server, &error))
        return BadUsage("move-to-server", QStringLiteral("--server: ") + error);
    QStringList report;
    if (!MoveDataFolderToServer(rest.first(), server, &report, &error))
        return FailCommand("move-to-server", QStringLiteral("ย้ายข้อมูลไปที่เครื่องแม่ข่ายไม่ได้"), error);
    // The move in the trail of the data on the server, after the chain it brought there.
    if (!RecordDataEvent(QDir(rest.first()).absoluteFilePath(QStringLiteral("data.abs")), AuditAction::MoveToServer,
                         {{QStringLiteral("SERVER"), server.describe()}}, &error))
        return FailCommand("move-to-server", QStringLiteral("ย้ายข้อมูลไปที่เครื่องแม่ข่ายแล้ว แต่บันทึกประวัติการแก้ไขข้อมูลไม่ได้"), error);
    // The report is printed only after both the move and its entry in the trail have succeeded;
    // nothing here undoes a move whose recording failed.
    QTextStream out(stdout);
    for (const QString &line : report)
        out << line << Qt::endl;
    return 0;
}

// The arguments shared by the document commands: DATA_DIR NUMBER [extra…] [--layout CLASS].
struct DocumentArguments
{
    QString dataFolder;
    QString number;
    QStringList extra; // what follows NUMBER
    // Empty unless --layout was given; then the settings choose the layout.
    QString layoutName;
};

// args is a copy, so taking out --layout leaves the caller's list as it was. --layout may stand
// anywhere; after it is removed, exactly 2 + extraCount words must remain. For pdf-document
// (extraCount 1), "shop 00001234 out.pdf --layout X" leaves three words.
bool parseDocumentArguments(QStringList args, int extraCount, DocumentArguments *parsed)
{
    const qsizetype layoutAt = args.indexOf(QStringLiteral("--layout"));
    if (layoutAt >= 0) {
        if (layoutAt + 1 >= args.size())
            return false;
        parsed->layoutName = args.takeAt(layoutAt + 1);
        args.removeAt(layoutAt);
    }
    if (args.size() != 2 + extraCount || args.first().startsWith(QLatin1String("--")))
        return false;
    parsed->dataFolder = args.at(0);
    parsed->number = args.at(1);
    parsed->extra = args.mid(2);
    return true;
}

// Points the shared state at the data folder and the document, the way the main window and the
// print button would, and prepares the layout the settings choose (or the one named).
std::unique_ptr<DocumentLayout> prepareDocument(const DocumentArguments &args, QString *chosenLayout, QString *error)
{
    QString layoutName = args.layoutName;
    // A named layout is checked against the known names before the data folder is touched.
    if (!layoutName.isEmpty() && !DocumentLayoutNames().contains(layoutName)) {
        *error = QStringLiteral("unknown layout '%1' (one of %2)")
                     .arg(layoutName, DocumentLayoutNames().join(QStringLiteral(", ")));
        return nullptr;
    }
    if (!UseDataFolder(args.dataFolder, error))
        return nullptr;
    SharedState &shared = Shared();
    shared.PrintDocNo = args.number;
    // The kind is the digit in the number's fifth character. A shorter number gives 0, and a
    // non-digit there gives -1 from digitValue; both fail the check below. For example, "00001234"
    // has '1' at index 4, so its kind is 1.
    shared.PrintDocKind = args.number.size() > 4 ? args.number.at(4).digitValue() : 0;
    shared.PrintDocVariant = 1;
    const int kind = shared.PrintDocKind;
    // Only kinds 1, 3 and 5 are printed; any other kind is reported as no such document.
    if (kind != 1 && kind != 3 && kind != 5) {
        *error = QStringLiteral("no document numbered '%1'").arg(args.number);
        return nullptr;
    }

    if (layoutName.isEmpty()) {
        // The braces close the connection as soon as the settings are read, before the layout is
        // created and prepared.
        PrintChoiceSettings settings;
        {
            const std::unique_ptr<Connection> connection = OpenDataConnection(error);
            if (!connection || !ReadPrintChoiceSettings(connection->database(), &settings, error))
                return nullptr;
        }
        // With no --layout, the kind and the settings' LINE5 choose; an empty answer means LINE5
        // names no layout for this kind.
        layoutName = ChooseDocumentLayout(kind, settings.line5);
        if (layoutName.isEmpty()) {
            *error = QStringLiteral("LINE5 '%1' of the settings names no document layout").arg(settings.line5);
            return nullptr;
        }
    }

    *chosenLayout = layoutName;
    std::unique_ptr<DocumentLayout> layout = CreateDocumentLayout(layoutName);
    if (!layout->prepare(error))
        return nullptr;
    // A successful prepare is not enough: an empty header means the layout found no document with
    // that number.
    if (layout->data().header.isEmpty()) {
        *error = QStringLiteral("no document numbered '%1' for the layout %2").arg(args.number, layoutName);
        return nullptr;
    }
    return layout;
}

int failDocument(const char *command, const QString &text)
{
    return FailCommand(command, QStringLiteral("พิมพ์เอกสารไม่ได้"), text);
}

// pdf-document DATA_DIR NUMBER OUT.pdf [--layout CLASS]: one stored document as a PDF file, laid
// out as the print button would lay it out.
int pdfDocument(const QStringList &rest)
{
    DocumentArguments args;
    if (!parseDocumentArguments(rest, 1, &args))
        return BadUsage("pdf-document");
    // extra.first() is the output file; the extraCount of 1 guarantees that it exists.
    if (UnreadableName("pdf-document", {args.dataFolder, args.extra.first()}))
        return 1;
    QString error, layoutName;
    const std::unique_ptr<DocumentLayout> layout = prepareDocument(args, &layoutName, &error);
    if (!layout)
        return failDocument("pdf-document", error);
    const QString outFile = args.extra.first();
    if (!WriteReportPdf(*layout->document(), outFile, &error))
        return failDocument("pdf-document", error);
    // The chosen layout's name goes into the notice, as in "Wrote out.pdf (NAME)".
    SayWritten(outFile, layoutName);
    return 0;
}

// preview-document DATA_DIR NUMBER [--layout CLASS]: the same document in the preview window,
// from which it can be paged, zoomed, printed and saved as PDF. Runs until the window closes.
int previewDocument(const QStringList &rest)
{
    DocumentArguments args;
    if (!parseDocumentArguments(rest, 0, &args))
        return BadUsage("preview-document");
    // A command can run without a GUI application object; the window needs a QApplication, so this
    // is refused before any data is read.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return FailCommand("preview-document", QStringLiteral("ไม่พบจอภาพ"),
                           QStringLiteral("no display found; run it under xvfb-run or use pdf-document"));
    QString error, layoutName;
    const std::unique_ptr<DocumentLayout> layout = prepareDocument(args, &layoutName, &error);
    if (!layout)
        return failDocument("preview-document", error);
    ReportPreview *window = ShowReportPreview(layout->document());
    PlaceOnScreen(window, QSize(900, 1000));
    // The program ends when the preview window closes, and the event loop's result becomes the
    // exit code.
    QApplication::setQuitOnLastWindowClosed(true);
    return QApplication::exec();
}

} // namespace

int AnswerWithoutRunning(const QStringList &arguments)
{
    // No command word: -1 tells the caller to start the window.
    if (arguments.size() < 2)
        return -1;
    const QString first = arguments.at(1);
    if (first == u"--version") {
        QTextStream(stdout) << VersionText() << Qt::endl;
        return 0;
    }
    if (first == u"--help" || first == u"-h") {
        QTextStream(stdout) << ProgramHelp() << Qt::endl;
        return 0;
    }
    // Any first argument other than --version or --help must be a command of the table; a leading
    // '-' only changes the wording between unknown option and unknown command.
    const CommandInfo *command = FindCommand(first);
    if (!command) {
        ErrorStream() << "larderon: " << (first.startsWith(u'-') ? "unknown option '" : "unknown command '") << first
                      << "'" << Qt::endl;
        // why is left empty because the line above has already said what is wrong; the result is
        // exit code 2 with the usage text.
        return BadUsage("");
    }
    const QStringList rest = arguments.mid(2);
    // When AsksForHelp says yes, CheckOptions is never reached, so help is answered before the
    // options are judged.
    if (AsksForHelp(*command, rest)) {
        QTextStream(stdout) << CommandHelp(*command) << Qt::endl;
        return 0;
    }
    const QString problem = CheckOptions(*command, rest);
    // An empty text from CheckOptions means the options are good; anything else is printed as the
    // reason, followed by the command's usage.
    if (!problem.isEmpty())
        return BadUsage(qPrintable(command->name), problem);
    return -1;
}

int RunCommand(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return -1;
    // Anything AnswerWithoutRunning settles (0 or more) is returned as it is, so the commands
    // below only see lines that passed the table's checks.
    if (const int answered = AnswerWithoutRunning(arguments); answered >= 0)
        return answered;
    // Each name is matched to its function by plain comparison; because the names all differ,
    // their order does not matter.
    const QString command = arguments.at(1);
    const QStringList rest = arguments.mid(2);
    if (command == u"init-data")
        return initData(rest);
    if (command == u"pdf-document")
        return pdfDocument(rest);
    if (command == u"preview-document")
        return previewDocument(rest);
    if (command == u"move-to-server")
        return moveToServer(rest);
    if (command == u"pdf-stickers")
        return PdfStickersCommand(rest);
    if (command == u"reset-password")
        return ResetPasswordCommand(rest);
    if (command == u"post-document")
        return PostDocumentCommand(rest);
    if (command == u"report")
        return ReportCommand(rest);
    if (command == u"import")
        return ImportCommand(rest);
    if (command == u"export")
        return ExportCommand(rest);
    if (command == u"count")
        return CountCommand(rest);
    if (command == u"backup")
        return BackupCommand(rest);
    if (command == u"restore")
        return RestoreCommand(rest);
    if (command == u"check")
        return CheckCommand(rest);
    if (command == u"audit")
        return AuditCommand(rest);
    if (command == u"compact")
        return CompactCommand(rest);
    if (command == u"repair")
        return RepairCommand(rest);
    if (command == u"guide")
        return GuideCommand(rest);
    // A command of the table that nothing here runs is a fault of the build, not of the user.
    return FailCommand(qPrintable(command), QStringLiteral("คำสั่งนี้ยังใช้ไม่ได้"),
                       QStringLiteral("this build does not run the command"));
}
