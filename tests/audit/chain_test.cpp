// The chain of the audit trail: a row changed, removed or added by hand is found and named, and the
// program goes on recording after a row that says the chain was found broken.
#include "audit_fixture.h"

#include "documents/document_kind.h"
#include "engine/transaction.h"

#include <QSqlError>

namespace {

class ChainTest : public AuditFixture
{
protected:
    // Five rows of events in the trail.
    void fillTrail()
    {
        QString error;
        for (int i = 0; i < 5; ++i) {
            AuditEntry entry{AuditAction::Backup, {}, QString::number(i), {}, {}, {}, {{QStringLiteral("FILE"), i}}};
            ASSERT_TRUE(RecordAuditEvent(db(), entry, &error)) << error.toStdString();
        }
    }
    void run(const QString &sql)
    {
        QSqlQuery query(db());
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    }
};

TEST_F(ChainTest, AnUntouchedChainVerifies)
{
    fillTrail();
    const AuditChainReport chain = verify();
    EXPECT_TRUE(chain.ok());
    EXPECT_EQ(chain.rows, 5);
    EXPECT_EQ(chain.headSeq, 5);
}

TEST_F(ChainTest, AWriteOfManyRowsJoinsTheChainWholeAndMovesTheHeadToItsLastRow)
{
    // One row, a full statement's worth, one more than that, and several statements' worth.
    qint64 expected = 0;
    for (const int count : {1, 100, 101, 250}) {
        SCOPED_TRACE(count);
        QString error;
        Transaction transaction(db());
        ASSERT_TRUE(transaction.begin(Transaction::Mode::Immediate, &error)) << error.toStdString();
        AuditRecorder recorder(db());
        for (int i = 0; i < count; ++i)
            recorder.add({AuditAction::Import, {}, QString::number(i), {}, {}, {}, {{QStringLiteral("ROW"), i}}});
        ASSERT_TRUE(recorder.flush(&error)) << error.toStdString();
        ASSERT_TRUE(transaction.commit(&error)) << error.toStdString();
        expected += count;
        const AuditChainReport chain = verify();
        EXPECT_TRUE(chain.ok());
        EXPECT_EQ(chain.rows, expected);
        EXPECT_EQ(chain.headSeq, expected);
        const QList<AuditRow> rows = trail(expected - count);
        ASSERT_EQ(rows.size(), count);
        EXPECT_EQ(rows.last().key, QString::number(count - 1));
    }
}

TEST_F(ChainTest, RowsChangedRemovedOrInsertedByHandAreNamed)
{
    using Kind = AuditChainProblem::Kind;
    const struct
    {
        const char *name;
        const char *sql;
        Kind kind;
        qint64 seq;
    } cases[] = {
        {"a value edited", "update audit_trail set after_val = '{\"FILE\":9}' where seq = 3", Kind::Changed, 3},
        {"the user edited", "update audit_trail set usrname = 'nobody' where seq = 2", Kind::Changed, 2},
        {"a row removed", "delete from audit_trail where seq = 2", Kind::Removed, 2},
        {"the last row removed", "delete from audit_trail where seq = 5", Kind::Removed, 5},
        {"a row added at the end",
         "insert into audit_trail (seq, at_time, usrname, usr_level, computer, action, tbl_name, row_key, inv_no, pro_no, "
         "before_val, after_val, digest) select 6, at_time, usrname, usr_level, computer, action, tbl_name, row_key, inv_no, "
         "pro_no, before_val, after_val, digest from audit_trail where seq = 5",
         Kind::Inserted, 6},
        {"a row put in a removed row's place",
         "update audit_trail set seq = 7 where seq = 3; "
         "insert into audit_trail (seq, at_time, usrname, usr_level, computer, action, tbl_name, row_key, inv_no, pro_no, "
         "before_val, after_val, digest) select 3, at_time, usrname, usr_level, computer, action, tbl_name, row_key, inv_no, "
         "pro_no, before_val, after_val, digest from audit_trail where seq = 2",
         Kind::Changed, 3},
    };
    for (const auto &c : cases) {
        TempDataFolder fresh;
        ASSERT_TRUE(fresh.ok());
        fresh.use();
        QString error;
        auto connection = OpenDataConnection(&error);
        ASSERT_TRUE(connection) << error.toStdString();
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(RecordAuditEvent(connection->database(), {AuditAction::Backup, {}, QString::number(i), {}, {}, {}, {}}, &error));
        QSqlQuery query(connection->database());
        for (const QString &statement : QString::fromLatin1(c.sql).split(QStringLiteral("; ")))
            ASSERT_TRUE(query.exec(statement)) << c.name << ": " << query.lastError().text().toStdString();
        AuditChainReport chain;
        ASSERT_TRUE(VerifyAuditChain(connection->database(), &chain, &error)) << error.toStdString();
        ASSERT_FALSE(chain.ok()) << c.name;
        EXPECT_EQ(chain.problems.first().kind, c.kind) << c.name;
        EXPECT_EQ(chain.problems.first().seq, c.seq) << c.name;
        EXPECT_TRUE(chain.problems.first().text().contains(QString::number(c.seq))) << c.name;
    }
}

// Rows taken off the end are seen by the next write, which records a marker first and goes on from
// the rows as found; the check keeps reporting the break, and nothing after the marker is faulted.
TEST_F(ChainTest, AWriteAfterABrokenTailGoesOnAfterAMarker)
{
    fillTrail();
    run(QStringLiteral("delete from audit_trail where seq >= 4"));
    addProduct(QStringLiteral("K1"), 10);
    const auto out = openStore(GoodsOutKind());
    ASSERT_TRUE(out);
    const QString number = addHeader(*out);
    const QList<AuditRow> rows = trail(3);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).action, AuditAction::ChainBroken);
    EXPECT_EQ(rows.at(0).seq, 4);
    EXPECT_EQ(json(rows.at(0).before).value(QStringLiteral("SEQ")).toInt(), 5);
    EXPECT_EQ(rows.at(1).document, number);
    const AuditChainReport chain = verify();
    ASSERT_EQ(chain.problems.size(), 1);
    EXPECT_EQ(chain.problems.first().kind, AuditChainProblem::Kind::Marked);
    EXPECT_EQ(chain.problems.first().seq, 4);
    EXPECT_FALSE(chain.needsMarker());
}

// A row changed in the middle is found by the check, which adds the marker once.
TEST_F(ChainTest, MarkingABreakFoundInTheMiddleHappensOnce)
{
    fillTrail();
    run(QStringLiteral("update audit_trail set computer = 'elsewhere' where seq = 2"));
    AuditChainReport chain = verify();
    ASSERT_TRUE(chain.needsMarker());
    QString error;
    ASSERT_TRUE(MarkBrokenChain(db(), chain, &error)) << error.toStdString();
    chain = verify();
    ASSERT_EQ(chain.problems.size(), 2);
    EXPECT_EQ(chain.problems.at(0).seq, 2);
    EXPECT_EQ(chain.problems.at(1).kind, AuditChainProblem::Kind::Marked);
    EXPECT_EQ(chain.problems.at(1).seq, 6);
    EXPECT_FALSE(chain.needsMarker());
    ASSERT_TRUE(MarkBrokenChain(db(), chain, &error));
    EXPECT_EQ(lastSeq(), 6);
}

} // namespace
