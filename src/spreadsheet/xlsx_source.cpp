/*
 * Turns one sheet of an XLSX workbook into SheetRows for the reader. OpenXlsxSource opens the zip
 * archive, finds the chosen sheet's part through the workbook and its relationships, and reads the
 * shared texts and date styles whole before handing the open sheet member to an XlsxSource.
 * XlsxSource feeds 64 KiB chunks of the sheet's XML to a QXmlStreamReader only when the parser
 * runs out of data, gathers each cell's value between its tags and returns a row at the row's end
 * tag. The source owns the archive and the sheet member, so both stay open for as long as rows are
 * read.
 */
#include "spreadsheet/xlsx_source.h"

#include "common/dates.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>

namespace {

// Bytes taken from the archive at a time, both for the small parts read whole and for each feed of
// the sheet; the buffers are on the stack.
constexpr qint64 kChunkSize = 64 * 1024;

struct ZipCloser
{
    // zip_discard closes the archive without writing anything back, which suits an archive opened
    // read-only.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;
using ZipFile = std::unique_ptr<zip_file_t, ZipFileCloser>;

QString zipError(zip_t *archive)
{
    return QString::fromUtf8(zip_error_strerror(zip_get_error(archive)));
}

// A member of the archive read whole (the workbook's small parts); false when it is missing
// (*missing set) or cannot be read.
bool readMember(zip_t *archive, const QString &name, QByteArray *bytes, bool *missing, QString *error)
{
    *missing = false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // zip_stat comes first so that a member that is not there (missing set) is told apart from one
    // that exists but cannot be opened or read; callers treat only the first case as optional.
    if (zip_stat(archive, name.toUtf8().constData(), 0, &stat) != 0) {
        *missing = true;
        *error = QStringLiteral("no %1 in the archive").arg(name);
        return false;
    }
    ZipFile file(zip_fopen(archive, name.toUtf8().constData(), 0));
    if (!file) {
        *error = QStringLiteral("%1: %2").arg(name, zipError(archive));
        return false;
    }
    // Callers reuse one buffer for several members, so what the last member left is dropped before
    // appending.
    bytes->clear();
    char buffer[kChunkSize];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        // A negative count is a read error; zero is the end of the member.
        if (n < 0) {
            *error = QStringLiteral("%1: %2").arg(name, QString::fromUtf8(zip_error_strerror(zip_file_get_error(file.get()))));
            return false;
        }
        if (n == 0)
            break;
        bytes->append(buffer, qsizetype(n));
    }
    return true;
}

bool xmlFailed(const QXmlStreamReader &xml, const QString &name, QString *error)
{
    // Returns false when the parse reached the end cleanly; otherwise fills error as "name:
    // message at line N".
    if (!xml.hasError())
        return false;
    *error = QStringLiteral("%1: %2 at line %3").arg(name, xml.errorString()).arg(xml.lineNumber());
    return true;
}

// The number formats that show a date: the built-in ones and a custom code with a day or a year.
bool isDateFormat(int id, const QString &code)
{
    // These built-in ids count as dates on the id alone; any other id counts only through its
    // custom code.
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    if (code.isEmpty())
        return false;
    // The code is reduced to the characters that are format letters: text in quotes, anything in
    // square brackets and the character after a backslash are dropped, and the rest is lowercased.
    // For example, [$-409]d/m/yyyy leaves d/m/yyyy and is a date, while 0.00" days" leaves 0.00
    // and is not.
    QString plain;
    bool quoted = false, bracket = false, escaped = false;
    for (const QChar c : code) {
        if (escaped) {
            escaped = false;
            continue;
        }
        if (c == u'\\')
            escaped = true;
        else if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'[')
            bracket = true;
        else if (bracket && c == u']')
            bracket = false;
        else if (!quoted && !bracket)
            plain.append(c.toLower());
    }
    return plain.contains(u'd') || plain.contains(u'y') || plain.contains(u'b');
}

