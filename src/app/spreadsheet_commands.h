#pragma once

#include <QStringList>

// larderon import DATA_DIR KIND FILE [--sheet NAME] [--update] [--check-only] [--date D]
// [--encoding auto|utf-8|windows-874] [--json]: the window "นำเข้าข้อมูล" on the command line,
// through the same Importer. A file with a refused row writes nothing (the summary names every
// refusal); --check-only writes nothing at all. arguments are those after the command's name.
int ImportCommand(const QStringList &arguments);

// larderon export DATA_DIR KIND FILE: a register as an XLSX workbook in the columns the import
// reads.
int ExportCommand(const QStringList &arguments);
