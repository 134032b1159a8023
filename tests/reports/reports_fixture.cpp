/*
 * Gives the report tests a fresh data folder and an open connection for each test, helpers that
 * write settings, products and documents straight into the tables, and helpers that read back
 * either a laid-out report or the JSON the command prints. SetUp must succeed before any helper
 * runs, because db() goes through the connection it opens, and TearDown releases that connection
 * at the end of each test.
 */
#include "reports_fixture.h"
#include "open_previews.h"
#include "test_rows.h"

#include "db/data_connection.h"
#include "db/row_insert.h"
#include "db/sql_statement.h"
#include "report/report_preview.h"
#include "run_larderon.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>

QVariant NullText()
{
    // The variant is typed as a string but holds no value, so a column given it is stored as NULL
    // rather than as the empty text.
    return QVariant(QMetaType(QMetaType::QString));
}

void ReportsTest::SetUp()
{
    // An assertion in SetUp stops the test before its body runs; the folder is put in use before
    // the connection is opened.
    ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
    folder.use();
    QString error;
    connection = OpenDataConnection(&error);
    ASSERT_TRUE(connection) << error.toStdString();
}

void ReportsTest::TearDown()
{
    connection.reset();
}

QSqlDatabase ReportsTest::db() const
{
    return connection->database();
}

void ReportsTest::setSetting(const QString &column, const QVariant &value)
{
    // The column name is the test's own; the value is bound.
    SqlStatement update(db(), {QStringLiteral(" update orvexsys set %1 = :value ").arg(column)});
    update.bind(QStringLiteral("value"), value);
    QString error;
    // The statement has no WHERE clause, so every row of orvexsys takes the value; a failed update
    // ends only this helper, with the test marked failed.
    ASSERT_TRUE(update.exec(&error)) << error.toStdString();
}

void ReportsTest::addProduct(const QVariantMap &values)
{
    InsertTestRow(db(), QStringLiteral("product"), values);
}

void ReportsTest::addDocument(const QString &number, const QString &date, const QList<QVariantMap> &lines,
                              const QVariantMap &header)
{
    // The fifth character is the kind digit. For example, "RECV3000001" gives '3' (order0/order1,
    // STK_POST 2), "TORD5000001" gives '5' (Tmpord/Tmpord1, STK_POST 6), and any other digit, such
    // as '1', goes to invoice/invoice1 with STK_POST 1. The number therefore needs at least five
    // characters.
    const QChar kind = number.at(4);
    const bool goodsIn = kind == u'3' || kind == u'4';
    const bool order = kind == u'5';
    const QString headerTable = goodsIn ? QStringLiteral("order0") : order ? QStringLiteral("Tmpord") : QStringLiteral("invoice");
    const QString lineTable = goodsIn ? QStringLiteral("order1") : order ? QStringLiteral("Tmpord1") : QStringLiteral("invoice1");
    const double post = goodsIn ? 2 : order ? 6 : 1;
    // INV_NO and INV_DATE are inserted after header is copied, so they override any values the
    // caller passed for them.
    QVariantMap headerRow = header;
    headerRow.insert(QStringLiteral("INV_NO"), number);
    headerRow.insert(QStringLiteral("INV_DATE"), date);
    QString error;
    ASSERT_TRUE(InsertFullRow(db(), headerTable, headerRow, &error)) << error.toStdString();
    // Each line is taken by value, so adding INV_NO and a default STK_POST changes only the copy.
    // A failed insert returns from the helper and leaves the rows already written in place.
    for (QVariantMap line : lines) {
        line.insert(QStringLiteral("INV_NO"), number);
        if (!line.contains(QStringLiteral("STK_POST")))
            line.insert(QStringLiteral("STK_POST"), post);
        ASSERT_TRUE(InsertFullRow(db(), lineTable, line, &error)) << error.toStdString();
    }
}

QStringList TextsOf(const ReportDocument &document, const QString &tag)
{
    QStringList texts;
    // Texts are gathered page by page, each page in the order findAll returns; no item with the
    // tag gives an empty list.
    for (const Page &page : document.pages) {
        for (const PageItem *item : page.findAll(tag))
            texts.append(item->text);
    }
    return texts;
}

QJsonObject ReportJson(const QString &name, const QString &dataFolder, const QStringList &options)
{
    // EXPECT rather than ASSERT lets the test go on, so a failed run or output that is not JSON
    // yields an empty object.
    const CommandResult result =
        RunLarderon(QStringList{QStringLiteral("report"), name, dataFolder} + options + QStringList{QStringLiteral("--json")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &parse);
    EXPECT_EQ(parse.error, QJsonParseError::NoError) << result.out.toStdString();
    return document.object();
}

QVariantList JsonColumn(const QJsonObject &report, const QString &key)
{
    QVariantList values;
    // A row without the key adds an invalid variant, which keeps one entry per row; a report with
    // no "rows" gives an empty list.
    for (const QJsonValue &row : report.value(QStringLiteral("rows")).toArray())
        values.append(row.toObject().value(key).toVariant());
    return values;
}