// The cell styles (by position) whose number format is a date.
bool readDateStyles(const QByteArray &bytes, QSet<int> *dateStyles, QString *error)
{
    // Custom format codes by numFmtId; an xf finds its code only if the numFmt came before it in
    // the file.
    QHash<int, QString> codes;
    QXmlStreamReader xml(bytes);
    // Only xf elements inside cellXfs are counted; those of cellStyleXfs lie outside it and would
    // shift the positions.
    bool inCellXfs = false;
    // The zero-based order of xf within cellXfs, which is what a cell's s attribute names: a third
    // xf with numFmtId 14 puts 2 into dateStyles.
    int position = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"numFmt")
                codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(), xml.attributes().value(QLatin1String("formatCode")).toString());
            else if (xml.name() == u"cellXfs")
                inCellXfs = true;
            else if (inCellXfs && xml.name() == u"xf") {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                if (isDateFormat(id, codes.value(id)))
                    dateStyles->insert(position);
                ++position;
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    return !xmlFailed(xml, QStringLiteral("xl/styles.xml"), error);
}

// The shared texts: each <si> is its <t> texts together (rich runs joined, phonetic hints left out).
bool readSharedStrings(const QByteArray &bytes, QStringList *strings, QString *error)
{
    QXmlStreamReader xml(bytes);
    QString current;
    // Counts open rPh elements, so a t inside one, at any depth, is left out.
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Each si closes to exactly one entry, so a cell's shared index is the position of its
            // si: the fifth si is text 4.
            if (xml.name() == u"si")
                current.clear();
            else if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t" && phonetic == 0)
                current += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"si")
                strings->append(current);
            else if (xml.name() == u"rPh")
                --phonetic;
        }
    }
    return !xmlFailed(xml, QStringLiteral("xl/sharedStrings.xml"), error);
}

// The zero-based column of a cell reference ("AB12" -> 27); -1 when it has no letters.
int columnOf(QStringView reference)
{
    // Letters are read in base 26 with A as 1, stopping at the first character that is not a
    // letter: "AB12" gives 1, then 1*26+2 = 28, and 27 once made zero-based.
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        // Only capital letters count, so a reference that starts with anything else has no column.
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c.unicode() - u'A' + 1);
        // A reference with more than three letters is taken as having no column.
        if (++letters > 3)
            return -1;
    }
    return letters == 0 ? -1 : column - 1;
}

// A sheet's XML streamed from the archive into the reader, a chunk at a time.
class XlsxSource final : public SheetRowSource
{
public:
    XlsxSource(ZipArchive archive, ZipFile sheet, qint64 size, QStringList sharedStrings, QSet<int> dateStyles)
        : m_archive(std::move(archive))
        , m_sheet(std::move(sheet))
        , m_size(size)
        , m_shared(std::move(sharedStrings))
        , m_dateStyles(std::move(dateStyles))
    {
    }

