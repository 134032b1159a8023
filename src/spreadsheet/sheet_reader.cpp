/*
 * Opens a CSV or XLSX file and hands its rows out one at a time through a row source.
 * SheetReader::open() reads a sample from the start of the file and tells a workbook from text by
 * the ZIP signature; workbooks go to OpenXlsxSource. For text, open() settles the encoding (a BOM
 * or valid UTF-8 first, then the detector and a Thai-byte test) and the separator, and then
 * creates a CsvSource. next(), done() and total() only forward to the source, so open() must
 * succeed first. CsvSource decodes the file in chunks and runs a quote-aware state machine that
 * queues whole records, numbered from 1 in file order.
 */
#include "spreadsheet/sheet_reader.h"

#include "common/win874.h"
#include "spreadsheet/xlsx_source.h"

#include <QFile>
#include <QStringDecoder>

#include <uchardet/uchardet.h>

#include <array>

namespace {

// The encoding and separator are judged on the first 64 KiB only. The text is then read 256 KiB at
// a time, and next() reads again only when the queue is empty, so about one chunk's rows are held
// at once.
constexpr qint64 kSampleSize = 64 * 1024;
constexpr qint64 kChunkSize = 256 * 1024;

bool isZip(const QByteArray &start)
{
    // Every XLSX workbook is a ZIP archive, and a ZIP archive begins with these four bytes.
    return start.startsWith(QByteArrayLiteral("PK\x03\x04"));
}

// Whether bytes are UTF-8, allowing a character cut at the end when they are only the start of
// the file.
bool validUtf8(QByteArray bytes, bool wholeFile)
{
    if (!wholeFile) {
        // Drop a character cut by the sample's end: at most 3 bytes of a sequence not finished.
        int back = 0;
        // For example, if the sample ends with E0 B8 (two bytes of a three-byte character), back
        // becomes 1 and the lead byte E0 is found, so 2 bytes are cut. A complete final character
        // is cut the same way, which cannot turn valid bytes invalid.
        while (back < 3 && back < bytes.size() && (uchar(bytes.at(bytes.size() - 1 - back)) & 0xC0) == 0x80)
            ++back;
        if (back < bytes.size() && uchar(bytes.at(bytes.size() - 1 - back)) >= 0xC0)
            bytes.chop(back + 1);
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes); // the decoding runs when the result is taken
    return !decoder.hasError() && !text.isNull();
}

// Whether every byte above ASCII is a Thai letter, vowel, tone mark or digit of Windows-874: the
// test by validity when the detector gives no Thai answer on a short text.
bool onlyThaiBytes(const QByteArray &bytes)
{
    bool any = false;
    for (const char c : bytes) {
        const uchar b = uchar(c);
        if (b < 0x80)
            continue;
        if (!((b >= 0xA1 && b <= 0xDA) || (b >= 0xDF && b <= 0xFB)))
            return false;
        any = true;
    }
    // A sample with no byte above ASCII gives false, but such a sample is valid UTF-8 and never
    // reaches this test.
    return any;
}

QString detectorAnswer(const QByteArray &bytes)
{
    // A new detector is made, fed the whole sample, finished and freed on each call. Its answer is
    // uppercased to match the names compared in open(), and an empty answer counts there as no
    // guess.
    uchardet_t detector = uchardet_new();
    uchardet_handle_data(detector, bytes.constData(), size_t(bytes.size()));
    uchardet_data_end(detector);
    const QString answer = QString::fromLatin1(uchardet_get_charset(detector)).toUpper();
    uchardet_delete(detector);
    return answer;
}

// A CSV or tab-separated text read in chunks: decoded, split into fields by a small state
// machine, each complete record queued for next().
class CsvSource final : public SheetRowSource
{
public:
    // The UTF-8 decoder is a member, so it carries a character cut between two chunks over into
    // the next chunk.
    CsvSource(const QString &fileName, TextEncoding encoding)
        : m_file(fileName)
        , m_encoding(encoding)
        , m_decoder(QStringDecoder::Utf8)
    {
    }

    bool open(SheetFailure *failure)
    {
        // The file is opened again here, because open() closed it after reading the sample, so
        // reading starts at byte 0.
        if (!m_file.open(QIODevice::ReadOnly)) {
            *failure = SheetFailures::cannotOpen(m_file.fileName(), m_file.errorString());
            return false;
        }
        return true;
    }

