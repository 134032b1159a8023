#pragma once

#include <QDialog>
#include <QSqlDatabase>

class QCheckBox;
class QComboBox;
class QLineEdit;

// "พิมพ์สติ๊กเกอร์" of the goods-in window: the sticker job filled with the document's lines (each
// product as many stickers as its quantity) on the sheet and symbology chosen, with the positions
// already used on the first sheet and the sheet's offsets; the sheets open in the print preview.
class DocumentStickersDialog : public QDialog
{
    Q_OBJECT
public:
    DocumentStickersDialog(QSqlDatabase db, const QString &number, QWidget *parent = nullptr);

    QComboBox *sheet() const { return m_sheet; }
    QComboBox *symbology() const { return m_symbology; }
    QLineEdit *usedPositions() const { return m_used; }

public slots:
    void PrintClick();

private:
    QSqlDatabase m_db;
    QString m_number;
    QComboBox *m_sheet = nullptr;
    QComboBox *m_symbology = nullptr;
    QLineEdit *m_used = nullptr;
    QLineEdit *m_top = nullptr;
    QLineEdit *m_left = nullptr;
    QCheckBox *m_names = nullptr;
    QCheckBox *m_lines = nullptr;
};
