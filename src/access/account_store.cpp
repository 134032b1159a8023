/*
 * Reads the accounts of market and the employees of sale on one connection, checks a typed login
 * against them and writes account changes together with their audit rows. A login reads every
 * account, picks one with findLoginName, verifies the password against the stored digest and only
 * then derives the level and looks up the employee. Adding and updating hash the password first
 * and hand a statement to write, which runs in an immediate transaction. write reads the row
 * before, runs the statement, checks that an update hit exactly one row, reads the row after and
 * records the change without the digest before committing. setPassword follows the same order for
 * its one column.
 */
#include "access/account_store.h"

#include "access/login_rights.h"
#include "audit/audit_trail.h"
#include "db/passwords.h"
#include "db/sql_statement.h"
#include "engine/transaction.h"

#include <QSqlError>

namespace {

// SQLite's result code for a refused constraint (plain and extended unique-key forms).
bool isConstraintRefusal(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    // The text test also counts a unique-key refusal whose native code is none of these three.
    return code == u"19" || code == u"2067" || code == u"1555"
           || error.databaseText().contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive);
}

// Error text for an update or password reset that matched no row, for example an account renamed
// or deleted since the editor loaded it.
QString missingAccount(const QString &userName)
{
    return QStringLiteral("The account \"%1\" is no longer in the table").arg(userName);
}

} // namespace

AccountStore::AccountStore(QSqlDatabase db)
    : m_db(std::move(db))
{
}

bool AccountStore::accounts(QList<Account> *out, QString *error) const
{
    // AC1 is kept as the raw QVariant so an empty or out-of-range level reaches LevelFromAc1
    // unchanged.
    SqlStatement select(m_db, {QStringLiteral(" select usrname, passwd, name, ac1, per_no from market "),
                               QStringLiteral(" order by usrname ")});
    if (!select.exec(error))
        return false;
    // Cleared only after exec succeeds, so a failed query leaves the caller's list as it was.
    out->clear();
    QSqlQuery &q = select.query();
    while (q.next())
        out->append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3),
                     q.value(4).toString()});
    // The return value is readWhole's, taken after the last row has been stepped.
    return select.readWhole(error);
}

bool AccountStore::userNames(QStringList *out, QString *error) const
{
    SqlStatement select(m_db, {QStringLiteral("select usrname from market ")});
    if (!select.exec(error))
        return false;
    out->clear();
    while (select.query().next())
        out->append(select.query().value(0).toString());
    return select.readWhole(error);
}

// Example: accounts "Admin" then "admin", typed "admin": row 0 matches ignoring case and is
// remembered, row 1 matches exactly and 1 is returned; typed "ADMIN" finds no exact match and
// returns 0.
int AccountStore::findLoginName(const QList<Account> &accounts, const QString &typedName)
{
    int firstIgnoringCase = -1;
    for (int i = 0; i < accounts.size(); ++i) {
        const QString &stored = accounts.at(i).userName;
        if (stored == typedName)
            return i;
        if (firstIgnoringCase < 0 && stored.compare(typedName, Qt::CaseInsensitive) == 0)
            firstIgnoringCase = i;
    }
    return firstIgnoringCase;
}

// Starts from a fresh LoginOutcome, so each early return leaves level 0 and no employee.
bool AccountStore::login(const QString &typedName, const QString &typedPassword, LoginOutcome *out,
                         QString *error) const
{
    *out = LoginOutcome();
    QList<Account> all;
    if (!accounts(&all, error))
        return false;
    const int row = findLoginName(all, typedName);
    // An unknown name is a normal result, not a failure: true with found left false.
    if (row < 0)
        return true;
    out->found = true;
    out->account = all.at(row);
    out->passwordMatches = VerifyPassword(typedPassword, out->account.passwordHash);
    if (!out->passwordMatches)
        return true;
    // The level is read only after a good password, so a wrong one keeps level 0 whatever AC1
    // holds.
    out->level = LevelFromAc1(out->account.ac1);
    // An account with no employee still returns true with employee empty; only a failed read gives
    // false.
    return findEmployee(out->account.perNo, &out->employee, error);
}

