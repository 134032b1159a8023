// The window "ประวัติการแก้ไขข้อมูล" offscreen: its filters select the rows, the grid shows the values
// before and after side by side, and a document's history opens on that document alone.
#include "audit_fixture.h"

#include "audit/audit_rows_model.h"
#include "audit/audit_window.h"
#include "common/shared_state.h"
#include "documents/document_kind.h"
#include "ui/date_picker.h"
#include "ui/fake_dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Filled by KeepWarning only while it is the installed handler, and cleared before each use.
QStringList g_warnings;

void KeepWarning(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Only warnings are kept; debug, info and critical messages are ignored.
    if (type == QtWarningMsg)
        g_warnings.append(message);
}

class AuditWindowTest : public AuditFixture
{
protected:
    void SetUp() override
    {
        AuditFixture::SetUp();
        // If the base SetUp failed an assertion, the fixture is not ready, so nothing is added.
        if (HasFatalFailure())
            return;
        // Two users write the trail. somsri, at level 3, adds the first document and its K1 line:
        // 2 rows. boss, at level 1, adds the second document, adds its K2 line and deletes it: 3
        // rows. That makes 5 rows in all, which the filter cases below count.
        addProduct(QStringLiteral("K1"), 10);
        addProduct(QStringLiteral("K2"), 10);
        const auto out = openStore(GoodsOutKind());
        ASSERT_TRUE(out);
        Shared().CurrentUserName = QStringLiteral("somsri");
        Shared().CurrentUserLevel = 3;
        first = addHeader(*out);
        ASSERT_TRUE(addLine(*out, first, QStringLiteral("K1"), 2).done());
        Shared().CurrentUserName = QStringLiteral("boss");
        Shared().CurrentUserLevel = 1;
        second = addHeader(*out);
        ASSERT_TRUE(addLine(*out, second, QStringLiteral("K2"), 1).done());
        const qint64 line = lineKeys(*out, second).value(0);
        ASSERT_TRUE(out->deleteLine(second, line).done());
    }
    // The shared user is reset so that later tests do not run as boss.
    void TearDown() override
    {
        Shared().CurrentUserName.clear();
        Shared().CurrentUserLevel = 0;
    }

    QString first, second;
    FakeDialogs dialogs;
};

TEST_F(AuditWindowTest, TheFiltersSelectTheRows)
{
    TAudit_Trail window;
    const auto rowsShown = [&window] { return window.model()->rowCount(); };
    EXPECT_EQ(rowsShown(), 5) << "this month's rows at opening";
    const struct
    {
        const char *name;
        const char *user;
        const char *action;
        QString document;
        const char *product;
        int rows;
    } cases[] = {
        {"everything", "", "", {}, "", 5},
        {"one user", "somsri", "", {}, "", 2},
        {"one action", "", "delete", {}, "", 1},
        {"one document", "", "", second, "", 3},
        {"one product", "", "", {}, "K1", 1},
        {"a user and a document of another", "somsri", "", second, "", 0},
    };
    for (const auto &c : cases) {
        window.userBox()->setText(QString::fromUtf8(c.user));
        // findData gives -1 for an action not in the box; qMax turns that into index 0, the box's
        // first entry.
        window.actionBox()->setCurrentIndex(qMax(0, window.actionBox()->findData(QString::fromUtf8(c.action))));
        window.documentBox()->setText(c.document);
        window.productBox()->setText(QString::fromUtf8(c.product));
        window.showButton()->click();
        EXPECT_EQ(rowsShown(), c.rows) << c.name;
    }
    // Days before the rows were recorded select none of them.
    window.userBox()->clear();
    window.actionBox()->setCurrentIndex(0);
    window.documentBox()->clear();
    window.productBox()->clear();
    // A range ending yesterday excludes every row written today during SetUp.
    window.fromDate()->setDate(QDate::currentDate().addDays(-10));
    window.toDate()->setDate(QDate::currentDate().addDays(-1));
    window.showButton()->click();
    EXPECT_EQ(rowsShown(), 0);
    // Filters that match nothing must show an empty grid, not a message box.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
}

