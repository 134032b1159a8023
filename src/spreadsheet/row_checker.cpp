/*
 * Turns one spreadsheet row into the values of an import kind's columns and collects the reasons a
 * row is refused. check() walks the kind's columns, finds each one's file column through the
 * mapping, and passes the cell to cellValue(). cellValue() reads the cell by the column's rule:
 * numbers, flags and dates through the helpers above, and texts through control-character, width
 * and allowed-value tests. Blank cells take the kind's default for that column. Each refusal names
 * the file's own header through headerOf() and gives a Thai and an English reason.
 */
#include "spreadsheet/row_checker.h"

#include "common/dates.h"
#include "ui/locale_number.h"

#include <QRegularExpression>

namespace {

// A number as a register box takes it, or as a spreadsheet writes it (a point for the decimals,
// commas between thousands).
std::optional<double> numberOf(const QString &text)
{
    // The readings are tried in turn: the program's plain number text, the register box's reading,
    // then thousands grouping. For example, "1,234.50" fits the grouping pattern and gives 1234.5,
    // while "12,34" fits none of it and is refused unless an earlier reading took it.
    if (IsNumberText(text))
        return text.trimmed().toDouble();
    if (const std::optional<double> number = NumberFromBoxText(text))
        return number;
    static const QRegularExpression grouped(QStringLiteral("^-?\\d{1,3}(,\\d{3})+(\\.\\d+)?$"));
    if (grouped.match(text).hasMatch())
        return QString(text).remove(u',').toDouble();
    return std::nullopt;
}

std::optional<QString> flagOf(const QString &text)
{
    static const QStringList yes = {"1", "y", "yes", "true", "ใช่", "ตัด", "ตัดสต๊อค"};
    static const QStringList no = {"0", "n", "no", "false", "ไม่", "ไม่ใช่", "ไม่ตัด", "ไม่ตัดสต๊อค"};
    // Cells are trimmed and case-folded before the lookup, so "YES" or " True " give "1", and a
    // word in neither list is refused.
    const QString folded = text.trimmed().toCaseFolded();
    if (yes.contains(folded))
        return QStringLiteral("1");
    if (no.contains(folded))
        return QStringLiteral("0");
    return std::nullopt;
}

// d/m/yyyy with one-digit days and months is padded before the program's own date test.
QString paddedDate(const QString &text)
{
    // For example, "1/2/2567" becomes "01/02/2567". Text that is not in three parts comes back as
    // it was and then fails the date test.
    const QStringList parts = text.split(u'/');
    if (parts.size() != 3)
        return text;
    return ZeroPad(parts.at(0), 2) + u'/' + ZeroPad(parts.at(1), 2) + u'/' + parts.at(2).trimmed();
}

bool hasControl(const QString &text, bool lineBreaks)
{
    // Tab, CR and LF all count as control characters, so a text column refuses every one of them.
    // A memo lets LF through, which is what the CSV reader turns a quoted line break into.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && !(lineBreaks && c == u'\n'))
            return true;
    return false;
}

} // namespace

// The kind is held by reference, so its definition must outlive the checker.
RowChecker::RowChecker(const ImportKindDef &kind, const ColumnMapping &mapping, const QStringList &headers)
    : m_kind(kind)
    , m_mapping(mapping)
    , m_headers(headers)
{
}

QString RowChecker::headerOf(int index) const
{
    const int fileColumn = m_mapping.fileColumnOf(index);
    // A header that is blank or past the end of the file's header row falls back to the kind's own
    // header for the column.
    const QString header = fileColumn >= 0 && fileColumn < m_headers.size() ? m_headers.at(fileColumn).trimmed() : QString();
    return header.isEmpty() ? m_kind.columns.at(index).header : header;
}