bool AccountStore::recordLogin(const QString &typedName, const LoginOutcome &outcome, QString *error) const
{
    // A failed login is filed under the name as typed, with KNOWN telling whether any account
    // answered to it; a good one under the stored name, which may differ from the typed one in
    // letter case.
    if (!outcome.passwordMatches)
        return RecordAuditEvent(m_db, AuditAction::LoginFailed, typedName,
                                {{QStringLiteral("USRNAME"), typedName}, {QStringLiteral("KNOWN"), outcome.found}}, error);
    return RecordAuditEvent(m_db, AuditAction::Login, outcome.account.userName,
                            {{QStringLiteral("USRNAME"), outcome.account.userName}, {QStringLiteral("LEVEL"), outcome.level}},
                            error);
}

bool AccountStore::recordLogout(const QString &userName, QString *error) const
{
    return RecordAuditEvent(m_db, AuditAction::Logout, userName, {{QStringLiteral("USRNAME"), userName}}, error);
}

bool AccountStore::findEmployee(const QString &code, std::optional<Employee> *out, QString *error) const
{
    SqlStatement select(m_db, {QStringLiteral(" select sale_no, sale_name from sale "),
                               QStringLiteral(" where sale_no =:q_sale_no "),
                               QStringLiteral(" order by sale_no ")});
    select.bind(QStringLiteral("q_sale_no"), code);
    if (!select.exec(error))
        return false;
    // Reset after exec so a failed query leaves out untouched; when no row comes back, readWhole
    // separates an empty result from a read error.
    out->reset();
    if (select.query().next())
        *out = Employee{select.query().value(0).toString(), select.query().value(1).toString()};
    else if (!select.readWhole(error))
        return false;
    return true;
}

bool AccountStore::employees(QList<Employee> *out, QString *error) const
{
    SqlStatement select(m_db, {QStringLiteral(" select sale_no, sale_name from sale "),
                               QStringLiteral(" order by sale_no ")});
    if (!select.exec(error))
        return false;
    out->clear();
    while (select.query().next())
        out->append({select.query().value(0).toString(), select.query().value(1).toString()});
    return select.readWhole(error);
}

AccountStore::SaveResult AccountStore::addAccount(const AccountChange &change, QString *error) const
{
    // Hash before the write lock is taken: the digest takes a noticeable moment.
    const QString hash = HashPassword(change.newPassword);
    // An empty original name tells write this is an insert: no before-row is read, no pold_usrname
    // is bound and no row count is checked.
    return write({QStringLiteral(" insert into market (usrname, passwd, name, ac1, per_no) "),
                  QStringLiteral(" values (:pusrname, :ppasswd, :pname, :pac1, :pper_no) ")},
                 QString(), change, hash, error);
}

AccountStore::SaveResult AccountStore::updateAccount(const QString &originalUserName, const AccountChange &change,
                                                     QString *error) const
{
    // AC2 ... AC30 and POSITION are left as they are.
    if (change.newPassword.isEmpty())
        return write({QStringLiteral(" update market set usrname = :pusrname, name = :pname, "),
                      QStringLiteral(" ac1 = :pac1, per_no = :pper_no "),
                      QStringLiteral(" where usrname = :pold_usrname ")},
                     originalUserName, change, QString(), error);
    // Reached only with a typed password; the branch above passes an empty hash, so write binds no
    // ppasswd and the statement has no passwd column.
    const QString hash = HashPassword(change.newPassword);
    return write({QStringLiteral(" update market set usrname = :pusrname, passwd = :ppasswd, name = :pname, "),
                  QStringLiteral(" ac1 = :pac1, per_no = :pper_no "),
                  QStringLiteral(" where usrname = :pold_usrname ")},
                 originalUserName, change, hash, error);
}

