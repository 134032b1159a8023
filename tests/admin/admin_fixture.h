#pragma once

#include "db/data_connection.h"
#include "temp_data_folder.h"
#include "test_rows.h"
#include "ui/fake_dialogs.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh demo data folder on the engine of the run, a working folder whose app_path.txt names it,
// and the dialogs answered by a fake.
class AdminFixture : public ::testing::Test
{
protected:
    AdminFixture();
    void SetUp() override;

    QString workingFolder() const { return m_working.path(); }
    void writeAppPath(const QString &text) const;
    QString appPathText() const;
    // A connection of the test's own to the folder's data (a window's connection, limit 5).
    std::unique_ptr<Connection> connect() const;
    // Runs one statement on a connection that leaves the data version alone.
    void exec(const QString &sql, const QVariantMap &values = {}) const;
    int count(const QString &table) const;

    TempDataFolder folder;
    FakeDialogs dialogs;

private:
    QTemporaryDir m_working;
};

// Every row of every table of the data, each as one text, table by table in key order: what a
// restore must give back exactly.
QStringList DataRows(QSqlDatabase db);

