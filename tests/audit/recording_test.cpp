// Every write leaves its rows in the audit trail, in its own transaction: a table of actions and the
// rows each leaves behind.
#include "audit_fixture.h"

#include "access/account_store.h"
#include "admin/data_backups.h"
#include "common/shared_state.h"
#include "db/data_folder.h"
#include "documents/document_kind.h"
#include "documents/edit_authority_panel.h"
#include "registers/project_register.h"
#include "ui/fake_dialogs.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <functional>

namespace {

// What one row of the trail must say; an empty text is not checked. before/after list the columns
// the row must hold with their values as JSON text.
struct ExpectedRow
{
    QString action;
    // Compared even when empty, unlike document and product, so rows without a table, such as
    // logins, grants and backups, must carry an empty table.
    QString table;
    QString document;
    QString product;
    // Only the listed keys are checked, so an empty map checks nothing. A listed column missing
    // from the row reads back as an invalid QVariant and fails the comparison.
    QVariantMap before;
    QVariantMap after;
    // Columns that must not be in after (an update records only what changed).
    QStringList unchanged;
};

// One step of a scenario. name labels the failures, act performs the write, and rows are what that
// write alone must add to the trail.
struct ActionCase
{
    const char *name;
    std::function<void()> act;
    // These are in the order the trail returns them. An empty list requires the action to write no
    // row at all.
    QList<ExpectedRow> rows;
};

class RecordingTest : public AuditFixture
{
protected:
    // Compares the rows of one action index by index against the expected list. A count mismatch
    // is fatal and ends the comparison for this action, since pairing rows by index would then
    // mean nothing.
    void expectRows(const ActionCase &action, const QList<AuditRow> &rows)
    {
        ASSERT_EQ(rows.size(), action.rows.size()) << action.name;
        for (int i = 0; i < rows.size(); ++i) {
            const AuditRow &row = rows.at(i);
            const ExpectedRow &expected = action.rows.at(i);
            // This gives messages such as "a goods-out line row 0", which tie each failure to its
            // action and row.
            const std::string where = std::string(action.name) + " row " + std::to_string(i);
            EXPECT_EQ(row.action, expected.action) << where;
            EXPECT_EQ(row.table, expected.table) << where;
            if (!expected.document.isEmpty())
                EXPECT_EQ(row.document, expected.document) << where;
            if (!expected.product.isEmpty())
                EXPECT_EQ(row.product, expected.product) << where;
            // The before and after values are stored as JSON text and parsed here, so each
            // expected key is compared as the variant of a JSON value.
            const QJsonObject before = json(row.before);
            const QJsonObject after = json(row.after);
            for (auto it = expected.before.cbegin(); it != expected.before.cend(); ++it)
                EXPECT_EQ(before.value(it.key()).toVariant(), it.value()) << where << " before " << it.key().toStdString();
            for (auto it = expected.after.cbegin(); it != expected.after.cend(); ++it)
                EXPECT_EQ(after.value(it.key()).toVariant(), it.value()) << where << " after " << it.key().toStdString();
            // Only the after image is checked for unchanged columns: an update must leave out any
            // column whose value did not change.
            for (const QString &column : expected.unchanged)
                EXPECT_FALSE(after.contains(column)) << where << " records unchanged " << column.toStdString();
            // Every row must be stamped with the user and level this test put in the shared state,
            // whichever store wrote it.
            EXPECT_EQ(row.user, Shared().CurrentUserName) << where;
            EXPECT_EQ(row.level, Shared().CurrentUserLevel) << where;
            EXPECT_FALSE(row.computer.isEmpty()) << where;
            // The time text must be exactly 19 characters, so any longer or shorter timestamp
            // format fails.
            EXPECT_EQ(row.time.size(), 19) << where;
        }
    }

