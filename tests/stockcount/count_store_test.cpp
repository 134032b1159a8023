#include "count_fixture.h"
#include "test_engine.h"

#include "db/data_version.h"
#include "db/schema.h"
#include "report/barcode.h"
#include "stockcount/count_messages.h"

#include <QSqlQuery>

#include <functional>

namespace {

struct ArithmeticCase
{
    const char *name;
    double expected;
    std::optional<double> counted;
    double balanceNow;
    Uncounted uncounted;
    double cost;
    double difference;
    std::optional<double> value;
    double afterPost;
};

} // namespace

// The differences are counted - expected at the start; what moved since stays in the balance the
// difference is posted onto, so the balance after the post is the count plus the movement.
TEST(CountArithmetic, DifferencesOfEachKindOfRow)
{
    const ArithmeticCase cases[] = {
        {"surplus", 10, 12, 10, Uncounted::Keep, 2.5, 2, 5, 12},
        {"shortage", 10, 7, 10, Uncounted::Keep, 4, -3, -12, 7},
        {"exact, no cost", 5, 5, 5, Uncounted::Keep, 0, 0, std::nullopt, 5},
        {"uncounted as 0", 4, std::nullopt, 4, Uncounted::Zero, 1, -4, -4, 0},
        {"uncounted kept", 4, std::nullopt, 4, Uncounted::Keep, 1, 0, 0, 4},
        {"sold 4 during the count", 10, 9, 6, Uncounted::Keep, 0, -1, std::nullopt, 5},
        {"received 3 during the count", 10, 10, 13, Uncounted::Keep, 0, 0, std::nullopt, 13},
        {"entries 0.1 + 0.2", 0.3, 0.1 + 0.2, 0.3, Uncounted::Keep, 0, 0, std::nullopt, 0.3},
        {"sold below the count", 10, 2, 5, Uncounted::Keep, 0, -8, std::nullopt, -3},
    };
    for (const ArithmeticCase &c : cases) {
        CountRow row;
        row.product = QString::fromLatin1(c.name);
        row.expected = c.expected;
        row.counted = c.counted;
        row.balanceNow = c.balanceNow;
        row.cost = c.cost;
        const CountDifferences result = ComputeDifferences({row}, c.uncounted);
        const QList<CountDifference> &part = c.counted ? result.counted : result.uncounted;
        ASSERT_EQ(part.size(), 1) << c.name;
        EXPECT_EQ(part.first().difference, c.difference) << c.name;
        EXPECT_EQ(part.first().value, c.value) << c.name;
        EXPECT_EQ(part.first().afterPost, c.afterPost) << c.name;
        EXPECT_EQ(result.changes().size(), c.difference != 0 ? 1 : 0) << c.name;
        EXPECT_EQ(result.belowZero().size(), c.afterPost < 0 ? 1 : 0) << c.name;
    }
}

