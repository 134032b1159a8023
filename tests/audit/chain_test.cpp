// The chain of the audit trail: a row changed, removed or added by hand is found and named, and the
// program goes on recording after a row that says the chain was found broken.
#include "audit_fixture.h"

#include "documents/document_kind.h"
#include "engine/transaction.h"
#include "test_engine.h"

#include <QSqlError>
#include <QThread>

#include <future>
#include <thread>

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
    // One line of K1 at a price, so that the header's totals change too: two rows in the trail.
    StockWriteResult saveLine(StockDocumentStore &store, const QString &number)
    {
        QVariantMap row;
        QString error;
        EXPECT_TRUE(store.readProduct(false, QStringLiteral("K1"), &row, &error)) << error.toStdString();
        LineEntry line = LineEntry::ofProduct(row);
        line.quantity = 1;
        line.unitPrice = 10;
        return store.saveLine(number, line);
    }
    // The chain verifies and every row follows the one before it, with no marker anywhere.
    void expectWholeChain(qint64 rows)
    {
        const AuditChainReport chain = verify();
        EXPECT_TRUE(chain.ok());
        EXPECT_EQ(chain.rows, rows);
        EXPECT_EQ(chain.headSeq, rows);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from audit_trail where action = :a"),
                         {{QStringLiteral("a"), AuditAction::ChainBroken}})
                      .toInt(),
                  0);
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

// Texts with quotes, backslashes, line breaks, Thai and characters beyond the basic plane, texts cut
// to their columns' widths and a row with no document or product are stored as the rows were
// chained: read back, they are the same and the chain verifies.
TEST_F(ChainTest, AwkwardTextsAreStoredAsTheyWereChained)
{
    const QString awkward = QStringLiteral("\"quoted\" back\\slash 'single' tab\tline\nbreak สินค้า ๑๒๓ \U0001F600 {\"a\":[1]}");
    const QList<AuditEntry> entries = {
        {AuditAction::Update, QStringLiteral("invoice1"), awkward, QStringLiteral("DOC\\1\"'"), QStringLiteral("P'1\\"),
         {{QStringLiteral("PRO_NAME"), awkward}}, {{QStringLiteral("PRO_NAME"), awkward + awkward}}},
        {AuditAction::Import, {}, QString(200, QLatin1Char('k')), {}, {}, {}, {{QStringLiteral("ROWS"), 2.5}}},
    };
    QString error;
    Transaction transaction(db());
    ASSERT_TRUE(transaction.begin(Transaction::Mode::Immediate, &error)) << error.toStdString();
    AuditRecorder recorder(db());
    for (const AuditEntry &entry : entries)
        recorder.add(entry);
    ASSERT_TRUE(recorder.flush(&error)) << error.toStdString();
    ASSERT_TRUE(transaction.commit(&error)) << error.toStdString();

    const QList<AuditRow> rows = trail();
    ASSERT_EQ(rows.size(), entries.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const AuditRow expected = MakeAuditRow(entries.at(i), CurrentAuditActor(), rows.at(i).time);
        EXPECT_EQ(rows.at(i).key, expected.key);
        EXPECT_EQ(rows.at(i).document, expected.document);
        EXPECT_EQ(rows.at(i).product, expected.product);
        EXPECT_EQ(rows.at(i).before, expected.before);
        EXPECT_EQ(rows.at(i).after, expected.after);
    }
    EXPECT_TRUE(rows.at(0).before.contains(QStringLiteral("สินค้า ๑๒๓ \U0001F600")));
    EXPECT_LT(rows.at(1).key.size(), 200);
    EXPECT_TRUE(verify().ok());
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

// Two copies that write in turns each find the head moved by the other since their own last write,
// and go on from the other's rows: the chain stays one, whatever each copy remembers of it.
TEST_F(ChainTest, CopiesWritingInTurnsContinueEachOthersRows)
{
    addProduct(QStringLiteral("K1"), 100);
    const auto a = openStore(GoodsOutKind());
    const auto b = openStore(GoodsOutKind());
    ASSERT_TRUE(a && b);
    const QString numberA = addHeader(*a);
    const QString numberB = addHeader(*b);
    // Each line saved leaves the line's row and its header's totals.
    const struct
    {
        StockDocumentStore *store;
        const QString *number;
    } writes[] = {{a.get(), &numberA}, {a.get(), &numberA}, {b.get(), &numberB}, {a.get(), &numberA},
                  {b.get(), &numberB}, {b.get(), &numberB}, {a.get(), &numberA}};
    qint64 rows = lastSeq();
    for (const auto &write : writes) {
        const StockWriteResult saved = saveLine(*write.store, *write.number);
        ASSERT_EQ(saved.status, StockWriteResult::Status::Done) << saved.error.toStdString();
        const QList<AuditRow> written = trail(rows);
        ASSERT_EQ(written.size(), 2);
        EXPECT_EQ(written.at(0).table, QStringLiteral("invoice1"));
        EXPECT_EQ(written.at(1).key, *write.number);
        rows += written.size();
    }
    expectWholeChain(rows);
}

// A copy that has written before still sees rows taken off, added at or edited at the chain's end
// by hand since: its next write records the marker first, as a first write would.
TEST_F(ChainTest, ACopyThatHasWrittenBeforeStillFindsTheEndChangedByHand)
{
    const struct
    {
        const char *name;
        const char *sql;
    } cases[] = {
        {"the last row removed", "delete from audit_trail where seq = (select max(seq) from audit_trail)"},
        {"a row added at the end",
         "insert into audit_trail (seq, at_time, usrname, usr_level, computer, action, tbl_name, row_key, inv_no, pro_no, "
         "before_val, after_val, digest) select seq + 1, at_time, usrname, usr_level, computer, action, tbl_name, row_key, "
         "inv_no, pro_no, before_val, after_val, digest from audit_trail where seq = (select max(seq) from audit_trail)"},
        {"the last row's digest edited",
         "update audit_trail set digest = 'edited' where seq = (select max(seq) from audit_trail)"},
    };
    addProduct(QStringLiteral("K1"), 100);
    const auto store = openStore(GoodsOutKind());
    ASSERT_TRUE(store);
    const QString number = addHeader(*store);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(saveLine(*store, number).status, StockWriteResult::Status::Done);
        run(QString::fromLatin1(c.sql));
        const qint64 before = lastSeq();
        const StockWriteResult saved = saveLine(*store, number);
        ASSERT_EQ(saved.status, StockWriteResult::Status::Done) << saved.error.toStdString();
        const QList<AuditRow> written = trail(before);
        ASSERT_EQ(written.size(), 3);
        EXPECT_EQ(written.at(0).action, AuditAction::ChainBroken);
        EXPECT_EQ(written.at(1).table, QStringLiteral("invoice1"));
        const AuditChainReport chain = verify();
        ASSERT_FALSE(chain.problems.isEmpty());
        EXPECT_EQ(chain.problems.last().kind, AuditChainProblem::Kind::Marked);
        EXPECT_EQ(chain.problems.last().seq, written.at(0).seq);
        EXPECT_FALSE(chain.needsMarker());
    }
}

