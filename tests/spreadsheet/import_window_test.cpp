#include "spreadsheet_fixture.h"

#include "spreadsheet/import_window.h"
#include "test_rows.h"
#include "ui/fake_dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class ImportWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { SetDialogs(&dialogs); }
    void TearDown() override { SetDialogs(nullptr); }

    QString cellText(int row, int column) const
    {
        const QTableWidgetItem *item = window->preview()->item(row, column);
        return item ? item->text() : QString();
    }

    FakeDialogs dialogs;
    ImportData data;
    QTemporaryDir dir;
    std::unique_ptr<Timport_data> window = std::make_unique<Timport_data>();
};

// The file's columns are matched by their headers, each drop-down can match one again or leave it
// out; the preview shows every row, refused ones with their reason; "นำเข้า" writes the accepted
// rows after the user says yes.
TEST_F(ImportWindowTest, PreviewsMatchesAgainAndImportsTheAcceptedRows)
{
    InsertTestRow(data.db(), QStringLiteral("product"), {{"PRO_NO", "OLD"}, {"PRO_NAME", "มีแล้ว"}});
    const QString path = WriteTestFile(dir, QStringLiteral("p.csv"),
                                       "\xEF\xBB\xBFรหัส,รายละเอียด,ชื่อสินค้า\nA1,x,ปากกา\nOLD,y,มีแล้ว\nA3,z,ยางลบ\n");
    window->fileBox()->setText(path);
    window->readButton()->click();
    ASSERT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(u'\n').toStdString();
    ASSERT_EQ(window->preview()->rowCount(), 4); // the drop-downs, then three rows
    EXPECT_EQ(window->columnChoice(0)->currentText(), QStringLiteral("รหัสสินค้า"));
    EXPECT_EQ(window->columnChoice(1)->currentText(), QStringLiteral("(ไม่นำเข้า)"));
    EXPECT_EQ(window->columnChoice(2)->currentText(), QStringLiteral("ชื่อสินค้า"));
    EXPECT_EQ(cellText(3, 2), QStringLiteral("ยางลบ"));
    EXPECT_EQ(window->preview()->verticalHeaderItem(2)->text(), QStringLiteral("3"));
    EXPECT_EQ(cellText(2, 3), QStringLiteral("รหัส: รหัส OLD มีอยู่แล้วในทะเบียน"));
    EXPECT_TRUE(cellText(1, 3).isEmpty());
    EXPECT_TRUE(window->importButton()->isEnabled());

    // The second column matched to the name as well: the same column twice is refused.
    QComboBox *second = window->columnChoice(1);
    second->setCurrentIndex(second->findText(QStringLiteral("ชื่อสินค้า")));
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().startsWith(QStringLiteral("คอลัมน์ รายละเอียด และ ชื่อสินค้า ถูกจับคู่กับ")))
        << dialogs.errors().first().toStdString();
    EXPECT_FALSE(window->importButton()->isEnabled());
    // The third column left out instead: the second gives the names.
    window->columnChoice(2)->setCurrentIndex(0);
    EXPECT_EQ(window->countsLabel()->text(), QStringLiteral("อ่าน 3 แถว  ใหม่ 2  ปรับปรุง 0  ไม่เปลี่ยนแปลง 0  ถูกปฏิเสธ 1"));

    dialogs.answerYesNo(true);
    window->importButton()->click();
    EXPECT_EQ(dialogs.messages().size(), 1) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_EQ(data.count(QStringLiteral("product")), 3);
    EXPECT_EQ(TestScalar(data.db(), QStringLiteral("select pro_name from product where pro_no = 'A3'")).toString(),
              QStringLiteral("z"));
}

// A file that cannot be read says why, and nothing is offered for import.
TEST_F(ImportWindowTest, AFileThatCannotBeReadSaysWhy)
{
    window->fileBox()->setText(WriteTestFile(dir, QStringLiteral("h.csv"), "code,name\n"));
    window->readButton()->click();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().first().startsWith(SheetFailures::headerOnly().thai)) << dialogs.errors().first().toStdString();
    EXPECT_FALSE(window->importButton()->isEnabled());
}

} // namespace
