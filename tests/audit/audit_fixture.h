#pragma once

#include "../documents/documents_fixture.h"
#include "audit/audit_chain.h"

#include <QJsonDocument>
#include <QJsonObject>

// A documents fixture that reads the audit trail back.
class AuditFixture : public DocumentsFixture
{
protected:
    // Every row of the trail in the chain's order; rows from `after` on only.
    QList<AuditRow> trail(qint64 after = 0);
    qint64 lastSeq();
    static QJsonObject json(const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }
    AuditChainReport verify();
};
