/*
 * Drives the count command line end to end through separate runs of the program on the fixture's
 * data folder. It checks exit codes, Thai refusals, JSON, PDF and workbook output, and the stock
 * balances left behind. Each helper puts the word count and the folder ahead of the case's words.
 * A helper either runs a command to completion or starts a QProcess that the caller owns and must
 * wait for. The started processes are how two tests race processes against each other and against
 * the fixture's own store.
 */
#include "count_fixture.h"
#include "run_larderon.h"
#include "test_engine.h"

#include "spreadsheet/sheet_reader.h"
#include "stockcount/count_messages.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Every cell of the first sheet of a workbook, read back by the program's own reader.
QStringList workbookCells(const QString &fileName)
{
    SheetReader reader;
    SheetFailure failure;
    QStringList cells;
    // If the workbook cannot be opened, the list holds only the English failure text, so the
    // callers' contains checks fail and print it.
    if (!reader.open(fileName, TextEncoding::Detect, {}, &failure))
        return {failure.english};
    SheetRow row;
    // Rows are read until next returns false, and their cells are joined into one flat list, so
    // callers can look for a text without knowing its row or column.
    while (reader.next(&row, &failure))
        cells += row.cells;
    return cells;
}

CommandResult count(const TempDataFolder &folder, const QStringList &words)
{
    return RunLarderon(QStringList{QStringLiteral("count"), folder.folder()} + words);
}

QProcess *startCount(const TempDataFolder &folder, const QStringList &words)
{
    // The process is started but not waited for; the caller takes ownership and must call
    // waitForFinished before reading its exit code.
    auto *process = new QProcess;
    process->start(QStringLiteral(LARDERON_BINARY), QStringList{QStringLiteral("count"), folder.folder()} + words);
    return process;
}

// A shell loop of the program's entries, one process after the other, as a second computer makes them.
QProcess *startEntries(const TempDataFolder &folder, const QString &name, const QString &code, int times)
{
    auto *process = new QProcess;
    // Inside the shell, $0 is the binary, $1 the folder, $2 the count name and $3 the code, and
    // each run adds 2. The first failing run exits the loop with 1, so the shell's exit code shows
    // whether every entry went in.
    process->start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                          QStringLiteral("i=0; while [ $i -lt %1 ]; do \"$0\" count \"$1\" add \"$2\" \"$3\" 2 || exit 1; "
                                                         "i=$((i+1)); done")
                                              .arg(times),
                                          QStringLiteral(LARDERON_BINARY), folder.folder(), name, code});
    return process;
}

} // namespace

