#include "engine/server_backup.h"

#include "common/atomic_file.h"
#include "engine/connection.h"
#include "engine/server_session.h"
#include "engine/sql_text.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// The settings of server.ini as libpq reads them from the environment; what server.ini leaves out
// comes from the environment as it does for the program's own connections.
QProcessEnvironment ClientEnvironment(const ServerConfig *server)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!server)
        return environment;
    const auto set = [&](const char *name, const QString &value) {
        if (!value.isEmpty())
            environment.insert(QString::fromLatin1(name), value);
    };
    set("PGHOST", server->host);
    set("PGPORT", server->port > 0 ? QString::number(server->port) : QString());
    set("PGDATABASE", server->dbname);
    set("PGUSER", server->user);
    set("PGSSLMODE", server->sslmode);
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    // A lock held by someone outside the program makes the step fail instead of waiting for ever.
    const QString options = environment.value(QStringLiteral("PGOPTIONS"));
    environment.insert(QStringLiteral("PGOPTIONS"),
                       (options.isEmpty() ? QString() : options + u' ')
                           + QStringLiteral("-c lock_timeout=%1").arg(kBusyTimeoutMs));
    return environment;
}

// Runs one of the client programs to its end; its standard output in *out when asked for. server
// names the database for the programs that connect (nullptr for those that only read a file).
bool RunClientProgram(const QString &name, const QStringList &arguments, const ServerConfig *server, QByteArray *out,
                      QString *error)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return fail(error, QStringLiteral("the PostgreSQL client program '%1' is not installed (Debian package "
                                          "postgresql-client)")
                               .arg(name));
    QProcess process;
    process.setProcessEnvironment(ClientEnvironment(server));
    process.setStandardInputFile(QProcess::nullDevice());
    if (!out)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return fail(error, QStringLiteral("%1 cannot be started: %2").arg(name, process.errorString()));
    QByteArray output;
    while (!process.waitForFinished(1000)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (out)
            output += process.readAllStandardOutput();
    }
    if (out)
        *out = output + process.readAllStandardOutput();
    // The program's messages on one line.
    const QString messages = QString::fromLocal8Bit(process.readAllStandardError()).simplified();
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    return fail(error, QStringLiteral("%1 failed: %2")
                           .arg(name, messages.isEmpty() ? QStringLiteral("exit code %1").arg(process.exitCode())
                                                         : messages));
}

// A name as a pattern of the client programs' --table option: in double quotes, so that no character
// of it is read as a wildcard.
QString PatternQuoted(const QString &name)
{
    return QuotedName(name);
}

// The schema the program's tables are in: the one the server's search path gives a session of the
// data folder's settings.
bool CurrentSchema(const ServerConfig &server, QString *schema, QString *error)
{
    QByteArray out;
    if (!RunClientProgram(QStringLiteral("psql"),
                          {QStringLiteral("--no-psqlrc"), QStringLiteral("--no-align"), QStringLiteral("--tuples-only"),
                           QStringLiteral("--quiet"), QStringLiteral("--no-password"),
                           QStringLiteral("--command=SELECT current_schema()")},
                          &server, &out, error))
        return false;
    *schema = QString::fromUtf8(out).trimmed();
    if (schema->isEmpty())
        return fail(error, QStringLiteral("the server names no schema for the data (its search path is empty)"));
    return true;
}

// Drops the program's tables, so that the database holds afterwards exactly the backup's tables of
// the program (also when the data gained a table after the backup was taken). Tables of others in
// the same schema are left alone.
QByteArray DropProgramTables(const QStringList &programTables)
{
    QStringList names;
    for (const QString &table : programTables)
        names.append(QuotedName(table.toLower()));
    return QStringLiteral("DROP TABLE IF EXISTS %1 CASCADE;\n").arg(names.join(QStringLiteral(", "))).toUtf8();
}

} // namespace

bool CheckServerBackup(const QString &backupFile, QString *error)
{
    if (!QFileInfo(backupFile).isFile())
        return fail(error, QStringLiteral("Backup file '%1' does not exist").arg(backupFile));
    QByteArray contents;
    QString failure;
    if (!RunClientProgram(QStringLiteral("pg_restore"), {QStringLiteral("--list"), backupFile}, nullptr, &contents,
                          &failure))
        return fail(error, QStringLiteral("'%1' is not a readable server backup: %2").arg(backupFile, failure));
    if (!contents.contains(" TABLE DATA "))
        return fail(error, QStringLiteral("'%1' holds no table data").arg(backupFile));
    // Reading every entry through proves that no block is cut short or damaged.
    if (!RunClientProgram(QStringLiteral("pg_restore"), {QStringLiteral("--file=") + QProcess::nullDevice(), backupFile},
                          nullptr, nullptr, &failure))
        return fail(error, QStringLiteral("'%1' cannot be read through: %2").arg(backupFile, failure));
    return true;
}

