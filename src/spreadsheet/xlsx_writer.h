#pragma once

#include "common/atomic_file.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// One cell of a sheet written out: a text, a number or a date (shown dd/mm/yyyy; the cell holds
// the day itself, so a spreadsheet sorts and counts with it).
struct SheetCell
{
    enum class Type { Text, Number, Date };
    Type type = Type::Text;
    QString text;
    double number = 0;
    QDate date;

    static SheetCell ofText(const QString &text) { return {Type::Text, text, 0, {}}; }
    static SheetCell ofNumber(double number) { return {Type::Number, {}, number, {}}; }
    // A Buddhist-era date text; a text that is no date stays text (an empty date stays empty).
    static SheetCell ofDateText(const QString &text);
};

// An XLSX workbook written with libxlsxwriter, row by row (its memory stays flat with the rows):
// sheets with a bold header row that stays in view, texts, numbers with the number format of the
// reports, and dates.
class XlsxWriter
{
public:
    XlsxWriter();
    ~XlsxWriter();
    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    bool open(const QString &path, QString *error);
    // A new sheet with the headers as its first row; the rows that follow go below them. A title
    // (a report's heading) goes on the first row instead, an empty row after it, then the headers.
    bool addSheet(const QString &name, const QStringList &headers, QString *error, const QString &title = {});
    // A line of text across the sheet before the headers (a report's title); call before addSheet's
    // rows only.
    bool addRow(const QList<SheetCell> &cells, QString *error);
    bool close(QString *error);

private:
    struct Book;
    std::unique_ptr<Book> m_book;
};

// Writes target whole (a temporary file renamed into place, "-" the standard output) with fill
// making the workbook on the temporary path.
bool WriteXlsxFile(const QString &target, const std::function<bool(XlsxWriter &, QString *)> &fill,
                   const OutputOptions &options, QString *error);

// The options of a workbook that lists the data of the folder in use, named by the user: no more
// open than that data, as the CSV exports are.
OutputOptions DataExportOptions();

// A sheet name the format takes: at most 31 characters, none of []:*?/\.
QString SheetNameOf(const QString &name);