    bool next(SheetRow *row, SheetFailure *failure) override
    {
        // One call reads tokens until the end tag of the next row, placing each cell at its own
        // end tag, so exactly one row comes back per true result.
        for (;;) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::Invalid) {
                // A premature end only means the parser has used up what was fed, so one more
                // chunk is read and parsing resumes where it stopped. Once the data has run out,
                // that same error is the normal end if the worksheet's end tag was seen, and a
                // damaged sheet otherwise.
                if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_endOfData) {
                    if (!feed(failure))
                        return false;
                    continue;
                }
                if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && m_sawEnd)
                    return false;
                *failure = SheetFailures::damagedWorkbook(QStringLiteral("the sheet: %1 at line %2")
                                                              .arg(m_xml.errorString())
                                                              .arg(m_xml.lineNumber()));
                return false;
            }
            if (token == QXmlStreamReader::EndDocument)
                return false;
            if (token == QXmlStreamReader::StartElement) {
                const auto name = m_xml.name();
                if (name == u"row") {
                    bool ok = false;
                    // The r attribute is the row's own number; without it the row follows the
                    // previous one, so a row after row 7 with no r is row 8. Row numbers absent
                    // from the file are not returned as blank rows.
                    const int number = m_xml.attributes().value(QLatin1String("r")).toInt(&ok);
                    m_rowNumber = ok ? number : m_rowNumber + 1;
                    m_cells.clear();
                    m_nextColumn = 0;
                } else if (name == u"c") {
                    const auto attributes = m_xml.attributes();
                    const int column = columnOf(attributes.value(QLatin1String("r")));
                    // The column comes from the cell's reference; without one, the cell goes in
                    // the column after the last placed cell.
                    m_column = column >= 0 ? column : m_nextColumn;
                    m_type = attributes.value(QLatin1String("t")).toString();
                    // A missing s gives style 0, the first xf in cellXfs.
                    m_style = attributes.value(QLatin1String("s")).toInt();
                    m_value.clear();
                    m_inline.clear();
                } else if (name == u"v") {
                    // Text is collected only while inside v or t; m_collect points at the string
                    // that receives it.
                    m_collect = &m_value;
                } else if (name == u"t") {
                    m_collect = &m_inline;
                } else if (name == u"rPh") {
                    // Phonetic hints inside an inline string are not collected.
                    m_collect = nullptr;
                    ++m_phonetic;
                }
            } else if (token == QXmlStreamReader::Characters) {
                // Checking m_phonetic also drops text from a t nested in rPh, which would set
                // m_collect again.
                if (m_collect && m_phonetic == 0) {
                    m_collect->append(m_xml.text());
                    // The length is checked as text arrives, so an oversized cell fails before it
                    // is held whole; the column is reported one-based.
                    if (m_collect->size() > SheetReader::kMaxCellLength) {
                        *failure = SheetFailures::cellTooLong(m_rowNumber, m_column + 1);
                        return false;
                    }
                }
            } else if (token == QXmlStreamReader::EndElement) {
                const auto name = m_xml.name();
                if (name == u"v" || name == u"t") {
                    m_collect = nullptr;
                } else if (name == u"rPh") {
                    --m_phonetic;
                } else if (name == u"c") {
                    if (!placeCell(failure))
                        return false;
                } else if (name == u"row") {
                    *row = SheetRow{m_rowNumber, m_cells};
                    return true;
                } else if (name == u"worksheet") {
                    // Having seen this end tag is what makes running out of data a normal end
                    // rather than a damaged sheet.
                    m_sawEnd = true;
                }
            }
        }
    }

    // Progress is counted in the sheet member's uncompressed bytes: those fed so far out of the
    // size from zip_stat, which is 0 when unknown.
    qint64 done() const override { return m_read; }
    qint64 total() const override { return m_size; }

