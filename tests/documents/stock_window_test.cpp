// The stock document window on the offscreen platform, its dialogs answered by FakeDialogs.
#include "documents_fixture.h"
#include "open_previews.h"

#include "common/dates.h"
#include "common/shared_state.h"
#include "db/passwords.h"
#include "db/sql_statement.h"
#include "db/write_failure.h"
#include "documents/document_numbering.h"
#include "documents/stock_line_panel.h"
#include "documents/stock_messages.h"
#include "documents/stock_window.h"
#include "engine/damage_mark.h"
#include "engine/transaction.h"
#include "report/report_preview.h"
#include "test_engine.h"
#include "ui/fake_dialogs.h"
#include "ui/search_panel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Looks up a descendant of type T by object name; findChild searches the whole tree by default. A
// miss records a non-fatal failure naming the object but still returns nullptr, so callers that
// dereference the result must check it or assert first.
template <typename T>
T *child(QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Returns an empty string when the box is absent, so the failure recorded by child is the only
// report instead of a crash.
QString text(QWidget &window, const char *name)
{
    QLineEdit *edit = child<QLineEdit>(window, name);
    return edit ? edit->text() : QString();
}

// The text is set in one call, with no key events per character. Only the optional Return press
// reaches the box's key handling, and that is what starts a code or name lookup. ASSERT_NE here
// leaves only this helper, not the calling test.
void type(QWidget &window, const char *name, const QString &value, bool enter = false)
{
    QLineEdit *edit = child<QLineEdit>(window, name);
    ASSERT_NE(edit, nullptr);
    edit->setText(value);
    if (enter)
        QTest::keyClick(edit, Qt::Key_Return);
}

// Actions are tried first because toolbar entries share names with buttons; only when no QAction
// has the name does it fall back to a button, which then must exist.
void click(QWidget &window, const char *name)
{
    if (auto *action = window.findChild<QAction *>(QString::fromLatin1(name))) {
        action->trigger();
        return;
    }
    auto *button = child<QAbstractButton>(window, name);
    ASSERT_NE(button, nullptr);
    button->click();
}

// Uses the same order as click: an action's own flag first, otherwise the widget's. A widget that
// is not found counts as disabled, and child has already reported it.
bool enabled(QWidget &window, const char *name)
{
    if (auto *action = window.findChild<QAction *>(QString::fromLatin1(name)))
        return action->isEnabled();
    QWidget *widget = child<QWidget>(window, name);
    return widget && widget->isEnabled();
}

// isVisibleTo(&window) tells whether the widget would show within the window whatever the window's
// own state. Actions answer with their own visible flag, which hidden toolbar entries use.
bool visible(QWidget &window, const char *name)
{
    if (auto *action = window.findChild<QAction *>(QString::fromLatin1(name)))
        return action->isVisible();
    QWidget *widget = child<QWidget>(window, name);
    return widget && widget->isVisibleTo(&window);
}

// Compares each label's text exactly, hidden labels included. The caption is converted from UTF-8
// because the captions passed in are Thai literals.
bool hasLabel(QWidget &window, const char *caption)
{
    const QList<QLabel *> labels = window.findChildren<QLabel *>();
    return std::any_of(labels.cbegin(), labels.cend(), [&](QLabel *label) { return label->text() == QString::fromUtf8(caption); });
}

// setCurrentIndex alone does not emit activated, which Qt sends only on a user's choice. Emitting
// it by hand runs the window's handler for a real pick. Index 0 takes the first employee, which
// the saved document shows as E0001.
void pickEmployee(Tstock &window, int index = 0)
{
    auto *combo = child<QComboBox>(window, "Employee");
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Every test starts with two products and one project: P001 with a balance of 5, and SRV with a
// balance of 0 plus an extra "0" argument. Later SRV shows a different stock caption from P001,
// and a line of 3 is not refused for a shortage.
class StockWindowTest : public DocumentsFixture
{
protected:
    void SetUp() override
    {
        DocumentsFixture::SetUp();
        // Cleared so that a test checking the flag sees the window set it, not a value left by an
        // earlier test.
        Shared().StockWindowOpen = false;
        addProduct(QStringLiteral("P001"), 5);
        addProduct(QStringLiteral("SRV"), 0, QStringLiteral("0"));
        insert(QStringLiteral("project"), {{"PROJ_NO", "PJ01"}, {"PROJ_NAME", QStringLiteral("ติดตั้งระบบ")}});
    }
    // Print can leave preview windows open; each one still listed is deleted so the next test
    // counts from zero.
    void TearDown() override
    {
        for (ReportPreview *preview : OpenPreviews())
            delete preview;
    }

    // Mode and user level go into shared state before the window is built, because the window
    // takes its kind, captions and rights from them at construction. The window is shown so
    // isVisible checks on its panels answer truthfully. The unique_ptr destroys the window when
    // the caller's scope ends.
    std::unique_ptr<Tstock> open(int mode, int level = 1)
    {
        Shared().DocumentMode = mode;
        Shared().CurrentUserLevel = level;
        auto window = std::make_unique<Tstock>();
        window->show();
        return window;
    }

    // Adds a goods-out document for C0001 through the window, answering the first-number question.
    void addDocument(Tstock &window)
    {
        // The party code is entered with Return so the party is looked up before Save.
        click(window, "Add");
        type(window, "PartyCode", QStringLiteral("C0001"), true);
        pickEmployee(window);
        // The answer is queued before Save because Save asks for the first number while it runs. A
        // later document asks nothing and leaves this answer unused.
        dialogs.answerInput(QStringLiteral("000001"));
        click(window, "Save");
        // The shown dialogs are joined into the failure text, so a refused save shows what was
        // asked. The ASSERT stops only this helper; the calling test goes on.
        ASSERT_EQ(window.headerMode(), QStringLiteral("normal")) << dialogs.shown().join(QLatin1Char('|')).toStdString();
    }

    // Adds a line through the line panel: the product by code, the quantity.
    void addLine(Tstock &window, const QString &product, const QString &quantity)
    {
        // By-code is chosen before typing because the panel searches by name by default.
        click(window, "LineAdd");
        StockLinePanel *panel = window.linePanel();
        child<QRadioButton>(*panel, "ProductByCode")->click();
        // Return on the product box runs the lookup; the quantity is then typed without Return and
        // saved with LineSave.
        type(*panel, "ProductBox", product, true);
        type(*panel, "Quantity", quantity);
        click(*panel, "LineSave");
    }

    // Records each dialog the window shows and hands back the answers queued with answerInput and
    // answerYesNo. Tests read shown(), messages() and errors(), and clear() empties the record
    // between steps.
    FakeDialogs dialogs;
};

TEST_F(StockWindowTest, TheRoadOfOneGoodsOutDocument)
{
    // Mode 1 opens the goods-out kind with level 1 rights; opening sets StockWindowOpen.
    auto window = open(1);
    EXPECT_TRUE(Shared().StockWindowOpen);
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" จำหน่ายสินค้า"));
    // An empty head: nothing shown, nothing to edit, no lines to enter.
    EXPECT_EQ(text(*window, "DocumentNumber"), QString());
    EXPECT_FALSE(enabled(*window, "Edit"));
    EXPECT_FALSE(enabled(*window, "LineAdd"));
    // No document exists yet, so nothing is set for printing.
    EXPECT_EQ(Shared().PrintDocNo, QString());

    // In add mode Add and Quit are disabled and the line buttons hidden until Save or Cancel ends
    // the entry.
    click(*window, "Add");
    EXPECT_EQ(window->headerMode(), QStringLiteral("add"));
    EXPECT_FALSE(enabled(*window, "Add"));
    EXPECT_FALSE(enabled(*window, "Quit"));
    EXPECT_TRUE(enabled(*window, "Save"));
    EXPECT_FALSE(visible(*window, "LineAdd"));
    EXPECT_EQ(text(*window, "DocumentDate"), QString()) << "the date shows once a party is chosen";
    // Return on the code fills the party name, today's date and a temporary TEMP number.
    type(*window, "PartyCode", QStringLiteral("C0001"), true);
    EXPECT_EQ(text(*window, "PartyName"), QStringLiteral("ฝ่ายบัญชี"));
    EXPECT_EQ(text(*window, "DocumentDate"), DateToText(QDate::currentDate()));
    EXPECT_TRUE(text(*window, "DocumentNumber").startsWith(QStringLiteral("TEMP")));
    pickEmployee(*window);
    type(*window, "Reference", QStringLiteral("ใบขอเบิก 5"));
    dialogs.answerInput(QStringLiteral("000001"));
    click(*window, "Save");
    // Only one dialog appears: the first-number prompt. Its six digits end the number, so 000001
    // gives ISSU1000001.
    EXPECT_EQ(dialogs.shown(), QStringList{FirstNumberPrompt()});
    EXPECT_EQ(window->headerMode(), QStringLiteral("normal"));
    EXPECT_EQ(text(*window, "DocumentNumber"), QStringLiteral("ISSU1000001"));
    EXPECT_EQ(Shared().PrintDocNo, QStringLiteral("ISSU1000001"));
    // E0001 comes from the employee picked; the reference is written as typed. The total is 0
    // because no line exists yet.
    EXPECT_EQ(scalar(QStringLiteral("select sale_no || ' ' || ref_order from invoice")).toString(),
              QStringLiteral("E0001 ใบขอเบิก 5"));
    EXPECT_EQ(scalar(QStringLiteral("select total from invoice")).toDouble(), 0.0);
    EXPECT_TRUE(enabled(*window, "LineAdd"));

    // A line: the product's balance shows; a shortage is refused and the panel stays open.
    click(*window, "LineAdd");
    StockLinePanel *panel = window->linePanel();
    EXPECT_EQ(window->lineMode(), QStringLiteral("add"));
    EXPECT_FALSE(enabled(*window, "Add"));
    child<QRadioButton>(*panel, "ProductByCode")->click();
    // Lower-case p001 finds P001, so the code search ignores letter case. The panel then shows the
    // balance of 5 and a default quantity of 1.
    type(*panel, "ProductBox", QStringLiteral("p001"), true);
    EXPECT_EQ(panel->balanceText(), QStringLiteral("5"));
    EXPECT_EQ(panel->stockText(), QStringLiteral(" ปรับ Stock สินค้า"));
    EXPECT_EQ(text(*panel, "Quantity"), QStringLiteral("1"));
    // 6 is more than the 5 in stock, so it is refused with notEnoughStock; the panel stays open
    // and the line mode stays add.
    type(*panel, "Quantity", QStringLiteral("6"));
    dialogs.clear();
    click(*panel, "LineSave");
    EXPECT_EQ(dialogs.messages(), QStringList{StockMessages::notEnoughStock()});
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(window->lineMode(), QStringLiteral("add"));
    // 4 fits and is written at once: 5 - 4 leaves a balance of 1.
    type(*panel, "Quantity", QStringLiteral("4"));
    click(*panel, "LineSave");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(window->lineMode(), QStringLiteral("normal"));
    EXPECT_TRUE(enabled(*window, "Add"));
    ASSERT_EQ(window->lines().size(), 1);
    EXPECT_EQ(window->lines().value(0, QStringLiteral("PRO_QTY")).toDouble(), 4.0);
    EXPECT_EQ(balance(QStringLiteral("P001")), 1.0);

    // Correcting it to 5 leaves 0 (1 + 4 - 5); 6 is refused.
    click(*window, "LineEdit");
    EXPECT_EQ(window->lineMode(), QStringLiteral("edit"));
    EXPECT_EQ(text(*panel, "Quantity"), QStringLiteral("4"));
    // The balance shown while editing is the current stock, 1, without the line's 4. The limit is
    // 1 + 4 = 5, so 6 is refused.
    EXPECT_EQ(panel->balanceText(), QStringLiteral("1"));
    type(*panel, "Quantity", QStringLiteral("6"));
    dialogs.clear();
    click(*panel, "LineSave");
    EXPECT_EQ(dialogs.messages(), QStringList{StockMessages::notEnoughStock()});
    type(*panel, "Quantity", QStringLiteral("5"));
    click(*panel, "LineSave");
    EXPECT_EQ(balance(QStringLiteral("P001")), 0.0);
    EXPECT_EQ(window->lines().size(), 1);

    // Print: the default settings preview the long delivery note of the document shown.
    click(*window, "Print");
    ASSERT_EQ(OpenPreviews().size(), 1);
    EXPECT_TRUE(OpenPreviews().first()->windowTitle().contains(QStringLiteral("ISSU1000001")));
    EXPECT_EQ(Shared().PrintDocKind, 1);
    EXPECT_EQ(Shared().PrintDocVariant, 1);

    // Closing clears StockWindowOpen again.
    window->close();
    EXPECT_FALSE(Shared().StockWindowOpen);
}

