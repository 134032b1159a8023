#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

// The program's message boxes. A window manager cuts a title that is wider than its window, and
// a box holding a short text ("เสร็จแล้ว ...") is narrower than the program's name; these boxes are
// never narrower than their title needs.

// The width a window needs to show title whole in its title bar, with the bar's icon and buttons.
int TitleBarWidth(const QString &title);

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                            const QString &text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
