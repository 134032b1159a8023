#pragma once

#include <QString>

// Names and statements the program builds as text: table and index names cannot be bound, so they
// go into a statement quoted, and every statement text holds exactly one statement.

// An identifier in double quotes, each double quote inside it doubled (the SQL standard's quoting,
// which both engines read the same way): whatever the name holds, it stays one name.
QString QuotedName(const QString &identifier);

// True when text is a single statement: no semicolon outside quotes, comments and literals, other
// than one at its very end. The server's driver runs every statement of a text it is given, so a
// text built with names is checked before it is sent.
bool IsOneStatement(const QString &text);
