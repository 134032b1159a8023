/*
 * Tests the shared widgets and dialog helpers: Enter moving focus along a chain, the mode label,
 * the scripted dialog port, the Thai framing of dialog texts, message box width, the Buddhist-year
 * date picker and tool bar key letters. Each test builds its widgets locally and drives them with
 * QTest key events or by emitting their signals directly. Tests that look at dialogs make a
 * FakeDialogs first. From then on, calls through Dialogs() are recorded by it and answered from
 * its script, one scripted answer per call in order.
 */
#include "ui/date_picker.h"
#include "ui/editing_tool_bar.h"
#include "ui/enter_moves_focus.h"
#include "ui/fake_dialogs.h"
#include "ui/message_boxes.h"
#include "ui/mode_indicator.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QSignalSpy>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(EnterMovesFocus, EnterMovesAlongTheChainAndOtherKeysTypeAsUsual)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *name = new QLineEdit(&window);
    auto *password = new QLineEdit(&window);
    auto *login = new QPushButton(QStringLiteral("Login"), &window);
    for (QWidget *w : {static_cast<QWidget *>(name), static_cast<QWidget *>(password), static_cast<QWidget *>(login)})
        layout->addWidget(w);
    int pressed = 0;
    QObject::connect(login, &QPushButton::clicked, [&pressed] { ++pressed; });
    EnterMovesFocus enter;
    enter.chain({name, password, login});
    window.show();
    // hasFocus() reports true only for a widget in the active window, so the window is made active
    // before any focus check.
    QApplication::setActiveWindow(&window);

    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("admin"));
    QTest::keyClick(name, Qt::Key_Return);
    // Return moves the focus and leaves the typed text as it was.
    EXPECT_EQ(name->text(), QStringLiteral("admin"));
    EXPECT_TRUE(password->hasFocus());
    QTest::keyClick(password, Qt::Key_Enter); // the keypad's Enter too
    EXPECT_TRUE(login->hasFocus());
    EXPECT_EQ(pressed, 0) << "moving the focus onto a button does not press it";
}

TEST(ModeIndicator, ShowsTheModeText)
{
    ModeIndicator indicator;
    // A new indicator starts in normal mode.
    EXPECT_EQ(indicator.mode(), QStringLiteral("normal"));
    for (const char *mode : {"add", "edit", "normal"}) {
        indicator.setMode(QString::fromLatin1(mode));
        EXPECT_EQ(indicator.text(), QString::fromLatin1(mode));
    }
    // isEditing is static and depends on the mode text alone: add and edit count as editing,
    // normal does not.
    EXPECT_TRUE(ModeIndicator::isEditing(QStringLiteral("add")));
    EXPECT_TRUE(ModeIndicator::isEditing(QStringLiteral("edit")));
    EXPECT_FALSE(ModeIndicator::isEditing(QStringLiteral("normal")));
}

TEST(FakeDialogs, AnswersFromItsScriptAndRecordsEveryText)
{
    FakeDialogs dialogs;
    dialogs.answerYesNo(true);
    dialogs.answerInput(QStringLiteral("001007"));
    // The second input is scripted as a dialog closed without OK, so inputText returns false and
    // the text passed with it is not used.
    dialogs.answerInput(QString(), false);

    Dialogs().message(nullptr, QStringLiteral("one"));
    EXPECT_TRUE(Dialogs().askYesNo(nullptr, QStringLiteral("delete?")));
    EXPECT_FALSE(Dialogs().askYesNo(nullptr, QStringLiteral("unscripted?"))) << "an unscripted question answers No";
    QString value = QStringLiteral("000001");
    EXPECT_TRUE(Dialogs().inputText(nullptr, QStringLiteral("title"), QStringLiteral("prompt"), value));
    EXPECT_EQ(value, QStringLiteral("001007"));
    value = QStringLiteral("000001");
    EXPECT_FALSE(Dialogs().inputText(nullptr, QStringLiteral("title"), QStringLiteral("again"), value));
    EXPECT_EQ(value, QStringLiteral("000001")) << "closing without OK keeps the default";
    Dialogs().error(nullptr, QStringLiteral("bad"));

    // Texts without a Thai sentence reach the port after one (see below).
    const QString one = WithThaiSentence(DialogText::Message, QStringLiteral("one"));
    const QString bad = WithThaiSentence(DialogText::Error, QStringLiteral("bad"));
    const auto question = [](const char *text) { return WithThaiSentence(DialogText::Question, QString::fromLatin1(text)); };
    // shown() holds every text in call order, questions and input prompts included, while
    // messages() and errors() hold only their own kind; of an input, only its prompt is recorded.
    EXPECT_EQ(dialogs.shown(), QStringList({one, question("delete?"), question("unscripted?"), question("prompt"),
                                            question("again"), bad}));
    EXPECT_EQ(dialogs.messages(), QStringList({one}));
    EXPECT_EQ(dialogs.errors(), QStringList({bad}));
}

