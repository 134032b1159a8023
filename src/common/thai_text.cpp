/*
 * Decides whether a text already says something in Thai and uses that to build messages: the
 * engine's reason goes in brackets after a Thai sentence, or stands alone when it is Thai already.
 */
#include "common/thai_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

bool IsThaiLetter(QChar c)
{
    return c.unicode() >= 0x0E01 && c.unicode() <= 0x0E5B;
}

} // namespace

bool HasThaiSentence(const QString &text)
{
    // Names in quotes and paths are what an English reason is about, not a sentence.
    static const QRegularExpression quoted(QStringLiteral("'[^'\\n]*'|\"[^\"\\n]*\"|\u201C[^\u201D\\n]*\u201D"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString plain = text;
    plain.replace(quoted, QStringLiteral(" "));
    for (const QString &word : plain.split(blanks, Qt::SkipEmptyParts)) {
        // A word holding either slash counts as a path, so a Thai folder name in an unquoted path
        // is ignored.
        if (word.contains(u'/') || word.contains(u'\\'))
            continue;
        if (std::any_of(word.cbegin(), word.cend(), IsThaiLetter))
            return true;
    }
    return false;
}

QString ThaiWithReason(const QString &sentence, const QString &reason)
{
    const QString trimmed = reason.trimmed();
    if (HasThaiSentence(trimmed))
        return trimmed;
    // A blank or whitespace-only reason gives the bare sentence, never empty brackets.
    if (trimmed.isEmpty())
        return sentence;
    return sentence + QStringLiteral("\n(") + trimmed + u')';
}
