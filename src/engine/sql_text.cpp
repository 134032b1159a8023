/*
 * Builds identifier text and checks statement text. QuotedName doubles double quotes inside a
 * name. IsOneStatement scans the text once with a small state machine. It ignores semicolons
 * inside quotes and comments, and refuses anything but whitespace after the first semicolon.
 */
#include "engine/sql_text.h"

QString QuotedName(const QString &identifier)
{
    QString text = identifier;
    // E.g. a"b becomes "a""b".
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool IsOneStatement(const QString &text)
{
    enum class In { Code, Quoted, LineComment, BlockComment };
    In in = In::Code;
    QChar quote;
    // After this is set, only whitespace may follow, so "VACUUM t;" passes, while "VACUUM t; DROP
    // x" and "VACUUM t; -- x" are refused.
    qsizetype end = -1; // the first semicolon in code
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        switch (in) {
        case In::Code:
            if (end >= 0 && !c.isSpace())
                return false; // something after the first statement's end
            if (c == u'\'' || c == u'"') {
                in = In::Quoted;
                quote = c;
            } else if (c == u'-' && next == u'-') {
                in = In::LineComment;
            } else if (c == u'/' && next == u'*') {
                in = In::BlockComment;
                ++i;
            } else if (c == u';') {
                end = i;
            }
            break;
        case In::Quoted:
            // A doubled quote stays inside; a backslash escapes nothing in standard strings.
            if (c == quote) {
                // A doubled quote, e.g. 'it''s', is skipped as a pair and stays inside the
                // literal.
                if (next == quote)
                    ++i;
                else
                    in = In::Code;
            }
            break;
        case In::LineComment:
            // A line comment ends at a newline; one running to the end of the text is accepted
            // below.
            if (c == u'\n')
                in = In::Code;
            break;
        case In::BlockComment:
            if (c == u'*' && next == u'/') {
                in = In::Code;
                ++i;
            }
            break;
        }
    }
    // An unterminated quote or comment may hide anything: refused.
    return in == In::Code || in == In::LineComment;
}
