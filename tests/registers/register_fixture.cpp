/*
 * Sets up each register test on a data folder and an open data connection, and flushes deferred
 * widget deletes after each test. The fixture helpers run SQL through db(), and the free helpers
 * find actions or widgets in a window by object name.
 */
#include "register_fixture.h"
#include "test_rows.h"

#include "db/row_insert.h"
#include "db/sql_statement.h"

#include <QCoreApplication>
#include <QEvent>

void RegisterFixture::SetUp()
{
    // A fatal failure here ends SetUp, and gtest then skips the test body.
    ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
    folder.use();
    QString error;
    m_connection = OpenDataConnection(&error);
    ASSERT_TRUE(m_connection) << error.toStdString();
}

void RegisterFixture::TearDown()
{
    // Widgets closed with deleteLater during the test are destroyed here, so none outlive the
    // test.
    FlushDeletes();
}

void RegisterFixture::insert(const QString &table, const QVariantMap &values)
{
    InsertTestRow(db(), table, values);
}

QVariant RegisterFixture::scalar(const QString &sql, const QVariantMap &values)
{
    return TestScalar(db(), sql, values);
}

int RegisterFixture::count(const QString &table)
{
    // The table name is spliced into the SQL text, not bound, so it must be a plain table name.
    return scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

QAction *Action(QWidget &window, const char *name)
{
    return window.findChild<QAction *>(QString::fromLatin1(name));
}

void Trigger(QWidget &window, const char *name)
{
    QAction *action = Action(window, name);
    // ASSERT_NE returns from Trigger alone, not from the calling test.
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
}

bool Enabled(QWidget &window, const char *name)
{
    // An action of that name wins; a widget is looked up only when no action has the name.
    if (QAction *action = Action(window, name))
        return action->isEnabled();
    QWidget *widget = window.findChild<QWidget *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget && widget->isEnabled();
}

void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
