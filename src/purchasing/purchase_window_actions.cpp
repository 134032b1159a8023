/*
 * Adds purchasing actions to the stock document window and carries them out. AttachPurchasing
 * waits for the window's kind to be chosen. It adds receive and sticker actions to a goods-in
 * window, or a close action to a purchase-order window when the current user's level may close.
 * Each action works on the window's store and shown document, reports through Dialogs, and shows a
 * document again so the window reflects what was written.
 */
#include "purchasing/purchase_window_actions.h"

#include "common/shared_state.h"
#include "db/write_failure.h"
#include "documents/stock_messages.h"
#include "documents/stock_window.h"
#include "purchasing/purchase_messages.h"
#include "purchasing/purchase_orders.h"
#include "purchasing/receive_order_dialog.h"
#include "stickers/print_barcode.h"
#include "ui/dialogs.h"
#include "ui/window_host.h"

#include <QAction>

void AttachPurchasing(Tstock *window)
{
    // Runs on each kindChosen and adds nothing while the kind or store is missing. The close
    // action is offered by the level at this moment, and close checks the level again when
    // pressed.
    QObject::connect(window, &Tstock::kindChosen, window, [window] {
        const DocumentKind *kind = window->kind();
        if (!kind || !window->store())
            return;
        if (kind->goodsIn()) {
            QAction *receive = window->addToolAction(QStringLiteral("ReceiveOrder"), PurchaseMessages::receiveCaption());
            QObject::connect(receive, &QAction::triggered, window, [window] { ReceiveAgainstOrder(window); });
            QAction *stickers = window->addToolAction(QStringLiteral("PrintStickers"), QStringLiteral("พิมพ์สติ๊กเกอร์"));
            QObject::connect(stickers, &QAction::triggered, window, [window] { PrintDocumentStickers(window); });
        } else if (kind->purchaseOrder() && PurchaseOrders::levelMayClose(Shared().CurrentUserLevel)) {
            QAction *close = window->addToolAction(QStringLiteral("CloseOrder"), PurchaseMessages::closeCaption());
            QObject::connect(close, &QAction::triggered, window, [window] { CloseShownOrder(window); });
        }
    });
}

void ReceiveAgainstOrder(Tstock *window)
{
    // The supplier of the document shown, or the one chosen for a new document: received against
    // an order, the new document takes the place of the one being added.
    const bool adding = window->headerMode() == u"add";
    // Only the add and normal header modes may start a receipt; any other mode returns without a
    // message.
    if (!adding && window->headerMode() != u"normal")
        return;
    const QString supplierCode = window->partyCode();
    QVariantMap supplier;
    QString error;
    // The party is read only when a code is set; an empty code leaves supplier empty and ends in
    // the choose-supplier message.
    if (!supplierCode.isEmpty() && !window->store()->readParty(false, supplierCode, &supplier, &error)) {
        Dialogs().error(window, error);
        return;
    }
    if (supplier.isEmpty()) {
        Dialogs().message(window, PurchaseMessages::chooseSupplier());
        return;
    }
    ReceiveOrderDialog dialog(window->store(), supplier, window->employee(), window);
    if (!dialog.loadOrders() || dialog.exec() != QDialog::Accepted)
        return;
    // The posted document replaces the one being added: the add is cancelled first, then the new
    // number is shown.
    if (adding)
        window->CancelClick();
    window->showNumber(dialog.number());
}

void CloseShownOrder(Tstock *window)
{
    const QString number = window->shownNumber();
    if (number.isEmpty() || window->headerMode() != u"normal")
        return;
    if (!Dialogs().askYesNo(window, PurchaseMessages::confirmClose(number)))
        return;
    QString error;
    // Done shows the number again so the window picks up the closed state. Failed shows the
    // described write failure followed by the raw error.
    switch (PurchaseOrders(window->store()->database()).close(number, Shared().CurrentUserLevel, &error)) {
    case PurchaseOrders::CloseStatus::Done:
        window->showNumber(number);
        return;
    case PurchaseOrders::CloseStatus::NotAllowed:
        Dialogs().message(window, PurchaseMessages::closeNotAllowed());
        return;
    case PurchaseOrders::CloseStatus::NotOpen:
        Dialogs().message(window, PurchaseMessages::closeNotOpen(number));
        return;
    case PurchaseOrders::CloseStatus::NoOrder:
        Dialogs().message(window, StockMessages::noData());
        return;
    case PurchaseOrders::CloseStatus::Failed:
        Dialogs().error(window, DescribeWriteFailure(error, StockMessages::locked()).thai + QStringLiteral(" (") + error + QLatin1Char(')'));
        return;
    }
}

void PrintDocumentStickers(Tstock *window)
{
    const QString number = window->shownNumber();
    if (number.isEmpty() || window->headerMode() != u"normal")
        return;
    // The program's sticker window, filled with the document's lines.
    auto *stickers = new Tprint_barcode;
    // When filling fails, the window is never shown and is deleted here.
    if (!stickers->fillFromDocument(number)) {
        delete stickers;
        return;
    }
    ShowChildWindow(stickers);
}
