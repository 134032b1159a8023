#pragma once

#include <QString>

// Turns off the echo of the terminal on standard input while it lives, so a password typed there
// is not shown (the line break still shows). What was typed ahead before is dropped. Nothing
// happens when standard input is no terminal.
class HiddenTyping
{
public:
    HiddenTyping();
    ~HiddenTyping();
    HiddenTyping(const HiddenTyping &) = delete;
    HiddenTyping &operator=(const HiddenTyping &) = delete;

private:
    struct Saved;
    Saved *m_saved = nullptr;
};

// Whether standard input is a terminal.
bool StandardInputIsTerminal();

// One line of standard input (UTF-8) without its line break; false at the end of the input.
bool ReadInputLine(QString *line);
