/*
 * Runs a row-returning SQL statement straight on the driver's native connection, with a SQLite
 * engine and a PostgreSQL engine behind one interface. DirectRead joins the lines into one text,
 * takes its ':name' parameters once, and keeps bound values by name. exec orders the values
 * through SqlStatement::valueSlots, builds the engine on first use from the open connection's
 * handle and runs it, keeping the engine for later runs. Rows are then walked with next and read
 * by column, and finish ends the read and passes any error that stopped the rows to
 * NoteDatabaseError.
 */
#include "db/direct_read.h"

#include "db/sql_statement.h"
#include "engine/damage_mark.h"
#include "engine/data_store.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QSqlDriver>
#include <QSqlError>

#include <vector>

// exec receives values already in the order of the parameter names; the column readers read the
// current row, so they need a next that returned true.
class DirectRead::Engine
{
public:
    virtual ~Engine() = default;
    virtual bool exec(const QList<QVariant> &values, QString *error) = 0;
    virtual bool next() = 0;
    virtual bool isNull(int column) const = 0;
    virtual QVariant value(int column) const = 0;
    virtual QString text(int column) const = 0;
    virtual double number(int column) const = 0;
    // The error that stopped the rows, if any; the read is ended either way.
    virtual QSqlError end() = 0;
};

namespace {

// Binds each parameter of the text in the order the engine numbers them.
class SqliteRead : public DirectRead::Engine
{
public:
    // Keeps only the UTF-8 text; the statement is prepared on the first exec and reused by later
    // ones.
    SqliteRead(sqlite3 *db, const QString &text, const QStringList &names)
        : m_db(db)
        , m_text(text.toUtf8())
        , m_names(names)
    {
    }
    ~SqliteRead() override { sqlite3_finalize(m_statement); }

    bool exec(const QList<QVariant> &values, QString *error) override
    {
        m_failure = QSqlError();
        // On failure sqlite3_prepare_v2 leaves m_statement null, so a later exec prepares again.
        if (!m_statement && sqlite3_prepare_v2(m_db, m_text.constData(), int(m_text.size()), &m_statement, nullptr) != SQLITE_OK)
            return fail(QStringLiteral("Unable to execute statement"), error);
        // Reset and cleared so that a reused statement starts at its first row with no values left
        // from the previous run.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        const int count = sqlite3_bind_parameter_count(m_statement);
        for (int i = 1; i <= count; ++i) {
            // ":name" as the text spells it; values are given in the order of names.
            const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(m_statement, i)).mid(1);
            qsizetype at = -1;
            // Case-insensitive search for the name; with names [id, date], the text's ':DATE'
            // gives at 1, so values.at(1) is bound there.
            for (qsizetype n = 0; at < 0 && n < m_names.size(); ++n)
                if (m_names.at(n).compare(name, Qt::CaseInsensitive) == 0)
                    at = n;
            // A parameter missing from names fails the whole exec.
            if (at < 0 || bind(i, values.at(at)) != SQLITE_OK)
                return fail(QStringLiteral("Unable to bind parameters"), error);
        }
        m_row = false;
        return true;
    }

    bool next() override
    {
        // SQLITE_DONE ends the rows normally; any other code that is not a row stores a failure
        // for end to return, and next returns false as at the end of the rows.
        const int step = sqlite3_step(m_statement);
        m_row = step == SQLITE_ROW;
        if (!m_row && step != SQLITE_DONE)
            fail(QStringLiteral("Unable to fetch row"), nullptr);
        return m_row;
    }

    bool isNull(int column) const override { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }

    QVariant value(int column) const override
    {
        // As Qt's SQLite driver gives them.
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_statement, column));
        case SQLITE_NULL:
            // A null reads as a null QString variant, not an invalid QVariant.
            return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                              sqlite3_column_bytes(m_statement, column));
        default: {
            const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
            return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
        }
        }
    }

    QString text(int column) const override
    {
        // A column that is not text goes through value, so an integer 5 reads as "5".
        if (sqlite3_column_type(m_statement, column) != SQLITE_TEXT)
            return value(column).toString();
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
    }

    // sqlite3_column_double converts as SQLite does: a null reads 0.
    double number(int column) const override { return sqlite3_column_double(m_statement, column); }

    QSqlError end() override
    {
        if (m_statement)
            sqlite3_reset(m_statement); // no lock outlives the read
        // Handing the failure back also clears it, so a second end reports nothing.
        return std::exchange(m_failure, QSqlError());
    }