bool ReadServerBackupRows(const QString &backupFile, const QString &table, QStringList *rows, QString *error)
{
    rows->clear();
    QByteArray script;
    if (!RunClientProgram(QStringLiteral("pg_restore"),
                          {QStringLiteral("--data-only"), QStringLiteral("--table=") + table, QStringLiteral("--file=-"),
                           backupFile},
                          nullptr, &script, error))
        return false;
    bool inData = false;
    for (const QByteArray &line : script.split('\n')) {
        if (!inData) {
            inData = line.startsWith("COPY ") && line.endsWith(" FROM stdin;");
        } else if (line == "\\.") {
            inData = false;
        } else {
            rows->append(QString::fromUtf8(line));
        }
    }
    return true;
}

bool BackupServerDatabase(const ServerConfig &server, const QStringList &programTables, const QString &targetPath,
                          QString *error, const QString &accessLike)
{
    QString failure;
    QString schema;
    if (programTables.isEmpty())
        failure = QStringLiteral("no table of the program's data is named");
    else
        CurrentSchema(server, &schema, &failure);
    QStringList arguments = {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                             QStringLiteral("--lock-wait-timeout=%1").arg(kBusyTimeoutMs)};
    for (const QString &table : programTables)
        arguments.append(QStringLiteral("--table=%1.%2").arg(PatternQuoted(schema), PatternQuoted(table.toLower())));
    const auto write = [&](const QString &temporary, QString *stepError) {
        return RunClientProgram(QStringLiteral("pg_dump"), arguments + QStringList{QStringLiteral("--file=") + temporary},
                                &server, nullptr, stepError);
    };
    OutputOptions output;
    output.existing = ExistingFile::Keep;
    output.name = OutputName::Own;
    output.accessLike = accessLike;
    if (!failure.isEmpty() || !WriteFileWhole(targetPath, write, CheckServerBackup, output, &failure))
        return fail(error, QStringLiteral("Backup of the database %1 failed: %2").arg(server.describe(), failure));
    return true;
}

bool RestoreServerDatabase(const QString &databasePath, const ServerConfig &server, const QString &backupFile,
                           const ServerRestoreSteps &steps, RestoreOutcome *outcome, QString *error)
{
    *outcome = {};
    QString failure;
    const auto failed = [&](const QString &reason) {
        return fail(error, QStringLiteral("Restore of the database %1 from '%2' failed: %3")
                               .arg(server.describe(), backupFile, reason));
    };
    if (!CheckServerBackup(backupFile, &failure) || (steps.checkBackup && !steps.checkBackup(backupFile, &failure)))
        return failed(failure);
    if (!steps.saveCurrent)
        return failed(QStringLiteral("no backup of the data it would replace can be taken"));
    if (steps.programTables.isEmpty())
        return failed(QStringLiteral("no table of the program's data is named"));

    // The hold: every slot a window may take, for as long as this session lives.
    const std::unique_ptr<Connection> hold =
        Connection::openServer({databasePath, kMostServerSlots, true}, server, &failure);
    if (!hold) {
        outcome->inUse = failure == TooManyConnectionsMessage(QStringLiteral("the database %1").arg(server.describe()),
                                                              kMostServerSlots);
        return fail(error, failure);
    }
    if (!HoldServerSlots(hold->database(), kMostServerSlots, server, &failure, &outcome->inUse))
        return fail(error, failure);

    if (!steps.saveCurrent(&outcome->keptAs, &failure))
        return failed(QStringLiteral("the data it would replace could not be saved first: %1").arg(failure));

    QTemporaryDir work;
    if (!work.isValid())
        return failed(QStringLiteral("no temporary folder: %1").arg(work.errorString()));
    const QString dropFile = work.filePath(QStringLiteral("drop.sql"));
    const QString scriptFile = work.filePath(QStringLiteral("restore.sql"));
    QFile drop(dropFile);
    if (!drop.open(QIODevice::WriteOnly) || drop.write(DropProgramTables(steps.programTables)) < 0 || !drop.flush())
        return failed(QStringLiteral("cannot write '%1': %2").arg(dropFile, drop.errorString()));
    drop.close();
    // The backup as statements, without its owner and grants, so that another account may restore it.
    if (!RunClientProgram(QStringLiteral("pg_restore"),
                          {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                           QStringLiteral("--file=") + scriptFile, backupFile},
                          nullptr, nullptr, &failure))
        return failed(failure);
    // One transaction around both files: the first error rolls everything back.
    if (!RunClientProgram(QStringLiteral("psql"),
                          {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--no-password"),
                           QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--single-transaction"),
                           QStringLiteral("--file=") + dropFile, QStringLiteral("--file=") + scriptFile},
                          &server, nullptr, &failure))
        return failed(QStringLiteral("%1; the database is left as it was").arg(failure));
    return true;
}
