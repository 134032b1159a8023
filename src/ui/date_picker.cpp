/*
 * Shows a date in a masked box and offers a calendar popup to pick one. The calendar's own
 * navigation bar is hidden and replaced by a bar with a Thai month list and a Buddhist-era year
 * box; showCalendarPage keeps that bar in step with whatever page the calendar shows. A typed text
 * is parsed when editing finishes: a valid date goes through choose, which stores it and emits
 * chosen, and an invalid one puts the stored date back in the box and shows the parser's message.
 * setDate is the one place m_date changes, and it keeps only dates inside FirstDateOfText to
 * LastDateOfText.
 */
#include "ui/date_picker.h"

#include "common/dates.h"
#include "ui/dialogs.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLocale ThaiLocale()
{
    return QLocale(QLocale::Thai, QLocale::Thailand);
}

// The Buddhist-era year is the Christian year plus this offset. The calendar works in Christian
// years and the bar shows Buddhist ones, so 2024 on the calendar is 2567 on the bar.
constexpr int kBuddhistEra = 543;

} // namespace

DatePicker::DatePicker(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_box = new QLineEdit(this);
    m_box->setInputMask(QStringLiteral("99/99/9999"));
    // The box is sized for a sample one character longer than the mask, plus 12 pixels, so the
    // whole text stays visible.
    m_box->setFixedWidth(m_box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    // The filter turns a double-click into doubleClicked and Alt+Down into opening the calendar
    // (see eventFilter).
    m_box->installEventFilter(this);
    m_button = new QToolButton(this);
    m_button->setArrowType(Qt::DownArrow);
    // Without focus, Tab skips the button, and a click on it leaves the focus in the box.
    m_button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_box);
    layout->addWidget(m_button);

    // As a Qt::Popup this top-level window closes on a click outside it; parenting it to the
    // picker ties its lifetime to the picker.
    m_popup = new QWidget(this, Qt::Popup);
    auto *popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    m_calendar = new QCalendarWidget(m_popup);
    // These are the same bounds that setDate enforces, so the calendar never offers a day the
    // picker would refuse.
    m_calendar->setDateRange(FirstDateOfText(), LastDateOfText());
    m_calendar->setGridVisible(true);
    // Qt's own bar shows the Christian year; the picker's bar shows the year as the box does.
    m_calendar->setLocale(ThaiLocale());
    m_calendar->setNavigationBarVisible(false);
    popupLayout->addWidget(buildCalendarBar());
    popupLayout->addWidget(m_calendar);
    // The calendar's page changes through the arrows, the keyboard and setSelectedDate; each
    // change is mirrored in the month list and the year box.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &DatePicker::showCalendarPage);

    connect(m_button, &QToolButton::clicked, this, &DatePicker::openCalendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate day) {
        m_popup->hide();
        choose(day);
    });
    // activated comes from Enter or a double-click, clicked from a single click; both close the
    // popup and choose the day.
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate day) {
        m_popup->hide();
        choose(day);
    });
    connect(m_box, &QLineEdit::editingFinished, this, &DatePicker::takeTypedText);
    // If today lies outside the text range, setDate refuses it, and m_date stays the default
    // invalid QDate.
    setDate(QDate::currentDate());
}