// A count taken while goods move: the expected quantities are the balances when it starts, the
// documents written after the start do not change them, and the post leaves each product with
// what was counted plus what moved since. The check finds the posted documents equal to the
// count, and finds a document changed afterwards.
TEST_F(CountFixture, PostLeavesTheCountPlusWhatMovedSinceTheStart)
{
    addProduct(QStringLiteral("A1"), 10, QStringLiteral("A"), QStringLiteral("1"), 2);
    addProduct(QStringLiteral("B1"), 5);
    addProduct(QStringLiteral("S1"), 7, QStringLiteral("A"), QStringLiteral("0")); // not stock-counted
    move(QStringLiteral("A1"), 3);
    const CountInfo count = start(QStringLiteral("ปลายปี"));
    EXPECT_EQ(count.products, 2);
    move(QStringLiteral("A1"), -4); // sold while the shelves are counted
    move(QStringLiteral("B1"), 2);

    add(count, QStringLiteral("A1"), 10);
    add(count, QStringLiteral("A1"), 1);
    add(count, QStringLiteral("B1"), 6);
    CountDifferences before;
    CountProblem problem;
    ASSERT_TRUE(store->differences(count, Uncounted::Keep, &before, &problem)) << problem.english.toStdString();
    ASSERT_EQ(before.counted.size(), 2);
    EXPECT_EQ(before.counted.at(0).row.expected, 13);
    EXPECT_EQ(before.counted.at(0).row.counted, 11);
    EXPECT_EQ(before.counted.at(0).difference, -2);
    EXPECT_EQ(before.counted.at(0).value, -4);
    EXPECT_EQ(before.counted.at(1).difference, 1);

    PostedCount posted;
    ASSERT_TRUE(store->post(count.name, Uncounted::Keep, {"lead", "pc0", 1}, &posted, &problem)) << problem.english.toStdString();
    EXPECT_FALSE(posted.inNumber.isEmpty());
    EXPECT_FALSE(posted.outNumber.isEmpty());
    EXPECT_EQ(balance(QStringLiteral("A1")), 11 - 4);
    EXPECT_EQ(balance(QStringLiteral("B1")), 6 + 2);
    EXPECT_EQ(scalar(QStringLiteral("select ref_order from order0 where inv_no = :n"), {{"n", posted.inNumber}}).toString(),
              CountMessages::documentReference(count.id));

    // Read-only once posted, and posted once.
    CountProblem refused;
    EXPECT_FALSE(store->addEntry(count, QStringLiteral("A1"), 1, {"lead", "pc0", 1}, nullptr, &refused));
    EXPECT_EQ(refused.thai, CountMessages::countPosted());
    EXPECT_FALSE(store->post(count.name, Uncounted::Keep, {"lead", "pc0", 1}, nullptr, &refused));
    EXPECT_EQ(refused.thai, CountMessages::countPosted());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from order0")).toInt(), 3);

    QStringList findings;
    ASSERT_TRUE(store->verifyPosted(&findings, &problem)) << problem.english.toStdString();
    EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();
    QSqlQuery tamper(db());
    tamper.prepare(QStringLiteral("update invoice1 set pro_qty = :q where inv_no = :n"));
    tamper.bindValue(QStringLiteral(":q"), 5.0);
    tamper.bindValue(QStringLiteral(":n"), posted.outNumber);
    ASSERT_TRUE(tamper.exec());
    ASSERT_TRUE(store->verifyPosted(&findings, &problem));
    ASSERT_EQ(findings.size(), 1);
    EXPECT_TRUE(findings.first().contains(QStringLiteral("A1"))) << findings.first().toStdString();
}

// A shortage that goods sold since the start would take below 0 refuses the post, names the
// products and writes nothing; products never counted follow the user's choice.
TEST_F(CountFixture, PostRefusesShortagesBelowZeroAndFollowsTheUncountedChoice)
{
    addProduct(QStringLiteral("A1"), 10);
    addProduct(QStringLiteral("A2"), 10);
    addProduct(QStringLiteral("A3"), 4);
    const CountInfo count = start(QStringLiteral("กลางปี"));
    CountProblem problem;
    EXPECT_FALSE(store->post(count.name, Uncounted::Keep, {"lead", "pc0", 1}, nullptr, &problem));
    EXPECT_EQ(problem.thai, CountMessages::noEntries());

    add(count, QStringLiteral("A1"), 2);
    add(count, QStringLiteral("A2"), 1);
    move(QStringLiteral("A1"), -5);
    move(QStringLiteral("A2"), -8);
    EXPECT_FALSE(store->post(count.name, Uncounted::Keep, {"lead", "pc0", 1}, nullptr, &problem));
    EXPECT_EQ(problem.products, (QStringList{"A1", "A2"}));
    EXPECT_EQ(problem.thai, CountMessages::belowZero({"A1", "A2"}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from order0")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select cnt_state from stkcount")).toString(), QStringLiteral("O"));

    move(QStringLiteral("A1"), 5);
    move(QStringLiteral("A2"), 8);
    const CountProblem levelRefused = [&] {
        CountProblem p;
        store->post(count.name, Uncounted::Zero, {"clerk", "pc3", 3}, nullptr, &p);
        return p;
    }();
    EXPECT_EQ(levelRefused.thai, CountMessages::postLevel());
    PostedCount posted;
    ASSERT_TRUE(store->post(count.name, Uncounted::Zero, {"lead", "pc0", 1}, &posted, &problem)) << problem.english.toStdString();
    EXPECT_TRUE(posted.inNumber.isEmpty());
    EXPECT_EQ(balance(QStringLiteral("A1")), 2);
    EXPECT_EQ(balance(QStringLiteral("A2")), 1);
    EXPECT_EQ(balance(QStringLiteral("A3")), 0); // never counted: counted as 0
}

