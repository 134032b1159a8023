/*
 * Builds the files and the data folder the spreadsheet tests run against. WriteTestFile and
 * WriteTestWorkbook put raw bytes or zip members in a temporary folder and return the path.
 * OneSheetWorkbook assembles the XML parts of a small workbook for WriteTestWorkbook. ImportData
 * opens a data folder and a connection that tests query through db and count. Problems are
 * reported as non-fatal test failures and each function still returns, so the asserting test shows
 * them in its output.
 */
#include "spreadsheet_fixture.h"

#include "db/data_connection.h"
#include "test_rows.h"

#include <QFile>

#include <gtest/gtest.h>
#include <zip.h>

// The QFile closes when it goes out of scope, so the bytes are on disk by the time the caller
// opens the path.
QString WriteTestFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QString WriteTestWorkbook(const QTemporaryDir &dir, const QString &name, const QList<QPair<QString, QByteArray>> &parts)
{
    const QString path = dir.filePath(name);
    int error = 0;
    // ZIP_TRUNCATE replaces any archive already at the path, so a test may write the same name
    // again.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const auto &[member, bytes] : parts) {
        // The source keeps a copy: libzip reads it when the archive is closed.
        char *copy = static_cast<char *>(malloc(size_t(bytes.size())));
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        // The last argument 1 gives libzip ownership of copy, which it frees once the source is no
        // longer needed.
        zip_source_t *source = zip_source_buffer(archive, copy, zip_uint64_t(bytes.size()), 1);
        EXPECT_GE(zip_file_add(archive, member.toUtf8().constData(), source, ZIP_FL_OVERWRITE), 0);
    }
    // zip_close writes the archive to disk; the path is returned whatever it reports.
    EXPECT_EQ(zip_close(archive), 0);
    return path;
}

// Shared texts are indexed from 0 in the given order, so a cell with t="s" and value 1 shows the
// second text.
QList<QPair<QString, QByteArray>> OneSheetWorkbook(const QByteArray &sheetData, const QStringList &sharedStrings,
                                                   const QString &secondSheet)
{
    QByteArray shared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const QString &text : sharedStrings)
        shared += "<si><t xml:space=\"preserve\">" + text.toHtmlEscaped().toUtf8() + "</t></si>";
    shared += "</sst>";
    QByteArray sheets = "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>";
    QByteArray relations = "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    QList<QPair<QString, QByteArray>> parts;
    const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                             + sheetData + "</sheetData></worksheet>";
    parts.append({QStringLiteral("xl/worksheets/sheet1.xml"), sheet});
    if (!secondSheet.isEmpty()) {
        sheets += "<sheet name=\"" + secondSheet.toHtmlEscaped().toUtf8() + "\" sheetId=\"2\" r:id=\"rId2\"/>";
        // The second sheet's target is absolute, starting with /xl, while the first is relative to
        // xl/, so the reader meets both forms of target.
        relations += "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>";
        parts.append({QStringLiteral("xl/worksheets/sheet2.xml"),
                      "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                      "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>second</t></is></c></row></sheetData></worksheet>"});
    }
    parts.append({QStringLiteral("xl/workbook.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                  "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                      + sheets + "</sheets></workbook>"});
    parts.append({QStringLiteral("xl/_rels/workbook.xml.rels"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      + relations + "</Relationships>"});
    parts.append({QStringLiteral("xl/sharedStrings.xml"), shared});
    // Cell style 1 applies custom format 164, "d/m/yyyy", so a number in that style reads as a
    // date. Style 0 leaves numbers plain.
    parts.append({QStringLiteral("xl/styles.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                  "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"d/m/yyyy\"/></numFmts>"
                  "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\"/></cellStyleXfs>"
                  "<cellXfs count=\"2\"><xf numFmtId=\"0\" xfId=\"0\"/><xf numFmtId=\"164\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
                  "</styleSheet>"});
    return parts;
}

// Creates the demo or empty folder and makes it the one in use before opening the connection.
// OpenDataConnection takes no folder, so the order matters.
ImportData::ImportData(bool demo)
    : folder(demo)
{
    EXPECT_TRUE(folder.ok()) << folder.error().toStdString();
    folder.use();
    QString error;
    connection = OpenDataConnection(&error);
    EXPECT_TRUE(connection) << error.toStdString();
}

ImportData::~ImportData() = default;

QSqlDatabase ImportData::db() const
{
    return connection->database();
}

// The table name is pasted into the SQL text unquoted, so it must be a plain table name.
int ImportData::count(const QString &table) const
{
    return TestScalar(db(), QStringLiteral("select count(*) from %1").arg(table)).toInt();
}
