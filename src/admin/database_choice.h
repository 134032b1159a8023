#pragma once

#include <QString>

// The data work of the data-folder window. Nothing here shows a dialog.

// The data folder offered by "ใช้ค่า Default": the user's home folder + "Larderon30/" (the
// program's counterpart of a folder at the root of the system drive).
QString DefaultDataFolder();

// The folder text of the box as it goes into DatabasePath and app_path.txt: as typed (no separator
// is added), less line breaks at its very end, which the multi-line box takes from Enter and which
// app_path.txt loses anyway when it is read.
QString FolderText(const QString &boxText);

// The result line of "ทดสอบการติดต่อ": whether the settings table gave a row.
QString ConnectionTestText(bool connected);

// "ทดสอบการติดต่อ" with an empty box.
QString NoFolderTypedText();