// The command runs the count from start to post; every refusal is one line with the Thai message
// and exit 1, wrong usage exit 2, and the check confirms the posted documents.
TEST_F(CountFixture, CommandRunsACountAndRefusesBadInput)
{
    addProduct(QStringLiteral("A1"), 10, QStringLiteral("A"), QStringLiteral("1"), 3);
    addProduct(QStringLiteral("A2"), 4);
    addProduct(QStringLiteral("B1"), 2, QStringLiteral("B"));

    // Group A holds A1 and A2, so the count starts with 2 products. B1 is outside it, which the
    // refusals below depend on.
    CommandResult r = count(folder, {"start", "shelf", "--group", "A", "--note", "ชั้นหน้า"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("2 products"))) << r.out.toStdString();

    const struct
    {
        QStringList words;
        int exitCode;
        QString thai;
    } refused[] = {
        {{"add", "shelf", "NOPE"}, 1, CountMessages::unknownCode(QStringLiteral("NOPE"))},
        {{"add", "shelf", "A1", "-1"}, 1, CountMessages::badQuantity()},
        {{"add", "shelf", "A1", "abc"}, 1, CountMessages::badQuantity()},
        {{"add", "shelf", "B1"}, 1, CountMessages::outOfScope(QStringLiteral("B1"))},
        {{"start", "all"}, 1, CountMessages::overlaps(QStringLiteral("shelf"), QStringLiteral("A1"))},
        {{"post", "shelf"}, 1, CountMessages::noEntries()},
        {{"post", "nothing"}, 1, CountMessages::countNotFound(QStringLiteral("nothing"))},
        {{"post", "shelf", "--json"}, 2, {}},
        {{"count-all", "shelf"}, 2, {}},
        {{"differences", "shelf"}, 2, {}},
        {{"differences", "shelf", "--json", "--uncounted", "some"}, 2, {}},
    };
    // Each refusal must exit 1, carry its Thai message and print exactly one line on standard
    // error. Exit code 2 marks wrong usage, such as unknown words or options that do not fit the
    // command.
    for (const auto &c : refused) {
        r = count(folder, c.words);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.words.join(u' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.thai)) << r.err.toStdString();
        if (c.exitCode == 1) {
            EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        }
    }

    const QString csv = folder.folder() + QStringLiteral("scanner.csv");
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The rows are a header, a comma row of 5, a quoted semicolon row of 6 and a code with no
        // quantity. 5 and 6 make 11, so the expected 12 holds only if the bare code counts as 1.
        file.write("code,qty\r\nA1,5\r\n\"A1\";6\r\nA1\r\n");
    }
    r = count(folder, {"import", "shelf", csv});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = count(folder, {"differences", "shelf", "--json", "--uncounted", "zero"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject differences = QJsonDocument::fromJson(r.outBytes).object();
    const QJsonObject a1 = differences.value("counted").toArray().at(0).toObject();
    // A1 expected 10 and counted 12, so the difference is 2, and at its cost of 3 the value is 6.
    // A2 is never counted and is taken as 0, so its 4 become a difference of -4.
    EXPECT_EQ(a1.value("counted").toDouble(), 12);
    EXPECT_EQ(a1.value("difference").toDouble(), 2);
    EXPECT_EQ(a1.value("value").toDouble(), 6);
    EXPECT_EQ(differences.value("uncounted").toArray().at(0).toObject().value("difference").toDouble(), -4);

    for (const QStringList &words : {QStringList{"sheet", "shelf", folder.folder() + "sheet.pdf", "--barcodes"},
                                     QStringList{"differences", "shelf", "--pdf", folder.folder() + "diff.pdf"}}) {
        r = count(folder, words);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    r = count(folder, {"differences", "shelf", "--xlsx", folder.folder() + "diff.xlsx"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList cells = workbookCells(folder.folder() + QStringLiteral("diff.xlsx"));
    EXPECT_TRUE(cells.contains(QStringLiteral("สินค้า A1")) && cells.contains(QStringLiteral("ยอดตามระบบ")))
        << cells.join(u'|').toStdString();
    QFile pdf(folder.folder() + QStringLiteral("sheet.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");

    // The post makes a goods-in document for the surplus and a goods-out document for the
    // shortage, and prints their two numbers, one per line.
    r = count(folder, {"post", "shelf", "--uncounted", "zero"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList numbers = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(numbers.size(), 2) << r.out.toStdString();
    EXPECT_EQ(balance(QStringLiteral("A1")), 12);
    EXPECT_EQ(balance(QStringLiteral("A2")), 0);
    r = count(folder, {"list"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject listed = QJsonDocument::fromJson(r.outBytes).array().at(0).toObject();
    EXPECT_EQ(listed.value("state").toString(), QStringLiteral("posted"));
    // The numbers printed by post must be the ones list records for the count, goods-in first.
    EXPECT_EQ(QStringList({listed.value("goods_in").toString(), listed.value("goods_out").toString()}), numbers);

    // A count started by mistake is cancelled: kept, listed as such and closed to more work.
    ASSERT_EQ(count(folder, {"start", "mistake", "--group", "B"}).exitCode, 0);
    r = count(folder, {"cancel", "mistake"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = count(folder, {"cancel", "mistake"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(CountMessages::countCancelled())) << r.err.toStdString();
    r = count(folder, {"list"});
    // The newly cancelled count is expected first in the list, ahead of the posted one.
    EXPECT_EQ(QJsonDocument::fromJson(r.outBytes).array().at(0).toObject().value("state").toString(), QStringLiteral("cancelled"));

    // The check command runs over the whole folder and must find the posted documents in agreement
    // with the count.
    r = RunLarderon({QStringLiteral("check"), folder.folder()});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
}

// Two computers press post at the same moment: one posts, the other is told the count is posted,
// and the documents exist once.
TEST_F(CountFixture, TwoPostersPostOnce)
{
    addProduct(QStringLiteral("A1"), 10);
    addProduct(QStringLiteral("A2"), 10);
    const CountInfo started = start(QStringLiteral("race"));
    add(started, QStringLiteral("A1"), 12);
    add(started, QStringLiteral("A2"), 7);
    // Both posts start before either is waited for, so they race for the same open count.
    std::unique_ptr<QProcess> first(startCount(folder, {"post", "race"}));
    std::unique_ptr<QProcess> second(startCount(folder, {"post", "race"}));
    ASSERT_TRUE(first->waitForFinished(60000) && second->waitForFinished(60000));
    QList<int> exits = {first->exitCode(), second->exitCode()};
    std::sort(exits.begin(), exits.end());
    const QString errors = QString::fromUtf8(first->readAllStandardError() + second->readAllStandardError());
    // Sorting makes the check independent of which process won: one exit 0, one exit 1, and the
    // loser's message says the count is posted.
    EXPECT_EQ(exits, (QList<int>{0, 1})) << errors.toStdString();
    EXPECT_TRUE(errors.contains(CountMessages::countPosted())) << errors.toStdString();
    // A1's surplus makes one goods-in and A2's shortage one goods-out; each table holds one row
    // only if the losing post wrote nothing.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from order0")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice")).toInt(), 1);
    EXPECT_EQ(balance(QStringLiteral("A1")), 12);
    EXPECT_EQ(balance(QStringLiteral("A2")), 7);
}

// Two computers count at once, each entry its own write: every entry of both is kept.
TEST_F(CountFixture, EntriesFromTwoProcessesAtOnce)
{
    addProduct(QStringLiteral("A1"), 0);
    addProduct(QStringLiteral("A2"), 0);
    start(QStringLiteral("together"));
    std::unique_ptr<QProcess> first(startEntries(folder, QStringLiteral("together"), QStringLiteral("A1"), 8));
    std::unique_ptr<QProcess> second(startEntries(folder, QStringLiteral("together"), QStringLiteral("A2"), 8));
    CountInfo count;
    CountProblem problem;
    // The count is looked up by name so that this process adds its own entries while the two
    // shells are still running.
    ASSERT_TRUE(store->find(QStringLiteral("together"), &count, &problem));
    for (int i = 0; i < 8; ++i)
        add(count, QStringLiteral("A1"), 1, {"here", "pc0", 3});
    ASSERT_TRUE(first->waitForFinished(120000) && second->waitForFinished(120000));
    EXPECT_EQ(first->exitCode(), 0) << first->readAllStandardError().toStdString();
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    // Two shells of 8 entries each plus 8 entries here make 24 rows. A1 gets 8 × 2 from its shell
    // and 8 × 1 from here, 24 in all; A2 gets 16.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from stkcount2")).toInt(), 24);
    EXPECT_EQ(scalar(QStringLiteral("select sum(qty) from stkcount2 where pro_no = :p"), {{"p", "A1"}}).toDouble(), 8 * 2 + 8);
    EXPECT_EQ(scalar(QStringLiteral("select sum(qty) from stkcount2 where pro_no = :p"), {{"p", "A2"}}).toDouble(), 8 * 2);
}
