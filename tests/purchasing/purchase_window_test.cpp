// The purchasing buttons of the stock document window, offscreen, dialogs answered by FakeDialogs.
#include "documents_fixture.h"
#include "open_previews.h"

#include "common/shared_state.h"
#include "db/purchase_order_state.h"
#include "documents/document_kind.h"
#include "documents/stock_window.h"
#include "stickers/print_barcode.h"
#include "stickers/sticker_positions_page.h"
#include "purchasing/purchase_messages.h"
#include "report/report_preview.h"
#include "purchasing/purchase_window_actions.h"
#include "purchasing/receive_order_dialog.h"
#include "ui/fake_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

namespace {

class PurchaseWindowTest : public DocumentsFixture
{
protected:
    void SetUp() override
    {
        DocumentsFixture::SetUp();
        // Cleared before each test's first window; the second test clears it again between its two
        // windows.
        Shared().StockWindowOpen = false;
        // Both products start with zero stock, so the balances checked after receiving equal the
        // received quantities.
        addProduct(QStringLiteral("P001"), 0);
        addProduct(QStringLiteral("P002"), 0);
        std::unique_ptr<StockDocumentStore> orders = openStore(PurchaseOrderKind());
        // The purchase order every test works on: 10 of P001 and 4 of P002, its number kept in
        // order.
        order = addHeader(*orders);
        EXPECT_TRUE(addLine(*orders, order, QStringLiteral("P001"), 10).done());
        EXPECT_TRUE(addLine(*orders, order, QStringLiteral("P002"), 4).done());
    }

    // Mode and user level go into shared state before the window is built and AttachPurchasing
    // runs. Whether the purchasing actions exist depends on the level given here: level 4 gets no
    // CloseOrder, level 3 does.
    std::unique_ptr<Tstock> open(int mode, int level)
    {
        Shared().DocumentMode = mode;
        Shared().CurrentUserLevel = level;
        auto window = std::make_unique<Tstock>();
        AttachPurchasing(window.get());
        window->show();
        return window;
    }

