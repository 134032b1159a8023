/*
 * The product register window. ProductRegisterDef lays out the boxes, the two Enter chains, search
 * and the new-record presets. ProductTable tells the store which columns to write and what to
 * recompute for the old and new code. TRef_Part_Sql adds a barcode button, a unit label beside the
 * reorder point, and a side column with the picture, stock on hand and quantity on order. For each
 * record shown, recordShown loads the picture, and showStock reads the balance and on-order
 * figures again from the database.
 */
#include "registers/product_register.h"

#include "common/shared_state.h"
#include "db/on_order.h"
#include "db/stock_balance.h"
#include "db/stock_totals.h"
#include "registers/product_picture.h"
#include "registers/register_statements.h"
#include "registers/register_sticker_sheet.h"
#include "ui/dialogs.h"
#include "ui/locale_number.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTable = QStringLiteral("product");
constexpr int kPictureSize = 175;

FieldDef line(const char *column, const QString &caption, int boxLimit = 0, const QString &note = {})
{
    return TextField(kTable, QString::fromLatin1(column), caption, boxLimit, note);
}

FieldDef onSameLine(FieldDef field)
{
    field.sameLine = true;
    return field;
}

} // namespace

RegisterDef ProductRegisterDef()
{
    RegisterDef def;
    def.className = QStringLiteral("TRef_Part_Sql");
    def.caption = QStringLiteral(" ทะเบียนสินค้า");
    def.codeColumn = QStringLiteral("PRO_NO");
    def.nameColumn = QStringLiteral("PRO_NAME");

    // Code, name, unit and group share the first line.
    def.fields = {line("PRO_NO", QStringLiteral("รหัสสินค้า"), 13, QStringLiteral("( ไม่เกิน 13 หลัก )")),
                   onSameLine(line("PRO_NAME", QStringLiteral("ชื่อสินค้า"), 40)),
                   onSameLine(line("PRO_UNIT", QStringLiteral("หน่วยนับ"), 10)),
                   onSameLine(line("PRO_GROUP", QStringLiteral("กลุ่มสินค้า"), 5)),
                   line("CUT_STOCK", QStringLiteral("ตัดสต๊อคหรือไม่"), 1, QStringLiteral("0 = ไม่ตัด  1 =  ตัด")),
                   line("LOCATE", QStringLiteral("สถานที่เก็บ"), 50),
                   MemoField(QStringLiteral("ATTRIB"), QStringLiteral("หมายเหตุ"), BoxLimit(kTable, QStringLiteral("ATTRIB"), 200)),
                   NumberField(QStringLiteral("PRO_RORDER"), QStringLiteral("จำนวนต่ำสุดที่ต้องนำเข้า")),
                   line("EXPIRE", QStringLiteral("วันสิ้นอายุ")),
                   HiddenField(QStringLiteral("WARN_TERM"))};
    def.enterChains = {{"PRO_NO", "PRO_NAME", "PRO_UNIT", "PRO_GROUP", "CUT_STOCK", "LOCATE", "ATTRIB"},
                        {"PRO_RORDER", "EXPIRE", "PRO_NO"}};
    def.searchBeside = QStringLiteral("PRO_NO");
    def.search.codeColumn = def.codeColumn;
    def.search.nameColumn = def.nameColumn;
    def.search.codeHeader = QStringLiteral("รหัส");
    def.search.nameHeader = QStringLiteral("ชื่อสินค้า");
    def.search.startsByName = false;
    def.search.codeLabel = def.search.nameLabel = QStringLiteral("พิมพ์รายการที่ค้นหา");
    def.search.closeCaption = QStringLiteral("กลับ");
    def.search.ownList = true;
    // The warranty term has no box: a new product takes the one of the product on display.
    def.add = {{{"CUT_STOCK", "1"}, {"PRO_RORDER", "0"}}, {"EXPIRE", "WARN_TERM"}};
    // The second list names the columns taken over from the record on display, and PRO_CODE itself
    // is among them.
    def.copy = NewRecordPreset{{{"CUT_STOCK", "1"}},
                                {"PRO_NO", "PRO_NAME", "PRO_UNIT", "PRO_GROUP", "PRO_RORDER", "ATTRIB", "EXPIRE", "WARN_TERM"}};
    def.messages.duplicateOnSave = QStringLiteral("รหัสซ้ำ...");
    def.messages.emptyCode = QStringLiteral("ข้อมูลไม่ครบ ....");
    def.freeCodeFocusesName = true;
    return def;
}

