#pragma once

#include <QString>

// Whether text says something in Thai: a Thai letter outside quoted names and paths. "Database
// file '/ข้อมูล/data.abs' does not exist" says nothing in Thai; "Export ข้อมูล TO : ..." does.
bool HasThaiSentence(const QString &text);

// sentence, then reason in brackets on the next line; reason alone when it says something in
// Thai already.
QString ThaiWithReason(const QString &sentence, const QString &reason);