TEST_F(StockWindowTest, SaveChecksInOrder)
{
    // Each Save reports only the first failed check, in the order date, employee, party. The first
    // Save has no date; after the date it lacks an employee; after the employee it lacks a party.
    // Return on the unknown C9999 reports partyNotFound and empties the box, so the last Save
    // reports partyMissing again: five messages.
    auto window = open(1);
    click(*window, "Add");
    click(*window, "Save");
    type(*window, "DocumentDate", QStringLiteral("15/11/2568"));
    click(*window, "Save");
    pickEmployee(*window);
    click(*window, "Save");
    type(*window, "PartyCode", QStringLiteral("C9999"), true);
    EXPECT_EQ(text(*window, "PartyCode"), QString());
    click(*window, "Save");
    EXPECT_EQ(dialogs.messages(), (QStringList{StockMessages::wrongDate(), StockMessages::wrongEmployee(), StockMessages::partyMissing(),
                                               StockMessages::partyNotFound(), StockMessages::partyMissing()}));
    EXPECT_EQ(window->headerMode(), QStringLiteral("add"));
    // None of the refused saves wrote a row.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice")).toInt(), 0);

    // Cancelling drops the entry and shows the last document again (none here).
    click(*window, "Cancel");
    EXPECT_EQ(window->headerMode(), QStringLiteral("normal"));
    EXPECT_EQ(text(*window, "PartyCode"), QString());
}

