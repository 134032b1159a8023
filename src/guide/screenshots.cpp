/*
 * Takes the guide's pictures of the program's windows. A temporary working folder gets a file
 * naming the data folder and a product list; the first-run window is pictured, then the main
 * window is opened as an admin and pictured with goods-out open inside it. Each entry of the fixed
 * shot list then triggers a main-menu item, may fill the window through a step, closes anything
 * else that appeared and saves the window's frame as a palette PNG. The fake dialogs record every
 * message shown; these are printed to stderr under the picture's name and cleared before each
 * save. The import step reads g_productList, so WriteProductList must run before the shots, and
 * any failure stops the whole run with its error text.
 */
#include "guide/screenshots.h"

#include "access/login_rights.h"
#include "app/main_window.h"
#include "common/atomic_file.h"
#include "common/shared_state.h"
#include "firstrun/first_run_window.h"
#include "ui/date_picker.h"
#include "ui/fake_dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

// One picture of the list; with no fill step the window is pictured just as the menu item opened
// it.
struct Shot
{
    const char *file;     // under the pictures folder
    const char *menuItem; // the main menu's item that opens the window
    std::function<void(QWidget *window)> fill = {};
};

// Five rounds of event processing, so that layouts, paints and events posted by an earlier round
// have run before a window is grabbed.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// A picture small enough to keep in the source tree: the window's few colours in a palette, the
// strongest PNG compression.
bool SavePicture(const QImage &image, const QString &path, QString *error)
{
    // A palette with no dithering keeps the window's flat colours flat instead of speckled.
    const QImage small = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding goes to memory first, so the file is only written once the PNG was made.
    if (!small.save(&buffer, "PNG", 0)) {
        *error = QStringLiteral("PNG not made: ") + path;
        return false;
    }
    return WriteFileWhole(path, bytes, error);
}

// The steps the guide describes for a report: the period from the first of last month, then
// "ประมวลผล".
void FromLastMonth(QWidget *window)
{
    // The first of this month, one month back: on 15 March this gives 1 February, and in January
    // addMonths rolls back to 1 December of the year before.
    const QDate today = QDate::currentDate();
    // Only the first date picker found is set, taken as the period's start; a window without one
    // is left unchanged.
    const QList<DatePicker *> dates = window->findChildren<DatePicker *>();
    if (!dates.isEmpty())
        dates.first()->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
}

// The box of a form row by its caption.
QLineEdit *FormBox(QWidget *window, const QString &caption)
{
    // The first row in any form whose label is a QLabel with exactly this caption gives its field;
    // null if no row matches or the field is not a line edit.
    for (QFormLayout *form : window->findChildren<QFormLayout *>())
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem *label = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem *field = form->itemAt(row, QFormLayout::FieldRole);
            auto *text = label ? qobject_cast<QLabel *>(label->widget()) : nullptr;
            if (text && field && text->text() == caption)
                return qobject_cast<QLineEdit *>(field->widget());
        }
    return nullptr;
}

void ClickButton(QWidget *window, const QString &text)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->text().remove(QLatin1Char('&')).trimmed() == text) {
            button->click();
            return;
        }
}

// The list a shop brings along, as the import steps describe: new products and one the demo
// register already holds, which the preview marks as refused.
QString g_productList;

bool WriteProductList(const QString &folder, QString *error)
{
    // Set here and read by the import step, so this must run before that step.
    g_productList = QDir(folder).filePath(QStringLiteral("products.csv"));
    // A header row and four products in CRLF lines; 8850999320014 is also the code the stock card
    // and stock count steps use.
    const QByteArray text = QStringLiteral("รหัสสินค้า,ชื่อสินค้า,หน่วยนับ,กลุ่มสินค้า,จำนวนต่ำสุดที่ต้องนำเข้า\r\n"
                                           "8850111000017,สบู่เหลว 500 มล.,ขวด,CLEAN,12\r\n"
                                           "8850111000024,แชมพู 400 มล.,ขวด,CLEAN,12\r\n"
                                           "8850999320014,น้ำดื่ม ขวด 600 มล.,ขวด,DRINK,48\r\n"
                                           "8850111000031,ถุงขยะ ดำ 30x40,แพ็ค,CLEAN,6\r\n")
                                .toUtf8();
    return WriteFileWhole(g_productList, text, error);
}

