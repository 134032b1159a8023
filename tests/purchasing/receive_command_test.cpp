// post-document with "against": a goods-in document received against a purchase order from a
// script, checked against the order as the window checks it.
#include "documents_fixture.h"

#include "db/purchase_order_state.h"
#include "documents/document_kind.h"

#include <QProcess>

namespace {

// Outcome of one run of the program. exitCode stays -1 unless the process ended normally, and out
// is trimmed so it can be compared as a document number.
struct Posting
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program's post-document command on the data folder and feeds the document as JSON on
// standard input. Closing the write channel signals end of input; the run is allowed 30 seconds.
Posting post(const QString &folder, const QByteArray &json)
{
    QProcess process;
    process.start(QStringLiteral(LARDERON_BINARY), {QStringLiteral("post-document"), folder});
    process.write(json);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    Posting posting;
    // A crash reports -1 rather than whatever exitCode() holds after an abnormal exit.
    posting.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    posting.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    posting.err = QString::fromUtf8(process.readAllStandardError());
    return posting;
}

// Builds a goods-in document from S0001 by E0001, first numbered 000001. against is spliced in
// unescaped, and lines is pasted as a raw JSON array. kind defaults to "in"; the refusal case
// passes "out".
QByteArray goodsIn(const QString &against, const QByteArray &lines, const char *kind = "in")
{
    return QByteArray(R"({"kind": ")") + kind + R"(", "party": "S0001", "employee": "E0001", "first_number": "000001", "against": ")"
        + against.toUtf8() + R"(", "lines": )" + lines + "}";
}

class ReceiveCommandTest : public DocumentsFixture
{
};

TEST_F(ReceiveCommandTest, PostsAgainstAnOpenOrderAndRefusesTheRest)
{
    addProduct(QStringLiteral("P001"), 0);
    addProduct(QStringLiteral("P002"), 0);
    addProduct(QStringLiteral("P003"), 0);
    std::unique_ptr<StockDocumentStore> orders = openStore(PurchaseOrderKind());
    const QString number = addHeader(*orders);
    ASSERT_TRUE(addLine(*orders, number, QStringLiteral("P001"), 10).done());
    ASSERT_TRUE(addLine(*orders, number, QStringLiteral("P002"), 5).done());
    // The store is released before the program posts from another process.
    orders.reset();

    // Lines as given; P001 over-delivered: saved, with a warning naming it.
    const Posting first = post(folder.folder(), goodsIn(number, R"([{"product": "P001", "qty": 12}, {"product": "P002", "qty": 2}])"));
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(QStringLiteral("P001")) && first.err.contains(QStringLiteral("เกิน"))) << first.err.toStdString();
    EXPECT_FALSE(first.err.contains(QStringLiteral("P002")));
    EXPECT_EQ(scalar(QStringLiteral("select ret_no from order0 where inv_no = :n"), {{"n", first.out}}).toString(), number);
    EXPECT_EQ(scalar(QStringLiteral("select ref_order from order0 where inv_no = :n"), {{"n", first.out}}).toString(), number);
    // The order stays open because P002 still has 3 of its 5 to come.
    EXPECT_EQ(scalar(QStringLiteral("select coalesce(fg_end, '') from Tmpord where inv_no = :n"), {{"n", number}}).toString(),
              PurchaseOrderState::open());

    const struct
    {
        const char *name;
        QByteArray json;
        int exitCode;
        QString message;
    } refused[] = {
        {"product not on the order", goodsIn(number, R"([{"product": "P001", "qty": 1}, {"product": "P003", "qty": 1}])"), 1,
         QStringLiteral("ไม่อยู่ในใบสั่งซื้อ")},
        {"no such order", goodsIn(QStringLiteral("TORD5999999"), R"([{"product": "P001", "qty": 1}])"), 1,
         QStringLiteral("ไม่พบใบสั่งซื้อ")},
        {"not a goods-in document", goodsIn(number, R"([{"product": "P001", "qty": 1}])", "out"), 1, QString()},
    };
    // Each refusal exits 1, prints nothing on standard output and exactly one line of error. The
    // "out" case has an empty expected message, which any error contains.
    for (const auto &r : refused) {
        SCOPED_TRACE(r.name);
        const Posting posting = post(folder.folder(), r.json);
        EXPECT_EQ(posting.exitCode, r.exitCode) << posting.err.toStdString();
        EXPECT_TRUE(posting.out.isEmpty());
        EXPECT_EQ(posting.err.count(QLatin1Char('\n')), 1) << posting.err.toStdString();
        EXPECT_TRUE(posting.err.contains(r.message)) << posting.err.toStdString();
    }
    // Only the first posting was saved; none of the refused ones left a document.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from order0")).toInt(), 1);

    // 3 more of P002 makes 5 of 5, and P001 is already at 12 of 10, so the order becomes received.
    const Posting rest = post(folder.folder(), goodsIn(number, R"([{"product": "P002", "qty": 3}])"));
    ASSERT_EQ(rest.exitCode, 0) << rest.err.toStdString();
    EXPECT_TRUE(rest.err.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("select fg_end from Tmpord where inv_no = :n"), {{"n", number}}).toString(),
              PurchaseOrderState::received());
    // A received order takes no further goods-in; the error says it is fully received or closed.
    const Posting late = post(folder.folder(), goodsIn(number, R"([{"product": "P002", "qty": 1}])"));
    EXPECT_EQ(late.exitCode, 1);
    EXPECT_TRUE(late.err.contains(QStringLiteral("รับครบหรือปิดแล้ว"))) << late.err.toStdString();
}

} // namespace
