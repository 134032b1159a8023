/*
 * Runs the audit command, which either lists the audit trail through a filter as JSON, CSV or an
 * XLSX workbook, or moves rows older than a date into a file. The arguments are first gathered
 * into a table of option values and one positional word. Dates and the mix of options each mode
 * allows are then checked, and only after that is the data folder chosen and a connection opened.
 * Archiving also needs a level-1 login, with the password typed at the terminal or read from
 * standard input; a refused login is recorded before the command fails.
 */
#include "app/audit_command.h"

#include "access/account_store.h"
#include "app/command_output.h"
#include "app/data_commands.h"
#include "app/hidden_typing.h"
#include "audit/audit_query.h"
#include "common/dates.h"
#include "common/shared_state.h"
#include "db/data_connection.h"
#include "spreadsheet/xlsx_writer.h"

#include <QHash>
#include <QJsonDocument>
#include <QTextStream>

#include <iostream>
#include <string>

namespace {

// Prints the audit command's failure line and returns 1, which callers hand back as the exit code.
int fail(const QString &thai, const QString &english)
{
    return FailCommand("audit", thai, english);
}

// The account that archives: a level-1 account and its password. The trail records the archive
// under it.
int logInForArchive(QSqlDatabase db, const QString &name, bool fromStdin)
{
    QString password;
    // With --stdin the password comes from standard input, so a script can pipe it in; otherwise
    // it is asked for at the terminal.
    if (fromStdin) {
        if (!ReadInputLine(&password))
            return fail(QStringLiteral("ไม่ได้รับรหัสผ่าน"), QStringLiteral("standard input holds no password"));
    } else {
        const HiddenTyping hidden;
        // The prompt goes to standard error and is flushed, so it shows before the read waits and
        // standard output keeps only the command's results.
        ErrorStream() << QStringLiteral("รหัสผ่านของ %1 (password): ").arg(name) << Qt::flush;
        if (!ReadInputLine(&password))
            return fail(QStringLiteral("ไม่ได้รับรหัสผ่าน"), QStringLiteral("the terminal gave no password"));
    }
    const AccountStore accounts(db);
    LoginOutcome outcome;
    QString error;
    // A false return means the accounts could not be read at all; a wrong password is no error
    // here and shows only in outcome.
    if (!accounts.login(name, password, &outcome, &error))
        return fail(QStringLiteral("อ่านรายชื่อผู้ใช้ไม่ได้"), QStringLiteral("cannot read the accounts: %1").arg(error));
    // A wrong password and a right password of any level other than 1 are both refused, and both
    // are recorded first.
    if (!outcome.passwordMatches || outcome.level != 1) {
        // Recorded like a failed login of the window.
        if (!accounts.recordLogin(name, LoginOutcome{outcome.found, false, outcome.account, 0, {}}, &error))
            return fail(QStringLiteral("บันทึกประวัติการแก้ไขข้อมูลไม่ได้"), QStringLiteral("cannot record the failed login: %1").arg(error));
        return fail(QStringLiteral("การเก็บประวัติเข้าแฟ้มต้องใช้ผู้ใช้ระดับ 1"),
                    QStringLiteral("archiving needs the name and password of an account of level 1"));
    }
    // Set only once the level check has passed, so a refused login leaves the shared user as it
    // was.
    Shared().CurrentUserName = outcome.account.userName;
    Shared().CurrentUserLevel = outcome.level;
    // Zero means logged in; AuditCommand returns any other value as its exit code.
    return 0;
}

} // namespace

