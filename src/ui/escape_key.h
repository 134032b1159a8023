#pragma once

#include <functional>

class QWidget;

// Esc in a window or panel that acts as a dialog (the login window, a search panel, the print
// preview, the about window ...) does what its Cancel does. As in a dialog the key counts only
// when the control that has the focus leaves it alone: a list ends an edit with it, an open
// drop-down or calendar closes with it. Editing windows get no such handler: Esc never closes a
// register or a document in the middle of an edit.
void OnEscape(QWidget *scope, std::function<void()> cancel);