TEST(Dialogs, EveryTextShownHasAThaiSentence)
{
    struct Case
    {
        DialogText kind;
        QString text;
        QString shown;
    };
    // A text that holds a Thai sentence is kept as it is. An English one becomes the kind's Thai
    // heading, a newline and the text in parentheses, with a trailing newline dropped, as in the
    // Permission denied case; an empty text stays empty.
    const QList<Case> cases = {
        // The program's own texts, also those that begin in English or hold a Thai file name.
        {DialogText::Message, "เสร็จแล้ว ...", "เสร็จแล้ว ..."},
        {DialogText::Message, "Export ข้อมูล TO : Report_In.csv เรียบร้อยแล้ว...",
         "Export ข้อมูล TO : Report_In.csv เรียบร้อยแล้ว..."},
        {DialogText::Error, "อ่านไฟล์ \"/ร้าน/app_path.txt\" ไม่ได้", "อ่านไฟล์ \"/ร้าน/app_path.txt\" ไม่ได้"},
        {DialogText::Question, "ต้องการลบข้อมูลนี้ ?", "ต้องการลบข้อมูลนี้ ?"},
        // English reasons: a Thai name in quotes or in a path is no Thai sentence.
        {DialogText::Error, "Database file '/ข้อมูล/data.abs' does not exist",
         "เกิดข้อผิดพลาด ทำรายการนี้ไม่สำเร็จ\n(Database file '/ข้อมูล/data.abs' does not exist)"},
        {DialogText::Error, "Cannot open /ร้าน/รายงาน.pdf: Permission denied\n",
         "เกิดข้อผิดพลาด ทำรายการนี้ไม่สำเร็จ\n(Cannot open /ร้าน/รายงาน.pdf: Permission denied)"},
        {DialogText::Message, "Integrity check: ok", "ข้อความจากระบบ\n(Integrity check: ok)"},
        {DialogText::Question, "Replace it?", "กรุณาตอบคำถามต่อไปนี้\n(Replace it?)"},
        {DialogText::Message, "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WithThaiSentence(c.kind, c.text), c.shown) << c.text.toStdString();

    // Whichever port is in use gets the text as shown.
    FakeDialogs dialogs;
    // This English text reaches the fake already wrapped, so the framing is done before the port
    // sees it.
    Dialogs().error(nullptr, QStringLiteral("Unknown document kind 7"));
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("เกิดข้อผิดพลาด ทำรายการนี้ไม่สำเร็จ\n(Unknown document kind 7)")});
}

TEST(MessageBoxes, AShortTextKeepsTheTitleWhole)
{
    const QString title = QStringLiteral("Talvora Larderon 3.0");
    const QString text = QStringLiteral("เสร็จแล้ว ...");
    // Left to itself a box of a short text is narrower than its title.
    QMessageBox plain(QMessageBox::Information, title, text, QMessageBox::Ok);
    plain.show();
    // The plain box must be narrower than its title, or the widening checked below would prove
    // nothing.
    ASSERT_LT(plain.width(), TitleBarWidth(title));

    for (const QMessageBox::Icon icon : {QMessageBox::Information, QMessageBox::Critical, QMessageBox::Question}) {
        // For each icon, MakeMessageBox makes the box at least as wide as the title and leaves its
        // text unchanged.
        const auto box = MakeMessageBox(nullptr, icon, title, text, QMessageBox::Ok);
        box->show();
        EXPECT_GE(box->width(), TitleBarWidth(title)) << icon;
        EXPECT_EQ(box->text(), text);
    }
    // A long text is not cut to the title either.
    const QString longText = QString(200, QChar(u'ก'));
    const auto box = MakeMessageBox(nullptr, QMessageBox::Information, title, longText, QMessageBox::Ok);
    box->show();
    EXPECT_GE(box->width(), TitleBarWidth(title));
}

TEST(DatePicker, ShowsBuddhistYearsAndTakesATypedDateOrRefusesIt)
{
    FakeDialogs dialogs;
    DatePicker picker;
    QSignalSpy chosen(&picker, &DatePicker::chosen);
    // The year shown is the Christian year plus 543, so 2008 appears as 2551.
    picker.setDate(QDate(2008, 2, 10));
    EXPECT_EQ(picker.box()->text(), QStringLiteral("10/02/2551"));
    EXPECT_EQ(chosen.count(), 0) << "setting a date is no choice";

    // 29/02/2551 is 29 February 2008, a leap year, so it is taken. Emitting editingFinished
    // directly runs the check without moving the focus.
    picker.box()->setText(QStringLiteral("29/02/2551"));
    emit picker.box()->editingFinished();
    EXPECT_EQ(picker.date(), QDate(2008, 2, 29));
    EXPECT_EQ(chosen.count(), 1);

    // April has 30 days, so 31/04 is refused. The date and the box text go back to the last good
    // date, no choice is signalled, and one message is shown.
    picker.box()->setText(QStringLiteral("31/04/2551"));
    emit picker.box()->editingFinished();
    EXPECT_EQ(picker.date(), QDate(2008, 2, 29));
    EXPECT_EQ(picker.box()->text(), QStringLiteral("29/02/2551"));
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(dialogs.messages(), QStringList({QStringLiteral("ข้ อ ม ู ล วัน เดือน ปี ผิด ต้องตรวจสอบทันที")}));

    // Unlike setDate, choose also emits chosen.
    picker.choose(QDate(2007, 12, 31));
    EXPECT_EQ(picker.text(), QStringLiteral("31/12/2550"));
    EXPECT_EQ(chosen.count(), 2);
}