// A copy whose write comes to the head while another copy's write holds it waits, and goes on after
// the other's rows once they are committed.
TEST_F(ChainTest, ACopyThatWaitedForAnothersWriteGoesOnAfterItsRows)
{
    if (!OnServer())
        GTEST_SKIP() << "the file has one writer at a time";
    addProduct(QStringLiteral("K1"), 100);
    std::promise<void> wroteOnce;
    std::promise<void> writeAgain;
    StockWriteResult first, second;
    std::thread till([&] {
        // The till's store has written once, so it knows the head.
        auto store = openStore(GoodsOutKind());
        const QString number = store ? addHeader(*store) : QString();
        if (store)
            first = saveLine(*store, number);
        wroteOnce.set_value();
        writeAgain.get_future().wait();
        if (store)
            second = saveLine(*store, number);
    });
    wroteOnce.get_future().wait();
    EXPECT_EQ(first.status, StockWriteResult::Status::Done) << first.error.toStdString();
    const qint64 tillsTail = lastSeq();

    // The test's own write moves the head and holds it, uncommitted, while the till saves again.
    // (The till is let go whatever happens here, so that it always ends.)
    QString error;
    Transaction other(db());
    EXPECT_TRUE(other.begin(Transaction::Mode::Deferred, &error)) << error.toStdString();
    AuditRecorder recorder(db());
    recorder.add({AuditAction::Backup, {}, QStringLiteral("elsewhere"), {}, {}, {}, {}});
    EXPECT_TRUE(recorder.flush(&error)) << error.toStdString();
    writeAgain.set_value();
    bool waiting = false;
    for (int i = 0; i < 5000 && !waiting; ++i) {
        waiting = scalar(QStringLiteral("select count(*) from pg_locks where not granted")).toInt() >= 1;
        if (!waiting)
            QThread::msleep(1);
    }
    EXPECT_TRUE(waiting) << "the till never came to wait for the head";
    EXPECT_TRUE(other.commit(&error)) << error.toStdString();
    till.join();

    ASSERT_EQ(second.status, StockWriteResult::Status::Done) << second.error.toStdString();
    const QList<AuditRow> rows = trail(tillsTail);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).key, QStringLiteral("elsewhere"));
    EXPECT_EQ(rows.at(1).table, QStringLiteral("invoice1"));
    expectWholeChain(lastSeq());
}

} // namespace
