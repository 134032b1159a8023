/*
 * Dialogs() always returns the same ThaiDialogs wrapper. The wrapper gives each text a Thai
 * sentence through WithThaiSentence and hands it to the port set by SetDialogs, or to QtDialogs
 * when none is set. QtDialogs builds its boxes with MakeMessageBox, titled with the application's
 * display name. The wrapper holds a reference to the pointer that SetDialogs assigns, so an
 * installed or removed port applies from the next call on.
 */
#include "ui/dialogs.h"

#include "common/thai_text.h"
#include "ui/message_boxes.h"

#include <QApplication>
#include <QInputDialog>

namespace {

QString applicationTitle()
{
    return QApplication::applicationDisplayName();
}

class QtDialogs final : public DialogsPort
{
public:
    void message(QWidget *parent, const QString &text) override
    {
        // exec runs the box modally; the unique_ptr deletes it once the statement ends.
        MakeMessageBox(parent, QMessageBox::Information, applicationTitle(), text, QMessageBox::Ok)->exec();
    }

    void error(QWidget *parent, const QString &text) override
    {
        MakeMessageBox(parent, QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok)->exec();
    }

    bool askYesNo(QWidget *parent, const QString &text) override
    {
        // No is the default button, so Enter answers No, and only an explicit Yes returns true.
        return MakeMessageBox(parent, QMessageBox::Question, applicationTitle(), text,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   ->exec()
               == QMessageBox::Yes;
    }

    bool inputText(QWidget *parent, const QString &title, const QString &prompt,
                   QString &value) override
    {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(value);
        // The minimum width keeps the window manager from cutting the title.
        dialog.setMinimumWidth(TitleBarWidth(title));
        // On Cancel or close, value is left untouched and still holds the default text.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        value = dialog.textValue();
        return true;
    }
};

// Hands every text to the port in use with its Thai sentence.
class ThaiDialogs final : public DialogsPort
{
public:
    // The member binds to the pointer variable itself, not to its current value.
    explicit ThaiDialogs(DialogsPort *&current) : m_current(current) {}

    void message(QWidget *parent, const QString &text) override
    {
        port().message(parent, WithThaiSentence(DialogText::Message, text));
    }

    void error(QWidget *parent, const QString &text) override
    {
        port().error(parent, WithThaiSentence(DialogText::Error, text));
    }

    bool askYesNo(QWidget *parent, const QString &text) override
    {
        return port().askYesNo(parent, WithThaiSentence(DialogText::Question, text));
    }

    bool inputText(QWidget *parent, const QString &title, const QString &prompt, QString &value) override
    {
        // Only the prompt gets the Thai sentence; the title passes through unchanged.
        return port().inputText(parent, title, WithThaiSentence(DialogText::Question, prompt), value);
    }

private:
    DialogsPort &port();
    DialogsPort *&m_current;
};

QtDialogs qtDialogs;
DialogsPort *current = nullptr;
ThaiDialogs thaiDialogs(current);

DialogsPort &ThaiDialogs::port()
{
    // A null pointer means no port has been set, or one was removed with SetDialogs(nullptr).
    return m_current ? *m_current : qtDialogs;
}

} // namespace

DialogsPort &Dialogs()
{
    return thaiDialogs;
}

void SetDialogs(DialogsPort *port)
{
    current = port;
}

QString WithThaiSentence(DialogText kind, const QString &text)
{
    // An empty or whitespace-only text, or one that already has a Thai sentence, is returned
    // unchanged.
    if (text.trimmed().isEmpty() || HasThaiSentence(text))
        return text;
    QString sentence;
    switch (kind) {
    case DialogText::Message:
        sentence = QStringLiteral("ข้อความจากระบบ");
        break;
    case DialogText::Error:
        sentence = QStringLiteral("เกิดข้อผิดพลาด ทำรายการนี้ไม่สำเร็จ");
        break;
    case DialogText::Question:
        sentence = QStringLiteral("กรุณาตอบคำถามต่อไปนี้");
        break;
    }
    return ThaiWithReason(sentence, text);
}

QString WithReason(const QString &message, const QString &reason)
{
    // For example, "บันทึกไม่ได้" with the reason "disk full" becomes the message on one line and
    // the reason on the next.
    return reason.isEmpty() ? message : message + QLatin1Char('\n') + reason;
}
