// Damage met by a statement: refused as damage, marked beside the file so that no later write goes
// into it, until a repair puts a proven file in its place.
#include "engine_fixture.h"

#include "engine/damage_mark.h"
#include "engine/database_fault.h"
#include "engine/maintenance.h"
#include "engine/sql_text.h"

namespace {

TEST_F(EngineFixture, DamageMetByAWriteIsRefusedMarkedAndRepaired)
{
    int pageSize = 0, indexRoot = 0;
    {
        auto c = open();
        pageSize = scalar(*c, QStringLiteral("PRAGMA page_size"));
        indexRoot = scalar(*c, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'item_name'"));
    }
    // Garbage over the cells of the index's root page, its page header left as it was: the engine
    // would write the new entry into it without noticing unless each cell's size is checked.
    damage(qint64(indexRoot - 1) * pageSize + 8, pageSize - 8, '\x5A');

    auto c = open();
    ASSERT_TRUE(c);
    {
        Transaction t(c->database());
        ASSERT_TRUE(t.begin(Transaction::Mode::Immediate, nullptr));
        QSqlQuery insert(c->database());
        EXPECT_FALSE(insert.exec(QStringLiteral("INSERT INTO item (NAME, QTY) VALUES ('new', 1)")))
            << "a write through the damaged index goes on";
        EXPECT_EQ(FaultOf(insert.lastError()), DatabaseFault::Damaged) << insert.lastError().text().toStdString();
        EXPECT_EQ(FaultOfText(insert.lastError().text()), DatabaseFault::Damaged);
        NoteDatabaseError(c->database(), insert.lastError());
    }
    QString what;
    ASSERT_TRUE(DamageMarked(path, &what));
    EXPECT_TRUE(what.contains(QStringLiteral("malformed"))) << what.toStdString();

    // Every later write is refused, also one that would not touch the damaged page, also on a
    // connection opened before the mark was made.
    QString error;
    {
        Transaction later(c->database());
        EXPECT_FALSE(later.begin(Transaction::Mode::Immediate, &error));
        EXPECT_EQ(FaultOfText(error), DatabaseFault::Damaged) << error.toStdString();
        // Reading goes on.
        Transaction reading(c->database());
        EXPECT_TRUE(reading.begin(Transaction::Mode::Deferred, &error)) << error.toStdString();
        reading.rollback();
    }
    c.reset();

    QString report;
    ASSERT_TRUE(RepairDatabase(path, &report, &error)) << error.toStdString();
    EXPECT_FALSE(DamageMarked(path));
    c = open();
    Transaction writing(c->database());
    ASSERT_TRUE(writing.begin(Transaction::Mode::Immediate, &error)) << error.toStdString();
    exec(*c, QStringLiteral("INSERT INTO item (NAME, QTY) VALUES ('new', 1)"));
    EXPECT_TRUE(writing.commit(&error)) << error.toStdString();
}

TEST_F(EngineFixture, LockAndDamageAreToldApartFromTheEnginesErrors)
{
    auto first = open();
    auto second = open();
    Transaction holding(first->database());
    ASSERT_TRUE(holding.begin(Transaction::Mode::Immediate, nullptr));
    Transaction waiting(second->database());
    QString error;
    ASSERT_FALSE(waiting.begin(Transaction::Mode::Immediate, &error));
    EXPECT_EQ(FaultOfText(error), DatabaseFault::Lock) << error.toStdString();
    EXPECT_FALSE(DamageMarked(path)) << "a lock is no damage";
}

TEST(SqlText, OneStatementOnly)
{
    const struct
    {
        const char *text;
        bool one;
    } cases[] = {
        {"REINDEX TABLE \"invoice1\"", true},
        {"SELECT 1;", true},
        {"SELECT 1;  \n", true},
        {"SELECT ';' FROM \"a;b\"", true},
        {"SELECT 'it''s; fine'", true},
        {"SELECT 1 -- no; second statement", true},
        {"SELECT /* ; */ 1", true},
        {"SELECT 1; SELECT 2", false},
        {"REINDEX TABLE \"x\";create table pwned(a int);--\"", false},
        {"SELECT 1;;", false},
        {"SELECT 'open", false},
        {"SELECT \"open", false},
        {"SELECT /* open", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsOneStatement(QString::fromUtf8(c.text)), c.one) << c.text;
}

} // namespace
