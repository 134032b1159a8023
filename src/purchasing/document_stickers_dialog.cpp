/*
 * Shows the sticker options for one goods-in document and prints from them. The constructor lays
 * out controls for sheet, symbology, used positions, offsets and options. PrintClick gathers these
 * into a StickerRequest, reads the document's sticker runs, lays them out and opens the preview.
 * Every failure shows a message and leaves the dialog open; only a preview that was shown leads to
 * accept.
 */
#include "purchasing/document_stickers_dialog.h"

#include "report/report_preview.h"
#include "stickers/document_stickers.h"
#include "ui/dialogs.h"
#include "ui/enter_moves_focus.h"
#include "ui/escape_key.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DocumentStickersDialog::DocumentStickersDialog(QSqlDatabase db, const QString &number, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_number(number)
{
    setObjectName(QStringLiteral("DocumentStickersDialog"));
    setWindowTitle(QStringLiteral("พิมพ์สติ๊กเกอร์ %1").arg(number));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_sheet = new QComboBox(this);
    m_sheet->addItems({QStringLiteral("A4"), QStringLiteral("A9"), QStringLiteral("A10")});
    m_symbology = new QComboBox(this);
    m_symbology->addItems({QStringLiteral("Ean13"), QStringLiteral("Code128")});
    m_used = new QLineEdit(this);
    m_used->setObjectName(QStringLiteral("UsedPositions"));
    m_used->setPlaceholderText(QStringLiteral("เช่น 1,2,3"));
    // The offsets default to 2 and 6 and go into the request as typed, without parsing here.
    m_top = new QLineEdit(QStringLiteral("2"), this);
    m_left = new QLineEdit(QStringLiteral("6"), this);
    m_names = new QCheckBox(QStringLiteral("พิมพ์ชื่อสินค้า"), this);
    m_lines = new QCheckBox(QStringLiteral("พิมพ์เส้นตัด"), this);
    form->addRow(QStringLiteral("กระดาษ"), m_sheet);
    form->addRow(QStringLiteral("บาร์โค้ด"), m_symbology);
    form->addRow(QStringLiteral("ตำแหน่งที่ใช้แล้ว"), m_used);
    form->addRow(QStringLiteral("ระยะขอบบน (มม.)"), m_top);
    form->addRow(QStringLiteral("ระยะขอบซ้าย (มม.)"), m_left);
    form->addRow(m_names);
    form->addRow(m_lines);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    auto *print = new QPushButton(QStringLiteral("พิมพ์สติ๊กเกอร์"), this);
    print->setObjectName(QStringLiteral("Print"));
    auto *cancel = new QPushButton(QStringLiteral("ยกเลิก"), this);
    buttons->addStretch(1);
    buttons->addWidget(print);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    auto *enter = new EnterMovesFocus(this);
    // Enter moves through the editable fields to the print button; the two check boxes are not in
    // the chain.
    enter->chain({m_sheet, m_symbology, m_used, m_top, m_left, print});
    connect(print, &QPushButton::clicked, this, &DocumentStickersDialog::PrintClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    OnEscape(this, [this] { reject(); });
}

void DocumentStickersDialog::PrintClick()
{
    StickerRequest request;
    // The sheet is cast straight from the combo index, so the items must stay in the order of
    // StickerSheet's values. The symbology maps index 0 to Ean13 and any other index to Code128.
    request.sheet = StickerSheet(m_sheet->currentIndex());
    request.symbology = m_symbology->currentIndex() == 0 ? Symbology::Ean13 : Symbology::Code128;
    request.topText = m_top->text();
    request.leftText = m_left->text();
    request.printName = m_names->isChecked() ? 1 : 0;
    request.printLines = m_lines->isChecked() ? 1 : 0;
    // This is checked before the database is read, and focus goes back to the field so the entry
    // can be corrected.
    if (!ParseUsedPositions(m_used->text(), &request.printedSlots)) {
        Dialogs().message(this, QStringLiteral("ตำแหน่งที่ใช้แล้วต้องเป็นเลข 1 ถึง 30 คั่นด้วยจุลภาค"));
        m_used->setFocus();
        return;
    }
    QList<StickerRun> runs;
    QString error;
    if (!ReadDocumentStickers(m_db, m_number, &runs, &error)) {
        Dialogs().error(this, error);
        return;
    }
    // A document without sticker runs gets a message naming its number instead of an empty
    // preview.
    if (runs.isEmpty()) {
        Dialogs().message(this, QStringLiteral("ไม่พบรายการสินค้าของเอกสารรับเข้าเลขที่ %1").arg(m_number));
        return;
    }
    StickerProblem problem;
    const std::shared_ptr<ReportDocument> document = LayOutDocumentStickers(request, runs, false, &problem);
    // A null document means the layout refused the request; the reason is in problem.message.
    if (!document) {
        Dialogs().message(this, problem.message);
        return;
    }
    ShowReportPreview(document);
    accept();
}
