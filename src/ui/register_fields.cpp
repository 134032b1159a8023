/*
 * Builds a form from a list of FieldDefs and reads and writes its values by column name. The
 * constructor walks the list in order. A sameLine field joins the previous line of its group; any
 * other visible field gets a new grid row in a section, and a section is a plain widget or a group
 * box titled by the group. Every def, hidden ones included, gets a Field, indexed by its
 * lowercased column, so lookups ignore case. text and setText switch on the field's kind. fill,
 * texts, passes and setLocked apply them, or a per-kind action, to every field.
 */
#include "ui/register_fields.h"

#include "ui/dialogs.h"
#include "ui/enter_moves_focus.h"
#include "ui/locale_number.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>

namespace {

// A memo that takes at most maxLength characters: whatever typing or pasting adds beyond the
// limit is taken back at once, so the box never holds more than the column keeps.
class LimitedMemo final : public QPlainTextEdit
{
public:
    LimitedMemo(int maxLength, QWidget *parent)
        : QPlainTextEdit(parent)
        , m_maxLength(maxLength)
    {
        // Tab moves the focus on instead of inserting a tab character.
        setTabChangesFocus(true);
        connect(this, &QPlainTextEdit::textChanged, this, [this] { enforceLimit(); });
    }

private:
    void enforceLimit()
    {
        const int excess = int(toPlainText().size()) - m_maxLength;
        // A limit of zero or less means no limit. For example, with a limit of 10, a paste that
        // leaves 13 characters and the cursor at 8 gives an excess of 3, and the characters from 5
        // to 8, just before the cursor, are removed. That removal changes the text again, and the
        // second call finds no excess.
        if (m_maxLength <= 0 || excess <= 0)
            return;
        QTextCursor cursor = textCursor();
        const int end = cursor.position();
        cursor.setPosition(std::max(0, end - excess));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }

    int m_maxLength;
};

int boxWidth(const QWidget *box, int maxLength)
{
    // The width is that of a '0' times the length plus two, plus 12 pixels, with the length
    // counted as at least 3. For example, with an 8-pixel digit, maxLength 5 gives 8*7+12=68, and
    // maxLength 1 gives 8*5+12=52.
    return box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (std::max(maxLength, 3) + 2) + 12;
}

} // namespace

FieldDef LineField(const QString &column, const QString &caption, int maxLength, const QString &note)
{
    // The other builders start from this one and then change the kind, the number flag or the
    // items.
    FieldDef field;
    field.column = column;
    field.caption = caption;
    field.maxLength = maxLength;
    field.note = note;
    return field;
}

FieldDef MemoField(const QString &column, const QString &caption, int maxLength)
{
    FieldDef field = LineField(column, caption, maxLength);
    field.kind = FieldKind::Memo;
    return field;
}

FieldDef NumberField(const QString &column, const QString &caption, int maxLength)
{
    FieldDef field = LineField(column, caption, maxLength);
    field.number = true;
    return field;
}

FieldDef ChoiceField(const QString &column, const QString &caption, int maxLength, const QStringList &items)
{
    FieldDef field = LineField(column, caption, maxLength);
    field.kind = FieldKind::Choice;
    field.items = items;
    return field;
}

FieldDef OptionsField(const QString &column, const QString &caption, const QStringList &items)
{
    // Options fields take no maxLength; the field keeps FieldDef's default.
    FieldDef field = LineField(column, caption);
    field.kind = FieldKind::Options;
    field.items = items;
    return field;
}

FieldDef HiddenField(const QString &column)
{
    // A hidden field has no caption, and buildBox makes no box for it.
    FieldDef field = LineField(column, QString());
    field.kind = FieldKind::Hidden;
    return field;
}

