#include "reports_fixture.h"
#include "test_engine.h"
#include "test_rows.h"

#include "audit/audit_chain.h"
#include "audit/audit_trail.h"
#include "db/data_connection.h"
#include "db/sql_statement.h"
#include "db/stock_totals.h"
#include "engine/damage_mark.h"
#include "engine/transaction.h"
#include "reports/product_lists.h"
#include "reports/register_listings.h"

#include <QSqlQuery>

#include <cctype>
#include <ostream>

// A table that spans many pages and whose last leaf page is damaged: the statement that reads it
// starts well and stops part way at the damaged page. The readers must report that stop as a
// failure, never hand over the rows read before it as the whole list, report or check.

namespace {

constexpr int kRows = 3000;

void FillProducts(QSqlDatabase db)
{
    // Long names, a reorder point above the stock: every product is on the reorder list.
    SqlStatement insert(db, {QStringLiteral(" insert into product (pro_no, pro_name, pro_total, pro_rorder) "),
                             QStringLiteral(" values (:code, :name, :total, :reorder) ")});
    QString error;
    ASSERT_TRUE(db.transaction());
    for (int i = 0; i < kRows; ++i) {
        const QString code = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
        insert.bind(QStringLiteral("code"), code)
            .bind(QStringLiteral("name"), QStringLiteral("สินค้าทดลองที่มีชื่อยาวพอให้ตารางกินหลายหน้า %1").arg(code))
            .bind(QStringLiteral("total"), 1)
            .bind(QStringLiteral("reorder"), 5);
        ASSERT_TRUE(insert.exec(&error)) << error.toStdString();
    }
    ASSERT_TRUE(db.commit());
}

void FillStockTotals(QSqlDatabase db)
{
    // Totals of 0 for products without lines: a sound file has no difference to report.
    SqlStatement insert(db, {QStringLiteral(" insert into stktotal (pro_no, qty_in, qty_out) values (:code, :qty_in, :qty_out) ")});
    QString error;
    ASSERT_TRUE(db.transaction());
    for (int i = 0; i < kRows; ++i) {
        insert.bind(QStringLiteral("code"), QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')))
            .bind(QStringLiteral("qty_in"), 0.0)
            .bind(QStringLiteral("qty_out"), 0.0);
        ASSERT_TRUE(insert.exec(&error)) << error.toStdString();
    }
    ASSERT_TRUE(db.commit());
}

void FillAuditTrail(QSqlDatabase db)
{
    QString error;
    Transaction transaction(db);
    ASSERT_TRUE(transaction.begin(Transaction::Mode::Immediate, &error)) << error.toStdString();
    AuditRecorder recorder(db);
    for (int i = 0; i < kRows; ++i) {
        AuditEntry entry;
        entry.action = AuditAction::Update;
        entry.table = QStringLiteral("product");
        entry.key = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
        entry.product = entry.key;
        entry.before = {{QStringLiteral("PRO_NAME"), QStringLiteral("ชื่อเดิมของสินค้า %1").arg(entry.key)}};
        entry.after = {{QStringLiteral("PRO_NAME"), QStringLiteral("ชื่อใหม่ของสินค้า %1").arg(entry.key)}};
        recorder.add(entry);
    }
    ASSERT_TRUE(recorder.flush(&error)) << error.toStdString();
    ASSERT_TRUE(transaction.commit(&error)) << error.toStdString();
}

// Each reader: what it returns, and in *asFilled whether what it read is what the fill put in.
bool ListProducts(QSqlDatabase db, QString *error, bool *asFilled)
{
    QList<ProductListRow> rows;
    const bool ok = SearchProducts(db, ProductSearch::All, QString(), ProductSort::Code, &rows, error);
    *asFilled = rows.size() == kRows;
    return ok;
}

bool ListReorders(QSqlDatabase db, QString *error, bool *asFilled)
{
    PostedSumsLookup sums;
    ReorderList list;
    const bool ok = sums.load(db, error) && ReadReorderList(db, sums, ReorderSort::Code, &list, error);
    *asFilled = list.rows.size() == kRows;
    return ok;
}

bool CheckStockTotals(QSqlDatabase db, QString *error, bool *asFilled)
{
    QStringList findings;
    const bool ok = FindStockTotalDifferences(db, &findings, error);
    *asFilled = findings.isEmpty();
    return ok;
}

bool VerifyChain(QSqlDatabase db, QString *error, bool *asFilled)
{
    AuditChainReport report;
    const bool ok = VerifyAuditChain(db, &report, error);
    *asFilled = report.problems.isEmpty() && report.rows >= kRows;
    return ok;
}

struct CutShortCase
{
    const char *reader;
    const char *table; // filled by fill, its last leaf damaged
    void (*fill)(QSqlDatabase db);
    bool (*read)(QSqlDatabase db, QString *error, bool *asFilled);
};

const CutShortCase kCases[] = {
    {"product listing", "product", FillProducts, ListProducts},
    {"reorder list", "product", FillProducts, ListReorders},
    {"stock totals check", "stktotal", FillStockTotals, CheckStockTotals},
    {"audit chain check", "audit_trail", FillAuditTrail, VerifyChain},
};

void PrintTo(const CutShortCase &c, std::ostream *out)
{
    *out << c.reader;
}

class CutShortReadTest : public ReportsTest, public testing::WithParamInterface<CutShortCase>
{
};

TEST_P(CutShortReadTest, RowsStoppedByDamageAreAFailureNotAShortList)
{
    SKIP_ON_SERVER("the damage is made in the file's bytes");
    const CutShortCase &c = GetParam();
    c.fill(db());
    ASSERT_FALSE(HasFailure());
    QString error;
    bool asFilled = false;
    ASSERT_TRUE(c.read(db(), &error, &asFilled)) << "sound file: " << error.toStdString();
    ASSERT_TRUE(asFilled);

    connection.reset();
    DamageLastLeafOf(folder.databasePath(), QString::fromLatin1(c.table));
    ASSERT_FALSE(HasFailure());
    connection = OpenDataConnection(&error);
    ASSERT_TRUE(connection) << error.toStdString();

    error.clear();
    EXPECT_FALSE(c.read(db(), &error, &asFilled)) << (asFilled ? "read whole" : "rows cut short taken for the whole");
    EXPECT_FALSE(error.isEmpty()) << "the rows stopped at the damage without a reason";
    // The damage met part way marks the file, as damage met by a statement's first step does.
    EXPECT_TRUE(DamageMarked(folder.databasePath()));
}


INSTANTIATE_TEST_SUITE_P(Readers, CutShortReadTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CutShortCase> &info) {
                             // "product listing" -> "ProductListing"
                             std::string name;
                             bool wordStart = true;
                             for (const char *p = info.param.reader; *p; ++p) {
                                 if (*p == ' ')
                                     wordStart = true;
                                 else
                                     name += wordStart ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
                                 if (*p != ' ')
                                     wordStart = false;
                             }
                             return name;

                         });

} // namespace
