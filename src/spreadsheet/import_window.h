#pragma once

#include "spreadsheet/importer.h"

#include <QWidget>

class DatePicker;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

// The window "นำเข้าข้อมูล": a file and a kind chosen, the file's columns matched by their headers
// (each can be matched again or left out from the drop-down above it), a preview of every row with
// the refused ones marked and the reason beside them, the counts, a progress bar with a cancel
// for large files, then "นำเข้า" writes every accepted row in one transaction, or nothing. The
// work is the Importer's; the window shows what it answers.
class Timport_data : public QWidget
{
    Q_OBJECT
public:
    explicit Timport_data(QWidget *parent = nullptr);
    ~Timport_data() override;

    static QString caption() { return QStringLiteral(" นำเข้าข้อมูล"); }

    QLineEdit *fileBox() const { return m_file; }
    QComboBox *kindBox() const { return m_kind; }
    QLineEdit *sheetBox() const { return m_sheet; }
    QComboBox *encodingBox() const { return m_encoding; }
    QCheckBox *updateBox() const { return m_update; }
    DatePicker *datePicker() const { return m_date; }
    QPushButton *readButton() const { return m_read; }
    QPushButton *importButton() const { return m_import; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Row 0 holds a drop-down per column of the file; the rows below, the file's rows; the last
    // column the reason of a refused row.
    QTableWidget *preview() const { return m_preview; }
    QComboBox *columnChoice(int fileColumn) const;
    QLabel *countsLabel() const { return m_counts; }
    QProgressBar *progressBar() const { return m_progress; }
    const ImportSummary &summary() const { return m_summary; }

public slots:
    void BrowseClick();
    void ReadClick();
    void ImportClick();
    void CancelClick();

private:
    ImportOptions options() const;
    ColumnMapping chosenMapping() const;
    void showMapping(const QStringList &headers, const ColumnMapping &mapping);
    void checkRows();
    void markRefusals();
    bool progress(qint64 done, qint64 total);
    void setRunning(bool running);
    void kindChanged();
    void showFailure(const SheetFailure &failure);

    QLineEdit *m_file = nullptr;
    QPushButton *m_browse = nullptr;
    QComboBox *m_kind = nullptr;
    QLineEdit *m_sheet = nullptr;
    QComboBox *m_encoding = nullptr;
    QCheckBox *m_update = nullptr;
    DatePicker *m_date = nullptr;
    QLabel *m_dateCaption = nullptr;
    QPushButton *m_read = nullptr;
    QTableWidget *m_preview = nullptr;
    QLabel *m_counts = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_close = nullptr;
    QStringList m_headers;
    ImportSummary m_summary;
    bool m_checked = false;
    bool m_cancelRequested = false;
    bool m_running = false;
};
