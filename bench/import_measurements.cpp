/*
 * Times the spreadsheet importer on two CSV files it writes itself, each beside a bare prepared
 * insert of as many rows. The product file holds kRows generated codes. The opening-stock file
 * lists up to kRows codes read from the product table, so its size depends on the data already
 * there. Each sample imports through Importer, then times bareInsert, and removes what both added
 * so every sample starts from the same rows. Each file becomes one BenchRow holding the medians of
 * both timings.
 */
#include "import_measurements.h"

#include "common/shared_state.h"
#include "db/data_folder.h"
#include "db/sql_statement.h"
#include "engine/connection.h"
#include "engine/transaction.h"
#include "spreadsheet/importer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

// Rows in the product file, and the upper limit on rows in the opening-stock file.
constexpr int kRows = 20000;

// Writes the whole buffer or reports why not; a file that will not open and a short write both
// count as failure.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Binds each entry of values by its placeholder name and runs the statement once; used for the
// deletes that clean up after a sample.
bool run(QSqlDatabase db, const QStringList &lines, const QVariantMap &values, QString *error)
{
    SqlStatement statement(db, lines);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        statement.bind(it.key(), it.value());
    return statement.exec(error);
}

// kRows rows inserted by one prepared statement in one transaction: what any import must at least do.
bool bareInsert(QSqlDatabase db, const QStringList &lines, int rows, const std::function<QVariantMap(int)> &values,
                QString *error)
{
    Transaction transaction(db);
    if (!transaction.begin(Transaction::Mode::Immediate, error))
        return false;
    // Built once and re-bound per row, so the timing holds the row inserts rather than repeated
    // statement preparation.
    SqlStatement statement(db, lines);
    for (int i = 0; i < rows; ++i) {
        const QVariantMap row = values(i);
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            statement.bind(it.key(), it.value());
        // The first failing row returns without reaching commit, and no later rows are inserted.
        if (!statement.exec(error))
            return false;
    }
    return transaction.commit(error);
}

// Takes the vector by value, so sorting leaves the caller's samples untouched. For an even count
// it takes the upper middle: samples [10, 12, 15, 20] give 15, and no samples give 0.
double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

// Imports path once and fails unless exactly expected rows were added. On success ms holds the
// time and document holds the number the importer reports, which the opening-stock cleanup deletes
// by.
bool importOnce(const QString &path, ImportKind kind, int expected, double *ms, QString *document, QString *error)
{
    ImportOptions options;
    options.kind = kind;
    QElapsedTimer timer;
    // Started before Importer::open, so the measured time covers creating the importer as well as
    // the write.
    timer.start();
    const std::unique_ptr<Importer> importer = Importer::open(kind, error);
    if (!importer)
        return false;
    ImportSummary summary;
    SheetFailure failure;
    // The failure carries two messages, joined here as "first (second)".
    if (!importer->write(path, options, &summary, &failure)) {
        *error = failure.thai + QStringLiteral(" (") + failure.english + u')';
        return false;
    }
    *ms = timer.nsecsElapsed() / 1e6;
    // Checked after the time is taken, so a short import never becomes a sample.
    if (summary.added != expected) {
        *error = QStringLiteral("the import took %1 of %2 rows").arg(summary.added).arg(expected);
        return false;
    }
    *document = summary.document;
    return true;
}

} // namespace

