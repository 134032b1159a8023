// Qt's own dialogs speak Thai: the translation compiled into the program.
#include "app/program_translation.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Installs the translation for one test and takes it away again.
class ProgramTranslationTest : public ::testing::Test
{
protected:
    // The install is asserted, so a failed install ends the test before any comparison runs
    // against Qt's untranslated texts.
    void SetUp() override { ASSERT_TRUE(InstallProgramTranslation()); }
    // Removing the translation keeps later tests in the same binary from seeing the Thai texts.
    void TearDown() override { RemoveProgramTranslation(); }
};

} // namespace

TEST_F(ProgramTranslationTest, StandardButtonsAreThai)
{
    // All six roles are added here because box.button returns null for a role not in the box, and
    // the loop below dereferences it.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No
                         | QDialogButtonBox::Save | QDialogButtonBox::Close);
    const QList<QPair<QDialogButtonBox::StandardButton, QString>> texts = {
        {QDialogButtonBox::Ok, "ตกลง"},        {QDialogButtonBox::Cancel, "ยกเลิก"},
        {QDialogButtonBox::Yes, "ใช่ (&Y)"},    {QDialogButtonBox::No, "ไม่ใช่ (&N)"},
        {QDialogButtonBox::Save, "บันทึก"},    {QDialogButtonBox::Close, "ปิด"},
    };
    // The role is streamed as an int with each failure, so a mismatch says which button it came
    // from.
    for (const auto &[button, text] : texts)
        EXPECT_EQ(box.button(button)->text(), text) << int(button);

    // The program's questions and its one-line input.
    QMessageBox question(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"), QMessageBox::Yes | QMessageBox::No);
    // QMessageBox builds its own Yes and No buttons, so they are checked separately from the
    // button box, with the same accelerator texts.
    EXPECT_EQ(question.button(QMessageBox::Yes)->text(), QStringLiteral("ใช่ (&Y)"));
    EXPECT_EQ(question.button(QMessageBox::No)->text(), QStringLiteral("ไม่ใช่ (&N)"));
}

TEST_F(ProgramTranslationTest, TheFileDialogOfPdfFilesIsThai)
{
    QFileDialog dialog(nullptr, QStringLiteral("บันทึก PDF"), QString(), QStringLiteral("ไฟล์ PDF (*.pdf)"));
    // Only Qt's own widget dialog has the labels and child widgets read below; a native dialog
    // would not expose them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // In save mode the Accept label is the save text rather than the open text.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), QStringLiteral("ค้นหาใน:"));
    EXPECT_EQ(dialog.labelText(QFileDialog::FileName), QStringLiteral("ชื่อไฟล์ (&N):"));
    EXPECT_EQ(dialog.labelText(QFileDialog::FileType), QStringLiteral("ชนิดไฟล์:"));
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QStringLiteral("บันทึก (&S)"));
    EXPECT_EQ(dialog.labelText(QFileDialog::Reject), QStringLiteral("ยกเลิก"));
    // No English word is left on its labels and buttons.
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        // Widgets that are neither labels nor buttons leave the text empty, and an empty text
        // passes the check.
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            text = button->text();
        // Three or more Latin letters in a row count as an English word. Any text containing "PDF"
        // passes, whatever else it holds, because the condition is only true when a word is found
        // and "PDF" is absent.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}")))
                     && !text.contains(QStringLiteral("PDF")))
            << widget->objectName().toStdString() << ": " << text.toStdString();
    }
}

TEST_F(ProgramTranslationTest, TheReasonsOfFileAndPictureErrorsAreThai)
{
    // The fresh temporary directory is empty, so the bmp path names no file and read returns a
    // null image.
    QTemporaryDir dir;
    QImageReader reader(dir.filePath(QStringLiteral("logo.bmp")));
    EXPECT_TRUE(reader.read().isNull());
    EXPECT_EQ(reader.errorString(), QStringLiteral("ไม่พบไฟล์"));
}