private:
    sqlite3 *m_db;
    QByteArray m_text;
    QStringList m_names;
    sqlite3_stmt *m_statement = nullptr;
    bool m_row = false;
    QSqlError m_failure;

    // Nulls and invalid variants bind as NULL, integer kinds and bool as 64-bit integers (true is
    // 1), byte arrays as blobs, and any other type, qulonglong included, as UTF-8 text;
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which are locals of this call.
    int bind(int place, const QVariant &value)
    {
        if (value.isNull() || !value.isValid())
            return sqlite3_bind_null(m_statement, place);
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(m_statement, place, value.toDouble());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::UShort:
            return sqlite3_bind_int64(m_statement, place, value.toLongLong());
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            return sqlite3_bind_blob(m_statement, place, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        }
        default: {
            const QByteArray bytes = value.toString().toUtf8();
            return sqlite3_bind_text(m_statement, place, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        }
        }
    }

    // The message and extended code are those the connection holds at this moment; error is
    // optional, since next passes none.
    bool fail(const QString &what, QString *error)
    {
        const int code = sqlite3_extended_errcode(m_db);
        m_failure = QSqlError(what, QString::fromUtf8(sqlite3_errmsg(m_db)), QSqlError::StatementError, QString::number(code));
        if (error)
            *error = m_failure.text();
        return false;
    }
};

// The server's placeholders are $1, $2 ...: each ":name" of the text becomes the number of its
// name among names.
QByteArray numberedPlaceholders(const QString &text, const QStringList &names)
{
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (const SqlStatement::Placeholder &placeholder : SqlStatement::placeholders(text)) {
        // A name absent from names leaves at at names.size(), one past the last parameter.
        qsizetype at = 0;
        while (at < names.size() && names.at(at).compare(placeholder.name, Qt::CaseInsensitive) != 0)
            ++at;
        out += QStringView(text).mid(copied, placeholder.at - copied);
        // at counts from 0, so with names [id, date] the text 'd = :DATE OR i = :id' becomes 'd =
        // $2 OR i = $1'; copied only moves forward, so the placeholders must come in order of
        // position.
        out += u'$' + QString::number(at + 1);
        copied = placeholder.at + placeholder.length;
    }
    out += QStringView(text).mid(copied);
    return out.toUtf8();
}

// The whole result is taken in one exchange and read from the client's memory.
class ServerRead : public DirectRead::Engine
{
public:
    ServerRead(PGconn *connection, const QString &text, const QStringList &names)
        : m_connection(connection)
        , m_text(numberedPlaceholders(text, names))
    {
    }
    ~ServerRead() override { PQclear(m_result); }