std::optional<QVariant> RowChecker::cellValue(const ImportColumn &column, const QString &cell, const QVariant &empty,
                                              QString *thai, QString *english)
{
    const QString text = cell.trimmed();
    switch (column.rule) {
    case CellRule::Number: {
        // A blank number takes the kind's default read as numeric text, which gives 0 if the
        // default is not a number, or 0 when there is no default.
        if (text.isEmpty())
            return empty.isValid() ? QVariant(empty.toString().toDouble()) : QVariant(0.0);
        const std::optional<double> number = numberOf(text);
        if (!number) {
            *thai = QStringLiteral("ตัวเลขไม่ถูกต้อง (%1)").arg(text);
            *english = QStringLiteral("'%1' is not a number").arg(text);
            return std::nullopt;
        }
        return QVariant(*number);
    }
    case CellRule::Flag: {
        if (text.isEmpty())
            return empty.isValid() ? empty : QVariant(QStringLiteral("1"));
        const std::optional<QString> flag = flagOf(text);
        if (!flag) {
            *thai = QStringLiteral("ต้องเป็น 1 (ใช่) หรือ 0 (ไม่ใช่)");
            *english = QStringLiteral("'%1' is neither yes (1) nor no (0)").arg(text);
            return std::nullopt;
        }
        return QVariant(*flag);
    }
    case CellRule::Date: {
        // "/  /" is the empty date mask; it is stored as an empty string, like a blank cell.
        if (text.isEmpty() || text == u"/  /")
            return QVariant(QString());
        const QString date = paddedDate(text);
        QString message;
        if (!IsValidDateText(date)) {
            // TextToDate is called only for its message, which says what is wrong with the date;
            // without one, the general message with the cell's text is used.
            TextToDate(date, &message);
            *thai = message.isEmpty() ? QStringLiteral("วันที่ไม่ถูกต้อง (%1)").arg(text) : message;
            *english = QStringLiteral("'%1' is not a date dd/mm/yyyy of the Buddhist era").arg(text);
            return std::nullopt;
        }
        return QVariant(date);
    }
    case CellRule::Text:
    case CellRule::Memo:
        break;
    }
    // The tests run in this order: control characters, then width, then the default for a blank
    // cell, then the allowed values.
    if (hasControl(text, column.rule == CellRule::Memo)) {
        *thai = column.rule == CellRule::Memo ? QStringLiteral("มีอักขระควบคุมที่บันทึกไม่ได้")
                                              : QStringLiteral("ข้อมูลต้องอยู่ในบรรทัดเดียว");
        *english = QStringLiteral("the text holds a line break or a control character");
        return std::nullopt;
    }
    if (column.width > 0 && text.size() > column.width) {
        *thai = QStringLiteral("ยาวเกิน %1 ตัวอักษร").arg(column.width);
        *english = QStringLiteral("%1 characters where the column holds %2").arg(text.size()).arg(column.width);
        return std::nullopt;
    }
    // A blank cell takes the default before the accepts test runs, so the default is never checked
    // against the allowed values.
    if (text.isEmpty() && empty.isValid())
        return empty;
    if (column.accepts && !column.accepts(text)) {
        *thai = column.refusal;
        *english = QStringLiteral("'%1' is not one of the values the register takes").arg(text);
        return std::nullopt;
    }
    return QVariant(text);
}

bool RowChecker::check(const SheetRow &row, QVariantMap *values, QList<RowRefusal> *refusals) const
{
    // values is cleared first so nothing is left over from the previous row.
    values->clear();
    bool accepted = true;
    for (int i = 0; i < m_kind.columns.size(); ++i) {
        const int fileColumn = m_mapping.fileColumnOf(i);
        // Columns the mapping leaves out are never put into values, so they are neither checked
        // nor written.
        if (fileColumn < 0)
            continue;
        const ImportColumn &column = m_kind.columns.at(i);
        // A row shorter than the mapping reads its missing cells as blank, so they take their
        // defaults.
        const QString cell = fileColumn < row.cells.size() ? row.cells.at(fileColumn) : QString();
        QString thai, english;
        const std::optional<QVariant> value = cellValue(column, cell, m_kind.defaults.value(column.column), &thai, &english);
        if (!value) {
            refusals->append({row.number, headerOf(i), thai, english});
            accepted = false;
            // Every bad cell is recorded, not only the first, so one row can give several
            // refusals.
            continue;
        }
        // The key is tested after the default is applied, so only a key that is still empty is
        // refused.
        if (column.column == m_kind.key && value->toString().isEmpty()) {
            refusals->append({row.number, headerOf(i), QStringLiteral("ไม่มีรหัส"), QStringLiteral("the code is empty")});
            accepted = false;
            continue;
        }
        values->insert(column.column, *value);
    }
    return accepted;
}