    void setSeparator(QChar separator) { m_separator = separator; }

    bool next(SheetRow *row, SheetFailure *failure) override
    {
        // A chunk that lies entirely inside one long field queues no record, so several chunks may
        // be read before a row can be returned.
        while (m_ready.isEmpty()) {
            if (m_finished)
                return false;
            if (!readChunk(failure))
                return false;
        }
        *row = m_ready.takeFirst();
        return true;
    }

    // Progress is measured in bytes of the file. It runs ahead of the rows handed out by up to one
    // chunk.
    qint64 done() const override { return m_file.pos(); }
    qint64 total() const override { return m_file.size(); }

private:
    bool readChunk(SheetFailure *failure)
    {
        const QByteArray bytes = m_file.read(kChunkSize);
        // An empty read before the end is a read error.
        if (bytes.isEmpty() && !m_file.atEnd()) {
            *failure = SheetFailures::cannotOpen(m_file.fileName(), m_file.errorString());
            return false;
        }
        QString text;
        if (m_encoding == TextEncoding::Windows874) {
            // Windows-874 uses one byte per character, so chunks can be cut anywhere. A byte it
            // does not define comes out as the replacement character and fails the file.
            text = DecodeWindows874(bytes);
            if (text.contains(QChar::ReplacementCharacter)) {
                *failure = SheetFailures::wrongEncoding(
                    QStringLiteral("bytes that Windows-874 does not define, near byte %1").arg(m_file.pos()));
                return false;
            }
        } else {
            text = m_decoder.decode(bytes);
            if (m_decoder.hasError()) {
                *failure = SheetFailures::wrongEncoding(
                    QStringLiteral("bytes that are not UTF-8, near byte %1").arg(m_file.pos()));
                return false;
            }
        }
        if (!parse(text, failure))
            return false;
        if (m_file.atEnd()) {
            // The last record needs no line end.
            // An opening quote never closed leaves the rest of the file in its field, as a
            // spreadsheet program reads it.
            if (m_fieldStarted || !m_cells.isEmpty())
                endRecord();
            m_finished = true;
        }
        return true;
    }

    void endField()
    {
        // All the per-field state is reset, so the next field may open a quote again.
        m_cells.append(m_field);
        m_field.clear();
        m_fieldStarted = false;
        m_inQuotes = false;
        m_afterQuote = false;
        m_quoted = false;
    }

    void endRecord()
    {
        endField();
        ++m_records;
        // Records are counted, not physical lines. A quoted field that spans lines is one row, and
        // a blank line is a row of one empty cell.
        m_ready.append(SheetRow{m_records, m_cells});
        m_cells.clear();
    }

    bool add(QChar c, SheetFailure *failure)
    {
        m_field.append(c);
        m_fieldStarted = true;
        // Checked on each character, so an oversized cell fails as soon as it passes the limit.
        // The failure gives the 1-based record and cell numbers.
        if (m_field.size() > SheetReader::kMaxCellLength) {
            *failure = SheetFailures::cellTooLong(m_records + 1, int(m_cells.size()) + 1);
            return false;
        }
        return true;
    }

    bool parse(const QString &text, SheetFailure *failure)
    {
        for (const QChar c : text) {
            // After a CR, an LF is the second half of the same CRLF and is dropped, whether inside
            // or outside quotes.
            if (m_afterCr) {
                m_afterCr = false;
                if (c == u'\n')
                    continue;
            }
            if (m_inQuotes) {
                if (m_afterQuote) {
                    // For example, "a""b" gives a"b.
                    if (c == u'"') { // a doubled quote is one quote
                        m_afterQuote = false;
                        if (!add(c, failure))
                            return false;
                        continue;
                    }
                    // A character after a closing quote is handled like one outside quotes: a
                    // separator ends the field, and anything else is kept, so "ab"c gives abc.
                    m_inQuotes = false; // the closing quote; c is handled below
                } else if (c == u'"') {
                    m_afterQuote = true;
                    continue;
                } else {
                    if (c == u'\r') { // a line break inside a field is kept as one LF
                        m_afterCr = true;
                        if (!add(QLatin1Char('\n'), failure))
                            return false;
                        continue;
                    }
                    if (!add(c, failure))
                        return false;
                    continue;
                }
            }
            if (c == m_separator) {
                endField();
            } else if (c == u'\n' || c == u'\r') {
                m_afterCr = c == u'\r';
                endRecord();
            } else if (c == u'"' && !m_fieldStarted && !m_quoted) {
                m_inQuotes = true;
                m_quoted = true;
                m_fieldStarted = true;
            } else if (!add(c, failure)) {
                return false;
            }
        }
        return true;
    }