TEST_F(StockWindowTest, FirstNumberAnswers)
{
    // The cases run in order on one window and depend on each other. A refused save leaves the
    // entry in add mode for the next case, and the save in the third case makes the fourth the
    // second document.
    const struct
    {
        const char *name;
        QString answer;
        bool ok;
        QStringList messages;
        const char *number; // nullptr: nothing saved
    } cases[] = {
        {"five digits", QStringLiteral("00001"), true, {NotSixDigitsMessage(), CannotSaveMessage()}, nullptr},
        {"a letter", QStringLiteral("00A001"), true, {NotANumberMessage(), CannotNumberMessage(), CannotSaveMessage()}, nullptr},
        {"closed without OK gives the default", QStringLiteral("999999"), false, {}, "ISSU1000001"},
        {"the next one asks nothing", QString(), true, {}, "ISSU1000002"},
    };
    // One window serves all four cases, so the number saved in one case decides what the next may
    // ask.
    auto window = open(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // A new entry starts only after a case that saved; after a refusal the same entry is saved
        // again.
        if (window->headerMode() == u"normal") {
            click(*window, "Add");
            type(*window, "PartyCode", QStringLiteral("C0001"), true);
            pickEmployee(*window);
        }
        // An empty answer queues nothing, since the fourth case expects no question. ok false acts
        // as closing the input without OK: the default is used, and 999999 gives no number.
        if (!c.answer.isEmpty())
            dialogs.answerInput(c.answer, c.ok);
        click(*window, "Save");
        EXPECT_EQ(dialogs.messages(), c.messages);
        EXPECT_EQ(window->headerMode(), c.number ? QStringLiteral("normal") : QStringLiteral("add"));
        // The TEMP number stays exactly when nothing was saved.
        EXPECT_EQ(text(*window, "DocumentNumber").startsWith(QStringLiteral("TEMP")), c.number == nullptr);
        if (c.number) {
            EXPECT_EQ(text(*window, "DocumentNumber"), QString::fromLatin1(c.number));
        }
    }
}