const QList<Shot> &Shots()
{
    // Built once; the pictures are taken in this order.
    static const QList<Shot> shots = {
        {"login.png", "mmlogin1",
         [](QWidget *window) {
             // The first two line edits in child order are taken as user name and password.
             const QList<QLineEdit *> boxes = window->findChildren<QLineEdit *>();
             if (boxes.size() >= 2) {
                 boxes.at(0)->setText(QStringLiteral("admin"));
                 boxes.at(1)->setText(QStringLiteral("9806"));
             }
         }},
        {"products.png", "SQL1"},
        {"suppliers.png", "N27"},
        {"requisitioners.png", "N44"},
        {"employees.png", "N28"},
        {"projects.png", "N23"},
        {"office.png", "mmoffice"},
        {"settings.png", "N46"},
        {"goods_in.png", "mminstock"},
        {"goods_out.png", "mmoutstock"},
        {"purchase_order.png", "mmorder"},
        {"stickers.png", "N55"},
        {"stock_card.png", "mmscotkcard",
         [](QWidget *window) {
             FromLastMonth(window);
             if (auto *product = window->findChild<QComboBox *>()) {
                 // The product is picked by its code as prefix; if the list has no such entry the
                 // code is typed into the box instead.
                 const int row = product->findText(QStringLiteral("8850999320014"), Qt::MatchStartsWith);
                 if (row >= 0)
                     product->setCurrentIndex(row);
                 else
                     product->setEditText(QStringLiteral("8850999320014"));
             }
             ClickButton(window, QStringLiteral("ประมวลผล"));
         }},
        {"listing_in.png", "N20",
         [](QWidget *window) {
             FromLastMonth(window);
             ClickButton(window, QStringLiteral("ประมวลผล"));
         }},
        {"reorder.png", "N26", [](QWidget *window) { ClickButton(window, QStringLiteral("รายงาน")); }},
        {"expiry.png", "N29"},
        {"product_listing.png", "N30"},
        {"analysis.png", "mmanalysis_all", [](QWidget *window) { ClickButton(window, QStringLiteral("ประมวลผล")); }},
        {"party_history.png", "mmhistory"},
        {"project_report.png", "N25"},
        {"stock_count.png", "mmstockcount",
         [](QWidget *window) {
             // A count of one group started, then three scans, two of them the same product.
             QLineEdit *name = FormBox(window, QStringLiteral("ชื่อการตรวจนับ"));
             QLineEdit *groups = FormBox(window, QStringLiteral("กลุ่มสินค้า"));
             // Without both boxes nothing is filled and the window is pictured as opened.
             if (!name || !groups)
                 return;
             name->setText(QStringLiteral("สิ้นปี 2569"));
             groups->setText(QStringLiteral("DRINK"));
             ClickButton(window, QStringLiteral("เริ่มตรวจนับ"));
             if (auto *tabs = window->findChild<QTabWidget *>())
                 tabs->setCurrentIndex(1);
             if (auto *code = window->findChild<QLineEdit *>(QStringLiteral("Code")))
                 for (const char *scanned : {"8850999320014", "8850999320014", "8850123000010"}) {
                     code->setText(QString::fromLatin1(scanned));
                     // Each emit runs the scan handler as Enter would, once per code, so the
                     // repeated code is scanned twice.
                     emit code->returnPressed();
                 }
         }},
        {"audit.png", "mmaudit", [](QWidget *window) { ClickButton(window, QStringLiteral("แสดง")); }},
        {"import.png", "mmimport",
         [](QWidget *window) {
             // Both widgets are found by object name; one not found is skipped.
             if (auto *file = window->findChild<QLineEdit *>(QStringLiteral("FileBox")))
                 file->setText(g_productList);
             if (auto *read = window->findChild<QAbstractButton *>(QStringLiteral("ReadButton")))
                 read->click();
         }},
        {"database.png", "mmdatabase"},
        {"data_tools.png", "mmdatatools"},
    };
    return shots;
}

} // namespace