TEST(DatePicker, TheCalendarSpeaksAsTheBoxDoes)
{
    DatePicker picker;
    picker.setDate(QDate(2024, 12, 15));
    picker.show();
    // Alt+Down opens the calendar popup.
    QTest::keyClick(picker.box(), Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(picker.calendar()->isVisible());

    // Nothing on the calendar shows the Christian year; its bar shows the Thai month and the
    // Buddhist year, and its day names are Thai.
    QStringList visibleTexts;
    for (QWidget *widget : picker.calendar()->window()->findChildren<QWidget *>()) {
        if (!widget->isVisible())
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            visibleTexts << button->text();
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
            visibleTexts << spin->text();
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            visibleTexts << combo->currentText();
    }
    EXPECT_FALSE(visibleTexts.join(u' ').contains(QStringLiteral("2024"))) << visibleTexts.join(u'|').toStdString();
    EXPECT_EQ(picker.monthBox()->currentText(), QStringLiteral("ธันวาคม"));
    // 2024 is shown as 2567; the calendar itself keeps the Christian year, as yearShown shows
    // below.
    EXPECT_EQ(picker.yearBox()->text(), QStringLiteral("2567"));
    EXPECT_EQ(picker.calendar()->locale().language(), QLocale::Thai);

    // Paging, the month list and the year keep the bar and the calendar together.
    picker.nextMonthButton()->click();
    EXPECT_EQ(picker.monthBox()->currentText(), QStringLiteral("มกราคม"));
    EXPECT_EQ(picker.yearBox()->text(), QStringLiteral("2568"));
    EXPECT_EQ(picker.calendar()->yearShown(), 2025);
    picker.previousMonthButton()->click();
    EXPECT_EQ(picker.yearBox()->value(), 2567);
    // Setting 2550 in the year box moves the calendar to 2007.
    picker.yearBox()->setValue(2550);
    EXPECT_EQ(picker.calendar()->yearShown(), 2007);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand; index 2 is the
    // third month.
    picker.monthBox()->setCurrentIndex(2);
    emit picker.monthBox()->activated(2);
    EXPECT_EQ(picker.calendar()->monthShown(), 3);

    // Choosing a day there is a choice in the box.
    QSignalSpy chosen(&picker, &DatePicker::chosen);
    // A click on the calendar writes the day in the box, 9 March 2007 as 09/03/2550, and counts as
    // one choice.
    emit picker.calendar()->clicked(QDate(2007, 3, 9));
    EXPECT_EQ(picker.box()->text(), QStringLiteral("09/03/2550"));
    EXPECT_EQ(chosen.count(), 1);
}

TEST(EditingToolBar, CaptionsShowTheirKeyLetterAsPushButtonsDo)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *bar = new EditingToolBar(&window);
    layout->addWidget(bar);
    const QStringList captions = {QStringLiteral("เ&พิ่ม"), QStringLiteral("แ&ก้ไข"), QStringLiteral("ล&บ"),
                                  QStringLiteral("&ยกเลิก"), QStringLiteral("บัน&ทึก"), QStringLiteral("Refresh")};
    QList<QAction *> actions;
    for (const QString &caption : captions)
        actions << bar->addButton(QStringLiteral("B%1").arg(actions.size()), caption);
    auto *push = new QPushButton(QStringLiteral("&รายงาน"), &window);
    layout->addWidget(push);
    window.show();
    QApplication::setActiveWindow(&window);

    for (QAction *action : actions) {
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        // The tool button keeps the & in its text, as a push button does.
        EXPECT_EQ(button->text(), action->text()) << "the caption as written, as on a push button";
        EXPECT_EQ(QKeySequence::mnemonic(button->text()), QKeySequence::mnemonic(action->text()));
    }
    EXPECT_EQ(push->text(), QStringLiteral("&รายงาน"));

    // Alt with the key letter presses the button.
    auto *add = qobject_cast<QToolButton *>(bar->widgetForAction(actions.first()));
    QSignalSpy pressed(add, &QToolButton::pressed);
    // The event carries the Thai letter after & in the first caption both as a key and as text,
    // with Alt held.
    QTest::sendKeyEvent(QTest::Click, &window, Qt::Key(u'พ'), QStringLiteral("พ"), Qt::AltModifier);
    EXPECT_EQ(pressed.count(), 1);
}