    QFile m_file;
    TextEncoding m_encoding;
    QStringDecoder m_decoder;
    QChar m_separator = QLatin1Char(',');
    QList<SheetRow> m_ready;
    QStringList m_cells;
    QString m_field;
    int m_records = 0;
    bool m_fieldStarted = false;
    bool m_inQuotes = false;
    bool m_afterQuote = false;
    bool m_quoted = false;
    bool m_afterCr = false;
    bool m_finished = false;
};

// The separator of the first line: the most frequent of comma, semicolon and tab outside quotes.
QChar separatorOf(const QString &start)
{
    // For example, for the first line "code;name;price" the semicolon scores 2 and wins. A tie
    // goes to the earlier candidate, so a line with no separator gives a comma. A line break
    // inside quotes does not end the first line.
    std::array<int, 3> counts{0, 0, 0};
    const std::array<QChar, 3> candidates{QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')};
    bool quoted = false;
    for (const QChar c : start) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted)
            for (size_t i = 0; i < candidates.size(); ++i)
                counts[i] += c == candidates[i] ? 1 : 0;
    }
    size_t best = 0;
    for (size_t i = 1; i < counts.size(); ++i)
        if (counts[i] > counts[best])
            best = i;
    return candidates[best];
}

} // namespace

QString EncodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringLiteral("utf-8");
    case TextEncoding::Windows874:
        return QStringLiteral("windows-874");
    case TextEncoding::Detect:
        break;
    }
    // Detect, and any value not listed, is named "auto".
    return QStringLiteral("auto");
}

bool SheetRow::blank() const
{
    // A row with no cells counts as blank too.
    for (const QString &cell : cells)
        if (!cell.trimmed().isEmpty())
            return false;
    return true;
}

SheetReader::SheetReader() = default;
SheetReader::~SheetReader() = default;

bool SheetReader::open(const QString &fileName, TextEncoding encoding, const QString &sheet, SheetFailure *failure)
{
    *failure = {};
    // The previous source and sheet list are dropped first, so a failed open leaves no source
    // behind.
    m_source.reset();
    m_sheets.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *failure = SheetFailures::cannotOpen(fileName, file.errorString());
        return false;
    }
    const QByteArray sample = file.read(kSampleSize);
    // wholeFile tells validUtf8 whether the sample's end may cut a character.
    const bool wholeFile = file.atEnd();
    file.close();
    const QByteArray withoutMark = sample.startsWith(QByteArrayLiteral("\xEF\xBB\xBF")) ? sample.mid(3) : sample;
    // A file holding only a BOM or whitespace in its sample counts as empty.
    if (withoutMark.trimmed().isEmpty()) {
        *failure = SheetFailures::empty();
        return false;
    }
    // This test comes before the NUL test below, because a ZIP archive holds NUL bytes.
    if (isZip(sample)) {
        m_format = Format::Xlsx;
        m_source = OpenXlsxSource(fileName, sheet, &m_sheets, failure);
        return m_source != nullptr;
    }
    // Text has no NUL byte: a file with one is a program's own format (or UTF-16, which no shop's
    // export uses), neither CSV nor XLSX.
    if (sample.contains('\0')) {
        *failure = SheetFailures::notASpreadsheet();
        return false;
    }
    // A sheet name asked of a text file is refused with an empty sheet list, which gives the
    // text-file message.
    if (!sheet.isEmpty()) {
        *failure = SheetFailures::unknownSheet(sheet, {});
        return false;
    }
    m_format = Format::Csv;
    m_encoding = encoding;
    if (m_encoding == TextEncoding::Detect) {
        // Pure ASCII is valid UTF-8, so it is read as UTF-8, which reads those bytes the same as
        // Windows-874.
        if (sample.startsWith(QByteArrayLiteral("\xEF\xBB\xBF")) || validUtf8(sample, wholeFile)) {
            m_encoding = TextEncoding::Utf8;
        } else {
            const QString answer = detectorAnswer(sample);
            // Either a Thai answer from the detector or the Thai-byte test is enough; otherwise
            // the failure names the detector's guess, if it made one.
            if (answer == u"TIS-620" || answer == u"WINDOWS-874" || answer == u"ISO-8859-11" || onlyThaiBytes(sample)) {
                m_encoding = TextEncoding::Windows874;
            } else {
                *failure = SheetFailures::wrongEncoding(
                    QStringLiteral("the text is neither UTF-8 nor Windows-874%1")
                        .arg(answer.isEmpty() ? QString() : QStringLiteral(" (it looks like %1)").arg(answer)));
                return false;
            }
        }
    }
    // The sample is decoded here only to find the separator; CsvSource reads the file again from
    // the start.
    const QString start = m_encoding == TextEncoding::Utf8 ? QString::fromUtf8(sample) : DecodeWindows874(sample);
    m_separator = separatorOf(start);
    auto source = std::make_unique<CsvSource>(fileName, m_encoding);
    if (!source->open(failure))
        return false;
    source->setSeparator(m_separator);
    m_source = std::move(source);
    return true;
}

