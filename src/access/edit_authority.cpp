/*
 * Decides whether a typed user name and password grant edit authority. It selects the market rows
 * whose name equals the trimmed typed name and takes the first whose AC1 gives a level of 1 to 3
 * and whose digest verifies the trimmed password. It records the grant in the audit trail before
 * reporting Granted.
 */
#include "access/edit_authority.h"

#include "access/login_rights.h"
#include "audit/audit_trail.h"
#include "db/passwords.h"
#include "db/sql_statement.h"

EditAuthority::Result EditAuthority::check(QSqlDatabase db, const QString &userName, const QString &password,
                                           QString *error, const QString &purpose)
{
    const QString name = userName.trimmed();
    const QString typedPassword = password.trimmed();
    if (name.isEmpty())
        return Result::Refused;
    SqlStatement select(db, {QStringLiteral(" select usrname, passwd , ac1 from market "),
                             QStringLiteral(" where usrname =:pusrname ")});
    select.bind(QStringLiteral("pusrname"), name);
    if (!select.exec(error))
        return Result::Failed;
    QSqlQuery &q = select.query();
    while (q.next()) {
        // An account without a valid level (empty, 0, 6 ...) logs in with no rights; it carries
        // no authority either.
        const int level = LevelFromAc1(q.value(2));
        // The level is tested first, so an account without authority never has its digest checked.
        if (levelAllows(level) && VerifyPassword(typedPassword, q.value(1).toString())) {
            const QString grantor = q.value(0).toString();
            // The select is finished before the grant is written on the same connection.
            q.finish();
            return recordGrant(db, grantor, level, purpose, error) ? Result::Granted : Result::Failed;
        }
    }
    // No row qualified; readWhole still decides between Refused and a read failure.
    if (!select.readWhole(error))
        return Result::Failed;
    return Result::Refused;
}

bool EditAuthority::recordGrant(QSqlDatabase db, const QString &grantor, int grantorLevel, const QString &purpose,
                                QString *error)
{
    // The trail row is filed under the grantor, while GRANTED_TO names the user of this process
    // who receives the authority.
    const AuditActor to = CurrentAuditActor();
    return RecordAuditEvent(db, AuditAction::Grant, grantor,
                            {{QStringLiteral("GRANTED_BY"), grantor},
                             {QStringLiteral("GRANTOR_LEVEL"), grantorLevel},
                             {QStringLiteral("GRANTED_TO"), to.user},
                             {QStringLiteral("FOR"), purpose}},
                            error);
}