int AuditCommand(const QStringList &arguments)
{
    // Options that take the next argument as their value; --stdin is the only option without one.
    const QStringList valueOptions = {"from",   "to",     "user",           "action",     "document", "product",
                                      "format", "out",    "archive-before", "archive-to", "login"};
    QStringList positional;
    QHash<QString, QString> values;
    bool fromStdin = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // Anything not starting with "--" is positional; exactly one such word, the data folder,
        // is accepted below.
        if (!a.startsWith(QLatin1String("--"))) {
            positional.append(a);
            continue;
        }
        const QString option = a.mid(2);
        if (option == u"stdin") {
            fromStdin = true;
            continue;
        }
        if (!valueOptions.contains(option))
            return BadUsage("audit", QStringLiteral("unknown option %1").arg(a));
        if (i + 1 >= arguments.size())
            return BadUsage("audit", QStringLiteral("%1 needs a value").arg(a));
        // An option given twice keeps its last value, because insert replaces the earlier one.
        values.insert(option, arguments.at(++i));
    }
    if (positional.size() != 1)
        return BadUsage("audit");
    // A missing or empty date option leaves the day as it was and counts as valid; a given one
    // must convert to a valid date.
    const auto date = [&](const char *option, QDate *day) {
        const QString text = values.value(QLatin1String(option));
        if (text.isEmpty())
            return true;
        *day = TextToDate(text);
        return day->isValid();
    };
    AuditFilter filter;
    QDate archiveBefore;
    // The first bad date stops the check, and one usage message covers all three options.
    if (!date("from", &filter.from) || !date("to", &filter.to) || !date("archive-before", &archiveBefore))
        return BadUsage("audit", QStringLiteral("a date is dd/mm/yyyy in the Buddhist era"));
    // The mode is chosen by whether --archive-before was given at all.
    const bool archiving = values.contains(QStringLiteral("archive-before"));
    // json unless --format says otherwise; it is checked against the three words even when
    // archiving.
    const QString format = values.value(QStringLiteral("format"), QStringLiteral("json"));
    if (!QStringList{"csv", "xlsx", "json"}.contains(format))
        return BadUsage("audit", QStringLiteral("--format is csv, xlsx or json"));
    // Archiving takes none of the listing's filters or outputs and needs both the file and the
    // account. In listing mode the archive options and --stdin are refused. For example,
    // "--archive-before 01/01/2566 --out x" fails with "--archive-before takes no --out".
    if (archiving) {
        for (const char *listing : {"from", "to", "user", "action", "document", "product", "format", "out"}) {
            if (values.contains(QLatin1String(listing)))
                return BadUsage("audit", QStringLiteral("--archive-before takes no --%1").arg(QLatin1String(listing)));
        }
        if (!values.contains(QStringLiteral("archive-to")) || !values.contains(QStringLiteral("login")))
            return BadUsage("audit", QStringLiteral("--archive-before needs --archive-to and --login"));
    } else if (values.contains(QStringLiteral("archive-to")) || values.contains(QStringLiteral("login")) || fromStdin) {
        return BadUsage("audit", QStringLiteral("--archive-to, --login and --stdin go with --archive-before"));
    }
    filter.user = values.value(QStringLiteral("user"));
    filter.action = values.value(QStringLiteral("action"));
    filter.document = values.value(QStringLiteral("document"));
    filter.product = values.value(QStringLiteral("product"));

    // The data folder is chosen only after every usage check, so wrong usage never touches the
    // data.
    QString databasePath;
    if (!UseCommandDataFolder("audit", positional.first(), &databasePath))
        return 1;
    QString error;
    // The connection stays open until the command returns, in both modes.
    const std::unique_ptr<Connection> connection = OpenDataConnection(&error);
    if (!connection)
        return fail(QStringLiteral("เปิดฐานข้อมูลไม่ได้"), QStringLiteral("cannot open the database: %1").arg(error));
    QSqlDatabase db = connection->database();

    if (archiving) {
        // The login comes after the database is open, because the accounts are read from it.
        if (const int refused = logInForArchive(db, values.value(QStringLiteral("login")), fromStdin))
            return refused;
        qint64 archived = 0;
        const QString file = values.value(QStringLiteral("archive-to"));
        if (!ArchiveAuditRows(db, archiveBefore, file, &archived, &error))
            return fail(QStringLiteral("เก็บประวัติการแก้ไขข้อมูลเข้าแฟ้มไม่ได้"), error);
        // The count printed is the one ArchiveAuditRows reported through archived.
        QTextStream(stdout) << QStringLiteral("เก็บประวัติ %1 รายการเข้าแฟ้ม %2 แล้ว (%1 rows archived)").arg(archived).arg(file)
                            << Qt::endl;
        return 0;
    }

    QList<AuditRow> rows;
    if (!ReadAuditRows(db, filter, &rows, &error))
        return fail(QStringLiteral("อ่านประวัติการแก้ไขข้อมูลไม่ได้"), QStringLiteral("cannot read the audit trail: %1").arg(error));
    // Without --out the name is "-", standard output; SayWritten prints nothing for it, so the
    // exported bytes are all that standard output holds.
    const QString out = values.value(QStringLiteral("out"), QStringLiteral("-"));
    bool written = false;
    if (format == u"xlsx") {
        // The workbook is filled in a callback: one sheet named audit with the column captions,
        // then one row per audit row. Any false answer from the book stops the callback and
        // carries its failure text out.
        written = WriteXlsxFile(
            out,
            [&rows](XlsxWriter &book, QString *failure) {
                if (!book.addSheet(QStringLiteral("audit"), AuditColumnCaptions(), failure))
                    return false;
                for (const AuditRow &row : rows) {
                    QList<SheetCell> cells;
                    const QStringList texts = AuditRowCells(row);
                    for (int i = 0; i < texts.size(); ++i)
                        cells.append(i == 0 || i == 3 ? SheetCell::ofNumber(texts.at(i).toDouble()) : SheetCell::ofText(texts.at(i)));
                    if (!book.addRow(cells, failure))
                        return false;
                }
                return true;
            },
            DataExportOptions(), &error);
    } else {
        // CSV and JSON are built whole in memory and written in one call.
        const QByteArray bytes = format == u"csv" ? AuditCsv(rows) : QJsonDocument(AuditJson(rows)).toJson(QJsonDocument::Indented);
        written = WriteFileWhole(out, bytes, DataExportOptions(), &error);
    }
    if (!written)
        return fail(QStringLiteral("เขียนแฟ้ม %1 ไม่ได้").arg(out), error);
    if (out != u"-")
        SayWritten(out);
    return 0;
}