private:
    bool feed(SheetFailure *failure)
    {
        char buffer[kChunkSize];
        const zip_int64_t n = zip_fread(m_sheet.get(), buffer, sizeof buffer);
        if (n < 0) {
            *failure = SheetFailures::damagedWorkbook(QString::fromUtf8(zip_error_strerror(zip_file_get_error(m_sheet.get()))));
            return false;
        }
        // At the end of the member, m_endOfData is set; that is a failure unless the worksheet has
        // already closed.
        if (n == 0) {
            m_endOfData = true;
            if (!m_sawEnd) {
                *failure = SheetFailures::damagedWorkbook(QStringLiteral("the sheet ends before its last row"));
                return false;
            }
            return true;
        }
        m_read += n;
        m_xml.addData(QByteArray(buffer, qsizetype(n)));
        return true;
    }

    bool placeCell(SheetFailure *failure)
    {
        QString text;
        // The text depends on the t attribute: s is an index into the shared texts, inlineStr uses
        // the inline text, b gives TRUE or FALSE, str and e keep the stored text, and d is an ISO
        // date. With no type the value is taken as a number.
        if (m_type == u"s") {
            bool ok = false;
            const int index = m_value.trimmed().toInt(&ok);
            // The index must be a whole number inside the table: with 10 shared texts, 10 or -1
            // fails the read.
            if (!ok || index < 0 || index >= m_shared.size()) {
                *failure = SheetFailures::damagedWorkbook(
                    QStringLiteral("row %1 names a shared text %2 the workbook does not have").arg(m_rowNumber).arg(m_value));
                return false;
            }
            text = m_shared.at(index);
        } else if (m_type == u"inlineStr") {
            text = m_inline;
        } else if (m_type == u"b") {
            text = m_value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (m_type == u"str" || m_type == u"e") {
            text = m_value;
        } else if (m_type == u"d") {
            // Only the first ten characters, the date part, are parsed; a value that is not a date
            // stays as written.
            const QDate date = QDate::fromString(m_value.left(10), Qt::ISODate);
            text = date.isValid() ? DateToText(date) : m_value;
        } else if (!m_value.isEmpty()) {
            bool ok = false;
            const double number = m_value.trimmed().toDouble(&ok);
            if (!ok)
                text = m_value;
            else if (m_dateStyles.contains(m_style) && number >= 1 && number < 2958466)
                text = DateToText(QDate(1899, 12, 30).addDays(qint64(std::floor(number))));
            else
                text = SheetNumberText(number);
        }
        if (m_column >= 16384) {
            *failure = SheetFailures::damagedWorkbook(QStringLiteral("row %1 has a cell beyond the last column").arg(m_rowNumber));
            return false;
        }
        // Columns skipped between cells are filled with empty texts, so cells in A and C give
        // three entries; a column already filled is overwritten.
        while (m_cells.size() < m_column)
            m_cells.append(QString());
        if (m_cells.size() == m_column)
            m_cells.append(text);
        else
            m_cells[m_column] = text;
        m_nextColumn = m_column + 1;
        return true;
    }

    // Members are destroyed in reverse order, so the sheet member below is closed before the
    // archive is discarded.
    ZipArchive m_archive;
    ZipFile m_sheet;
    qint64 m_size = 0;
    qint64 m_read = 0;
    QStringList m_shared;
    QSet<int> m_dateStyles;
    QXmlStreamReader m_xml;
    bool m_endOfData = false;
    bool m_sawEnd = false;
    int m_rowNumber = 0;
    QStringList m_cells;
    int m_nextColumn = 0;
    int m_column = 0;
    QString m_type;
    int m_style = 0;
    QString m_value;
    QString m_inline;
    QString *m_collect = nullptr;
    int m_phonetic = 0;
};

} // namespace