RegisterFields::RegisterFields(const QList<FieldDef> &defs, QWidget *parent)
    : QWidget(parent)
    , m_defs(defs)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QGridLayout *grid = nullptr;
    QString group;
    // The line the last field went on, for a field that joins it, and its trailing stretch.
    QHBoxLayout *lastLine = nullptr;
    QLayoutItem *lastStretch = nullptr;
    QWidget *lastLineFirstBox = nullptr;
    for (const FieldDef &def : defs) {
        Field f;
        f.def = def;
        // A field joins the last line only if it is visible, sameLine, has a line to join and
        // belongs to the current group. Otherwise it starts its own row. Hidden fields never reset
        // lastLine, so a sameLine field after a hidden one joins the line before it.
        if (def.kind != FieldKind::Hidden && def.sameLine && lastLine && def.group == group) {
            f.box = buildBox(f);
            auto *caption = new QLabel(def.caption, this);
            caption->setBuddy(f.box);
            f.beside = new QWidget(this);
            auto *besideLayout = new QHBoxLayout(f.beside);
            besideLayout->setContentsMargins(0, 0, 0, 0);
            if (!def.note.isEmpty())
                besideLayout->addWidget(new QLabel(def.note, f.beside));
            // A box counts as short when buildBox gave it a maximum width.
            const bool shortBox = f.box->maximumWidth() < QWIDGETSIZE_MAX;
            // On a shared line the short boxes keep their width and only a long one gives way
            // when the window is narrow, so a code or a unit is never cut.
            for (QWidget *keep : {lastLineFirstBox, f.box}) {
                if (keep && keep->maximumWidth() < QWIDGETSIZE_MAX)
                    keep->setMinimumWidth(keep->maximumWidth());
            }
            // After the stretch is removed, lastStretch is null, so any further field on this line
            // is appended at the end.
            if (!shortBox && lastStretch) {
                // A box that takes the room left leaves no room for the stretch.
                lastLine->removeItem(lastStretch);
                delete lastStretch;
                lastStretch = nullptr;
            }
            // New items go before the stretch if it is still there. For example, a line holding
            // box, beside and stretch has count 3, so at starts at 2: the spacing goes to 2, the
            // caption to 3, the box to 4 and beside to 5, and the stretch moves to 6.
            int at = lastStretch ? lastLine->count() - 1 : lastLine->count();
            lastLine->insertSpacing(at++, 12);
            lastLine->insertWidget(at++, caption);
            lastLine->insertWidget(at++, f.box, shortBox ? 0 : 1);
            lastLine->insertWidget(at++, f.beside);
        } else if (def.kind != FieldKind::Hidden) {
            // A new section starts for the first visible field and whenever the group changes. A
            // group name that comes back after another group gets a section of its own.
            if (!grid || def.group != group) {
                group = def.group;
                QWidget *section = group.isEmpty() ? new QWidget(this) : new QGroupBox(group, this);
                grid = new QGridLayout(section);
                if (group.isEmpty())
                    grid->setContentsMargins(0, 0, 0, 0);
                // Only the box column stretches, so the captions in column 0 keep their natural
                // width.
                grid->setColumnStretch(1, 1);
                outer->addWidget(section);
            }
            const int row = grid->rowCount();
            f.box = buildBox(f);
            // The box, then its note and any widgets put beside it; a short box leaves the rest
            // of the line empty, a long one takes it.
            auto *line = new QWidget(this);
            auto *lineLayout = new QHBoxLayout(line);
            lineLayout->setContentsMargins(0, 0, 0, 0);
            const bool shortBox = f.box->maximumWidth() < QWIDGETSIZE_MAX;
            lineLayout->addWidget(f.box, shortBox ? 0 : 1);
            f.beside = new QWidget(line);
            auto *besideLayout = new QHBoxLayout(f.beside);
            besideLayout->setContentsMargins(0, 0, 0, 0);
            if (!def.note.isEmpty())
                besideLayout->addWidget(new QLabel(def.note, f.beside));
            lineLayout->addWidget(f.beside);
            // The stretch is recorded only for a short box, so later sameLine fields can be
            // inserted before it.
            lastStretch = nullptr;
            if (shortBox) {
                lineLayout->addStretch(1);
                lastStretch = lineLayout->itemAt(lineLayout->count() - 1);
            }
            lastLine = lineLayout;
            lastLineFirstBox = f.box;
            // An Options box is a group box that carries the caption as its title, so it spans
            // both columns without a label.
            if (def.kind == FieldKind::Options) {
                grid->addWidget(line, row, 0, 1, 2);
            } else {
                auto *caption = new QLabel(def.caption, this);
                caption->setBuddy(f.box);
                grid->addWidget(caption, row, 0);
                grid->addWidget(line, row, 1);
            }
        }
        // Hidden fields are indexed too. With two defs for the same column, the later one wins the
        // lookup, while both stay in m_fields.
        m_index.insert(def.column.toLower(), int(m_fields.size()));
        m_fields.append(f);
    }
    // The final stretch keeps the sections at the top when the widget is taller than they need.
    outer->addStretch();
}

