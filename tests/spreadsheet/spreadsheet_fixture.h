#pragma once

#include "temp_data_folder.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class Connection;

// A file of bytes in a temporary folder: the fixtures the tests make.
QString WriteTestFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes);

// An XLSX workbook made of the parts given (name, XML), as a spreadsheet program stores it.
QString WriteTestWorkbook(const QTemporaryDir &dir, const QString &name, const QList<QPair<QString, QByteArray>> &parts);

// The parts of a workbook with one sheet "Sheet1" holding sheetData, with the shared texts given
// and a second cell style (s="1") that shows dates.
QList<QPair<QString, QByteArray>> OneSheetWorkbook(const QByteArray &sheetData, const QStringList &sharedStrings,
                                                   const QString &secondSheet = {});

// A fresh data folder in use with a connection of the test's own on it.
struct ImportData
{
    explicit ImportData(bool demo = false);
    ~ImportData();
    QSqlDatabase db() const;
    int count(const QString &table) const;

    TempDataFolder folder;
    std::unique_ptr<Connection> connection;
};
