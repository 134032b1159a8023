#pragma once

#include "audit/audit_query.h"
#include "engine/connection.h"

#include <QWidget>

#include <memory>

class AuditRowsModel;
class DatePicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The window "ประวัติการแก้ไขข้อมูล" (levels 1 and 2): the audit trail filtered by a date range,
// user, action, document number and product code, each change with its values before and after side
// by side. Level 1 archives the rows before the first day to a file. The reading is ReadAuditRows'
// and the archive ArchiveAuditRows'; the window shows their answers.
class TAudit_Trail : public QWidget
{
    Q_OBJECT
public:
    explicit TAudit_Trail(QWidget *parent = nullptr);
    ~TAudit_Trail() override;

    static QString caption() { return QStringLiteral("ประวัติการแก้ไขข้อมูล"); }
    // The window on one document's history (from the document window).
    static TAudit_Trail *forDocument(const QString &number);

    DatePicker *fromDate() const { return m_from; }
    DatePicker *toDate() const { return m_to; }
    QLineEdit *userBox() const { return m_user; }
    QComboBox *actionBox() const { return m_action; }
    QLineEdit *documentBox() const { return m_document; }
    QLineEdit *productBox() const { return m_product; }
    QPushButton *showButton() const { return m_show; }
    QPushButton *archiveButton() const { return m_archive; }
    QTableView *grid() const { return m_grid; }
    AuditRowsModel *model() const { return m_model; }
    QLabel *countLabel() const { return m_count; }

    // The filter the boxes make.
    AuditFilter filter() const;

private:
    void build();
    void ShowClick();
    void ArchiveClick();

    std::unique_ptr<Connection> m_connection;
    DatePicker *m_from = nullptr;
    DatePicker *m_to = nullptr;
    QLineEdit *m_user = nullptr;
    QComboBox *m_action = nullptr;
    QLineEdit *m_document = nullptr;
    QLineEdit *m_product = nullptr;
    QPushButton *m_show = nullptr;
    QPushButton *m_archive = nullptr;
    QTableView *m_grid = nullptr;
    AuditRowsModel *m_model = nullptr;
    QLabel *m_count = nullptr;
};