QWidget *RegisterFields::buildBox(Field &field)
{
    const FieldDef &def = field.def;
    QWidget *box = nullptr;
    switch (def.kind) {
    case FieldKind::Line: {
        auto *edit = new QLineEdit(this);
        if (def.maxLength > 0)
            edit->setMaxLength(def.maxLength);
        // The width comes from maxLength, or 15 digits for a number with no limit, and 0
        // otherwise. A box of 0 or more than 25 digits gets no maximum width and counts as long;
        // maxLength 40 is an example.
        const int widthInDigits = def.maxLength > 0 ? def.maxLength : (def.number ? 15 : 0);
        if (widthInDigits > 0 && widthInDigits <= 25)
            edit->setMaximumWidth(boxWidth(edit, widthInDigits));
        box = edit;
        break;
    }
    case FieldKind::Memo: {
        auto *memo = new LimitedMemo(def.maxLength, this);
        // The memo is at most four lines high plus a 12-pixel margin.
        memo->setMaximumHeight(memo->fontMetrics().lineSpacing() * 4 + 12);
        box = memo;
        break;
    }
    case FieldKind::Choice: {
        auto *combo = new QComboBox(this);
        combo->setEditable(true);
        // Anything can be typed, but what is typed is never added to the list of items.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(def.items);
        if (def.maxLength > 0) {
            combo->lineEdit()->setMaxLength(def.maxLength);
            combo->setMaximumWidth(boxWidth(combo, def.maxLength) + 40); // room for the arrow
        }
        box = combo;
        break;
    }
    case FieldKind::Options: {
        auto *frame = new QGroupBox(def.caption, this);
        // Two or three choices sit side by side, longer lists one under the other.
        QBoxLayout *layout = def.items.size() <= 3 ? static_cast<QBoxLayout *>(new QHBoxLayout(frame))
                                                     : new QVBoxLayout(frame);
        field.options = new QButtonGroup(frame);
        for (int i = 0; i < def.items.size(); ++i) {
            auto *button = new QRadioButton(def.items[i], frame);
            // The buttons are named by the column with _0, _1 and so on appended.
            button->setObjectName(def.column + QStringLiteral("_%1").arg(i));
            // Each button's id is its index, which text() reads back through checkedId.
            field.options->addButton(button, i);
            layout->addWidget(button);
        }
        layout->addStretch(1);
        box = frame;
        break;
    }
    case FieldKind::Hidden:
        break;
    }
    // A box carries its column as its object name; a hidden field returns no box.
    if (box)
        box->setObjectName(def.column);
    return box;
}

const RegisterFields::Field *RegisterFields::field(const QString &column) const
{
    // The column is lowercased as it was at indexing, and a missing column gives null.
    const int i = m_index.value(column.toLower(), -1);
    return i < 0 ? nullptr : &m_fields[i];
}

RegisterFields::Field *RegisterFields::field(const QString &column)
{
    const int i = m_index.value(column.toLower(), -1);
    return i < 0 ? nullptr : &m_fields[i];
}

bool RegisterFields::has(const QString &column) const
{
    return field(column) != nullptr;
}

QWidget *RegisterFields::box(const QString &column) const
{
    const Field *f = field(column);
    return f ? f->box : nullptr;
}

void RegisterFields::addBeside(const QString &column, QWidget *widget)
{
    Field *f = field(column);
    // A hidden field has no beside widget, so nothing is added for it.
    if (!f || !f->beside)
        return;
    static_cast<QHBoxLayout *>(f->beside->layout())->addWidget(widget);
}

int RegisterFields::optionPosition(const QString &stored, int itemCount)
{
    bool ok = false;
    const int position = stored.trimmed().toInt(&ok);
    // For example, "x" or "-1" gives 0, "5" with three items gives 2, and any text with no items
    // gives 0.
    if (!ok || position < 0 || itemCount <= 0)
        return 0;
    return std::min(position, itemCount - 1);
}

void RegisterFields::setOption(Field &f, const QString &stored)
{
    // The stored text is kept so that text() can return it unchanged while the user leaves the
    // choice alone. For example, "7" with three items checks the last button, and text() gives
    // back "7" as long as that button stays checked.
    f.storedOption = stored;
    // With no items there is no button, and nothing is checked.
    if (QAbstractButton *button = f.options->button(optionPosition(stored, int(f.def.items.size()))))
        button->setChecked(true);
}