TEST_F(AuditWindowTest, TheGridShowsBeforeAndAfterSideBySideNewestFirst)
{
    TAudit_Trail window;
    // K2 has two rows, the line's insert and its delete. Newest first, the delete is row 0.
    window.productBox()->setText(QStringLiteral("K2"));
    window.showButton()->click();
    ASSERT_EQ(window.model()->rowCount(), 2);
    const auto cell = [&window](int row, int column) {
        return window.model()->index(row, column).data().toString();
    };
    EXPECT_EQ(cell(0, AuditRowsModel::Action), AuditAction::Delete);
    // A delete has only before values and an insert only after values. The missing side reads as
    // an empty string.
    EXPECT_TRUE(cell(0, AuditRowsModel::Before).contains(QStringLiteral("PRO_QTY = 1"))) << cell(0, AuditRowsModel::Before).toStdString();
    EXPECT_EQ(cell(0, AuditRowsModel::After), QString());
    EXPECT_EQ(cell(1, AuditRowsModel::Action), AuditAction::Insert);
    EXPECT_EQ(cell(1, AuditRowsModel::Before), QString());
    EXPECT_TRUE(cell(1, AuditRowsModel::After).contains(QStringLiteral("PRO_NO = K2")));
    EXPECT_EQ(cell(1, AuditRowsModel::User), QStringLiteral("boss"));
    EXPECT_EQ(cell(1, AuditRowsModel::Document), second);
    EXPECT_EQ(window.model()->headerData(AuditRowsModel::Before, Qt::Horizontal).toString(), QStringLiteral("ก่อนแก้ไข"));
    EXPECT_EQ(window.model()->headerData(AuditRowsModel::After, Qt::Horizontal).toString(), QStringLiteral("หลังแก้ไข"));
}

TEST_F(AuditWindowTest, ADocumentsHistoryShowsThatDocumentAloneAndOnlyLevelOneArchives)
{
    Shared().CurrentUserLevel = 2;
    // The window is switched off from deleting itself on close, so the unique_ptr is its only
    // owner. At level 2 the archive button stays hidden.
    std::unique_ptr<TAudit_Trail> window(TAudit_Trail::forDocument(first));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(window->documentBox()->text(), first);
    // The first document has two rows, its header and its K1 line.
    ASSERT_EQ(window->model()->rowCount(), 2);
    for (int line = 0; line < window->model()->rowCount(); ++line)
        EXPECT_EQ(window->model()->row(line).document, first);
    // isVisibleTo is used because the window is never shown, so isVisible would be false whatever
    // the level.
    EXPECT_FALSE(window->archiveButton()->isVisibleTo(window.get()));
    Shared().CurrentUserLevel = 1;
    TAudit_Trail owner;
    EXPECT_TRUE(owner.archiveButton()->isVisibleTo(&owner));
}

// The grid reads the rows in blocks as they come into view: every line, across the blocks, is the row
// the filter puts there.
TEST_F(AuditWindowTest, TheGridsBlocksHoldTheFiltersRowsInOrder)
{
    QString error;
    // 450 Backup events are keyed 0 to 449. With newestFirst, line n holds key 449 - n.
    for (int i = 0; i < 450; ++i)
        ASSERT_TRUE(RecordAuditEvent(db(), AuditAction::Backup, QString::number(i), {{QStringLiteral("N"), i}}, &error));
    AuditRowsModel model;
    AuditFilter filter;
    filter.action = AuditAction::Backup;
    filter.newestFirst = true;
    ASSERT_TRUE(model.load(db(), filter, &error)) << error.toStdString();
    ASSERT_EQ(model.rowCount(), 450);
    // The lines are checked at both ends and on either side of 200 and 400.
    for (const int line : {449, 0, 199, 200, 201, 399, 400}) {
        const AuditRow row = model.row(line);
        EXPECT_EQ(row.action, AuditAction::Backup) << line;
        EXPECT_EQ(row.key, QString::number(449 - line)) << line;
    }
    // No read of any block failed while the lines were fetched.
    EXPECT_TRUE(model.lastError().isEmpty()) << model.lastError().toStdString();
}

// Closing the window closes its connection after the grid's rows are gone: nothing is left reading
// through a closed connection, and the driver has nothing to warn of.
TEST_F(AuditWindowTest, ClosingTheWindowLeavesNoReaderOnItsConnection)
{
    // The window is made on the heap so that it is destroyed at a chosen moment, while the handler
    // is installed.
    auto *window = new TAudit_Trail;
    ASSERT_GT(window->model()->rowCount(), 0);
    g_warnings.clear();
    // The handler covers only the delete, so only warnings raised while closing are caught. The
    // previous handler is back in place before the result is checked.
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarning);
    delete window;
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
}

} // namespace
