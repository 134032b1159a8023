/*
 * Reads the goods-out lines booked to a project and the choices of projects that lead to them. The
 * choices are the distinct FOR_PROJ values of the lines, each named from the project register.
 * ProjectNumberOfName maps a chosen name back to a number. RunProjectRequisitions reads that
 * number's lines in a date range and adds a running quantity.
 */
#include "reports/project_requisitions.h"

#include "common/dates.h"
#include "db/schema.h"
#include "db/sql_statement.h"
#include "report/query_rows.h"
#include "reports/report_queries.h"

bool ReadProjectChoices(QSqlDatabase db, QList<ProjectChoice> *choices, QString *error)
{
    choices->clear();
    SqlStatement distinct(db, {QStringLiteral(" select distinct For_Proj from invoice1 order by For_Proj ")});
    distinct.query().setForwardOnly(true);
    if (!distinct.exec(error))
        return false;
    // A null number and an empty one are the same empty entry, which comes first on every engine
    // (the file sorts nulls first, the server last).
    QStringList numbers;
    bool noProject = false;
    while (distinct.query().next()) {
        const QString number = distinct.query().value(0).toString();
        // A null value reads as the empty text, so null and empty fold into the single noProject
        // entry.
        if (number.isEmpty())
            noProject = true;
        else
            numbers.append(number);
    }
    // A failure while the rows are read fails the call even though some numbers were gathered.
    if (!distinct.readWhole(error))
        return false;
    if (noProject)
        numbers.prepend(QStringLiteral(""));
    SqlStatement name(db, {QStringLiteral(" select proj_name from project "),
                           QStringLiteral(" where Proj_no =:m_proj_no order by proj_no ")});
    // One statement is rebound for each number, which yields one register lookup per choice.
    for (const QString &number : std::as_const(numbers)) {
        name.bind(QStringLiteral("m_proj_no"), number);
        bool ok = false;
        const QVariant found = QueryScalar(name, error, &ok);
        // A failed lookup stops here, leaving the entries appended so far in choices.
        if (!ok)
            return false;
        choices->append({number, found.toString()});
    }
    return true;
}

bool ProjectNumberOfName(QSqlDatabase db, const QString &name, QString *number, QString *error)
{
    SqlStatement select(db, {QStringLiteral(" select Proj_no from project "),
                             QStringLiteral(" where Proj_name =:m_proj_name order by proj_no ")});
    select.bind(QStringLiteral("m_proj_name"), name);
    bool ok = false;
    *number = QueryScalar(select, error, &ok).toString();
    return ok;
}

bool RunProjectRequisitions(QSqlDatabase db, const QString &projectNumber, const QString &fromText,
                            const QString &toText, QList<QVariantMap> *rows, QString *error)
{
    rows->clear();
    SqlStatement lines(db, {QStringLiteral(" select invoice.inv_no, invoice.inv_date, invoice.cust_disc , invoice1.* "),
                            QStringLiteral(" from invoice , invoice1 "),
                            QStringLiteral(" where invoice.inv_no = invoice1.inv_no "),
                            QStringLiteral(" and for_proj =:m_for_proj "),
                            QStringLiteral(" and %1 between :mBegin and :mEnd ").arg(QLatin1String(kHeaderDateKey)),
                            QStringLiteral(" order by %1, invoice.inv_no, invoice1.auto ").arg(QLatin1String(kHeaderDateKey))});
    lines.query().setForwardOnly(true);
    // An empty number binds a single blank, so no line matches.
    lines.bind(QStringLiteral("m_for_proj"), projectNumber.isEmpty() ? QStringLiteral(" ") : projectNumber);
    lines.bind(QStringLiteral("mBegin"), DateKey(fromText));
    lines.bind(QStringLiteral("mEnd"), DateKey(toText));
    if (!lines.exec(error))
        return false;
    *rows = ReadAllRows(lines.query());
    if (!lines.readWhole(error)) {
        rows->clear();
        return false;
    }
    // A running sum in row order; for example, PRO_QTY values 5, 3 and 2 give RUNNING_QTY values
    // 5, 8 and 10.
    double running = 0;
    for (QVariantMap &row : *rows) {
        running += row.value(QStringLiteral("PRO_QTY")).toDouble();
        row.insert(QStringLiteral("RUNNING_QTY"), running);
    }
    return true;
}
