#pragma once

#include <QString>

// The file "app_path.txt" in the program's working folder: its whole text is the data folder.

// Reads the data folder from "app_path.txt" in workingFolder. The text is kept as written except
// for line breaks at its very end, which text editors add and which would make the folder name
// point nowhere. Returns false with an error text when the file is missing or unreadable.
bool ReadAppPath(const QString &workingFolder, QString *dataFolder, QString *error);

// text less the line breaks at its very end.
QString WithoutFinalLineBreaks(QString text);

// Writes text, unchanged, as the whole of "app_path.txt" in workingFolder (a temporary file,
// checked, renamed into place).
bool WriteAppPath(const QString &workingFolder, const QString &text, QString *error);