TEST_F(StockWindowTest, EditingAndDeletingDocuments)
{
    auto window = open(1);
    addDocument(*window);
    // SRV has a balance of 0, yet a quantity of 3 is taken without a shortage refusal.
    addLine(*window, QStringLiteral("SRV"), QStringLiteral("3"));
    ASSERT_EQ(window->lines().size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select tax_rate from invoice1")).toDouble(), 7.0);

    // An edit keeps the number, writes the typed values and keeps its lines.
    click(*window, "Edit");
    EXPECT_EQ(window->headerMode(), QStringLiteral("edit"));
    type(*window, "Reference", QStringLiteral("แก้ไขแล้ว"));
    click(*window, "Save");
    EXPECT_EQ(scalar(QStringLiteral("select ref_order from invoice where inv_no = 'ISSU1000001'")).toString(), QStringLiteral("แก้ไขแล้ว"));
    EXPECT_EQ(window->lines().size(), 1);

    // A document with lines is not deleted; the second question is not asked.
    dialogs.clear();
    // One Yes is queued: it confirms the delete, and documentHasLines then stops it before the
    // second question.
    dialogs.answerYesNo(true);
    click(*window, "Delete");
    EXPECT_EQ(dialogs.shown(), (QStringList{StockMessages::confirmDeleteDocument(), StockMessages::documentHasLines()}));

    dialogs.clear();
    dialogs.answerYesNo(true);
    // Deleting a line asks a single question and empties the grid.
    click(*window, "LineDelete");
    EXPECT_EQ(dialogs.shown(), QStringList{StockMessages::confirmDeleteLine()});
    EXPECT_TRUE(window->lines().isEmpty());
    // Answers are used in the order queued: Yes to the first question, No to the second, asked now
    // that no lines remain. The document is kept.
    dialogs.answerYesNo(true);
    dialogs.answerYesNo(false);
    click(*window, "Delete");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice")).toInt(), 1) << "the second question said No";
    // With two Yes answers the document goes; no other exists, so nothing is shown.
    dialogs.answerYesNo(true);
    dialogs.answerYesNo(true);
    click(*window, "Delete");
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice")).toInt(), 0);
    EXPECT_EQ(window->shownNumber(), QString());
}

// The quantity box takes a number other than 0 with at most two decimals, up to 999,999,999.99
// either way; the time box a time of day. What they refuse is said and nothing is written; the
// entry stays for a correction.
TEST_F(StockWindowTest, TheQuantityAndTimeBoxesRefuseWhatIsNoQuantityOrTime)
{
    // -1e308 is refused for its size, though negative. 1e-320 is a tiny nonzero double that has
    // more than two decimals. 0.125 has three. Each refusal keeps the line in add mode with
    // nothing written.
    auto window = open(1);
    addDocument(*window);
    click(*window, "LineAdd");
    StockLinePanel *panel = window->linePanel();
    child<QRadioButton>(*panel, "ProductByCode")->click();
    type(*panel, "ProductBox", QStringLiteral("SRV"), true);
    const struct
    {
        const char *quantity;
        QString message;
    } refused[] = {
        {"0", StockMessages::quantityIsZero()},
        {"-1e308", StockMessages::quantityTooLarge()},
        {"1000000000", StockMessages::quantityTooLarge()},
        {"1e-320", StockMessages::quantityDecimals()},
        {"0.125", StockMessages::quantityDecimals()},
    };
    for (const auto &c : refused) {
        dialogs.clear();
        type(*panel, "Quantity", QString::fromLatin1(c.quantity));
        click(*panel, "LineSave");
        EXPECT_EQ(dialogs.messages(), QStringList{c.message}) << c.quantity;
        EXPECT_EQ(window->lineMode(), QStringLiteral("add")) << c.quantity;
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice1")).toInt(), 0);
    // The box allows exactly the length of the widest value it accepts: the 13 characters of
    // -999999999.99, which is then saved unchanged.
    EXPECT_EQ(child<QLineEdit>(*panel, "Quantity")->maxLength(), QStringLiteral("-999999999.99").size());
    type(*panel, "Quantity", QStringLiteral("-999999999.99"));
    click(*panel, "LineSave");
    ASSERT_EQ(window->lines().size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select pro_qty from invoice1")).toDouble(), -999999999.99);

    click(*window, "Edit");
    // An empty time is refused like an impossible one or text that is no time; the header stays in
    // edit mode each time.
    for (const char *time : {"25:61:99", "lunch", ""}) {
        dialogs.clear();
        type(*window, "DocumentTime", QString::fromLatin1(time));
        click(*window, "Save");
        EXPECT_EQ(dialogs.messages(), QStringList{StockMessages::wrongTime()}) << time;
        EXPECT_EQ(window->headerMode(), QStringLiteral("edit")) << time;
    }
    // The refused text never reached the table.
    EXPECT_NE(scalar(QStringLiteral("select inv_time from invoice")).toString(), QStringLiteral("lunch"));
    // A one-digit hour without seconds is accepted and stored as typed.
    type(*window, "DocumentTime", QStringLiteral("9:05"));
    click(*window, "Save");
    EXPECT_EQ(window->headerMode(), QStringLiteral("normal"));
    EXPECT_EQ(scalar(QStringLiteral("select inv_time from invoice")).toString(), QStringLiteral("9:05"));
}

TEST_F(StockWindowTest, ALevelFourUserBorrowsALevelTwoAuthority)
{
    // The manager's password is stored hashed, as HashPassword produces it, with AC1 set to 2.
    insert(QStringLiteral("market"), {{"USRNAME", "manager"}, {"PASSWD", HashPassword(QStringLiteral("2222"))}, {"AC1", 2}});
    {
        // The document is made by a level 1 window in an inner scope. That window is destroyed
        // before the level 4 one opens, and the new one shows the document.
        auto window = open(1);
        addDocument(*window);
        addLine(*window, QStringLiteral("P001"), QStringLiteral("1"));
    }
    dialogs.clear();
    auto window = open(1, 4);
    // At level 4 Edit and Delete are hidden and no authority is held.
    EXPECT_FALSE(visible(*window, "Edit"));
    EXPECT_FALSE(visible(*window, "Delete"));
    EXPECT_FALSE(window->editAuthority());
    QWidget *panel = child<QWidget>(*window, "EditAuthorityPanel");

    // Without authority LineDelete opens the authority panel and asks no question.
    click(*window, "LineDelete");
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "nothing is asked without authority";
    type(*window, "AuthorityUser", QStringLiteral("manager"));
    // A wrong password gives a message and grants nothing.
    type(*window, "AuthorityPassword", QStringLiteral("2223"));
    click(*window, "AuthorityGrant");
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("ข้อมูลไม่ถูกต้อง...")});
    // The spaces around the right password do not stop the grant.
    type(*window, "AuthorityPassword", QStringLiteral(" 2222 "));
    click(*window, "AuthorityGrant");
    EXPECT_TRUE(window->editAuthority());
    // Once granted, the login boxes hide and AuthorityEnd appears; LineDelete then asks its usual
    // question.
    EXPECT_FALSE(visible(*window, "AuthorityUser"));
    EXPECT_TRUE(visible(*window, "AuthorityEnd"));

    dialogs.clear();
    dialogs.answerYesNo(true);
    click(*window, "LineDelete");
    EXPECT_EQ(dialogs.shown(), QStringList{StockMessages::confirmDeleteLine()});
    EXPECT_TRUE(window->lines().isEmpty());

    // Ending the authority returns to none and hides the panel.
    click(*window, "AuthorityEnd");
    EXPECT_FALSE(window->editAuthority());
    EXPECT_TRUE(panel->isHidden());
}

TEST_F(StockWindowTest, EachKindHasItsCaptionsAndItsHead)
{
    // Next to RECV3000004 are an order0 number with another prefix and an invoice row with a RECV
    // prefix. The expectations show mode 3 picking only RECV3000004 and mode 1 showing none of
    // them.
    insert(QStringLiteral("order0"), {{"INV_NO", "RECV3000004"}, {"CUST_NO", "S0001"}});
    insert(QStringLiteral("order0"), {{"INV_NO", "OLDP3000009"}, {"CUST_NO", "S0001"}});
    insert(QStringLiteral("invoice"), {{"INV_NO", "RECV1000001"}});
    const struct
    {
        int mode;
        const char *title;
        const char *print;
        const char *partyCaption;
        const char *quantityCaption;
        const char *shown;
    } cases[] = {
        {1, " จำหน่ายสินค้า", "ใบจำหน่าย", "รหัสผู้เบิก", "จำนวนจำหน่าย", ""},
        {3, " นำเข้า", "ใบนำเข้า", "รหัสผู้นำเข้า", "จำนวนนำเข้า", "RECV3000004"},
        {5, "ใบสั่งสินค้า", "ใบสั่งสินค้า", "รหัสผู้นำเข้า", "จำนวนนำเข้า", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        auto window = open(c.mode);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(window->findChild<QAction *>(QStringLiteral("Print"))->text(), QString::fromUtf8(c.print));
        EXPECT_TRUE(hasLabel(*window, c.partyCaption));
        EXPECT_EQ(window->shownNumber(), QString::fromLatin1(c.shown));
        // A kind with no document shown skips the rest, because LineAdd needs a document.
        if (window->shownNumber().isEmpty())
            continue;
        // Modes 3 and 5 take parties from the same register; S0001's name is shown.
        EXPECT_EQ(text(*window, "PartyName"), QStringLiteral("ร้านรุ่งเรืองวัสดุ"));
        click(*window, "LineAdd");
        EXPECT_TRUE(hasLabel(*window, c.quantityCaption));
        // Closing the line panel without saving returns the line mode to normal.
        click(*window->linePanel(), "LineClose");
        EXPECT_EQ(window->lineMode(), QStringLiteral("normal"));
    }
}

TEST_F(StockWindowTest, ThePrintButtonFollowsTheSettingsReadAtTheStart)
{
    QTemporaryDir pdfs;
    QStringList printed;
    PreviewOutput output;
    // Stands in for the printer: it reports one present, records each title instead of printing,
    // and gives a file in the temporary folder so no file dialog opens.
    output.hasPrinter = [] { return true; };
    output.print = [&](const ReportDocument &document, QString *) {
        printed.append(document.title);
        return true;
    };
    output.askPdfFileName = [&](QWidget *, const QString &) { return pdfs.filePath(QStringLiteral("out.pdf")); };
    // One document for each kind, in its own table: invoice for mode 1, order0 for mode 3, Tmpord
    // for mode 5.
    insert(QStringLiteral("invoice"), {{"INV_NO", "ISSU1000001"}, {"CUST_NO", "C0001"}});
    insert(QStringLiteral("order0"), {{"INV_NO", "RECV3000001"}, {"CUST_NO", "S0001"}});
    insert(QStringLiteral("Tmpord"), {{"INV_NO", "TORD5000001"}, {"CUST_NO", "S0001"}});
    // VIEW1 1 prints straight away in mode 3 but previews in mode 5. LINE5 7 and VIEW1 2 produce
    // neither output and show no dialog.
    const struct
    {
        int mode;
        const char *line5;
        const char *view1;
        int previews;
        int printouts;
    } cases[] = {
        {1, "5", "0", 1, 0},
        {3, "1", "1", 0, 1},
        {5, "1", "1", 1, 0}, // purchase orders are always previewed
        {1, "7", "0", 0, 0}, // a LINE5 that names no layout
        {3, "1", "2", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " LINE5 " << c.line5 << " VIEW1 " << c.view1);
        setSetting(QStringLiteral("LINE5"), QString::fromLatin1(c.line5));
        setSetting(QStringLiteral("VIEW1"), QString::fromLatin1(c.view1));
        printed.clear();
        auto window = open(c.mode);
        window->setPrintOutput(output);
        // Settings changed now reach only windows opened later.
        setSetting(QStringLiteral("VIEW1"), QStringLiteral("9"));
        click(*window, "Print");
        EXPECT_EQ(OpenPreviews().size(), c.previews);
        EXPECT_EQ(printed.size(), c.printouts);
        // The shown number is recorded for printing even when nothing is output.
        EXPECT_EQ(Shared().PrintDocNo, window->shownNumber());
        // Previews are deleted inside the loop so each case counts its own.
        for (ReportPreview *preview : OpenPreviews()) {
            EXPECT_TRUE(preview->windowTitle().contains(window->shownNumber()));
            delete preview;
        }
        // A layout that is not known fails without any dialog.
        EXPECT_EQ(dialogs.shown(), QStringList());
    }
}

TEST_F(StockWindowTest, TheLinePanelFindsProductsPicturesAndProjects)
{
    // P001 gets a picture copied from temp.jpg; SRV has none and shows pictureMissing.
    ASSERT_TRUE(QFile::copy(folder.folder() + QStringLiteral("picture/temp.jpg"), folder.folder() + QStringLiteral("picture/P001.jpg")));
    auto window = open(1);
    addDocument(*window);
    click(*window, "LineAdd");
    StockLinePanel *panel = window->linePanel();
    dialogs.clear();

    // By name (the default) the first name that begins with the text.
    type(*panel, "ProductBox", QStringLiteral("สินค้า S"), true);
    EXPECT_EQ(text(*panel, "ProductBox"), QStringLiteral("สินค้า SRV"));
    EXPECT_EQ(panel->stockText(), QStringLiteral(" ไม่ปรับ Stock สินค้า"));
    EXPECT_EQ(panel->balanceText(), QStringLiteral("0"));
    EXPECT_EQ(panel->pictureCaption(), StockMessages::pictureMissing());
    EXPECT_EQ(text(*panel, "Unit"), QStringLiteral("ชิ้น"));

    // By code, letter case ignored; a code that finds nothing takes the list's current row.
    child<QRadioButton>(*panel, "ProductByCode")->click();
    type(*panel, "ProductBox", QStringLiteral("p001"), true);
    EXPECT_EQ(text(*panel, "ProductBox"), QStringLiteral("P001"));
    EXPECT_EQ(panel->pictureCaption(), QStringLiteral("P001.jpg"));
    // A code that finds nothing leaves P001, the list's current row, and asks nothing.
    type(*panel, "ProductBox", QStringLiteral("NOPE"), true);
    EXPECT_EQ(text(*panel, "ProductBox"), QStringLiteral("P001"));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // The project comes from its search only.
    click(*panel, "ProjectSearch");
    EXPECT_FALSE(visible(*panel, "LineSave"));
    type(*panel, "SearchText", QStringLiteral("pj01"), true);
    click(*panel, "SearchClose");
    EXPECT_TRUE(visible(*panel, "LineSave"));
    EXPECT_EQ(text(*panel, "ProjectCode"), QStringLiteral("PJ01"));
    EXPECT_EQ(text(*panel, "ProjectName"), QStringLiteral("ติดตั้งระบบ"));

    // A quantity with a unit after it is not a number and is refused; nothing is added.
    type(*panel, "Quantity", QStringLiteral("2 ชิ้น"));
    click(*panel, "LineSave");
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("ตัวเลข...ไม่ถูกต้อง ")});
    // Detail1 is stored in the line's ATTRIB column and the project in FOR_PROJ.
    type(*panel, "Detail1", QStringLiteral("SN 77"));
    type(*panel, "Quantity", QStringLiteral("2"));
    click(*panel, "LineSave");
    ASSERT_EQ(window->lines().size(), 1);
    EXPECT_EQ(window->lines().text(0, QStringLiteral("FOR_PROJ")), QStringLiteral("PJ01"));
    EXPECT_EQ(window->lines().text(0, QStringLiteral("ATTRIB")), QStringLiteral("SN 77"));

    // An empty product box is no product.
    dialogs.clear();
    click(*window, "LineAdd");
    // LineSave with no product reports noProductChosen. Return on an empty box then reports
    // productNotFound, and the grid keeps its single line.
    click(*panel, "LineSave");
    type(*panel, "ProductBox", QString(), true);
    EXPECT_EQ(dialogs.messages(), (QStringList{StockMessages::noProductChosen(), StockMessages::productNotFound()}));
    click(*panel, "LineClose");
    EXPECT_EQ(window->lines().size(), 1);
}

