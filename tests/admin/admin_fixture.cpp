#include "admin_fixture.h"

#include "db/schema.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

AdminFixture::AdminFixture()
    : folder(true)
{
}

void AdminFixture::SetUp()
{
    ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
    ASSERT_TRUE(m_working.isValid());
    writeAppPath(folder.folder());
    folder.use();
}

void AdminFixture::writeAppPath(const QString &text) const
{
    QFile file(m_working.filePath(QStringLiteral("app_path.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

QString AdminFixture::appPathText() const
{
    QFile file(m_working.filePath(QStringLiteral("app_path.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

std::unique_ptr<Connection> AdminFixture::connect() const
{
    // A server ends the session of a command that has just exited a moment later, and releases its
    // connection slots only then: after compaction or repair, which hold every slot, the next
    // connection may find them taken for that moment.
    QString error;
    std::unique_ptr<Connection> connection;
    QDeadlineTimer deadline(5000);
    do {
        connection = OpenDataConnection({folder.databasePath(), 5, true, {}}, &error);
        if (!connection && error.contains(QStringLiteral("connections are in use")))
            QThread::msleep(50);
    } while (!connection && error.contains(QStringLiteral("connections are in use")) && !deadline.hasExpired());
    EXPECT_TRUE(connection) << error.toStdString();
    return connection;
}

void AdminFixture::exec(const QString &sql, const QVariantMap &values) const
{
    // Not a window's connection: it neither checks nor upgrades the data version.
    QString error;
    const auto connection = Connection::open({folder.databasePath(), 5, true}, &error);
    ASSERT_TRUE(connection) << error.toStdString();
    QSqlQuery query(connection->database());
    ASSERT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(u':' + it.key(), it.value());
    ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString() << " " << sql.toStdString();
}

int AdminFixture::count(const QString &table) const
{
    const auto connection = connect();
    if (!connection)
        return -1;
    QSqlQuery query(connection->database());
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(table)) && query.next());
    return query.value(0).toInt();
}

QStringList DataRows(QSqlDatabase db)
{
    QStringList rows;
    for (const TableDef &table : SchemaTables()) {
        // The audit trail records backups, restores and repairs themselves: it grows by design
        // (the tests of those tools check its rows and its chain).
        if (table.name.startsWith(QLatin1String("audit_")))
            continue;
        QStringList columns;
        for (const ColumnDef &column : table.columns)
            columns.append(column.name);
        const QString order = table.key.isEmpty() ? QStringLiteral("AUTO") : table.key;
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                   .arg(columns.join(QStringLiteral(", ")), table.name, order)))
            << query.lastError().text().toStdString();
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < columns.size(); ++i)
                values.append(query.value(i).toString());
            rows.append(table.name + u':' + values.join(u'|'));
        }
    }
    return rows;
}
