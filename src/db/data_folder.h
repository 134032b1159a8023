#pragma once

#include "engine/server_config.h"

#include <QSqlDatabase>
#include <QString>

// Creates a data folder: data.abs with every table, the settings row and the account "admin"
// (level 1, password "9806"), plus the default pictures logo.bmp, larderon.jpg and picture/temp.jpg.
// With demo, adds a small Thai data set (products, parties, employees with accounts of every level,
// projects and documents of each kind in this and the previous month). Refuses an empty folder
// name and a folder that already holds data.abs; pictures already there are kept when they load
// (a broken one is written again). Every file is written whole: the pictures through a temporary
// name, the database under a work name of its own run, put in place only when complete and never
// over a data.abs that a simultaneous run finished first. The new data.abs has the permissions the
// umask leaves and the folder's group (where the system allows). A link, device or FIFO where a
// picture or the picture folder goes is refused. A run that fails removes what it made (folders,
// pictures, its work file); a folder that was there keeps what it held. Work files of killed runs
// are removed by the next run.
bool CreateDataFolder(const QString &folder, bool demo, QString *error);

// What a new data folder starts with besides the tables and the pictures.
struct NewData
{
    bool demo = false;
    // The settings row's business name (OF_NAME); empty keeps the default text (or the demo company).
    QString businessName;
    // The first administrator's password; empty gives the announced kAdminPassword.
    QString adminPassword;
};

// The same with the business name and the administrator's password set in the transaction that
// builds the database, so that data.abs never holds the announced password when another is given.
bool CreateDataFolder(const QString &folder, const NewData &data, QString *error);

// A folder made with demonstration data carries this file, so that the program can say so.
inline constexpr char kDemoMarkerFile[] = "demo.txt";
bool IsDemoDataFolder(const QString &folder);

// The same on a database server: the tables, the settings row and the first administrator (and
// with demo the demo data) in one transaction in an empty database of the server, then
// "server.ini" naming it in folder (the pictures stay in the folder). Refuses a database that
// already holds any table of the program, and a folder that holds data.abs or server.ini.
bool CreateServerDataFolder(const QString &folder, const ServerConfig &server, bool demo, QString *error);

// False, with the table named in error, when the server's database holds any of the program's
// tables.
bool ServerHoldsNoProgramData(QSqlDatabase db, QString *error);

// The announced password of the first administrator account.
inline constexpr char16_t kAdminPassword[] = u"9806";
