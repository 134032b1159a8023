#pragma once

// The program speaks Thai in Qt's own dialogs too: the standard buttons ("ยกเลิก"), the file
// dialog of the PDF files, the edit menus of the boxes, the menu of a child window and the reasons
// of file and picture errors. The translation is compiled into the program from
// translations/qt_th.ts. Installed once at start, before any window exists; false when the
// compiled translation cannot be loaded (the dialogs then stay in English).
bool InstallProgramTranslation();
// Takes it away again (tests).
void RemoveProgramTranslation();
