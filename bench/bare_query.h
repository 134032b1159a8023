#pragma once

#include "engine/connection.h"

#include <QStringList>

#include <memory>

// The engine's lower bound of a read: statements prepared once straight through the engine's client
// library and stepped over every row, with text values for ?1, ?2, ... (the server's $1, $2, ...).
// Nothing is converted or kept: what is left is the engine's own work.
class BareQuery
{
public:
    virtual ~BareQuery() = default;
    // Runs every statement with the same values; false when one fails.
    virtual bool run(const QStringList &values) = 0;
    // Why the last preparation or run failed.
    QString error() const { return m_error; }

    static std::unique_ptr<BareQuery> prepare(const Connection &connection, const QStringList &statements);

protected:
    QString m_error;
};