bool MeasureImports(const QString &folder, const Connection &connection, int repeat, QList<BenchRow> *rows,
                    QString *error)
{
    // Holds both CSV files and, on the file engine, the per-sample empty data folders; they exist
    // only while work lives.
    QTemporaryDir work;
    QSqlDatabase db = connection.database();
    // The file engine imports into a fresh folder per sample; any other engine imports into the
    // connected data and deletes the rows afterwards.
    const bool onFile = connection.engine() == EngineKind::File;
    const QStringList productInsert = {QStringLiteral(" insert into product (pro_no, pro_name, pro_unit) "),
                                       QStringLiteral(" values (:pcode, :pname, :punit) ")};

    // 20,000 products.
    QByteArray csv = "รหัสสินค้า,ชื่อสินค้า,หน่วยนับ,กลุ่มสินค้า,จำนวนต่ำสุดที่ต้องนำเข้า\r\n";
    // Codes are IMP plus the number padded to six digits: i = 42 gives IMP000042 in group G42 with
    // a last column of 0. The bare insert below builds the same codes, so one delete by prefix
    // clears both.
    for (int i = 0; i < kRows; ++i)
        csv += "IMP" + QByteArray::number(i).rightJustified(6, '0') + ",สินค้านำเข้าที่ " + QByteArray::number(i)
               + ",ชิ้น,G" + QByteArray::number(i % 50) + "," + QByteArray::number(i % 7) + "\r\n";
    const QString products = work.filePath(QStringLiteral("products.csv"));
    if (!writeFile(products, csv, error))
        return false;
    // Deletes every product whose code starts with IMP, whether the importer or the bare insert
    // added it.
    const auto removeImported = [&](QSqlDatabase target) {
        return run(target, {QStringLiteral(" delete from product where pro_no like :pprefix ")},
                   {{QStringLiteral("pprefix"), QStringLiteral("IMP%")}}, error);
    };
    std::vector<double> ours, bare;
    SharedState &shared = Shared();
    const QString sharedPath = shared.DatabasePath;
    for (int i = 0; i < repeat; ++i) {
        QString document;
        double ms = 0;
        if (onFile) {
            // A new empty data folder for every sample.
            const QString empty = work.filePath(QStringLiteral("empty%1/").arg(i));
            // The trailing slash in the folder name lets the database file name be appended
            // directly, so sample 3 uses work/empty3/data.abs.
            if (!CreateDataFolder(empty, false, error))
                return false;
            shared.DataFolder = empty;
            shared.DatabasePath = empty + QStringLiteral("data.abs");
            const bool imported = importOnce(products, ImportKind::Products, kRows, &ms, &document, error);
            // Restored before the result is checked, so a failed import still leaves the shared
            // settings naming the shop's copy for the caller.
            shared.DataFolder = folder;
            shared.DatabasePath = sharedPath;
            if (!imported)
                return false;
        } else if (!importOnce(products, ImportKind::Products, kRows, &ms, &document, error) || !removeImported(db)) {
            return false;
        }
        ours.push_back(ms);
        QElapsedTimer timer;
        timer.start();
        // The bare insert always writes to the connected database, even when the import sample
        // went to an empty folder.
        if (!bareInsert(db, productInsert, kRows, [](int n) {
                return QVariantMap{{QStringLiteral("pcode"), QStringLiteral("IMP%1").arg(n, 6, 10, QLatin1Char('0'))},
                                   {QStringLiteral("pname"), QStringLiteral("สินค้านำเข้าที่ %1").arg(n)},
                                   {QStringLiteral("punit"), QStringLiteral("ชิ้น")}};
            }, error))
            return false;
        bare.push_back(timer.nsecsElapsed() / 1e6);
        // Clears the bare rows so the next sample's import finds none of its codes already
        // present.
        if (!removeImported(db))
            return false;
    }
    rows->append({QStringLiteral("import 20,000 products from CSV%1").arg(onFile ? QStringLiteral(" (empty folder)") : QString()),
                  median(ours), median(bare), QStringLiteral("<= 3000 ms")});

    // 20,000 rows of opening stock, the shop's own products.
    SqlStatement codes(db, {QStringLiteral(" select pro_no from product order by pro_no ")});
    // Set before exec so the codes are read in one forward pass.
    codes.query().setForwardOnly(true);
    if (!codes.exec(error))
        return false;
    QByteArray stock = "รหัสสินค้า,จำนวน,ราคาทุน\r\n";
    int count = 0;
    while (count < kRows && codes.query().next()) {
        // Quantity cycles from 1 to 40 by row (row 45 gets 6), with a fixed cost of 12.5.
        stock += codes.query().value(0).toString().toUtf8() + "," + QByteArray::number(1 + count % 40) + ",12.5\r\n";
        ++count;
    }
    // Releases the read before the import and the deletes write to the same database.
    codes.query().finish();
    // The small copy of the smoke test has fewer products: one row each.
    if (count == 0) {
        *error = QStringLiteral("the data hold no products for the opening stock");
        return false;
    }
    const QString opening = work.filePath(QStringLiteral("opening.csv"));
    if (!writeFile(opening, stock, error))
        return false;
    // Removes a document's lines from order1, then its header from order0; the second delete runs
    // only if the first succeeds.
    const auto removeDocument = [&](const QString &number) {
        return run(db, {QStringLiteral(" delete from order1 where inv_no =:pinv_no ")}, {{QStringLiteral("pinv_no"), number}}, error)
               && run(db, {QStringLiteral(" delete from order0 where inv_no =:pinv_no ")}, {{QStringLiteral("pinv_no"), number}}, error);
    };
    ours.clear();
    bare.clear();
    for (int i = 0; i < repeat; ++i) {
        QString document;
        double ms = 0;
        // The import's document is deleted inside the loop, as is the fixed bare document below,
        // so each sample adds to the same starting data.
        if (!importOnce(opening, ImportKind::OpeningStock, count, &ms, &document, error) || !removeDocument(document))
            return false;
        ours.push_back(ms);
        QElapsedTimer timer;
        timer.start();
        // Inserts count lines under one document number, with codes from P000001 upward and no
        // order0 header.
        if (!bareInsert(db,
                        {QStringLiteral(" insert into order1 (inv_no, pro_no, pro_qty, stk_post) "),
                         QStringLiteral(" values (:pinv_no, :ppro_no, :ppro_qty, 2) ")},
                        count, [](int n) {
                            return QVariantMap{{QStringLiteral("pinv_no"), QStringLiteral("BNCHIMPORT1")},
                                               {QStringLiteral("ppro_no"), QStringLiteral("P%1").arg(n + 1, 6, 10, QLatin1Char('0'))},
                                               {QStringLiteral("ppro_qty"), 1.0}};
                        },
                        error))
            return false;
        bare.push_back(timer.nsecsElapsed() / 1e6);
        if (!removeDocument(QStringLiteral("BNCHIMPORT1")))
            return false;
    }
    // The English locale groups the count, so 20000 prints as 20,000.
    rows->append({QStringLiteral("import %1 rows of opening stock from CSV").arg(QLocale(QLocale::English).toString(count)), median(ours), median(bare),
                  QStringLiteral("<= 3000 ms")});
    return true;
}