bool SheetReader::next(SheetRow *row, SheetFailure *failure)
{
    *failure = {};
    // False with an empty failure means the rows have ended; false with a failure means an error.
    // Before a successful open, this returns false with an empty failure.
    return m_source && m_source->next(row, failure);
}

qint64 SheetReader::done() const
{
    // Both done() and total() give 0 until a source is open.
    return m_source ? m_source->done() : 0;
}

qint64 SheetReader::total() const
{
    return m_source ? m_source->total() : 0;
}

namespace SheetFailures {

SheetFailure cannotOpen(const QString &fileName, const QString &reason)
{
    return {QStringLiteral("เปิดไฟล์ %1 ไม่ได้").arg(fileName), QStringLiteral("cannot read %1: %2").arg(fileName, reason)};
}

SheetFailure empty()
{
    return {QStringLiteral("ไฟล์ว่าง ไม่มีข้อมูลให้นำเข้า"), QStringLiteral("the file is empty")};
}

SheetFailure headerOnly()
{
    return {QStringLiteral("ไฟล์มีแต่หัวคอลัมน์ ไม่มีข้อมูลให้นำเข้า"), QStringLiteral("the file holds a header line and no rows")};
}

SheetFailure notASpreadsheet()
{
    return {QStringLiteral("ไฟล์นี้ไม่ใช่ไฟล์ CSV หรือ XLSX"), QStringLiteral("the file is neither CSV text nor an XLSX workbook")};
}

SheetFailure damagedWorkbook(const QString &reason)
{
    return {QStringLiteral("ไฟล์ XLSX เสียหาย อ่านไม่ได้"), QStringLiteral("the XLSX workbook is damaged: %1").arg(reason)};
}

SheetFailure unknownSheet(const QString &sheet, const QStringList &sheets)
{
    if (sheets.isEmpty())
        return {QStringLiteral("ไม่พบแผ่นงาน %1 (ไฟล์ข้อความไม่มีแผ่นงาน)").arg(sheet),
                QStringLiteral("no sheet named '%1': a text file has no sheets").arg(sheet)};
    return {QStringLiteral("ไม่พบแผ่นงาน %1 ในไฟล์").arg(sheet),
            QStringLiteral("no sheet named '%1'; the workbook has %2").arg(sheet, sheets.join(QStringLiteral(", ")))};
}

SheetFailure cellTooLong(int row, int column)
{
    // Both numbers are 1-based, as add() builds them.
    return {QStringLiteral("แถวที่ %1 คอลัมน์ที่ %2 ข้อมูลยาวเกินไป").arg(row).arg(column),
            QStringLiteral("row %1, column %2: a cell holds more than %3 characters")
                .arg(row)
                .arg(column)
                .arg(SheetReader::kMaxCellLength)};
}

SheetFailure wrongEncoding(const QString &reason)
{
    // The Thai text asks the user to choose an encoding, and the English text is the reason as the
    // caller gave it.
    return {QStringLiteral("อ่านตัวอักษรในไฟล์ไม่ได้ กรุณาเลือกรหัสตัวอักษร (UTF-8 หรือ Windows-874)"), reason};
}

} // namespace SheetFailures