RegisterTable ProductTable()
{
    return {kTable,
            QStringLiteral("PRO_NO"),
            QStringLiteral("PRO_NAME"),
            {"PRO_NO", "PRO_NAME", "PRO_UNIT", "PRO_GROUP", "CUT_STOCK", "ATTRIB", "LOCATE", "PRO_RORDER", "WARN_TERM", "EXPIRE"},
            {"PRO_RORDER"},
            {"invoice1", "order1", "Tmpord1"},
            [](QSqlDatabase db, const QString &oldCode, const QString &newCode, QString *error) {
                // The old and new codes are both passed, so totals are recomputed under each of
                // them.
                return RecomputeStockTotals(db, {oldCode, newCode}, error);
            }};
}

TRef_Part_Sql::TRef_Part_Sql(QWidget *parent)
    : RegisterWindow(ProductRegisterDef(), parent)
{
    connect(addNormalOnlyButton(QStringLiteral("PRO_NO"), QStringLiteral("Barcode"),
                                QStringLiteral("พิมพ์บาร์โค๊ด รหัส Ean 13")),
            &QToolButton::clicked, this, &TRef_Part_Sql::BarcodeClick);

    m_unitEcho = new QLabel(this);
    m_unitEcho->setObjectName(QStringLiteral("UnitEcho"));
    fields()->addBeside(QStringLiteral("PRO_RORDER"), m_unitEcho);
    // The label beside the reorder point repeats the unit while it is being typed in PRO_UNIT.
    connect(static_cast<QLineEdit *>(fields()->box(QStringLiteral("PRO_UNIT"))), &QLineEdit::textChanged,
            m_unitEcho, &QLabel::setText);

    auto *side = new QVBoxLayout;
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Picture"));
    m_picture->setFixedSize(kPictureSize, kPictureSize);
    m_picture->setFrameShape(QFrame::Box);
    auto *stockBox = new QGroupBox(QStringLiteral("จำนวนคงเหลือ"), this);
    m_stock = new QLabel(stockBox);
    m_stock->setObjectName(QStringLiteral("Stock"));
    m_stock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (new QVBoxLayout(stockBox))->addWidget(m_stock);
    auto *onOrderBox = new QGroupBox(QStringLiteral("ค้างรับ"), this);
    m_onOrder = new QLabel(onOrderBox);
    m_onOrder->setObjectName(QStringLiteral("OnOrder"));
    m_onOrder->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (new QVBoxLayout(onOrderBox))->addWidget(m_onOrder);
    side->addWidget(m_picture);
    side->addWidget(stockBox);
    side->addWidget(onOrderBox);
    side->addStretch();
    bodyLayout()->addLayout(side);

    QString error;
    std::unique_ptr<SqlRegisterStore> store = OpenRegisterStore(ProductTable(), &error);
    m_store = store.get();
    // The balance and on-order queries exist only when the store opened. Without them, showStock
    // shows PRO_TOTAL as it is and showOnOrder shows 0.
    if (store) {
        m_balances = std::make_unique<StockBalanceQuery>(store->database());
        m_onOrders = std::make_unique<OnOrderQuery>(store->database());
    }
    start(std::move(store), error);
}

TRef_Part_Sql::~TRef_Part_Sql() = default;

