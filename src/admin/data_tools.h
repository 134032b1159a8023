#pragma once

#include "admin/data_backups.h"
#include "engine/connection.h"

#include <QList>
#include <QWidget>

#include <memory>

class QLineEdit;
class QPushButton;
class QTableWidget;

// The database tools window: compaction and repair of the data through the engine's proven
// operations (on a server the server's VACUUM (ANALYZE) and REINDEX), and, in a part shown on
// demand below them, backup and restore of the data in the folder's "backup/". Each operation first reads app_path.txt again and points
// DatabasePath at its folder; afterwards the window opens its own connection again and shows the
// company name. A failed compaction leaves Compact and Repair disabled until the window is opened
// again.
class Tdata_tools : public QWidget
{
    Q_OBJECT
public:
    explicit Tdata_tools(const QString &workingFolder, QWidget *parent = nullptr);
    ~Tdata_tools() override;

    static QString caption() { return QStringLiteral(" Data Tools"); }
    // The window as it opens, and with its backup part shown.
    static constexpr int kWidth = 473;
    static constexpr int kHeight = 191;
    static constexpr int kHeightWithBackups = 431;

    QPushButton *compactButton() const { return m_compact; }
    QPushButton *repairButton() const { return m_repair; }
    QPushButton *backupButton() const { return m_backup; }
    QPushButton *restoreButton() const { return m_restore; }
    QPushButton *closeButton() const { return m_close; }
    // Shows and hides backup and restore below the window's own controls.
    QPushButton *backupPartButton() const { return m_backupPartButton; }
    QLineEdit *companyBox() const { return m_company; }
    // The backups of the data, newest first, one row each (date, time, size).
    QTableWidget *backupList() const { return m_list; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CompactClick();
    void RepairClick();
    void BackupClick();
    void RestoreClick();
    void BackupPartToggled(bool shown);
    // Step 1 of every operation: DatabasePath from app_path.txt; false (reported) when unreadable.
    bool pointAtData();
    // The window's own connection to DatabasePath; false (reported) when it cannot be opened.
    bool openConnection();
    // After an operation: the connection opened again and the company name shown.
    void showCompany();
    void setButtonsEnabled(bool enabled);
    // Lists the backups of the data of databasePath.
    void showBackups(const QString &databasePath);

    QString m_workingFolder;
    bool m_activated = false;
    bool m_maintenanceStopped = false; // after a failed compaction
    std::unique_ptr<Connection> m_connection;
    QList<BackupFile> m_backups;
    QPushButton *m_compact = nullptr;
    QPushButton *m_repair = nullptr;
    QPushButton *m_backup = nullptr;
    QPushButton *m_restore = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_backupPartButton = nullptr;
    QWidget *m_backupPart = nullptr;
    QLineEdit *m_company = nullptr;
    QTableWidget *m_list = nullptr;
};
