#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

// The goods-out lines booked to a project (FOR_PROJ) within a date range, posted or not.

struct ProjectChoice
{
    QString number; // FOR_PROJ as the lines carry it
    QString name;   // the register's name, empty for a number missing from it
};

// Every project number the goods-out lines carry, ascending, with its name. Lines booked to no
// project (an empty or null number) give one entry of the empty number first, named as the
// register names that number (normally nothing).
bool ReadProjectChoices(QSqlDatabase db, QList<ProjectChoice> *choices, QString *error);

// The number of the first project (in code order) of that name; the empty text when none has it.
bool ProjectNumberOfName(QSqlDatabase db, const QString &name, QString *number, QString *error);

// The lines of the project number dated from fromText to toText (dd/mm/yyyy, Buddhist era, both
// included; nothing when from is after to), by date, document number and entry. Columns: INV_NO,
// INV_DATE, CUST_DISC from the header, every column of the line, and RUNNING_QTY, the sum of
// PRO_QTY from the first row up to this one (what a page's footer prints). An empty number looks
// for a single blank, which no line carries.
bool RunProjectRequisitions(QSqlDatabase db, const QString &projectNumber, const QString &fromText,
                            const QString &toText, QList<QVariantMap> *rows, QString *error);

// The report mode the menu hands over ("2": requisitions for projects), its caption and title.
inline QString ProjectCaption() { return QStringLiteral(" รายการเบิกเพื่อใช้ในโครงการ"); }
inline QString ProjectTitle() { return QStringLiteral("รายการเบิกเพื่อใช้ในโครงการ"); }