QString TRef_Part_Sql::stockText() const
{
    return m_stock->text();
}

QString TRef_Part_Sql::onOrderText() const
{
    return m_onOrder->text();
}

QPixmap TRef_Part_Sql::picture() const
{
    return m_picture->pixmap();
}

void TRef_Part_Sql::recordShown(int row)
{
    // A row below 0 means no record, which clears the picture.
    const LoadedPicture loaded = row < 0 ? LoadedPicture() : LoadProductPicture(Shared().DataFolder, rows().text(row, QStringLiteral("PRO_NO")));
    if (loaded.image.isNull())
        m_picture->clear();
    else
        m_picture->setPixmap(QPixmap::fromImage(loaded.image.scaled(kPictureSize, kPictureSize, Qt::IgnoreAspectRatio,
                                                                    Qt::SmoothTransformation)));
    showStock(row);
    // A picture error is shown only once per window, so browsing many products without pictures
    // raises a single dialog.
    if (!loaded.error.isEmpty() && !m_pictureErrorShown) {
        m_pictureErrorShown = true;
        Dialogs().error(this, loaded.error);
    }
}

void TRef_Part_Sql::showStock(int row)
{
    // The on-order figure is refreshed first, so it updates even when the balance read below
    // fails.
    showOnOrder(row);
    const double opening = rows().value(row, QStringLiteral("PRO_TOTAL")).toDouble(); // empty is 0
    // No record, CUT_STOCK "0" or no balance query means PRO_TOTAL is shown as it is. Otherwise
    // the balance is computed starting from it.
    if (row < 0 || rows().text(row, QStringLiteral("CUT_STOCK")) == u"0" || !m_balances) {
        m_stock->setText(NumberToBoxText(opening));
        return;
    }
    QString error;
    const std::optional<double> balance = m_balances->balance(rows().text(row, QStringLiteral("PRO_NO")), opening, &error);
    // A failed read blanks the box and shows the error. Nothing reads it again until another
    // record is shown.
    if (!balance) {
        m_stock->clear();
        Dialogs().error(this, error);
        return;
    }
    m_stock->setText(NumberToBoxText(*balance));
}

// Orders are made and received from other windows and computers: read at each product shown.
void TRef_Part_Sql::showOnOrder(int row)
{
    if (row < 0 || !m_onOrders) {
        m_onOrder->setText(NumberToBoxText(0));
        return;
    }
    QString error;
    const std::optional<double> onOrder = m_onOrders->product(rows().text(row, QStringLiteral("PRO_NO")), &error);
    if (!onOrder) {
        m_onOrder->clear();
        Dialogs().error(this, error);
        return;
    }
    m_onOrder->setText(NumberToBoxText(*onOrder));
}

void TRef_Part_Sql::newRecordStarted(bool copy)
{
    // A copy keeps the previous product's figures on screen, while a fresh record clears them.
    if (!copy) {
        m_stock->clear();
        m_onOrder->clear();
    }
}

void TRef_Part_Sql::BarcodeClick()
{
    const QString code = fieldText(QStringLiteral("PRO_NO"));
    // EAN-13 needs exactly 13 characters. The characters themselves are not checked here.
    if (code.size() != 13) {
        Dialogs().message(this, QStringLiteral("รหัส 13 หลัก ( EAN13 ) เท่านั้น"));
        return;
    }
    // The code and name go through shared state for the sticker sheet.
    Shared().RegisterStickerCode = code;
    Shared().RegisterStickerName = fieldText(QStringLiteral("PRO_NAME"));
    const RegisterStickerSheetOpener &open = CurrentRegisterStickerSheetOpener();
    if (!open)
        return;
    // The row is remembered before the sheet opens, and when its preview is destroyed the window
    // moves back to it. Nothing is connected if open gives no preview.
    const int position = current();
    if (QWidget *preview = open())
        connect(preview, &QObject::destroyed, this, [this, position] { moveTo(position); });
}
