#pragma once

#include "reports/product_lists.h"
#include "reports/register_listings.h"
#include "reports/report_window.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

// The product register listing: a search over the products by one of six choices with each
// product's stock on hand, printed and exported to "Report_Product.csv" in the data folder.
class Tfind_product_code : public ReportWindow
{
    Q_OBJECT
public:
    explicit Tfind_product_code(QWidget *parent = nullptr);

    static QString caption() { return QStringLiteral(" ทะเบียนสินค้า"); }

    QPushButton *printButton() const { return m_print; }
    QPushButton *exportButton() const { return m_export; }
    QButtonGroup *searchChoice() const { return m_search; } // ProductSearch in order
    QButtonGroup *sortChoice() const { return m_sort; }     // 0 name, 1 code
    QLabel *prompt() const { return m_prompt; }
    QLineEdit *textBox() const { return m_text; }
    // The rows listed, by column name.
    QList<QVariantMap> rows() const { return RowsAsMaps(m_rows, ProductListColumns(ProductListDetail::Listed)); }

private:
    void runSearch();
    void SearchChoiceClick();
    void ListCellClick(int row, int column);
    void ListDoubleClick(int row);
    void PrintClick();
    void ExportClick();

    QPushButton *m_print = nullptr;
    QPushButton *m_export = nullptr;
    QButtonGroup *m_search = nullptr;
    QButtonGroup *m_sort = nullptr;
    QLabel *m_prompt = nullptr;
    QLineEdit *m_text = nullptr;
    PostedSumsLookup m_sums;
    QList<ProductListRow> m_rows;
};