bool TakeScreenshots(const QString &dataFolder, const QString &outFolder, QString *error)
{
    // Lives through the whole run, so every window's messages are recorded in shown().
    FakeDialogs dialogs; // a question asked on the way is answered No and nothing waits for a click
    QTemporaryDir working;
    // mkpath also makes missing parents and succeeds if the folder exists.
    if (!working.isValid() || !QDir().mkpath(outFolder)) {
        *error = QStringLiteral("no working folder");
        return false;
    }
    const QString appPath = QDir(working.path()).filePath(QStringLiteral("app_path.txt"));
    // The data folder is written absolute with a trailing slash; both windows are given only the
    // working folder.
    if (!WriteFileWhole(appPath, (QDir(dataFolder).absolutePath() + QLatin1Char('/')).toUtf8(), error)
        || !WriteProductList(working.path(), error))
        return false;

    {
        // In its own scope, so the first-run window is gone before the main window opens.
        TFirstRun firstRun(working.path());
        firstRun.show();
        Settle();
        if (!SavePicture(firstRun.grab().toImage(), QDir(outFolder).filePath(QStringLiteral("first_run.png")), error))
            return false;
    }

    TMAIN main(working.path());
    main.resize(1000, 700);
    main.show();
    // The user is set before the rights are applied, so every item the shots use is enabled for
    // level 1.
    Shared().CurrentUserLevel = 1;
    Shared().CurrentUserName = QStringLiteral("admin");
    ApplyLoginRights(main, 1);
    Settle();
    auto *mdi = main.findChild<QMdiArea *>();
    // The main window as the staff see it most: the goods-out window open inside it.
    main.item(QStringLiteral("mmoutstock"))->trigger();
    Settle();
    if (!SavePicture(main.grab().toImage(), QDir(outFolder).filePath(QStringLiteral("main_window.png")), error))
        return false;
    mdi->closeAllSubWindows();
    Settle();

    for (const Shot &shot : Shots()) {
        // A missing or disabled item stops the whole run rather than leaving a picture out.
        QAction *item = main.item(QString::fromLatin1(shot.menuItem));
        if (!item || !item->isEnabled()) {
            *error = QStringLiteral("menu item %1 not there or not enabled").arg(QLatin1String(shot.menuItem));
            return false;
        }
        item->trigger();
        Settle();
        // The newest subwindow is taken as the one the item opened; none means the item opened
        // nothing, and the recorded messages go into the error.
        QMdiSubWindow *frame = mdi->subWindowList().isEmpty() ? nullptr : mdi->subWindowList().last();
        if (!frame) {
            *error = QStringLiteral("no window from %1 (%2)").arg(QLatin1String(shot.menuItem), dialogs.shown().join(u' '));
            return false;
        }
        if (shot.fill) {
            // Top-level widgets before the step, so only those the step opened are closed
            // afterwards.
            const QList<QWidget *> before = QApplication::topLevelWidgets();
            shot.fill(frame->widget());
            Settle();
            // A preview a step opened is not the window pictured.
            for (QMdiSubWindow *other : mdi->subWindowList())
                if (other != frame)
                    other->close();
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (!before.contains(widget) && widget->isVisible())
                    widget->close();
            Settle();
        }
        // What a window said on the way shows in the script's output: a step that went wrong.
        for (const QString &said : dialogs.shown())
            std::fprintf(stderr, "%s: %s\n", shot.file, qPrintable(said));
        dialogs.clear();
        // The result is checked only after the windows are closed, so a failed save leaves nothing
        // open.
        const bool saved = SavePicture(frame->grab().toImage(), QDir(outFolder).filePath(QString::fromLatin1(shot.file)), error);
        mdi->closeAllSubWindows();
        Settle();
        if (!saved)
            return false;
    }
    return true;
}
