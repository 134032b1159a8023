/*
 * Builds the envelope report for a register record. ReadEnvelopeRows fetches the party row by its
 * code and the one settings row. EnvelopeReport then lays both out in a single page-header band,
 * with the office as sender at the top and the party as addressee below it. SenderAddress joins
 * the office's address columns into the sender's second line.
 */
#include "registers/envelope.h"

#include "db/sql_statement.h"
#include "report/query_rows.h"

#include <QSqlRecord>

namespace {

// The face of the envelope texts: the TLWG sans face the program's screens are drawn in.
FontRequest EnvelopeFont(double pointSize, const QString &style = {})
{
    return Font(QStringLiteral("Loma"), pointSize, style);
}

QString text(const QVariantMap &row, const QString &column)
{
    return ColumnValue(row, column).toString();
}

// One row of a statement; false when the store fails, *found false when there is no row.
bool readRow(SqlStatement &statement, QVariantMap *row, bool *found, QString *error)
{
    if (!statement.exec(error))
        return false;
    *found = statement.query().next();
    // Only the case with no row goes on to readWhole, so a store failure there still makes the
    // call return false.
    if (*found)
        *row = RowFromRecord(statement.query().record());
    else if (!statement.readWhole(error))
        return false;
    return true;
}

} // namespace

QString SenderAddress(const QVariantMap &settings)
{
    QString address;
    bool first = true;
    // Non-empty pieces are trimmed and joined with single spaces. For example, "12 Road",
    // "District", an empty OF_ADD4 and "10200" give "12 Road District 10200".
    for (const char *column : {"OF_ADD1", "OF_ADD2", "OF_ADD4", "OF_ZIP"}) {
        const QString piece = text(settings, QString::fromLatin1(column)).trimmed();
        if (!piece.isEmpty())
            address += (first ? QString() : QStringLiteral(" ")) + piece;
        first = false;
    }
    return address;
}

Report EnvelopeReport(const QVariantMap &settings, const QVariantMap &party, const EnvelopeColumns &columns)
{
    Report report;
    report.title = QStringLiteral("ซอง จม.");
    report.page = PageSetup::a4();
    report.page.setMargins(10, 10, 10, 10);

    // The addressee lines wrap within their width, one line below the other; the sender lines
    // stay on one line each.
    constexpr double kAddresseeHeight = 9.8;
    // The whole envelope is this one band of height 84.1, set as the page header.
    Band band(84.1);
    band.add(Label("sender_name", text(settings, QStringLiteral("OF_NAME")).trimmed(), {6.9, 4.2, 178.6},
                   EnvelopeFont(10)));
    band.add(Label("sender_address", SenderAddress(settings), {6.9, 9.5, 184.9}, EnvelopeFont(8)));
    band.add(Label("deliver_to", QStringLiteral("กรุณาส่ง"), {33.9, 18.8, 40.0}, EnvelopeFont(14, "BI")));
    band.add(Label("addressee_name", text(party, columns.name), {48.7, 32.3, 142.1, kAddresseeHeight},
                   EnvelopeFont(12))
                 .withWordWrap());
    band.add(Label("address_line1", text(party, columns.address1), {48.7, 42.1, 142.3, kAddresseeHeight},
                   EnvelopeFont(12))
                 .withWordWrap());
    band.add(Label("address_line2", text(party, columns.address2), {48.7, 52.1, 142.3, kAddresseeHeight},
                   EnvelopeFont(12))
                 .withWordWrap());
    // Province and postcode share the last addressee line, joined by one space even when either of
    // them is empty.
    band.add(Label("address_line3",
                   text(party, columns.province) + QStringLiteral(" ") + text(party, columns.postcode),
                   {48.4, 62.2, 142.6, kAddresseeHeight}, EnvelopeFont(12))
                 .withWordWrap());
    report.pageHeader = band;
    return report;
}

bool ReadEnvelopeRows(QSqlDatabase db, const QStringList &partyQuery, const QString &code,
                      QVariantMap *party, QVariantMap *settings, QString *error)
{
    SqlStatement partyStatement(db, partyQuery);
    partyStatement.bind(QStringLiteral("mCust_No"), code);
    // The first row of Orvexsys supplies the sender's name and address.
    SqlStatement settingsStatement(db, {QStringLiteral("Select * from Orvexsys")});
    bool partyFound = false, settingsFound = false;
    // The party is read first, and the settings are not read when that read fails.
    if (!readRow(partyStatement, party, &partyFound, error) || !readRow(settingsStatement, settings, &settingsFound, error))
        return false;
    // A missing row of either kind fails the call. A missing party is reported with its code and
    // takes precedence over a missing settings row. The text is written only when error is given.
    if (!partyFound || !settingsFound) {
        if (error)
            *error = partyFound ? QStringLiteral("The settings row is missing")
                                : QStringLiteral("No record has the code '%1'").arg(code);
        return false;
    }
    return true;
}