TEST_F(StockWindowTest, TheLinePanelReplacesADamagedPictureAndReportsAMissingReplacement)
{
    // P001.jpg starts as a picture should but stops half way.
    const QString pictures = folder.folder() + QStringLiteral("picture/");
    // temp.jpg is read whole and its first half written as P001.jpg, so the file starts like a
    // picture but is cut short.
    QFile replacement(pictures + QStringLiteral("temp.jpg"));
    ASSERT_TRUE(replacement.open(QIODevice::ReadOnly));
    const QByteArray bytes = replacement.readAll();
    replacement.close();
    QFile damaged(pictures + QStringLiteral("P001.jpg"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(bytes.left(bytes.size() / 2));
    damaged.close();

    auto window = open(1);
    addDocument(*window);
    click(*window, "LineAdd");
    StockLinePanel *panel = window->linePanel();
    child<QRadioButton>(*panel, "ProductByCode")->click();
    dialogs.clear();
    type(*panel, "ProductBox", QStringLiteral("P001"), true);
    // The cut file counts as missing: temp.jpg is shown in its place, the caption says so, and no
    // dialog appears.
    EXPECT_EQ(panel->pictureCaption(), StockMessages::pictureMissing());
    EXPECT_FALSE(child<QLabel>(*panel, "ProductPicture")->pixmap().isNull()) << "temp.jpg shows";
    EXPECT_EQ(dialogs.shown(), QStringList());

    // With temp.jpg gone there is no picture and one error naming temp.jpg; the rest of the
    // product still shows.
    ASSERT_TRUE(QFile::remove(replacement.fileName()));
    type(*panel, "ProductBox", QStringLiteral("P001"), true);
    EXPECT_EQ(panel->pictureCaption(), StockMessages::pictureMissing());
    EXPECT_TRUE(child<QLabel>(*panel, "ProductPicture")->pixmap().isNull());
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors()[0].contains(QStringLiteral("temp.jpg"))) << dialogs.errors()[0].toStdString();
    EXPECT_EQ(panel->balanceText(), QStringLiteral("5")) << "the product is shown all the same";
}

TEST_F(StockWindowTest, EveryColumnOfTheLinesGridShowsWholeAtTheWindowsSize)
{
    // One line with a long project code, so the project column must widen to it.
    insert(QStringLiteral("invoice"), {{"INV_NO", "ISSU1000001"}, {"CUST_NO", "C0001"}});
    insert(QStringLiteral("invoice1"), {{"INV_NO", "ISSU1000001"}, {"PRO_NO", "P001"}, {"PRO_NAME", QStringLiteral("สินค้า P001")},
                                        {"FOR_PROJ", "PJ-2568-01"}, {"PRO_QTY", 1.0}, {"STK_POST", 1.0}});
    auto window = open(1);
    // Resizing to the size hint and running the event loop lets the layout settle before columns
    // are measured.
    window->resize(window->sizeHint());
    QApplication::processEvents();
    auto *grid = child<QTableView>(*window, "LinesGrid");
    const QHeaderView *header = grid->horizontalHeader();
    // Each column must end inside the viewport and be at least as wide as its caption needs.
    for (int column = 0; column < header->count(); ++column) {
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column), grid->viewport()->width())
            << "column " << column << " runs past the grid";
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << "caption of column " << column;
    }
    // Column 6 is confirmed as the project column by its caption before measuring. It needs the
    // code's width plus 8 pixels.
    const int project = 6;
    ASSERT_EQ(grid->model()->headerData(project, Qt::Horizontal).toString(), QStringLiteral("เพื่อโครงการ"));
    EXPECT_GE(header->sectionSize(project), grid->fontMetrics().horizontalAdvance(QStringLiteral("PJ-2568-01")) + 8);
}

