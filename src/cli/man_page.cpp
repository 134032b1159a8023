/*
 * Builds the roff source of the larderon(1) manual page from the command table. RoffText escapes
 * every piece of table text, small helpers turn it into .PP or .TP paragraphs, and ManPage appends
 * the sections in a fixed order: synopsis, description, options, each command, exit status,
 * environment, files, examples and see also.
 */
#include "cli/man_page.h"

#include "cli/command_table.h"

#include <QLocale>

namespace {

// A paragraph of plain text.
QString paragraph(const QString &text)
{
    return QStringLiteral(".PP\n") + RoffText(text) + u'\n';
}

// A tagged paragraph: the tag in bold, the text indented below it.
QString tagged(const QString &tag, const QString &text)
{
    return QStringLiteral(".TP\n.B ") + RoffText(tag) + u'\n' + RoffText(text) + u'\n';
}

// With a value, .BI alternates bold and italic over its two quoted arguments, so the name is bold
// and the value italic; the space inside the first quotes keeps them apart. For example, "--to"
// with "DIR" gives .BI "\-\-to " "DIR".
QString optionTag(const CommandOption &option)
{
    QString tag = QStringLiteral(".B ") + RoffText(option.name);
    if (!option.value.isEmpty())
        tag = QStringLiteral(".BI \"") + RoffText(option.name) + QStringLiteral(" \" \"") + RoffText(option.value)
              + u'"';
    return tag;
}

QString optionEntries(const QList<CommandOption> &options)
{
    QString text;
    for (const CommandOption &option : options)
        text += QStringLiteral(".TP\n") + optionTag(option) + u'\n' + RoffText(option.description) + u'\n';
    return text;
}

QString exitEntries(const QList<CommandExit> &exits)
{
    QString text;
    for (const CommandExit &exit : exits)
        text += tagged(QString::number(exit.code), exit.meaning);
    return text;
}

} // namespace

// A backslash becomes \e so it prints as itself, and a hyphen becomes \- so options print as real
// minus signs that can be copied. A newline becomes a forced line break. A leading '.' or '''
// would be read as a request, so it gets the zero-width \& in front.
QString RoffText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\e");
        else if (c == u'-')
            out += QStringLiteral("\\-");
        else if (c == u'\n')
            out += QStringLiteral("\n.br\n");
        else
            out += c;
    }
    if (out.startsWith(u'.') || out.startsWith(u'\''))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

QString ManPage(const QDate &date)
{
    QString page;
    page += QStringLiteral(".\\\" The manual page of larderon, made from the program's command table.\n");
    // The first argument of .TH is the ISO date, and the second is the version text.
    page += QStringLiteral(".TH LARDERON 1 \"%1\" \"%2\" \"User Commands\"\n")
                .arg(date.toString(Qt::ISODate), RoffText(VersionText()));
    // The NAME line keeps the "name \- summary" form that whatis and apropos read.
    page += QStringLiteral(".SH NAME\nlarderon \\- stock of a small Thai shop: documents, reports, stickers\n");

    page += QStringLiteral(".SH SYNOPSIS\n");
    page += QStringLiteral(".B larderon\n.br\n.B larderon \\-\\-version\n.br\n.B larderon \\-\\-help\n");
    for (const CommandInfo &command : Commands()) {
        // Each command goes on its own synopsis line, with the name in bold and its synopsis in
        // plain text.
        page += QStringLiteral(".br\n.B larderon ") + RoffText(command.name) + u'\n';
        page += RoffText(command.synopsis) + u'\n';
    }

    page += QStringLiteral(".SH DESCRIPTION\n");
    for (const QString &text : ProgramDescription())
        page += paragraph(text);

    page += QStringLiteral(".SH OPTIONS\n") + optionEntries(ProgramOptions());

    page += QStringLiteral(".SH COMMANDS\n");
    page += paragraph(QStringLiteral("Every command takes -h or --help, which prints its usage, options and exit "
                                     "codes and exits 0."));
    for (const CommandInfo &command : Commands()) {
        page += QStringLiteral(".SS \"") + RoffText(command.name) + QStringLiteral("\"\n");
        page += QStringLiteral(".B ") + RoffText(QStringLiteral("larderon ") + command.name) + u'\n'
                + RoffText(command.synopsis) + u'\n';
        for (const QString &text : command.description)
            page += paragraph(text);
        if (!command.options.isEmpty())
            page += QStringLiteral(".PP\nOptions:\n.RS\n") + optionEntries(command.options) + QStringLiteral(".RE\n");
        // This block is written even when a command lists no exits, leaving just the heading.
        page += QStringLiteral(".PP\nExit status:\n.RS\n") + exitEntries(command.exits) + QStringLiteral(".RE\n");
    }

    page += QStringLiteral(".SH \"EXIT STATUS\"\n");
    page += paragraph(QStringLiteral("Every command exits with one of three codes:"));
    page += exitEntries(ProgramExits());

    page += QStringLiteral(".SH ENVIRONMENT\n");
    for (const NamedText &variable : EnvironmentVariables())
        page += tagged(variable.name, variable.meaning);

    page += QStringLiteral(".SH FILES\n");
    for (const NamedText &file : ProgramFiles())
        page += QStringLiteral(".TP\n.I ") + RoffText(file.name) + u'\n' + RoffText(file.meaning) + u'\n';

    page += QStringLiteral(".SH EXAMPLES\n");
    for (const NamedText &example : Examples())
        page += QStringLiteral(".PP\n") + RoffText(example.meaning) + QStringLiteral(":\n.PP\n.RS\n.EX\n")
                + RoffText(example.name) + QStringLiteral("\n.EE\n.RE\n");

    page += QStringLiteral(".SH \"SEE ALSO\"\n.BR crontab (5),\n.BR pg_dump (1),\n.BR psql (1)\n");
    return page;
}
