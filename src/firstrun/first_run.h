#pragma once

#include <QString>

// What the first-run window does, without the window: the three ways to a data folder when the
// working folder has no app_path.txt yet. Each either ends with the data folder written into
// app_path.txt of the working folder (whole, the folder ending with its separator), or writes
// nothing there and says why: a Thai message with an English gloss in brackets, for the window
// to show.
class FirstRunSetup
{
public:
    // workingFolder: where app_path.txt goes (made when it does not exist yet).
    explicit FirstRunSetup(QString workingFolder);

    // The folder offered for a new shop's data: Larderon/data/ in the user's home folder.
    static QString OfferedDataFolder();
    // The demo folder beside a data folder: demo/ in the same parent folder.
    static QString DemoFolderBeside(const QString &dataFolder);
    // A folder as typed: a leading "~" is the home folder; the result is absolute and clean, ends
    // with "/", and is empty for an empty or relative text.
    static QString FolderOf(const QString &typed);

    struct NewShop
    {
        QString folder;
        QString businessName;
        QString password;
        QString passwordAgain;
    };

    // A new shop: a new data folder (empty or not there yet) made whole with the business name in
    // the settings and the administrator's new password, so the announced password is never live
    // on it.
    bool createShop(const NewShop &shop);
    // Existing data: a folder holding data.abs or server.ini, accepted only once its data opens.
    bool openExisting(const QString &folder);
    // The demonstration data: made in folder when it is empty or not there yet, or a demo folder
    // made before, checked like existing data.
    bool tryDemo(const QString &folder);

    // After success: the data folder now named by app_path.txt.
    const QString &dataFolder() const { return m_dataFolder; }
    // After a failure: what went wrong.
    const QString &message() const { return m_message; }

private:
    bool fail(const QString &thai, const QString &english);
    // The folder is one to make data in: not a file, not holding data, empty or not there.
    bool checkNewFolder(const QString &folder);
    // The data of the folder opens and has the settings row.
    bool checkData(const QString &folder);
    // Makes the data in a work folder beside folder, then renames it into place.
    bool makeData(const QString &folder, bool demo, const QString &businessName, const QString &password);
    bool remember(const QString &folder);

    QString m_workingFolder;
    QString m_dataFolder;
    QString m_message;
};
