#pragma once

#include <QString>

// The bash completion of larderon, made from the command table: the commands, each command's
// options, the choices of options and arguments that have them, and folders or files where a
// folder or a file is asked for.
QString BashCompletion();
