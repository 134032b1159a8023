// Hidden typing on a POSIX terminal (termios).
#include "app/hidden_typing.h"

#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

struct HiddenTyping::Saved
{
    termios settings{};
};

HiddenTyping::HiddenTyping()
{
    termios current{};
    // tcgetattr fails when standard input is no terminal; m_saved then stays null and the
    // destructor leaves the terminal alone.
    if (tcgetattr(STDIN_FILENO, &current) != 0)
        return;
    m_saved = new Saved{current};
    termios hidden = current;
    hidden.c_lflag &= ~tcflag_t(ECHO);
    // ECHONL still echoes the line break while echo is off, so the cursor leaves the prompt's
    // line.
    hidden.c_lflag |= ECHONL;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
}

HiddenTyping::~HiddenTyping()
{
    if (!m_saved)
        return;
    // TCSANOW puts the saved settings back at once; the saved copy is owned here and freed after.
    tcsetattr(STDIN_FILENO, TCSANOW, &m_saved->settings);
    delete m_saved;
}

bool StandardInputIsTerminal()
{
    return isatty(STDIN_FILENO) != 0;
}

bool ReadInputLine(QString *line)
{
    std::string text;
    if (!std::getline(std::cin, text))
        return false;
    // A carriage return left by CRLF input is dropped.
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    *line = QString::fromUtf8(text.data(), qsizetype(text.size()));
    return true;
}