    bool exec(const QList<QVariant> &values, QString *error) override
    {
        PQclear(std::exchange(m_result, nullptr));
        m_failure = QSqlError();
        std::vector<QByteArray> texts;
        std::vector<const char *> pointers;
        // Reserving to values.size() means push_back never reallocates, which keeps every pointer
        // taken from texts.back() valid until the call.
        texts.reserve(values.size());
        for (const QVariant &value : values) {
            // A null pointer is sent as SQL NULL; the empty entry keeps texts and pointers at the
            // same index.
            if (value.isNull() || !value.isValid()) {
                texts.emplace_back();
                pointers.push_back(nullptr);
                continue;
            }
            switch (value.typeId()) {
            case QMetaType::Double:
            case QMetaType::Float:
                // 17 significant digits carry a double to the server without loss.
                texts.push_back(QByteArray::number(value.toDouble(), 'g', 17));
                break;
            case QMetaType::Bool:
                texts.push_back(value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
                break;
            default:
                texts.push_back(value.toString().toUtf8());
                break;
            }
            pointers.push_back(texts.back().constData());
        }
        // Every parameter goes as text with no types given, so the server infers each type from
        // its use; result format 0 asks for text results.
        m_result = PQexecParams(m_connection, m_text.constData(), int(pointers.size()), nullptr, pointers.data(), nullptr,
                                nullptr, 0);
        // Anything but a row set fails, a statement that returns no rows among them, and so does a
        // null result.
        if (PQresultStatus(m_result) != PGRES_TUPLES_OK) {
            const char *state = m_result ? PQresultErrorField(m_result, PG_DIAG_SQLSTATE) : nullptr;
            m_failure = QSqlError(QStringLiteral("QPSQL: Unable to create query"),
                                  QString::fromUtf8(PQerrorMessage(m_connection)).trimmed(), QSqlError::StatementError,
                                  state ? QString::fromLatin1(state) : QString());
            if (error)
                *error = m_failure.text();
            return false;
        }
        m_rows = PQntuples(m_result);
        // At -1, the first next moves to row 0.
        m_row = -1;
        return true;
    }

    // With 3 rows, next moves m_row to 0, 1 and 2 and returns false on the fourth call.
    bool next() override { return ++m_row < m_rows; }

    bool isNull(int column) const override { return PQgetisnull(m_result, m_row, column); }

    QVariant value(int column) const override
    {
        // As Qt's PostgreSQL driver gives them: numbers by their type, a null of the column's type.
        const QMetaType meta = metaTypeOf(column);
        // A null carries the column's type, as the server's column type maps it below.
        if (isNull(column))
            return QVariant(meta);
        const QByteArray bytes = QByteArray::fromRawData(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
        switch (meta.id()) {
        case QMetaType::Double:
            return bytes.toDouble();
        case QMetaType::Int:
            return bytes.toInt();
        case QMetaType::ULongLong:
            return bytes.toULongLong();
        case QMetaType::Bool:
            // The server's text form of a boolean starts with 't' or 'f'.
            return bytes.startsWith('t');
        default:
            return QString::fromUtf8(bytes);
        }
    }

    QString text(int column) const override
    {
        if (metaTypeOf(column) != QMetaType::fromType<QString>())
            return value(column).toString();
        return QString::fromUtf8(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
    }

    double number(int column) const override
    {
        // A null reads 0, as does text that is not a number.
        if (isNull(column))
            return 0;
        return QByteArray::fromRawData(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column)).toDouble();
    }

    QSqlError end() override
    {
        // With m_rows at 0, any next before the following exec returns false.
        PQclear(std::exchange(m_result, nullptr));
        m_rows = 0;
        return std::exchange(m_failure, QSqlError());
    }

private:
    PGconn *m_connection;

    // Any column type not listed reads as a string.
    QMetaType metaTypeOf(int column) const
    {
        switch (PQftype(m_result, column)) {
        case 16: // boolean
            return QMetaType::fromType<bool>();
        case 20: // bigint
            return QMetaType::fromType<qulonglong>();
        case 21: // smallint
        case 23: // integer
        case 26: // oid
            return QMetaType::fromType<int>();
        case 700:  // real
        case 701:  // double precision
        case 1700: // numeric
            return QMetaType::fromType<double>();
        default:
            return QMetaType::fromType<QString>();
        }
    }

    QByteArray m_text;
    PGresult *m_result = nullptr;
    int m_rows = 0;
    int m_row = -1;
    QSqlError m_failure;
};

} // namespace

// The parameter names are read once from the joined text; their order is the order in which values
// reach the engine.
DirectRead::DirectRead(QSqlDatabase db, const QStringList &lines)
    : m_db(db)
    , m_text(lines.join(QLatin1Char('\n')))
    , m_names(SqlStatement::parameterNames(m_text))
{
}

DirectRead::~DirectRead() = default;

// A leading ':' is optional and names match case-insensitively, so binding ':ID' after 'id'
// replaces the earlier value instead of adding another.
DirectRead &DirectRead::bind(const QString &name, const QVariant &value)
{
    const QString bare = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    for (auto &entry : m_values) {
        if (entry.first.compare(bare, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return *this;
        }
    }
    m_values.append({bare, value});
    return *this;
}

bool DirectRead::exec(QString *error)
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    QList<int> places;
    // valueSlots gives, for each parameter name in order, the index of its value in m_values; a
    // false return ends exec.
    if (!SqlStatement::valueSlots(m_names, m_values, &places, error))
        return false;
    QList<QVariant> values;
    for (const int slot : std::as_const(places))
        values.append(m_values.at(slot).second);
    // The engine is built once, from the open connection's native handle; a closed connection or a
    // null handle is reported without building one.
    if (!m_engine) {
        const QVariant handle = m_db.isOpen() ? m_db.driver()->handle() : QVariant();
        if (!handle.isValid() || !handle.data())
            return fail(QStringLiteral("The connection is not open"));
        if (EngineOf(m_db) == EngineKind::Server) {
            // The driver's handle holds the native pointer, a PGconn* on a server and a sqlite3*
            // for a file, and is read through it.
            PGconn *connection = *static_cast<PGconn *const *>(handle.data());
            if (!connection)
                return fail(QStringLiteral("The connection is not open"));
            m_engine = std::make_unique<ServerRead>(connection, m_text, m_names);
        } else {
            sqlite3 *file = *static_cast<sqlite3 *const *>(handle.data());
            if (!file)
                return fail(QStringLiteral("The connection is not open"));
            m_engine = std::make_unique<SqliteRead>(file, m_text, m_names);
        }
    }
    // end closes the failed read and hands its error to NoteDatabaseError; the engine has already
    // set error.
    if (!m_engine->exec(values, error)) {
        NoteDatabaseError(m_db, m_engine->end());
        return false;
    }
    return true;
}

bool DirectRead::next()
{
    // Before any exec has built an engine there are no rows.
    return m_engine && m_engine->next();
}

// The column readers need an engine, built by an earlier exec, and a current row.
bool DirectRead::isNull(int column) const
{
    return m_engine->isNull(column);
}

QVariant DirectRead::value(int column) const
{
    return m_engine->value(column);
}

QString DirectRead::text(int column) const
{
    return m_engine->text(column);
}

double DirectRead::number(int column) const
{
    return m_engine->number(column);
}

// Without an engine there is no read to end; otherwise the read is ended even after success, and
// only a stored failure is reported.
bool DirectRead::finish(QString *error)
{
    if (!m_engine)
        return true;
    const QSqlError failure = m_engine->end();
    if (!failure.isValid())
        return true;
    NoteDatabaseError(m_db, failure);
    if (error)
        *error = failure.text();
    return false;
}
