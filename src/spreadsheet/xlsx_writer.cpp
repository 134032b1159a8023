/*
 * Writes XLSX workbooks through libxlsxwriter, one sheet and one row at a time. open creates the
 * workbook and its formats, addSheet starts a sheet with its optional title and bold headers,
 * addRow writes the next row, and close finishes the file. Book carries the workbook, the current
 * sheet, the formats and the next row index between these calls. WriteXlsxFile runs this sequence
 * on a path from WriteFileWhole and then checks that the file starts like a zip archive.
 */
#include "spreadsheet/xlsx_writer.h"

#include "common/dates.h"
#include "common/shared_state.h"
#include "engine/data_store.h"

#include <QFile>

#include <xlsxwriter.h>

struct XlsxWriter::Book
{
    lxw_workbook *workbook = nullptr;
    lxw_worksheet *sheet = nullptr;
    lxw_format *bold = nullptr;
    lxw_format *date = nullptr;
    lxw_format *number = nullptr;
    // Zero-based index of the next row to write on the current sheet.
    int row = 0;
    QList<int> widths;
};

SheetCell SheetCell::ofDateText(const QString &text)
{
    // A valid date text becomes a Date cell holding the parsed day, the empty date mask "/  /"
    // becomes an empty text, and any other text stays text.
    if (IsValidDateText(text))
        return {Type::Date, text, 0, TextToDate(text)};
    return ofText(text.trimmed() == u"/  /" ? QString() : text);
}

XlsxWriter::XlsxWriter() = default;

XlsxWriter::~XlsxWriter()
{
    // A workbook never closed leaves its temporary file to the caller, which removes it.
    if (m_book && m_book->workbook)
        workbook_close(m_book->workbook);
}

bool XlsxWriter::open(const QString &path, QString *error)
{
    m_book = std::make_unique<Book>();
    lxw_workbook_options options{};
    // In constant memory mode libxlsxwriter writes each row out once a later row is started, so
    // rows must come in order; this is what keeps memory flat.
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(path);
    m_book->workbook = workbook_new_opt(name.constData(), &options);
    if (!m_book->workbook) {
        *error = QStringLiteral("cannot start the workbook %1").arg(path);
        return false;
    }
    m_book->bold = workbook_add_format(m_book->workbook);
    format_set_bold(m_book->bold);
    m_book->date = workbook_add_format(m_book->workbook);
    format_set_num_format(m_book->date, "dd/mm/yyyy");
    m_book->number = workbook_add_format(m_book->workbook);
    format_set_num_format(m_book->number, "General");
    return true;
}

bool XlsxWriter::addSheet(const QString &name, const QStringList &headers, QString *error, const QString &title)
{
    const QByteArray sheetName = SheetNameOf(name).toUtf8();
    m_book->sheet = workbook_add_worksheet(m_book->workbook, sheetName.constData());
    if (!m_book->sheet) {
        *error = QStringLiteral("cannot add the sheet %1").arg(name);
        return false;
    }
    m_book->row = 0;
    m_book->widths.clear();
    // Column widths must be set before any row is written in constant memory mode.
    for (int c = 0; c < headers.size(); ++c)
        worksheet_set_column(m_book->sheet, lxw_col_t(c), lxw_col_t(c), std::max(10.0, headers.at(c).size() * 1.6), nullptr);
    if (!title.isEmpty()) {
        const QByteArray text = title.toUtf8();
        if (worksheet_write_string(m_book->sheet, 0, 0, text.constData(), m_book->bold) != LXW_NO_ERROR) {
            *error = QStringLiteral("cannot write the title");
            return false;
        }
        // The title goes on row 0 and row 1 stays empty, so the headers land on row 2.
        m_book->row = 2;
    }
    if (headers.isEmpty())
        return true;
    QList<SheetCell> cells;
    for (const QString &header : headers)
        cells.append(SheetCell::ofText(header));
    // Freezing just below the header row keeps it in view; with a title, the split comes after the
    // third row.
    worksheet_freeze_panes(m_book->sheet, lxw_row_t(m_book->row + 1), 0);
    const lxw_row_t row = lxw_row_t(m_book->row++);
    for (int c = 0; c < cells.size(); ++c) {
        const QByteArray text = cells.at(c).text.toUtf8();
        if (worksheet_write_string(m_book->sheet, row, lxw_col_t(c), text.constData(), m_book->bold) != LXW_NO_ERROR) {
            *error = QStringLiteral("cannot write the headers");
            return false;
        }
    }
    return true;
}

