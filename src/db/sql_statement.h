#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

// One SQL statement written as text lines (each line begins and ends with a blank) with named
// parameters (":pinv_no"). Values are bound by name only. exec() refuses to run while a parameter
// of the text has no value or a bound name does not occur in the text, so a misspelt name is a
// reported error instead of a silent NULL. The text is prepared by the first exec() and reused by
// every later one, so a statement kept for the life of a connection is prepared once; values bound
// before a run stay bound for the next unless bound again. An error of damage on a data file marks
// the file (engine/damage_mark.h), whatever statement met it.
class SqlStatement
{
public:
    SqlStatement(QSqlDatabase db, const QStringList &lines);

    // name with or without the leading colon.
    SqlStatement &bind(const QString &name, const QVariant &value);

    bool exec(QString *error);
    QSqlQuery &query() { return m_query; }
    // After the rows were read with query().next(): true when they stopped at the end of the
    // result, false with the reason when a row could not be read, so that rows cut short by a
    // damaged page or a failed read are never taken for the whole result (damage marks the file).
    bool readWhole(QString *error);
    const QString &text() const { return m_text; }
    // parameterNames(text()), worked out once.
    const QStringList &parameters() const { return m_names; }

    // The parameter names of a statement text, without colons, in order of first use.
    static QStringList parameterNames(const QString &text);
    // Each ":name" of a statement text where it stands (quoted text skipped): its first character,
    // its length with the colon, and the name without it.
    struct Placeholder
    {
        qsizetype at;
        qsizetype length;
        QString name;
    };
    static QList<Placeholder> placeholders(const QString &text);
    // For each of names, the place in values (name, value) of its value, matched without regard to
    // letter case; false with the reason when a name has no value or a value names no parameter.
    static bool valueSlots(const QStringList &names, const QList<QPair<QString, QVariant>> &values, QList<int> *places,
                           QString *error);

private:
    QSqlDatabase m_db;
    QString m_text;
    QStringList m_names; // parameterNames(m_text)
    QSqlQuery m_query;
    bool m_prepared = false;
    QList<QPair<QString, QVariant>> m_values;
    // For each of m_names, its value's place in m_values and its placeholder (":name"), made when
    // the names are checked; a new name bound checks them again.
    bool m_checked = false;
    QHash<QString, int> m_spelt; // each spelling bound so far -> its place in m_values
    QList<int> m_slots;
    QStringList m_placeholders;
};

// The same for a query of db read by hand.
bool RowsReadWhole(const QSqlDatabase &db, const QSqlQuery &query, QString *error);

// Runs a statement that returns one row and one column; an empty result gives a null QVariant.
QVariant QueryScalar(SqlStatement &statement, QString *error, bool *ok = nullptr);
