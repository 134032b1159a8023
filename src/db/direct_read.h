#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// A read of many rows straight through the engine's own client library (SQLite's on the file,
// libpq on a server), for the lists of every product. Qt's drivers hand each value over as a
// variant, one call and one copy at a time, which at 20,000 products costs several times what the
// engine itself spends on the statement.
//
// The statement is written and bound as an SqlStatement is: text lines with named parameters, each
// of which must have a value, and no value for a name the text does not use. value() gives what
// Qt's driver of the engine gives (texts as QString, reals as double, integers as qlonglong, and a
// null as a null variant). The rows are read to the end with next(); finish() says whether they
// stopped at the end of the result or at an error, and an error of damage on a data file marks it
// (engine/damage_mark.h) as SqlStatement does. On a server the statement runs on its own, so no
// other query of the connection may be part-way through its rows.
class DirectRead
{
public:
    DirectRead(QSqlDatabase db, const QStringList &lines);
    ~DirectRead();
    DirectRead(const DirectRead &) = delete;
    DirectRead &operator=(const DirectRead &) = delete;

    // name with or without the leading colon; a QString, a number or a null variant.
    DirectRead &bind(const QString &name, const QVariant &value);

    bool exec(QString *error);
    bool next();
    bool isNull(int column) const;
    QVariant value(int column) const;
    QString text(int column) const;
    double number(int column) const;
    // After next() returned false: true when the rows ended with the result, false with the
    // reason when a row could not be read. Ends the read either way.
    bool finish(QString *error);

    class Engine;

private:
    QSqlDatabase m_db;
    QString m_text;
    QStringList m_names;
    QList<QPair<QString, QVariant>> m_values;
    std::unique_ptr<Engine> m_engine;
};