QString SheetNumberText(double value)
{
    // Whole finite numbers below 1e15 in size go through qint64 and give digits only. Other
    // numbers take 15 significant digits, so a stored 0.30000000000000004 comes out as "0.3".
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

std::unique_ptr<SheetRowSource> OpenXlsxSource(const QString &fileName, const QString &sheet, QStringList *sheets,
                                          SheetFailure *failure)
{
    int code = 0;
    // ZIP_CHECKCONS has libzip check the archive's consistency on opening; code receives the
    // reason when opening fails.
    ZipArchive archive(zip_open(fileName.toLocal8Bit().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        *failure = SheetFailures::damagedWorkbook(QString::fromUtf8(zip_error_strerror(&error)));
        zip_error_fini(&error);
        return nullptr;
    }
    QByteArray bytes;
    bool missing = false;
    QString error;
    // A zip archive without a workbook is some other program's file.
    if (!readMember(archive.get(), QStringLiteral("xl/workbook.xml"), &bytes, &missing, &error)) {
        *failure = missing ? SheetFailures::notASpreadsheet() : SheetFailures::damagedWorkbook(error);
        return nullptr;
    }
    // The relationship id is matched by its local name, so its namespace prefix does not matter.
    QList<QPair<QString, QString>> sheetIds; // name, relationship id
    {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
                QString id;
                for (const QXmlStreamAttribute &attribute : xml.attributes())
                    if (attribute.name() == u"id")
                        id = attribute.value().toString();
                sheetIds.append({xml.attributes().value(QLatin1String("name")).toString(), id});
            }
        }
        if (xmlFailed(xml, QStringLiteral("xl/workbook.xml"), &error)) {
            *failure = SheetFailures::damagedWorkbook(error);
            return nullptr;
        }
    }
    // sheets receives every name even when a later step fails, so the caller can list the names.
    for (const auto &entry : sheetIds)
        sheets->append(entry.first);
    // With no name, the first sheet is chosen; a given name must match exactly, case included. No
    // sheet at all, or no match, fails.
    int chosen = sheet.isEmpty() ? (sheetIds.isEmpty() ? -1 : 0) : -1;
    for (int i = 0; chosen < 0 && i < sheetIds.size(); ++i)
        if (sheetIds.at(i).first == sheet)
            chosen = i;
    if (chosen < 0) {
        *failure = sheet.isEmpty() ? SheetFailures::damagedWorkbook(QStringLiteral("the workbook has no sheet"))
                                   : SheetFailures::unknownSheet(sheet, *sheets);
        return nullptr;
    }
    if (!readMember(archive.get(), QStringLiteral("xl/_rels/workbook.xml.rels"), &bytes, &missing, &error)) {
        *failure = SheetFailures::damagedWorkbook(error);
        return nullptr;
    }
    QString target;
    {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship"
                && xml.attributes().value(QLatin1String("Id")) == sheetIds.at(chosen).second)
                target = xml.attributes().value(QLatin1String("Target")).toString();
        }
        if (xmlFailed(xml, QStringLiteral("xl/_rels/workbook.xml.rels"), &error) || target.isEmpty()) {
            *failure = SheetFailures::damagedWorkbook(error.isEmpty() ? QStringLiteral("the sheet has no part") : error);
            return nullptr;
        }
    }
    // A target starting with / is taken from the archive root; any other target is relative to
    // xl/, so "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    const QString sheetPath = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;

    // Shared texts and styles are optional: a missing part leaves the table or the set empty, but
    // any other failure to read it fails the open.
    QStringList shared;
    if (readMember(archive.get(), QStringLiteral("xl/sharedStrings.xml"), &bytes, &missing, &error)) {
        if (!readSharedStrings(bytes, &shared, &error)) {
            *failure = SheetFailures::damagedWorkbook(error);
            return nullptr;
        }
    } else if (!missing) {
        *failure = SheetFailures::damagedWorkbook(error);
        return nullptr;
    }
    QSet<int> dateStyles;
    if (readMember(archive.get(), QStringLiteral("xl/styles.xml"), &bytes, &missing, &error)) {
        if (!readDateStyles(bytes, &dateStyles, &error)) {
            *failure = SheetFailures::damagedWorkbook(error);
            return nullptr;
        }
    } else if (!missing) {
        *failure = SheetFailures::damagedWorkbook(error);
        return nullptr;
    }
    // The sheet is looked up for its uncompressed size, which becomes the progress total.
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive.get(), sheetPath.toUtf8().constData(), 0, &stat) != 0) {
        *failure = SheetFailures::damagedWorkbook(QStringLiteral("no %1 in the archive").arg(sheetPath));
        return nullptr;
    }
    ZipFile file(zip_fopen(archive.get(), sheetPath.toUtf8().constData(), 0));
    if (!file) {
        *failure = SheetFailures::damagedWorkbook(zipError(archive.get()));
        return nullptr;
    }
    const qint64 size = (stat.valid & ZIP_STAT_SIZE) ? qint64(stat.size) : 0;
    return std::make_unique<XlsxSource>(std::move(archive), std::move(file), size, std::move(shared), std::move(dateStyles));
}