TEST_F(StockWindowTest, BrowsingTheDocuments)
{
    // Three documents of C0001; the middle one gets two lines.
    for (const char *number : {"ISSU1000001", "ISSU1000002", "ISSU1000003"})
        insert(QStringLiteral("invoice"), {{"INV_NO", number}, {"CUST_NO", "C0001"}, {"INV_DATE", "01/11/2568"},
                                           {"INV_TIME", "10:30:00"}, {"SALE_NAME", QStringLiteral("สมชาย ใจดี")}});
    for (int i = 0; i < 2; ++i)
        insert(QStringLiteral("invoice1"), {{"INV_NO", "ISSU1000002"}, {"PRO_NO", "P001"}, {"PRO_QTY", 1.0}, {"STK_POST", 1.0}});
    insert(QStringLiteral("customer"), {{"CUST_NO", "C0002"}});
    auto window = open(1);
    // The window opens on the last number, so Next starts disabled; First shows the first and
    // records it for printing.
    EXPECT_EQ(window->shownNumber(), QStringLiteral("ISSU1000003"));
    EXPECT_EQ(text(*window, "PartyName"), QStringLiteral("ฝ่ายบัญชี"));
    EXPECT_FALSE(enabled(*window, "Next"));
    click(*window, "First");
    EXPECT_EQ(window->shownNumber(), QStringLiteral("ISSU1000001"));
    EXPECT_EQ(Shared().PrintDocNo, QStringLiteral("ISSU1000001"));
    click(*window, "Next");
    EXPECT_EQ(window->lines().size(), 2);

    // Enter in the grid steps right through the first six columns and round again.
    auto *grid = child<QTableView>(*window, "LinesGrid");
    // Return moves right from column 4 to 5, then from 5 back to 0, so it cycles through columns 0
    // to 5.
    grid->setCurrentIndex(grid->model()->index(0, 4));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), 5);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), 0);

    // The document list page moves the document shown.
    click(*window, "Search");
    EXPECT_FALSE(visible(*window, "HeaderPanel"));
    EXPECT_TRUE(visible(*window, "DocumentList"));
    auto *list = child<QTableView>(*window, "DocumentList");
    emit list->clicked(list->model()->index(2, 0));
    EXPECT_EQ(window->shownNumber(), QStringLiteral("ISSU1000003"));
    click(*window, "DocumentListBack");
    EXPECT_TRUE(visible(*window, "HeaderPanel"));

    // A party that left the register leaves its boxes empty; the edit then needs a party.
    SqlStatement(db(), {QStringLiteral("delete from customer where cust_no = 'C0001'")}).exec(nullptr);
    click(*window, "Refresh");
    EXPECT_EQ(text(*window, "PartyName"), QString());
    // In edit mode the navigation buttons are disabled. Save needs a party, and C0002 is then
    // written in place of C0001.
    click(*window, "Edit");
    EXPECT_FALSE(enabled(*window, "First"));
    EXPECT_FALSE(enabled(*window, "Search"));
    click(*window, "Save");
    EXPECT_EQ(dialogs.messages(), QStringList{StockMessages::partyMissing()});
    type(*window, "PartyCode", QStringLiteral("C0002"), true);
    click(*window, "Save");
    EXPECT_EQ(window->headerMode(), QStringLiteral("normal"));
    EXPECT_EQ(scalar(QStringLiteral("select cust_no from invoice where inv_no = 'ISSU1000003'")).toString(), QStringLiteral("C0002"));
}

