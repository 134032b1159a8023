/*
 * Reads the audit trail back for the audit tests through the fixture's own connection. trail lists
 * rows in seq order, lastSeq gives the highest seq and verify runs the chain check. Each turns a
 * failed query into a test failure rather than returning an error, so the tests can use the
 * results directly.
 */
#include "audit_fixture.h"

#include "db/sql_statement.h"

QList<AuditRow> AuditFixture::trail(qint64 after)
{
    // The select uses the shared column list, so its columns come in the order AuditRowOf reads
    // them; rows with seq equal to after are excluded, so passing a row's seq returns only the
    // rows written after it.
    SqlStatement rows(db(), {QStringLiteral(" select %1 from audit_trail where seq > :after order by seq ").arg(QLatin1String(kAuditColumns))});
    rows.bind(QStringLiteral("after"), after);
    QString error;
    EXPECT_TRUE(rows.exec(&error)) << error.toStdString();
    QList<AuditRow> out;
    while (rows.query().next())
        out.append(AuditRowOf(rows.query()));
    return out;
}

qint64 AuditFixture::lastSeq()
{
    // coalesce gives 0 on an empty trail, so trail(lastSeq()) is empty and trail(0) returns every
    // row even then.
    return scalar(QStringLiteral("select coalesce(max(seq), 0) from audit_trail")).toLongLong();
}

AuditChainReport AuditFixture::verify()
{
    AuditChainReport report;
    QString error;
    // A failure to run the check is a test failure, but the report is still returned, left as it
    // was when the call failed.
    EXPECT_TRUE(VerifyAuditChain(db(), &report, &error)) << error.toStdString();
    return report;
}
