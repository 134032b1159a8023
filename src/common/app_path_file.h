#pragma once

#include <QString>

// The file "app_path.txt" in the program's working folder: its whole text is the data folder.

// Reads the data folder from "app_path.txt" in workingFolder. The text is kept as written except
// for line breaks at its very end, which text editors add and which would make the folder name
// point nowhere. Returns false with an error text when the file is missing or unreadable.
bool ReadAppPath(const QString &workingFolder, QString *dataFolder, QString *error);

// ReadAppPath for the program's work: a file that names no folder is refused too, with
// NoDataFolderMessage(), so that "data.abs" is never looked for in whatever folder the program
// happens to run in.
bool ReadDataFolder(const QString &workingFolder, QString *dataFolder, QString *error);

// Shown when the data is needed while no data folder is known (app_path.txt missing, unreadable or
// empty).
QString NoDataFolderMessage();

// text less the line breaks at its very end.
QString WithoutFinalLineBreaks(QString text);

// Writes text, unchanged, as the whole of "app_path.txt" in workingFolder (a temporary file,
// checked, renamed into place).
bool WriteAppPath(const QString &workingFolder, const QString &text, QString *error);
