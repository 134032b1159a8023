#pragma once

#include <QString>

class QWidget;

// Every message, Yes/No question and one-line input of the program goes through this port, so the
// windows never call QMessageBox directly and tests can answer the dialogs from a script.
class DialogsPort
{
public:
    virtual ~DialogsPort() = default;

    // Plain information box with one OK button.
    virtual void message(QWidget *parent, const QString &text) = 0;
    // Error box for failures reported by the store or the system (the toolkit's standard error box).
    virtual void error(QWidget *parent, const QString &text) = 0;
    // Yes/No question; true for Yes.
    virtual bool askYesNo(QWidget *parent, const QString &text) = 0;
    // One-line input dialog with a default text. Returns false when the user closed it without OK;
    // value then still holds the default.
    virtual bool inputText(QWidget *parent, const QString &title, const QString &prompt,
                           QString &value) = 0;
};

// The port in use: Qt's dialogs unless a test installed another one. Whichever it is, a text
// without a Thai sentence (an engine's or the system's English reason) reaches it after a Thai
// sentence, the English in brackets (see WithThaiSentence).
DialogsPort &Dialogs();
// Installs a port (nullptr restores Qt's dialogs). The caller keeps ownership.
void SetDialogs(DialogsPort *port);

// What a dialog shows the user.
enum class DialogText { Message, Error, Question };

// text as the program shows it: unchanged when it has a Thai sentence, otherwise after a Thai one
// that fits the kind of dialog, with the English text in brackets.
QString WithThaiSentence(DialogText kind, const QString &text);

// A window's own message with the reason the store gave beneath it, so that a locked file, a
// full disk and a clashing key can be told apart; the message alone when there is no reason.
QString WithReason(const QString &message, const QString &reason);