QWidget *DatePicker::buildCalendarBar()
{
    auto *bar = new QWidget(m_popup);
    bar->setObjectName(QStringLiteral("CalendarBar"));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 2, 2, 2);
    m_previousMonth = new QToolButton(bar);
    m_previousMonth->setArrowType(Qt::LeftArrow);
    m_previousMonth->setToolTip(QStringLiteral("เดือนก่อน"));
    m_month = new QComboBox(bar);
    m_month->setObjectName(QStringLiteral("CalendarMonth"));
    const QLocale thai = ThaiLocale();
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(thai.standaloneMonthName(month, QLocale::LongFormat));
    m_year = new QSpinBox(bar);
    m_year->setObjectName(QStringLiteral("CalendarYear"));
    // The range is the text range's first and last years moved into the Buddhist era; for example,
    // a first year of 2000 gives a lowest value of 2543.
    m_year->setRange(FirstDateOfText().year() + kBuddhistEra, LastDateOfText().year() + kBuddhistEra);
    m_year->setToolTip(QStringLiteral("ปี พ.ศ."));
    m_nextMonth = new QToolButton(bar);
    m_nextMonth->setArrowType(Qt::RightArrow);
    m_nextMonth->setToolTip(QStringLiteral("เดือนถัดไป"));
    layout->addWidget(m_previousMonth);
    layout->addWidget(m_month, 1);
    layout->addWidget(m_year);
    layout->addWidget(m_nextMonth);

    connect(m_previousMonth, &QToolButton::clicked, m_calendar, &QCalendarWidget::showPreviousMonth);
    connect(m_nextMonth, &QToolButton::clicked, m_calendar, &QCalendarWidget::showNextMonth);
    // Only a choice made by the user fires activated. Index 0 to 11 maps to month 1 to 12, and the
    // year shown stays as it is.
    connect(m_month, &QComboBox::activated, this,
            [this](int index) { m_calendar->setCurrentPage(m_calendar->yearShown(), index + 1); });
    // The year box holds the Buddhist year, so 2567 turns back into 2024 for the calendar, and the
    // month shown is kept.
    connect(m_year, &QSpinBox::valueChanged, this,
            [this](int year) { m_calendar->setCurrentPage(year - kBuddhistEra, m_calendar->monthShown()); });
    showCalendarPage(m_calendar->yearShown(), m_calendar->monthShown());
    return bar;
}

void DatePicker::showCalendarPage(int year, int month)
{
    // The blockers stop the two setters from firing activated or valueChanged. Without them, each
    // would call setCurrentPage again and echo the page change back into the calendar.
    const QSignalBlocker monthBlocker(m_month);
    const QSignalBlocker yearBlocker(m_year);
    m_month->setCurrentIndex(month - 1);
    m_year->setValue(year + kBuddhistEra);
}

QString DatePicker::text() const
{
    return DateToText(m_date);
}

void DatePicker::setDate(const QDate &date)
{
    // An invalid or out-of-range date leaves m_date as it was. showDate still rewrites the box, so
    // any text typed there is replaced by the stored date.
    if (date.isValid() && date >= FirstDateOfText() && date <= LastDateOfText())
        m_date = date;
    showDate();
}

void DatePicker::choose(const QDate &date)
{
    setDate(date);
    // chosen is emitted after setDate whether or not setDate kept the date.
    emit chosen();
}

void DatePicker::showDate()
{
    m_box->setText(DateToText(m_date));
}

void DatePicker::openCalendar()
{
    // Selecting m_date moves the calendar to its month; through currentPageChanged, that also
    // updates the bar.
    m_calendar->setSelectedDate(m_date);
    // The popup opens just under the picker's bottom-left corner, given in screen coordinates.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}

void DatePicker::takeTypedText()
{
    // A message box takes the focus and would finish the editing a second time.
    if (m_taking || m_box->text() == DateToText(m_date))
        return;
    // The guard above also returns when the box still shows the stored date, so leaving an
    // untouched box emits nothing. m_taking is set before any dialog can appear.
    m_taking = true;
    QString message;
    // TextToDate puts its reason into message when the text is no date.
    const QDate typed = TextToDate(m_box->text(), &message);
    if (typed.isValid()) {
        choose(typed);
    } else {
        // The box is reset before the message box opens, so the user sees the kept date behind it.
        showDate();
        Dialogs().message(this, message);
    }
    m_taking = false;
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box) {
        // The double-click is consumed here, so the box does not select a word, and it is passed
        // on as doubleClicked.
        if (event->type() == QEvent::MouseButtonDblClick) {
            emit doubleClicked();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The test only requires Alt to be among the modifiers, so Alt+Shift+Down also opens
            // the calendar.
            if (key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier) {
                openCalendar();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