// Scopes: every stock-counted product, groups, a range of codes; a scope that overlaps an open
// count, an empty scope and a name in use are refused, and a refused start leaves nothing.
TEST_F(CountFixture, ScopesAndWhatAStartRefuses)
{
    for (const auto &[code, group] : {std::pair{"A1", "A"}, {"A2", "A"}, {"B1", "B"}, {"C1", "C"}, {"C2", "C"}})
        addProduct(QString::fromLatin1(code), 1, QString::fromLatin1(group));
    const CountInfo groups = start(QStringLiteral("AB"), {{"A", "B"}, {}, {}});
    EXPECT_EQ(groups.products, 3);
    const CountInfo range = start(QStringLiteral("C"), {{}, QStringLiteral("C1"), QStringLiteral("C9")});
    EXPECT_EQ(range.products, 2);

    const struct
    {
        const char *name;
        CountScope scope;
        QString thai;
    } refused[] = {
        {"all", {}, CountMessages::overlaps(QStringLiteral("AB"), QStringLiteral("A1"))},
        {"B again", {{"B"}, {}, {}}, CountMessages::overlaps(QStringLiteral("AB"), QStringLiteral("B1"))},
        {"nothing", {{"Z"}, {}, {}}, CountMessages::emptyScope()},
        {"half a range", {{}, QStringLiteral("C1"), {}}, CountMessages::rangeIncomplete()},
        {"AB", {{"Z"}, {}, {}}, CountMessages::nameTaken(QStringLiteral("AB"))},
        {"  ", {}, CountMessages::nameMissing()},
    };
    for (const auto &r : refused) {
        CountInfo count;
        CountProblem problem;
        EXPECT_FALSE(store->start(QString::fromLatin1(r.name), r.scope, {}, {"lead", "pc0", 1}, &count, &problem)) << r.name;
        EXPECT_EQ(problem.thai, r.thai) << r.name;
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from stkcount")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from stkcount1")).toInt(), 5);

    // Once posted, its products may be counted again.
    add(range, QStringLiteral("C1"), 1);
    CountProblem problem;
    ASSERT_TRUE(store->post(range.name, Uncounted::Keep, {"lead", "pc0", 1}, nullptr, &problem)) << problem.english.toStdString();
    EXPECT_EQ(start(QStringLiteral("C again"), {{"C"}, {}, {}}).products, 2);
}

// A cancelled count: only a user of level 1 or 2 gives it up; it keeps its entries, takes no more
// work, makes no documents, is left out of the check of posted counts and frees its products.
TEST_F(CountFixture, ACancelledCountKeepsItsEntriesAndFreesItsProducts)
{
    addProduct(QStringLiteral("A1"), 4);
    const CountInfo count = start(QStringLiteral("ผิดชุด"));
    add(count, QStringLiteral("A1"), 9);
    CountProblem problem;
    EXPECT_FALSE(store->cancel(count.name, {"clerk", "pc3", 3}, &problem));
    EXPECT_EQ(problem.thai, CountMessages::cancelLevel());
    ASSERT_TRUE(store->cancel(count.name, {"boss", "pc0", 2}, &problem)) << problem.english.toStdString();

    CountInfo cancelled;
    ASSERT_TRUE(store->find(count.name, &cancelled, &problem));
    EXPECT_TRUE(cancelled.cancelled());
    EXPECT_EQ(cancelled.stateCaption(), QStringLiteral("ยกเลิกแล้ว"));
    EXPECT_EQ(cancelled.postUser, QStringLiteral("boss"));
    const std::function<bool(CountProblem *)> refused[] = {
        [&](CountProblem *p) { return store->addEntry(count, QStringLiteral("A1"), 1, {"lead", "pc0", 1}, nullptr, p); },
        [&](CountProblem *p) { return store->post(count.name, Uncounted::Keep, {"lead", "pc0", 1}, nullptr, p); },
        [&](CountProblem *p) { return store->cancel(count.name, {"lead", "pc0", 1}, p); },
    };
    for (const auto &work : refused) {
        CountProblem p;
        EXPECT_FALSE(work(&p));
        EXPECT_EQ(p.thai, CountMessages::countCancelled());
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from stkcount2")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from order0")).toInt(), 0);
    EXPECT_EQ(balance(QStringLiteral("A1")), 4);
    QStringList findings;
    ASSERT_TRUE(store->verifyPosted(&findings, &problem));
    EXPECT_TRUE(findings.isEmpty()) << findings.join(u'\n').toStdString();
    EXPECT_EQ(start(QStringLiteral("นับใหม่")).products, 1);
}

