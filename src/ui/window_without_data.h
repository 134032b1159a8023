#pragma once

#include <QString>

class QWidget;

// A window that cannot open its data can do nothing: it says so, with the engine's reason, and
// goes as soon as it has been opened (never a window that silently shows nothing).
QString WindowWithoutDataMessage(const QString &reason);
void CloseWindowWithoutData(QWidget *window, const QString &reason);
