#include "db/sql_statement.h"

#include "engine/damage_mark.h"

#include <QSqlError>

SqlStatement::SqlStatement(QSqlDatabase db, const QStringList &lines)
    : m_db(db)
    , m_text(lines.join(QLatin1Char('\n')))
    , m_names(parameterNames(m_text))
    , m_query(db)
{
    m_query.setForwardOnly(false);
}

SqlStatement &SqlStatement::bind(const QString &name, const QVariant &value)
{
    const QString bare = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    // Most binds name a parameter as the last one did: found at once.
    if (const auto known = m_spelt.constFind(bare); known != m_spelt.cend()) {
        m_values[known.value()].second = value;
        return *this;
    }
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        auto &entry = m_values[i];
        if (entry.first.size() == bare.size() && entry.first.compare(bare, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            m_spelt.insert(bare, int(i));
            return *this;
        }
    }
    m_spelt.insert(bare, int(m_values.size()));
    m_values.append({bare, value});
    m_checked = false; // a new name: the check of the names runs again
    return *this;
}

QList<SqlStatement::Placeholder> SqlStatement::placeholders(const QString &text)
{
    QList<Placeholder> found;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        // A colon after a letter, a digit or another colon (the server's "::" cast) starts no name.
        const bool startsName = c == u':' && i + 1 < text.size()
                                && (text.at(i + 1).isLetter() || text.at(i + 1) == u'_')
                                && (i == 0 || !(text.at(i - 1).isLetterOrNumber() || text.at(i - 1) == u':'));
        if (!startsName)
            continue;
        qsizetype end = i + 1;
        while (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == u'_'))
            ++end;
        found.append({i, end - i, text.mid(i + 1, end - i - 1)});
        i = end - 1;
    }
    return found;
}

QStringList SqlStatement::parameterNames(const QString &text)
{
    QStringList names;
    for (const Placeholder &placeholder : placeholders(text)) {
        if (!names.contains(placeholder.name, Qt::CaseInsensitive))
            names.append(placeholder.name);
    }
    return names;
}

bool SqlStatement::valueSlots(const QStringList &names, const QList<QPair<QString, QVariant>> &values, QList<int> *places,
                              QString *error)
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    places->clear();
    for (const QString &name : names) {
        int slot = -1;
        for (int i = 0; slot < 0 && i < values.size(); ++i)
            if (values.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
                slot = i;
        if (slot < 0)
            return fail(QStringLiteral("The parameter :%1 has no value").arg(name));
        places->append(slot);
    }
    for (const auto &entry : values) {
        if (!names.contains(entry.first, Qt::CaseInsensitive))
            return fail(QStringLiteral("The statement has no parameter :%1").arg(entry.first));
    }
    return true;
}

bool SqlStatement::exec(QString *error)
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QStringList &names = m_names;
    // The names are checked once for each set of bound names: a statement run again and again with
    // new values for the same names (a line per row) finds each value where it found it before.
    if (!m_checked) {
        if (!valueSlots(names, m_values, &m_slots, error))
            return false;
        m_placeholders.clear();
        for (const QString &name : names)
            m_placeholders.append(QLatin1Char(':') + name);
        m_checked = true;
    }
    if (!m_prepared && !m_query.prepare(m_text)) {
        NoteDatabaseError(m_db, m_query.lastError());
        return fail(m_query.lastError().text());
    }
    m_prepared = true;
    // Bind with the spelling the text uses; a name used twice in the text gets its value each time.
    for (qsizetype i = 0; i < names.size(); ++i)
        m_query.bindValue(m_placeholders.at(i), m_values.at(m_slots.at(i)).second);
    if (!m_query.exec()) {
        NoteDatabaseError(m_db, m_query.lastError());
        return fail(m_query.lastError().text());
    }
    return true;
}

bool SqlStatement::readWhole(QString *error)
{
    return RowsReadWhole(m_db, m_query, error);
}

bool RowsReadWhole(const QSqlDatabase &db, const QSqlQuery &query, QString *error)
{
    const QSqlError failure = query.lastError();
    if (failure.type() == QSqlError::NoError)
        return true;
    NoteDatabaseError(db, failure);
    if (error)
        *error = failure.text();
    return false;
}

QVariant QueryScalar(SqlStatement &statement, QString *error, bool *ok)
{
    if (!statement.exec(error)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (statement.query().next()) {
        if (ok)
            *ok = true;
        return statement.query().value(0);
    }
    const bool empty = statement.readWhole(error); // no row, or a row that could not be read
    if (ok)
        *ok = empty;
    return {};
}
