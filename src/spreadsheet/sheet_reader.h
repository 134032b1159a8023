#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Why a file cannot be read or imported: the Thai message the window shows and the English gloss
// the command line adds in brackets. Empty when nothing is wrong.
struct SheetFailure
{
    QString thai;
    QString english;

    bool failed() const { return !thai.isEmpty(); }
};

// The character set of a text file.
enum class TextEncoding {
    Detect,     // from the bytes: a UTF-8 byte order mark, valid UTF-8, else Windows-874 (TIS-620)
    Utf8,
    Windows874,
};

// "utf-8", "windows-874"; what the command line and the window call the encodings.
QString EncodingName(TextEncoding encoding);

// One row of a sheet: its number as a spreadsheet shows it (the header is row 1 when it stands
// first) and its cells from the first column, as text.
struct SheetRow
{
    int number = 0;
    QStringList cells;

    bool blank() const;
};

// The source of rows behind a reader: a text file or a workbook.
class SheetRowSource
{
public:
    virtual ~SheetRowSource() = default;
    // The next row; false at the end (failure empty) or when the file cannot be read further.
    virtual bool next(SheetRow *row, SheetFailure *failure) = 0;
    // How far the reading has come, for a progress bar: done of total (any unit).
    virtual qint64 done() const = 0;
    virtual qint64 total() const = 0;
};

// Reads a spreadsheet row by row, whatever its format: CSV or tab-separated text (UTF-8 with or
// without a byte order mark, or Windows-874; comma, semicolon or tab; quoted fields with quotes
// and line breaks inside; CR LF or LF) or an XLSX workbook (its first sheet or a named one). Rows
// are streamed: memory does not grow with the file (a workbook keeps its table of shared texts).
class SheetReader
{
public:
    enum class Format { Csv, Xlsx };

    // The longest cell the reader takes: a spreadsheet program's own limit for one cell.
    static constexpr int kMaxCellLength = 32767;

    SheetReader();
    ~SheetReader();

    // Opens fileName and decides its format and, for text, its encoding (unless given) and
    // separator. sheet names the sheet of a workbook (empty: the first).
    bool open(const QString &fileName, TextEncoding encoding, const QString &sheet, SheetFailure *failure);

    Format format() const { return m_format; }
    // Text files: the encoding used and the separator found.
    TextEncoding encoding() const { return m_encoding; }
    QChar separator() const { return m_separator; }

    // The next row, blank rows included; false at the end of the sheet or on a failure.
    bool next(SheetRow *row, SheetFailure *failure);
    qint64 done() const;
    qint64 total() const;

    // The names of the sheets of a workbook, in its order (empty for text).
    const QStringList &sheets() const { return m_sheets; }

private:
    std::unique_ptr<SheetRowSource> m_source;
    Format m_format = Format::Csv;
    TextEncoding m_encoding = TextEncoding::Detect;
    QChar m_separator = QLatin1Char(',');
    QStringList m_sheets;
};

// The failures every reader and the importer share.
namespace SheetFailures {
SheetFailure cannotOpen(const QString &fileName, const QString &reason);
SheetFailure empty();
SheetFailure headerOnly();
SheetFailure notASpreadsheet();
SheetFailure damagedWorkbook(const QString &reason);
SheetFailure unknownSheet(const QString &sheet, const QStringList &sheets);
SheetFailure cellTooLong(int row, int column);
SheetFailure wrongEncoding(const QString &reason);
} // namespace SheetFailures