    // Runs the actions in order and checks the trail chain once at the end. Later actions rely on
    // numbers and keys saved by earlier ones, so the order of the list matters.
    void runActions(const QList<ActionCase> &actions)
    {
        for (const ActionCase &action : actions) {
            // Taking the last sequence before the action means trail(before) returns only the rows
            // this action wrote.
            const qint64 before = lastSeq();
            action.act();
            // An ASSERT inside an act lambda leaves only the lambda. The fatal failure is checked
            // here so that the actions that depend on it do not run.
            if (HasFatalFailure())
                return;
            expectRows(action, trail(before));
        }
        // The whole trail's chain is verified after all actions. On failure, only the first
        // problem is printed, and value(0) yields an empty problem when the list is empty.
        const AuditChainReport chain = verify();
        EXPECT_TRUE(chain.ok()) << chain.problems.value(0).text().toStdString();
    }
};

TEST_F(RecordingTest, EachDocumentWriteLeavesItsRows)
{
    // Every row of this test must carry this user and level. They are cleared at the end because
    // the shared state outlives the test.
    Shared().CurrentUserName = QStringLiteral("somsri");
    Shared().CurrentUserLevel = 3;
    addProduct(QStringLiteral("K1"), 10);
    addProduct(QStringLiteral("K2"), 10);
    const auto out = openStore(GoodsOutKind());
    const auto in = openStore(GoodsInKind());
    ASSERT_TRUE(out && in);
    QString outNumber, inNumber;
    qint64 line = 0;
    QString error;
    // Builds a line from the product row the store reads, with the given quantity and unit price.
    // EXPECT is used rather than ASSERT because the lambda returns a value.
    const auto lineOf = [&](StockDocumentStore &store, const QString &product, double quantity, double price) {
        QVariantMap row;
        EXPECT_TRUE(store.readProduct(false, product, &row, &error));
        LineEntry entry = LineEntry::ofProduct(row);
        entry.quantity = quantity;
        entry.unitPrice = price;
        return entry;
    };
    // The steps share outNumber and line, so each step depends on the ones before it. The last
    // step expects only the header insert made by addHeader: the refused line adds nothing.
    const QList<ActionCase> actions = {
        {"a goods-out header",
         [&] { outNumber = addHeader(*out); },
         {{AuditAction::Insert, QStringLiteral("invoice"), {}, {}, {}, {{"CUST_NO", "C0001"}, {"SALE_NO", "E0001"}}, {}}}},
        {"a goods-out line",
         [&] {
             ASSERT_TRUE(addLine(*out, outNumber, QStringLiteral("K1"), 2).done());
             // The key of the new line is kept so that the next steps correct and delete that same
             // line.
             line = lineKeys(*out, outNumber).value(0);
         },
         {{AuditAction::Insert, QStringLiteral("invoice1"), {}, QStringLiteral("K1"), {}, {{"PRO_QTY", 2.0}, {"PRO_NO", "K1"}}, {}}}},
        {"the line corrected",
         [&] {
             LineEntry entry = lineOf(*out, QStringLiteral("K1"), 3, 0);
             // Setting the existing key makes saveLine update this line rather than add one.
             // Quantity moves 2→3, so the row must hold only PRO_QTY, without PRO_NO or PRO_NAME.
             entry.autoKey = line;
             ASSERT_TRUE(out->saveLine(outNumber, entry).done());
         },
         {{AuditAction::Update, QStringLiteral("invoice1"), {}, QStringLiteral("K1"), {{"PRO_QTY", 2.0}}, {{"PRO_QTY", 3.0}},
           {QStringLiteral("PRO_NO"), QStringLiteral("PRO_NAME")}}}},
        {"the line deleted keeps its values",
         [&] { ASSERT_TRUE(out->deleteLine(outNumber, line).done()); },
         {{AuditAction::Delete, QStringLiteral("invoice1"), {}, QStringLiteral("K1"),
           {{"PRO_QTY", 3.0}, {"PRO_NO", "K1"}, {"PRO_NAME", QStringLiteral("สินค้า K1")}}, {}, {}}}},
        {"the header changed",
         [&] {
             QVariantMap header;
             ASSERT_TRUE(out->readHeader(outNumber, &header, &error));
             // REF_ORDER starts as an empty text, so the update row must show "" before and
             // "PO-77" after, leaving out CUST_NO and INV_DATE.
             header.insert(QStringLiteral("REF_ORDER"), QStringLiteral("PO-77"));
             ASSERT_TRUE(out->updateHeader(header).done());
         },
         {{AuditAction::Update, QStringLiteral("invoice"), {}, {}, {{"REF_ORDER", ""}}, {{"REF_ORDER", "PO-77"}},
           {QStringLiteral("CUST_NO"), QStringLiteral("INV_DATE")}}}},
        {"the empty document deleted",
         [&] { ASSERT_TRUE(out->deleteDocument(outNumber).done()); },
         {{AuditAction::Delete, QStringLiteral("invoice"), {}, {}, {{"REF_ORDER", "PO-77"}}, {}, {}}}},
        {"a goods-in document posted whole, with its totals",
         [&] {
             QVariantMap header = in->newHeader();
             header.insert(QStringLiteral("CUST_NO"), QStringLiteral("S0001"));
             // Posting writes the header, both lines and then the totals in one action. The total
             // is 2×10 + 1×5 = 25, so the trail gets four rows, ending with an update of TOTAL
             // from 0 to 25.
             const StockWriteResult posted = in->postDocument(
                 header, {lineOf(*in, QStringLiteral("K1"), 2, 10), lineOf(*in, QStringLiteral("K2"), 1, 5)}, QStringLiteral("000001"));
             ASSERT_TRUE(posted.done()) << posted.error.toStdString();
             // The posted number is kept so that every order0 and order1 row can be checked
             // against it after the run.
             inNumber = posted.number;
         },
         {{AuditAction::Insert, QStringLiteral("order0"), {}, {}, {}, {}, {}},
          {AuditAction::Insert, QStringLiteral("order1"), {}, QStringLiteral("K1"), {}, {{"UNIT_PRICE", 10.0}}, {}},
          {AuditAction::Insert, QStringLiteral("order1"), {}, QStringLiteral("K2"), {}, {{"UNIT_PRICE", 5.0}}, {}},
          {AuditAction::Update, QStringLiteral("order0"), {}, {}, {{"TOTAL", 0.0}}, {{"TOTAL", 25.0}, {"SUM_TOTAL", 25.0}}, {}}}},
        {"a refused line leaves nothing",
         [&] { EXPECT_EQ(addLine(*out, addHeader(*out), QStringLiteral("K2"), 1000).status, StockWriteResult::Status::NotEnoughStock); },
         {{AuditAction::Insert, QStringLiteral("invoice"), {}, {}, {}, {}, {}}}},
    };
    runActions(actions);
    // Every row of a document names it.
    for (const AuditRow &row : trail()) {
        // Only the goods-in tables are checked, and every row in them must name the posted
        // document.
        if (row.table == u"order0" || row.table == u"order1")
            EXPECT_EQ(row.document, inNumber);
    }
    Shared().CurrentUserName.clear();
    Shared().CurrentUserLevel = 0;
}

TEST_F(RecordingTest, RegistersAccountsLoginsGrantsAndMaintenanceLeaveTheirRows)
{
    Shared().CurrentUserName = QStringLiteral("somsri");
    Shared().CurrentUserLevel = 2;
    QString error;
    // The project register store must open, with its error shown otherwise, before any of its
    // saves are tried.
    const auto projects = OpenRegisterStore(ProjectTable(), &error);
    ASSERT_TRUE(projects) << error.toStdString();
    const AccountStore accounts(db());
    const auto out = openStore(GoodsOutKind());
    ASSERT_TRUE(out);
    FakeDialogs dialogs;
    EditAuthorityPanel panel(out.get(), nullptr);
    const QString admin = QString::fromUtf16(kAdminPassword);
    QTemporaryDir backups;
    // Every project built here has the key P1, so the add, the rename and the delete all act on
    // the same record.
    const auto project = [](const char *name) {
        return QVariantMap{{"PROJ_NO", "P1"}, {"PROJ_NAME", QString::fromUtf8(name)}, {"PROJ_DESC", ""}};
    };
    // The account used by the account steps, added with level 3 and password pw1.
    const AccountChange somying{QStringLiteral("E0001"), QStringLiteral("สมหญิง"), QStringLiteral("somying"), 3,
                                QStringLiteral("pw1")};
    // The login call must succeed even for a wrong password, since the outcome carries whether it
    // was accepted. recordLogin then writes the Login or LoginFailed row.
    const auto login = [&](const QString &name, const QString &password) {
        LoginOutcome outcome;
        ASSERT_TRUE(accounts.login(name, password, &outcome, &error));
        ASSERT_TRUE(accounts.recordLogin(name, outcome, &error)) << error.toStdString();
    };
    const QList<ActionCase> actions = {
        {"a project added",
         [&] { ASSERT_EQ(projects->save(true, project("งาน"), {}, &error), RegisterSource::SaveResult::Saved) << error.toStdString(); },
         {{AuditAction::Insert, QStringLiteral("project"), {}, {}, {}, {{"PROJ_NO", "P1"}, {"PROJ_NAME", "งาน"}}, {}}}},
        {"the project renamed",
         [&] { ASSERT_EQ(projects->save(false, project("งานใหม่"), QStringLiteral("P1"), &error), RegisterSource::SaveResult::Saved); },
         {{AuditAction::Update, QStringLiteral("project"), {}, {}, {{"PROJ_NAME", "งาน"}}, {{"PROJ_NAME", "งานใหม่"}},
           {QStringLiteral("PROJ_NO")}}}},
        {"the project deleted", [&] { ASSERT_TRUE(projects->remove(QStringLiteral("P1"), &error)); },
         {{AuditAction::Delete, QStringLiteral("project"), {}, {}, {{"PROJ_NAME", "งานใหม่"}}, {}, {}}}},
        {"an account added, its password not kept",
         [&] { ASSERT_EQ(accounts.addAccount(somying, &error), AccountStore::SaveResult::Saved) << error.toStdString(); },
         {{AuditAction::Insert, QStringLiteral("market"), {}, {}, {}, {{"USRNAME", "somying"}, {"AC1", 3}}, {QStringLiteral("PASSWD")}}}},
        {"its password changed in the account editor",
         [&] {
             // Only the password differs, so the row is a PasswordChange with no before or after
             // image checked.
             AccountChange change = somying;
             change.newPassword = QStringLiteral("pw2");
             ASSERT_EQ(accounts.updateAccount(QStringLiteral("somying"), change, &error), AccountStore::SaveResult::Saved);
         },
         {{AuditAction::PasswordChange, QStringLiteral("market"), {}, {}, {}, {}, {}}}},
        {"its level raised", [&] {
             AccountChange change = somying;
             change.ac1 = 2;
             // Clearing the new password keeps this a plain Update of AC1 from 3 to 2, with NAME
             // left out as unchanged.
             change.newPassword.clear();
             ASSERT_EQ(accounts.updateAccount(QStringLiteral("somying"), change, &error), AccountStore::SaveResult::Saved);
         },
         {{AuditAction::Update, QStringLiteral("market"), {}, {}, {{"AC1", 3}}, {{"AC1", 2}}, {QStringLiteral("NAME")}}}},
        {"its password reset", [&] { ASSERT_TRUE(accounts.setPassword(QStringLiteral("somying"), QStringLiteral("pw3"), &error)); },
         {{AuditAction::PasswordReset, QStringLiteral("market"), {}, {}, {}, {}, {}}}},
        {"a login", [&] { login(QStringLiteral("somying"), QStringLiteral("pw3")); },
         {{AuditAction::Login, {}, {}, {}, {}, {{"USRNAME", "somying"}, {"LEVEL", 2}}, {}}}},
        {"a failed login", [&] { login(QStringLiteral("somying"), QStringLiteral("wrong")); },
         {{AuditAction::LoginFailed, {}, {}, {}, {}, {{"USRNAME", "somying"}, {"KNOWN", true}}, {}}}},
        {"the authority panel's grant",
         [&] {
             // The fields are reached by object name and filled as a user would fill them. The
             // click must record a Grant by admin at level 1 to the current user, somsri.
             panel.open();
             panel.findChild<QLineEdit *>(QStringLiteral("AuthorityUser"))->setText(QStringLiteral("admin"));
             panel.findChild<QLineEdit *>(QStringLiteral("AuthorityPassword"))->setText(admin);
             panel.GrantClick();
         },
         {{AuditAction::Grant, {}, {}, {}, {},
           {{"GRANTED_BY", "admin"}, {"GRANTOR_LEVEL", 1}, {"GRANTED_TO", "somsri"}, {"FOR", "correct or delete document lines"}}, {}}}},
        {"a refused grant leaves nothing",
         [&] {
             // The wrong password must refuse the grant, writing no row and showing one message.
             panel.open();
             panel.findChild<QLineEdit *>(QStringLiteral("AuthorityUser"))->setText(QStringLiteral("admin"));
             panel.findChild<QLineEdit *>(QStringLiteral("AuthorityPassword"))->setText(QStringLiteral("nope"));
             panel.GrantClick();
         },
         {}},
        {"a backup",
         [&] {
             BackupOutcome outcome;
             // The backup is made of the fixture's database into a temporary folder, and it must
             // leave a Backup row.
             ASSERT_TRUE(MakeBackup(folder.databasePath(), backups.path(), &outcome, &error)) << error.toStdString();
         },
         {{AuditAction::Backup, {}, {}, {}, {}, {}, {}}}},
    };
    runActions(actions);
    // Only the refused grant shows a message, so exactly one dialog is expected.
    EXPECT_EQ(dialogs.shown().size(), 1) << "the refused grant's message";
    Shared().CurrentUserName.clear();
    Shared().CurrentUserLevel = 0;
}

} // namespace
