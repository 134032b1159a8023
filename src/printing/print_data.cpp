/*
 * Collects what the document layouts print and turns it into ready texts. LoadDocumentPrintData
 * resets the data and reads the logo file. For a tableKind listed in kTables it then reads the
 * header row, the line rows and the party row, and finally the settings row. The party read must
 * follow the header read because the party code comes from the header. The DocumentPrintData
 * methods then turn settings, header and party columns into the company lines, captions, margins
 * and composed number. ReadPrintChoiceSettings reads the same settings row for two columns only.
 */
#include "printing/print_data.h"

#include "db/sql_statement.h"
#include "report/page_setup.h"
#include "report/query_rows.h"
#include "report/report_data.h"

#include <QImageReader>

namespace {

QString Trimmed(const QVariantMap &row, const char *column)
{
    return ColumnValue(row, QString::fromLatin1(column)).toString().trimmed();
}

// The statements of each kind: header, lines (in the order they were entered: a server keeps no
// order of its own), party.
struct KindTables
{
    int kind;
    const char *header;
    const char *lines;
    const char *party;
};

// Statements bind by name: :mInv_No takes the document number and :mCust_No the party code. Goods
// in and purchase orders both read their parties from supply.
constexpr KindTables kTables[] = {
    {kGoodsOut, "select * from Invoice where Inv_No = :mInv_No ",
     "select * from Invoice1 where Inv_No =:mInv_No order by auto ",
     "select * from customer where Cust_No =:mCust_No "},
    {kGoodsIn, "select * from order0 where Inv_No = :mInv_No ",
     "select * from Order1 where Inv_No =:mInv_No order by auto ",
     "select * from supply where Cust_No =:mCust_No "},
    {kPurchaseOrder, "select * from Tmpord where Inv_No = :mInv_No ",
     "select * from Tmpord1 where Inv_No =:mInv_No order by auto ",
     "select * from supply where Cust_No =:mCust_No "},
};

// Returns nullptr for a kind not in kTables, which makes LoadDocumentPrintData skip the document
// rows and leave header, lines and party empty.
const KindTables *TablesOf(int kind)
{
    for (const KindTables &t : kTables) {
        if (t.kind == kind)
            return &t;
    }
    return nullptr;
}

bool ReadRows(QSqlDatabase db, const char *statement, const QString &name, const QVariant &value,
              QList<QVariantMap> *rows, QString *error)
{
    SqlStatement query(db, {QString::fromLatin1(statement)});
    // An empty name means a statement without parameters, as for the settings row.
    if (!name.isEmpty())
        query.bind(name, value);
    if (!query.exec(error))
        return false;
    *rows = ReadAllRows(query.query());
    // Rows are stored before readWhole reports, so when it fails the caller gets false while *rows
    // already holds the rows read.
    return query.readWhole(error);
}

QVariantMap FirstRow(const QList<QVariantMap> &rows)
{
    // With no row the result is an empty map, so later column reads give empty values; rows after
    // the first are ignored.
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

} // namespace

QString DocumentPrintData::setting(const QString &column) const
{
    return ColumnValue(settings, column).toString();
}

QString DocumentPrintData::headerText(const QString &column) const
{
    return ColumnValue(header, column).toString();
}

QString DocumentPrintData::partyText(const QString &column) const
{
    return ColumnValue(party, column).toString().trimmed();
}

bool DocumentPrintData::stationeryPrinted() const
{
    // Only the exact text "0" turns this off; a blank column keeps it on.
    return setting(QStringLiteral("LINE1")) != u"0";
}

bool DocumentPrintData::logoPrinted() const
{
    return setting(QStringLiteral("LINE4")) != u"0";
}

DocumentCaptions DocumentPrintData::captions() const
{
    return CaptionsForKind(settings, tableKind);
}

QString DocumentPrintData::composedNumber() const
{
    return ComposeDocumentNumber(docNo);
}

QString DocumentPrintData::companyName() const
{
    return setting(QStringLiteral("OF_NAME"));
}

QString DocumentPrintData::companyAddressLine() const
{
    QString line;
    // Unlike JoinPieces, each column adds a trailing space even when it is empty: OF_ADD1 "X" with
    // the other three blank gives "X" followed by four spaces.
    for (const char *column : {"OF_ADD1", "OF_ADD2", "OF_ADD4", "OF_ZIP"})
        line += Trimmed(settings, column) + u' ';
    return line;
}

QString DocumentPrintData::companyContactLine() const
{
    // Every piece has a leading space, so a non-empty result starts with a space.
    return JoinPieces({{QStringLiteral(" Tel. "), setting(QStringLiteral("OF_TEL"))},
                       {QStringLiteral(" Fax. "), setting(QStringLiteral("OF_FAX"))},
                       {QStringLiteral(" Email : "), setting(QStringLiteral("OF_EMAIL"))}});
}

QString DocumentPrintData::shortNoteAddressLine() const
{
    return Trimmed(settings, "OF_ADD1") + u' ' + Trimmed(settings, "OF_ADD2") + u' ';
}

QString DocumentPrintData::shortNoteContactLine() const
{
    // The address part already ends in a space, so "Tel. " has no leading space here; Fax. and
    // Email still do.
    return Trimmed(settings, "OF_ADD4") + u' ' + Trimmed(settings, "OF_ZIP") + u' ' +
           JoinPieces({{QStringLiteral("Tel. "), setting(QStringLiteral("OF_TEL"))},
                       {QStringLiteral(" Fax. "), setting(QStringLiteral("OF_FAX"))},
                       {QStringLiteral(" Email : "), setting(QStringLiteral("OF_EMAIL"))}});
}

void DocumentPrintData::applyMargins(PageSetup &page, double rightMargin, double bottomBase) const
{
    const double top = ColumnValue(settings, QStringLiteral("PRN_TOP")).toDouble();
    const double left = ColumnValue(settings, QStringLiteral("PRN_LEFT")).toDouble();
    // With PRN_TOP 3 and bottomBase 12.5 the bottom margin is 9.5. A missing or non-numeric
    // setting reads as 0.
    page.setMargins(left, top, rightMargin, bottomBase - top);
}

QString ComposeDocumentNumber(const QString &number)
{
    // Characters past the eleventh are dropped, and a short number leaves empty parts:
    // "ABCD100012345" gives "ABCD-1-000123".
    return number.left(4) + u'-' + number.mid(4, 1) + u'-' + number.mid(5, 6);
}

DocumentCaptions CaptionsForKind(const QVariantMap &settings, int kind)
{
    const auto text = [&settings](const char *column) {
        return ColumnValue(settings, QString::fromLatin1(column)).toString();
    };
    // Goods in and purchase orders share M_IN as the party caption. Only the purchase order uses
    // fixed signature texts instead of settings columns.
    switch (kind) {
    case kGoodsOut:
        return {text("H_BILL_OUT"), text("M_OUT"), text("F_OUT"), text("F_APPROVE")};
    case kGoodsIn:
        return {text("H_BILL_IN"), text("M_IN"), text("F_IN"), text("F_APPROVE")};
    case kPurchaseOrder:
        return {text("H_BILL_ORDER"), text("M_IN"), QStringLiteral("ผู้สั่งของ"),
                QStringLiteral("ผู้อนุมัติ")};
    default:
        return {};
    }
}

QString JoinPieces(const QList<TextPiece> &pieces)
{
    QString text;
    for (const TextPiece &piece : pieces) {
        const QString value = piece.value.trimmed();
        if (!value.isEmpty())
            text += piece.prefix + value;
    }
    return text;
}

bool LoadDocumentPrintData(QSqlDatabase db, const QString &docNo, int kind, int tableKind,
                           const QString &dataFolder, DocumentPrintData *data, QString *error)
{
    *data = DocumentPrintData();
    // Because data starts from a fresh DocumentPrintData, a failed call keeps no rows from an
    // earlier document. docNo, kind and tableKind are set before any read, so they stay filled
    // even on failure.
    data->docNo = docNo;
    data->kind = kind;
    data->tableKind = tableKind;

    // The logo is loaded whether or not it prints: a missing file stops the printing.
    const QString logoFile = dataFolder + QStringLiteral("logo.bmp");
    QImageReader reader(logoFile);
    data->logo = reader.read();
    if (data->logo.isNull()) {
        if (error)
            *error = QStringLiteral("อ่านไฟล์รูปภาพ '%1' ไม่ได้ (%2)").arg(logoFile, reader.errorString());
        return false;
    }

    if (const KindTables *tables = TablesOf(tableKind)) {
        QList<QVariantMap> rows;
        if (!ReadRows(db, tables->header, QStringLiteral("mInv_No"), docNo, &rows, error))
            return false;
        data->header = FirstRow(rows);
        if (!ReadRows(db, tables->lines, QStringLiteral("mInv_No"), docNo, &data->lines, error))
            return false;
        // With no header row the code is empty, and the party statement still runs with it.
        const QString partyCode = data->headerText(QStringLiteral("CUST_NO"));
        if (!ReadRows(db, tables->party, QStringLiteral("mCust_No"), partyCode, &rows, error))
            return false;
        data->party = FirstRow(rows);
    }

    QList<QVariantMap> settingsRows;
    // The settings row is read for every kind, after the document rows; if it fails, the whole
    // load fails.
    if (!ReadRows(db, "select * from orvexsys ", {}, {}, &settingsRows, error))
        return false;
    data->settings = FirstRow(settingsRows);
    return true;
}

bool ReadPrintChoiceSettings(QSqlDatabase db, PrintChoiceSettings *settings, QString *error)
{
    QList<QVariantMap> rows;
    if (!ReadRows(db, "select * from orvexsys ", {}, {}, &rows, error))
        return false;
    const QVariantMap row = FirstRow(rows);
    // With no settings row both values are empty, and the call still returns true.
    settings->line5 = ColumnValue(row, QStringLiteral("LINE5")).toString();
    settings->view1 = ColumnValue(row, QStringLiteral("VIEW1")).toString();
    return true;
}