bool XlsxWriter::addRow(const QList<SheetCell> &cells, QString *error)
{
    // The row index advances even when a write in this row fails.
    const lxw_row_t row = lxw_row_t(m_book->row++);
    for (int c = 0; c < cells.size(); ++c) {
        const SheetCell &cell = cells.at(c);
        lxw_error result = LXW_NO_ERROR;
        switch (cell.type) {
        case SheetCell::Type::Text:
            // An empty text is not written, so the cell stays blank.
            if (!cell.text.isEmpty()) {
                const QByteArray text = cell.text.toUtf8();
                result = worksheet_write_string(m_book->sheet, row, lxw_col_t(c), text.constData(), nullptr);
            }
            break;
        case SheetCell::Type::Number:
            result = worksheet_write_number(m_book->sheet, row, lxw_col_t(c), cell.number, nullptr);
            break;
        case SheetCell::Type::Date: {
            lxw_datetime day{cell.date.year(), cell.date.month(), cell.date.day(), 0, 0, 0};
            result = worksheet_write_datetime(m_book->sheet, row, lxw_col_t(c), &day, m_book->date);
            break;
        }
        }
        if (result != LXW_NO_ERROR) {
            *error = QStringLiteral("row %1, column %2: %3").arg(row + 1).arg(c + 1).arg(QString::fromUtf8(lxw_strerror(result)));
            return false;
        }
    }
    return true;
}

bool XlsxWriter::close(QString *error)
{
    const lxw_error result = workbook_close(m_book->workbook);
    // Cleared whatever the result, so the destructor never closes the workbook a second time.
    m_book->workbook = nullptr;
    if (result != LXW_NO_ERROR) {
        *error = QStringLiteral("cannot write the workbook: %1").arg(QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    return true;
}

bool WriteXlsxFile(const QString &target, const std::function<bool(XlsxWriter &, QString *)> &fill,
                   const OutputOptions &options, QString *error)
{
    const auto write = [&](const QString &path, QString *stepError) {
        XlsxWriter writer;
        // Short-circuits: fill runs only on an opened workbook and close only after fill succeeds,
        // so stepError holds the first failure's message.
        return writer.open(path, stepError) && fill(writer, stepError) && writer.close(stepError);
    };
    const auto verify = [](const QString &path, QString *stepError) {
        QFile file(path);
        // Only the first four bytes are read; a zip archive starts with these.
        if (!file.open(QIODevice::ReadOnly) || !file.read(4).startsWith("PK\x03\x04")) {
            *stepError = QStringLiteral("the workbook written to %1 is not a zip archive").arg(path);
            return false;
        }
        return true;
    };
    return WriteFileWhole(target, write, verify, options, error);
}

OutputOptions DataExportOptions()
{
    OutputOptions options;
    options.name = OutputName::Given;
    options.accessLike = DataAccessFile(Shared().DatabasePath);
    return options;
}

QString SheetNameOf(const QString &name)
{
    QString result;
    for (const QChar c : name)
        if (!QStringLiteral("[]:*?/\\").contains(c))
            result.append(c);
    // Forbidden characters are removed, then the name is trimmed and cut to 31 characters: "Sales:
    // 2/3" gives "Sales 23", and a name left empty becomes "Sheet1".
    result = result.trimmed().left(31);
    return result.isEmpty() ? QStringLiteral("Sheet1") : result;
}