// The party search page: a search that finds nothing leaves the list where it was and the box
// as typed, so "ใช้ข้อมูลนี้" reports the code instead of taking the row the list was on.
TEST_F(StockWindowTest, APartySearchThatFindsNothingKeepsWhatWasTyped)
{
    // A second party, so a code search has something other than C0001 to land on.
    insert(QStringLiteral("customer"), {{"CUST_NO", "C0002"}, {"CUST_NAME", QStringLiteral("ฝ่ายผลิต")}});
    auto window = open(1);
    click(*window, "Add");
    click(*window, "PartySearch");
    auto *panel = child<SearchPanel>(*window, "PartySearchPanel");
    ASSERT_NE(panel, nullptr);
    child<QRadioButton>(*panel, "SearchByCode")->click();
    // A lower-case code is completed to C0002. C9999 then stays as typed, and the list stays on
    // C0002.
    type(*panel, "SearchText", QStringLiteral("c0002"), true);
    EXPECT_EQ(text(*panel, "SearchText"), QStringLiteral("C0002"));
    type(*panel, "SearchText", QStringLiteral("C9999"), true);
    EXPECT_EQ(text(*panel, "SearchText"), QStringLiteral("C9999"));
    EXPECT_EQ(panel->rows().text(panel->currentRow(), QStringLiteral("cust_no")), QStringLiteral("C0002"))
        << "the list stays where it was";

    // Closing with the unmatched code reports partyNotFound rather than taking C0002, and leaves
    // both party boxes empty. Save then stops at partyMissing with nothing written.
    click(*panel, "SearchClose");
    EXPECT_EQ(dialogs.messages(), QStringList{StockMessages::partyNotFound()});
    EXPECT_EQ(text(*window, "PartyCode"), QString());
    EXPECT_EQ(text(*window, "PartyName"), QString());
    type(*window, "DocumentDate", QStringLiteral("15/11/2568"));
    pickEmployee(*window);
    click(*window, "Save");
    EXPECT_EQ(dialogs.messages(), (QStringList{StockMessages::partyNotFound(), StockMessages::partyMissing()}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice")).toInt(), 0);

    // By name the same: a name nobody has stays in the box.
    click(*window, "PartySearch");
    // By name a matching start is completed; a name nobody has stays as typed.
    type(*panel, "SearchText", QStringLiteral("ฝ่ายผ"), true);
    EXPECT_EQ(text(*panel, "SearchText"), QStringLiteral("ฝ่ายผลิต"));
    type(*panel, "SearchText", QStringLiteral("ไม่มีใคร"), true);
    EXPECT_EQ(text(*panel, "SearchText"), QStringLiteral("ไม่มีใคร"));
}

// Changing "รหัส" / "ชื่อ" on the party search page and on the project search of the line panel
// starts a new search: the box is emptied and takes the focus.
TEST_F(StockWindowTest, ChangingTheSearchChoiceEmptiesTheSearchBox)
{
    auto window = open(1);
    // The window is made active because Qt reports focus only for a widget in the active window;
    // hasFocus below depends on this.
    QApplication::setActiveWindow(window.get());
    addDocument(*window);
    const struct
    {
        const char *panel;
        const char *opener;
        const char *otherChoice;
    } cases[] = {
        {"PartySearchPanel", "PartySearch", "SearchByCode"},
        {"ProjectSearchPanel", "ProjectSearch", "SearchByName"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.panel);
        // The party search opens only with the header in edit mode; the project search belongs to
        // the line panel.
        if (QByteArray(c.panel) == "PartySearchPanel") {
            click(*window, "Edit");
            click(*window, c.opener);
        } else {
            click(*window, "LineAdd");
            click(*window->linePanel(), c.opener);
        }
        auto *panel = child<SearchPanel>(*window, c.panel);
        ASSERT_NE(panel, nullptr);
        type(*panel, "SearchText", QStringLiteral("ติดตั้ง"));
        child<QRadioButton>(*panel, c.otherChoice)->click();
        EXPECT_EQ(text(*panel, "SearchText"), QString());
        EXPECT_TRUE(panel->textBox()->hasFocus());
        // Each case cancels what it opened, so the next case starts with the window back in normal
        // mode.
        if (QByteArray(c.panel) == "PartySearchPanel") {
            click(*panel, "PartySearchCancel");
            click(*window, "Cancel");
        } else {
            click(*panel, "ProjectCancel");
            click(*window->linePanel(), "LineClose");
        }
    }
}

TEST_F(StockWindowTest, TheArrowKeysOfTheDocumentListShowTheDocumentUnderTheCursor)
{
    for (const char *number : {"ISSU1000001", "ISSU1000002", "ISSU1000003"})
        insert(QStringLiteral("invoice"), {{"INV_NO", number}, {"CUST_NO", "C0001"}});
    auto window = open(1);
    click(*window, "Search");
    auto *list = child<QTableView>(*window, "DocumentList");
    // The list opens on row 2, the document shown. Up shows the second document, and Ctrl+Home
    // moves to the first.
    ASSERT_EQ(list->currentIndex().row(), 2);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(window->shownNumber(), QStringLiteral("ISSU1000002"));
    EXPECT_EQ(Shared().PrintDocNo, QStringLiteral("ISSU1000002"));
    QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(window->shownNumber(), QStringLiteral("ISSU1000001"));
    // Going back keeps the document chosen in the list, and no dialog appeared on the way.
    click(*window, "DocumentListBack");
    EXPECT_EQ(text(*window, "DocumentNumber"), QStringLiteral("ISSU1000001"));
    EXPECT_EQ(dialogs.shown(), QStringList());
}

// A party that cannot be read leaves no party behind: the party of the document shown before is
// never saved with this one.
TEST_F(StockWindowTest, AFailedPartyReadForgetsThePartyShownBefore)
{
    // The window opens on ISSU1000002, whose party C0002 is shown.
    insert(QStringLiteral("customer"), {{"CUST_NO", "C0002"}, {"CUST_NAME", QStringLiteral("ฝ่ายผลิต")}});
    for (const auto &[number, party] : {std::pair{"ISSU1000001", "C0001"}, std::pair{"ISSU1000002", "C0002"}})
        insert(QStringLiteral("invoice"), {{"INV_NO", number}, {"CUST_NO", party}, {"INV_DATE", "01/11/2568"},
                                           {"SALE_NO", "E0001"}, {"SALE_NAME", QStringLiteral("สมชาย ใจดี")}});
    auto window = open(1);
    ASSERT_EQ(text(*window, "PartyName"), QStringLiteral("ฝ่ายผลิต"));

    // The register out of reach: its table under another name (a statement of no values).
    const auto rename = [this](const char *from, const char *to) {
        QSqlQuery query(db());
        EXPECT_TRUE(query.exec(QStringLiteral("alter table %1 rename to %2").arg(QLatin1String(from), QLatin1String(to))))
            << query.lastError().text().toStdString();
    };
    rename("customer", "customer_away");
    // Moving to ISSU1000001 gives one error and an empty party name, not C0002's.
    click(*window, "First");
    ASSERT_EQ(window->shownNumber(), QStringLiteral("ISSU1000001"));
    EXPECT_EQ(dialogs.errors().size(), 1);
    EXPECT_EQ(text(*window, "PartyName"), QString());

    // Save is refused with partyMissing, and the stored C0001 is left as it was.
    click(*window, "Edit");
    click(*window, "Save");
    EXPECT_EQ(dialogs.messages(), QStringList{StockMessages::partyMissing()});
    EXPECT_EQ(window->headerMode(), QStringLiteral("edit"));
    EXPECT_EQ(scalar(QStringLiteral("select cust_no from invoice where inv_no = 'ISSU1000001'")).toString(),
              QStringLiteral("C0001"));

    // A code typed while the register cannot be read chooses nobody either: the party shown
    // until then is not saved under the code typed.
    rename("customer_away", "customer");
    click(*window, "Cancel");
    click(*window, "First");
    ASSERT_EQ(text(*window, "PartyName"), QStringLiteral("ฝ่ายบัญชี"));
    click(*window, "Edit");
    rename("customer", "customer_away");
    dialogs.clear();
    // The code lookup fails with one error and empties the box, so Save again stops at
    // partyMissing.
    type(*window, "PartyCode", QStringLiteral("C0002"), true);
    EXPECT_EQ(dialogs.errors().size(), 1);
    EXPECT_EQ(text(*window, "PartyCode"), QString());
    click(*window, "Save");
    EXPECT_EQ(dialogs.messages(), QStringList{StockMessages::partyMissing()});
    EXPECT_EQ(window->headerMode(), QStringLiteral("edit"));
}

// A write the engine refuses for another reason than a lock says so, and the user keeps what was
// typed: here the data was found damaged (its mark), and the messages point to the repair.
TEST_F(StockWindowTest, DamagedDataIsToldApartFromALock)
{
    // Skipped on a server database, since the damage mark is kept with the database file.
    SKIP_ON_SERVER("the damage mark belongs to the file");
    auto window = open(1);
    addDocument(*window);
    // Marks the file damaged with a reason that the messages must repeat.
    ASSERT_TRUE(MarkDamaged(folder.databasePath(), QStringLiteral("found by the check"), nullptr));

    dialogs.clear();
    click(*window, "Add");
    type(*window, "PartyCode", QStringLiteral("C0001"), true);
    pickEmployee(*window);
    type(*window, "Reference", QStringLiteral("ซ่อมก่อน"));
    // The refused save shows one message that starts with the damage text and names the reason.
    // The entry stays in add mode with the reference as typed.
    click(*window, "Save");
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs.messages().first().startsWith(DamagedDataText())) << dialogs.messages().first().toStdString();
    EXPECT_TRUE(dialogs.messages().first().contains(QStringLiteral("found by the check")));
    EXPECT_EQ(window->headerMode(), QStringLiteral("add"));
    EXPECT_EQ(text(*window, "Reference"), QStringLiteral("ซ่อมก่อน"));
    click(*window, "Cancel");

    dialogs.clear();
    // A line save meets the same refusal and adds no line.
    addLine(*window, QStringLiteral("P001"), QStringLiteral("1"));
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs.messages().first().startsWith(DamagedDataText())) << dialogs.messages().first().toStdString();
    EXPECT_EQ(window->lines().size(), 0);
}