bool AccountStore::setPassword(const QString &userName, const QString &newPassword, QString *error) const
{
    // Hashed before the transaction begins so the digest's time is not spent inside it.
    const QString hash = HashPassword(newPassword);
    Transaction transaction(m_db);
    if (!transaction.begin(Transaction::Mode::Immediate, error))
        return false;
    // The name is matched exactly here, unlike findLoginName's test that ignores case.
    SqlStatement update(m_db, {QStringLiteral(" update market set passwd = :ppasswd "),
                               QStringLiteral(" where usrname = :pusrname ")});
    update.bind(QStringLiteral("ppasswd"), hash).bind(QStringLiteral("pusrname"), userName);
    if (!update.exec(error))
        return false;
    // Zero rows means no account has exactly this name; the transaction is then left without a
    // commit.
    if (update.query().numRowsAffected() != 1) {
        if (error)
            *error = missingAccount(userName);
        return false;
    }
    AuditRecorder audit(m_db);
    // Only the event is recorded; the new digest never reaches the trail.
    audit.add({AuditAction::PasswordReset, QStringLiteral("market"), userName, {}, {}, {}, {}});
    // The commit is attempted only after the audit rows are flushed.
    return audit.flush(error) && transaction.commit(error);
}

AccountStore::SaveResult AccountStore::write(const QStringList &statement, const QString &originalUserName,
                                             const AccountChange &change, const QString &passwordHash,
                                             QString *error) const
{
    // Opened before the before-row is read, so the before-row, the write and the after-row all
    // fall in the same transaction.
    Transaction transaction(m_db);
    if (!transaction.begin(Transaction::Mode::Immediate, error))
        return SaveResult::Failed;
    QVariantMap before;
    // For an insert there is no before-row, so before stays empty.
    if (!originalUserName.isEmpty()
        && !ReadRowForAudit(m_db, QStringLiteral("market"), QStringLiteral("usrname"), originalUserName, &before, error))
        return SaveResult::Failed;
    SqlStatement write(m_db, statement);
    write.bind(QStringLiteral("pusrname"), change.userName)
        .bind(QStringLiteral("pname"), change.name)
        .bind(QStringLiteral("pac1"), change.ac1)
        .bind(QStringLiteral("pper_no"), change.perNo);
    if (!passwordHash.isEmpty())
        write.bind(QStringLiteral("ppasswd"), passwordHash);
    if (!originalUserName.isEmpty())
        write.bind(QStringLiteral("pold_usrname"), originalUserName);
    // A unique-key refusal becomes DuplicateName, for example an update that renames an account to
    // a name another account already has.
    if (!write.exec(error))
        return isConstraintRefusal(write.query().lastError()) ? SaveResult::DuplicateName : SaveResult::Failed;
    // An update that matched no row, because the old name is gone, is a failure rather than a
    // silent no-op.
    if (!originalUserName.isEmpty() && write.query().numRowsAffected() != 1) {
        if (error)
            *error = missingAccount(originalUserName);
        return SaveResult::Failed;
    }
    QVariantMap after;
    // The after-row is read under the new name, since an update may have renamed the account.
    if (!ReadRowForAudit(m_db, QStringLiteral("market"), QStringLiteral("usrname"), change.userName, &after, error))
        return SaveResult::Failed;
    // The trail never holds a password's digest: only that it changed.
    const QString passwd = QStringLiteral("PASSWD");
    // before is empty on an insert, so adding an account never records a PasswordChange; an update
    // without a new password leaves both digests equal and records none.
    const bool passwordChanged = !before.isEmpty() && before.value(passwd) != after.value(passwd);
    before.remove(passwd);
    after.remove(passwd);
    AuditRecorder audit(m_db);
    // An update is filed under the name the account had before the change, so a rename is found
    // under its old name.
    const QString key = originalUserName.isEmpty() ? change.userName : originalUserName;
    audit.addChange(originalUserName.isEmpty() ? AuditAction::Insert : AuditAction::Update, QStringLiteral("market"), key,
                    before, after);
    if (passwordChanged)
        audit.add({AuditAction::PasswordChange, QStringLiteral("market"), change.userName, {}, {}, {}, {}});
    // && binds tighter than ?:, so the commit runs only after a good flush, and either failing
    // gives Failed.
    return audit.flush(error) && transaction.commit(error) ? SaveResult::Saved : SaveResult::Failed;
}