// Entries: a product code or the EAN-13 value its sticker prints; unknown codes, products outside
// the count and quantities that cannot be meant are refused; an entry is changed only by its author
// or a user of level 1 or 2.
TEST_F(CountFixture, EntriesTheirCodesQuantitiesAndAuthors)
{
    addProduct(QStringLiteral("885000000001X"), 0); // its sticker prints the check digit
    addProduct(QStringLiteral("A1"), 0);
    addProduct(QStringLiteral("OUT"), 0, QStringLiteral("Z"));
    const CountInfo count = start(QStringLiteral("ean"), {{"A"}, {}, {}});
    const QString scanned = Ean13WithCheckDigit(QStringLiteral("885000000001"));
    ASSERT_EQ(scanned.size(), 13);

    QVariantMap product;
    CountProblem problem;
    ASSERT_TRUE(store->resolve(count, scanned, &product, &problem)) << problem.english.toStdString();
    EXPECT_EQ(product.value("PRO_NO").toString(), QStringLiteral("885000000001X"));

    const struct
    {
        const char *code;
        double quantity;
        QString thai;
    } refused[] = {
        {"NOPE", 1, CountMessages::unknownCode(QStringLiteral("NOPE"))},
        {"OUT", 1, CountMessages::outOfScope(QStringLiteral("OUT"))},
        {"A1", -1, CountMessages::badQuantity()},
        {"A1", 1.234, CountMessages::badQuantity()},
        {"A1", 8850000000012.0, CountMessages::badQuantity()},
    };
    for (const auto &r : refused) {
        EXPECT_FALSE(store->addEntry(count, QString::fromLatin1(r.code), r.quantity, {"a", "pc1", 3}, nullptr, &problem)) << r.code;
        EXPECT_EQ(problem.thai, r.thai) << r.code;
    }
    double quantity = 0;
    EXPECT_EQ(CheckCountQuantityText(QStringLiteral("สิบ"), &quantity).thai, CountMessages::badQuantity());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from stkcount2")).toInt(), 0);

    add(count, scanned, 1, {"a", "pc1", 3});
    add(count, QStringLiteral("A1"), 0, {"b", "pc2", 3}); // looked for, none there
    QList<CountEntry> entries;
    ASSERT_TRUE(store->entries(count, &entries, &problem));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).computer, QStringLiteral("pc1"));

    EXPECT_FALSE(store->correctEntry(count, entries.at(0).id, 5, {"b", "pc2", 3}, &problem));
    EXPECT_EQ(problem.thai, CountMessages::notYourEntry());
    EXPECT_TRUE(store->correctEntry(count, entries.at(0).id, 5, {"a", "pc1", 3}, &problem)) << problem.english.toStdString();
    EXPECT_TRUE(store->removeEntry(count, entries.at(1).id, {"boss", "pc9", 2}, &problem)) << problem.english.toStdString();
    EXPECT_FALSE(store->removeEntry(count, entries.at(1).id, {"boss", "pc9", 2}, &problem));
    EXPECT_EQ(problem.thai, CountMessages::entryGone());
    EXPECT_EQ(scalar(QStringLiteral("select sum(qty) from stkcount2")).toDouble(), 5);
}

// Data of the version before the count tables get them when the program opens the data for work,
// and a count then works on them.
TEST_F(CountFixture, DataOfThePreviousVersionGetTheCountTables)
{
    store.reset();
    addProduct(QStringLiteral("A1"), 3);
    QString error;
    ASSERT_TRUE(MakeDataVersion(folder, kStockCountSchemaVersion - 1, &error)) << error.toStdString();
    const auto connection = OpenDataConnection(&error);
    ASSERT_TRUE(connection) << error.toStdString();
    int version = 0;
    ASSERT_TRUE(ReadDataVersion(connection->database(), &version, &error)) << error.toStdString();
    EXPECT_EQ(version, kSchemaVersion);
    CountStore upgraded(connection->database());
    CountInfo count;
    CountProblem problem;
    ASSERT_TRUE(upgraded.start(QStringLiteral("first"), {}, {}, {"lead", "pc0", 1}, &count, &problem)) << problem.english.toStdString();
    EXPECT_EQ(count.products, 1);
}