    QString order;
    // Answers the yes/no and input questions queued by a test, and records each message shown,
    // read back through shown() and messages().
    FakeDialogs dialogs;
};

// Picked in a new goods-in document of the supplier: the order's lines come in, one is lowered and
// one raised beyond the order (a warning naming it), and the saved document names the order.
TEST_F(PurchaseWindowTest, ReceivesAgainstAnOrderFromTheGoodsInWindow)
{
    // Mode 3 at level 1 is the goods-in window, where the ReceiveOrder action is looked for.
    auto window = open(3, 1);
    QAction *receive = window->findChild<QAction *>(QStringLiteral("ReceiveOrder"));
    ASSERT_NE(receive, nullptr);
    // A new document whose supplier is typed and confirmed with Return, as a user would. The
    // receive dialog then lists that supplier's orders, here the single fixture order.
    window->AddClick();
    auto *party = window->findChild<QLineEdit *>(QStringLiteral("PartyCode"));
    party->setText(QStringLiteral("S0001"));
    emit party->returnPressed();

    bool seen = false;
    // trigger() below blocks in the modal dialog's event loop, so the dialog is driven from a zero
    // timer that fires inside that loop. An ASSERT in the lambda only leaves the lambda, so seen
    // is checked after trigger returns.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<ReceiveOrderDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        QTableWidget *lines = dialog->lines();
        EXPECT_EQ(dialog->orders()->count(), 1);
        ASSERT_EQ(lines->rowCount(), 2);
        EXPECT_EQ(lines->item(0, 0)->text(), QStringLiteral("P001"));
        // Column 5 is the quantity to receive, filled with the ordered 10.
        EXPECT_EQ(lines->item(0, 5)->text(), QStringLiteral("10.00"));
        // P001 is lowered from 10 to 6, and P002 raised from 4 to 5, one over the order. That is
        // what raises the over-received question for P002 only.
        lines->item(0, 5)->setText(QStringLiteral("6"));
        lines->item(1, 5)->setText(QStringLiteral("5"));
        // Answers are queued before SaveClick asks: yes to saving despite the excess, and the
        // first number for the new goods-in document.
        dialogs.answerYesNo(true);
        dialogs.answerInput(QStringLiteral("000001")); // the first goods-in document
        dialog->SaveClick();
        // If saving left the dialog open, it is rejected so that trigger() returns and the
        // expectations fail instead of the test hanging.
        if (dialog->isVisible())
            dialog->reject();
    });
    receive->trigger();
    ASSERT_TRUE(seen);
    // The first message shown is the over-received question for P002, with the question of whether
    // to save appended.
    EXPECT_EQ(dialogs.shown().value(0), PurchaseMessages::overReceived(QStringLiteral("P002")) + QStringLiteral(" บันทึกหรือไม่"))
        << dialogs.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window->headerMode(), QStringLiteral("normal"));
    const QString number = window->shownNumber();
    ASSERT_FALSE(number.isEmpty());
    // Both ret_no and ref_order of the saved goods-in document hold the order's number.
    EXPECT_EQ(scalar(QStringLiteral("select ret_no || ' ' || ref_order from order0 where inv_no = :n"), {{"n", number}}).toString(),
              order + QLatin1Char(' ') + order);
    EXPECT_EQ(window->lines().size(), 2);
    // Stock rose from 0 by what was received: 6 and 5, not the ordered 10 and 4.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("P001")), 6);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("P002")), 5);

    // The stickers of what it brought open in the sticker window: 6 of P001 after the used
    // positions 1 to 3, 5 of P002.
    QAction *stickers = window->findChild<QAction *>(QStringLiteral("PrintStickers"));
    ASSERT_NE(stickers, nullptr);
    stickers->trigger();
    // The sticker job is a top-level window, and the first Tprint_barcode among them is taken.
    Tprint_barcode *job = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        job = job ? job : qobject_cast<Tprint_barcode *>(widget);
    ASSERT_NE(job, nullptr) << dialogs.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(job->windowTitle().contains(number));
    // One run per received line: P001 with 6 stickers and P002 with 5.
    ASSERT_EQ(job->documentRuns().size(), 2);
    EXPECT_EQ(job->productList()->item(0, 0)->text(), QStringLiteral("P001"));
    EXPECT_EQ(job->productList()->item(0, 2)->text(), QStringLiteral("6"));
    EXPECT_EQ(job->productList()->item(1, 2)->text(), QStringLiteral("5"));
    // On the A4 sheet, positions 1 to 3 are unticked as already used. The 6 P001 stickers then
    // fill 4 to 9 of the first page, so barcode_3 and barcode_10 are absent. P002's run starts a
    // second page at 1 and ends at 5.
    StickerPositionsPage *a4 = job->sheetPage(StickerSheet::A4);
    for (int k = 1; k <= 3; ++k)
        a4->box(k)->setChecked(false);
    a4->button(Symbology::Code128)->click();
    const QList<ReportPreview *> previews = OpenPreviews();
    ASSERT_EQ(previews.size(), 1) << dialogs.shown().join(QLatin1Char('|')).toStdString();
    const ReportDocument &sheets = previews.first()->document();
    ASSERT_EQ(sheets.pages.size(), 2);
    EXPECT_FALSE(sheets.pages.at(0).find(QStringLiteral("barcode_3")));
    EXPECT_EQ(sheets.pages.at(0).find(QStringLiteral("barcode_9"))->text, QStringLiteral("P001"));
    EXPECT_FALSE(sheets.pages.at(0).find(QStringLiteral("barcode_10")));
    EXPECT_EQ(sheets.pages.at(1).find(QStringLiteral("barcode_5"))->text, QStringLiteral("P002"));
    EXPECT_FALSE(sheets.pages.at(1).find(QStringLiteral("barcode_6")));
    // The preview and the sticker job are top-level windows that outlive the test, so they are
    // deleted by hand.
    delete previews.first();
    delete job;
}

// Closing is a button of the purchase-order window for levels 1 to 3 only; the list shows the state.
TEST_F(PurchaseWindowTest, ClosingAnOrderFromItsWindow)
{
    // At level 4 the order window has no CloseOrder action. The window is a temporary, destroyed
    // at the end of this statement.
    EXPECT_EQ(open(5, 4)->findChild<QAction *>(QStringLiteral("CloseOrder")), nullptr);
    Shared().StockWindowOpen = false;

    auto window = open(5, 3);
    QAction *close = window->findChild<QAction *>(QStringLiteral("CloseOrder"));
    ASSERT_NE(close, nullptr);
    // The mode 5 window shows the fixture's purchase order, which is the one closed.
    ASSERT_EQ(window->shownNumber(), order);
    // The confirmation is answered before trigger(), since the action asks it synchronously.
    dialogs.answerYesNo(true);
    close->trigger();
    // Closing writes the closed state into fg_end of the order header.
    EXPECT_EQ(scalar(QStringLiteral("select fg_end from Tmpord where inv_no = :n"), {{"n", order}}).toString(),
              PurchaseOrderState::closed());
    auto *list = window->findChild<QTableView *>(QStringLiteral("DocumentList"));
    ASSERT_NE(list, nullptr);
    window->SearchClick();
    // After a search, column 1 of the document list is shown and holds the state, "ปิด" for the
    // closed order.
    EXPECT_FALSE(list->isColumnHidden(1));
    EXPECT_EQ(list->model()->index(0, 1).data().toString(), QStringLiteral("ปิด"));
    // Closed once, it is not closed again.
    dialogs.answerYesNo(true);
    close->trigger();
    EXPECT_TRUE(dialogs.shown().contains(PurchaseMessages::closeNotOpen(order)));
}

} // namespace