QString RegisterFields::text(const QString &column) const
{
    const Field *f = field(column);
    if (!f)
        return {};
    switch (f->def.kind) {
    case FieldKind::Line:
        return static_cast<QLineEdit *>(f->box)->text();
    case FieldKind::Memo:
        return static_cast<QPlainTextEdit *>(f->box)->toPlainText();
    case FieldKind::Choice:
        return static_cast<QComboBox *>(f->box)->currentText();
    case FieldKind::Options: {
        const int chosen = f->options->checkedId();
        if (chosen == optionPosition(f->storedOption, int(f->def.items.size())))
            return f->storedOption;
        return QString::number(chosen);
    }
    case FieldKind::Hidden:
        // A hidden field's value lives only in the Field, as set by setText or fill.
        return f->hiddenValue;
    }
    return {};
}

void RegisterFields::setText(const QString &column, const QString &text)
{
    Field *f = field(column);
    if (!f)
        return;
    switch (f->def.kind) {
    case FieldKind::Line:
        static_cast<QLineEdit *>(f->box)->setText(text);
        break;
    case FieldKind::Memo:
        static_cast<QPlainTextEdit *>(f->box)->setPlainText(text);
        break;
    case FieldKind::Choice:
        static_cast<QComboBox *>(f->box)->setCurrentText(text);
        break;
    case FieldKind::Options:
        setOption(*f, text);
        break;
    case FieldKind::Hidden:
        f->hiddenValue = text;
        break;
    }
}

QVariantMap RegisterFields::texts() const
{
    QVariantMap values;
    // The keys use each column exactly as defined, not lowercased, and hidden fields are included.
    for (const Field &f : m_fields)
        values.insert(f.def.column, text(f.def.column));
    return values;
}

void RegisterFields::fill(const RecordList &rows, int row)
{
    for (const Field &f : std::as_const(m_fields)) {
        const QVariant value = rows.value(row, f.def.column);
        // A negative row clears every field. A cleared Options field checks its first button,
        // since optionPosition of an empty text is 0.
        if (row < 0)
            setText(f.def.column, QString());
        else
            setText(f.def.column, f.def.number ? NumberToBoxText(value.toDouble()) : value.toString());
    }
}

void RegisterFields::linkEnterChain(EnterMovesFocus *enter, const QStringList &columns)
{
    // Only neighbours in the list are linked, and a column with no box breaks the chain. For A, B,
    // C with no box for B, neither A to B nor B to C is linked, and A is not linked to C.
    for (int i = 0; i + 1 < columns.size(); ++i) {
        QWidget *from = box(columns[i]);
        QWidget *to = box(columns[i + 1]);
        if (!from || !to)
            continue;
        enter->link(from, to);
        if (auto *combo = qobject_cast<QComboBox *>(from)) {
            // In an editable combo, Enter reaches its line edit, so that edit is linked as well.
            // Picking an item from the list also moves the focus on.
            enter->link(combo->lineEdit(), to);
            connect(combo, &QComboBox::activated, to, [to] { to->setFocus(Qt::TabFocusReason); });
        }
    }
}

bool RegisterFields::passes(const QList<SaveCheck> &checks)
{
    // The checks run in order, and the first one that fails shows its message, focuses its
    // focusColumn or else its column, and ends the run.
    for (const SaveCheck &check : checks) {
        if (check.accepts(text(check.column)))
            continue;
        Dialogs().message(window(), check.message);
        if (QWidget *failed = box(check.focusColumn.isEmpty() ? check.column : check.focusColumn))
            failed->setFocus();
        return false;
    }
    return true;
}

void RegisterFields::setLocked(bool locked)
{
    // Line and memo boxes become read-only, so their text can still be selected and copied. Choice
    // and Options boxes are disabled instead.
    m_locked = locked;
    for (const Field &f : std::as_const(m_fields)) {
        switch (f.def.kind) {
        case FieldKind::Line:
            static_cast<QLineEdit *>(f.box)->setReadOnly(locked);
            break;
        case FieldKind::Memo:
            static_cast<QPlainTextEdit *>(f.box)->setReadOnly(locked);
            break;
        case FieldKind::Choice:
        case FieldKind::Options:
            f.box->setEnabled(!locked);
            break;
        case FieldKind::Hidden:
            break;
        }
    }
}