// Another copy holding the write lock is waited for (the busy timeout); a lock that outlasts
// the wait is reported and nothing typed is lost.
TEST_F(StockWindowTest, ALockOfAnotherCopyIsWaitedForThenReported)
{
    auto window = open(1);
    addDocument(*window);
    addLine(*window, QStringLiteral("P001"), QStringLiteral("1"));
    click(*window, "Add");
    type(*window, "PartyCode", QStringLiteral("C0001"), true);
    pickEmployee(*window);
    type(*window, "Reference", QStringLiteral("รอ"));

    // A copy that lets go after a moment.
    std::atomic<bool> locked = false;
    // A second connection takes the write lock at once, holds it for 400 ms and commits; locked
    // tells the main thread it is held.
    std::thread other([&] {
        QString error;
        std::unique_ptr<Connection> connection = OpenDataConnection(&error);
        Transaction transaction(connection->database());
        locked = transaction.begin(Transaction::Mode::Immediate, &error);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        transaction.commit(&error);
    });
    // Spinning until the lock is held makes sure Save meets it rather than running first.
    while (!locked)
        std::this_thread::yield();
    dialogs.clear();
    // Save waits out the lock, shows no dialog and writes ISSU1000002.
    click(*window, "Save");
    other.join();
    EXPECT_EQ(dialogs.shown(), QStringList());
    EXPECT_EQ(window->shownNumber(), QStringLiteral("ISSU1000002"));

    // A copy that keeps it.
    Transaction held(db());
    QString error;
    ASSERT_TRUE(held.begin(Transaction::Mode::Immediate, &error)) << error.toStdString();
    click(*window, "Add");
    type(*window, "PartyCode", QStringLiteral("C0001"), true);
    pickEmployee(*window);
    type(*window, "Reference", QStringLiteral("รอนาน"));
    click(*window, "Save");
    // The refusal keeps what was typed: add mode, the reference and the party name. After rollback
    // the same entry saves as ISSU1000003.
    EXPECT_EQ(dialogs.messages(), QStringList{StockMessages::locked()});
    EXPECT_EQ(window->headerMode(), QStringLiteral("add"));
    EXPECT_EQ(text(*window, "Reference"), QStringLiteral("รอนาน"));
    EXPECT_EQ(text(*window, "PartyName"), QStringLiteral("ฝ่ายบัญชี"));
    held.rollback();
    click(*window, "Save");
    EXPECT_EQ(window->shownNumber(), QStringLiteral("ISSU1000003"));

    // Deleting a line while the lock is held rolls back and says so.
    click(*window, "First");
    ASSERT_EQ(window->lines().size(), 1);
    // The lock is taken again before a confirmed line delete. The delete reports locked and the
    // line stays.
    ASSERT_TRUE(held.begin(Transaction::Mode::Immediate, &error)) << error.toStdString();
    dialogs.clear();
    dialogs.answerYesNo(true);
    click(*window, "LineDelete");
    EXPECT_EQ(dialogs.messages(), QStringList{StockMessages::locked()});
    held.rollback();
    EXPECT_EQ(window->lines().size(), 1);
}

} // namespace
