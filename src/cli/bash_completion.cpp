/*
 * Builds the text of a bash completion script from the command table, so the completion always
 * follows the commands, options and choices the program declares. The fixed head registers a
 * helper that turns a marker word into a reply and answers the first word with every command name
 * and program option. A generated case per command sets the command's options, those that take a
 * value, and what each positional argument expects. The fixed tail then picks the reply from those
 * variables.
 */
#include "cli/bash_completion.h"

#include "cli/command_table.h"

namespace {

// How the completion offers a word: @folder, @file, @text (nothing to offer) or the choices.
QString offer(WordKind kind, const QStringList &choices)
{
    // Turns a word's kind into the marker the script's offer helper matches: a folder or file
    // marker, or the choices joined by spaces so compgen -W splits them back into words ({"a4",
    // "a9"} becomes "a4 a9"). Text, and any kind not listed here, falls through to "@text", which
    // the helper answers with an empty reply.
    switch (kind) {
    case WordKind::Folder:
        return QStringLiteral("@folder");
    case WordKind::File:
        return QStringLiteral("@file");
    case WordKind::Choice:
        return choices.join(u' ');
    case WordKind::Text:
        break;
    }
    return QStringLiteral("@text");
}

// text inside double quotes of bash.
QString quoted(const QString &text)
{
    // Backslash is escaped first; escaping it last would double the backslashes just added before
    // the other characters. For example ab"$ becomes "ab\"\$" and stays one literal word inside
    // bash double quotes.
    QString out = text;
    out.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")).replace(u'$', QStringLiteral("\\$"))
        .replace(u'`', QStringLiteral("\\`"));
    return u'"' + out + u'"';
}

} // namespace

QString BashCompletion()
{
    QStringList commandNames;
    for (const CommandInfo &command : Commands())
        commandNames.append(command.name);
    QStringList programOptions;
    for (const CommandOption &option : ProgramOptions())
        programOptions.append(option.name);

    // The first word after the program name is offered every command name together with --version
    // and --help; %1 is replaced by that list as one quoted word for compgen -W.
    QString script = QStringLiteral(
        "# bash completion for larderon, made from the program's command table\n"
        "\n"
        "_larderon_offer()\n"
        "{\n"
        "    local cur=$1 what=$2\n"
        "    case $what in\n"
        "        @folder) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- \"$cur\")) ;;\n"
        "        @file) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\")) ;;\n"
        "        @text | '') COMPREPLY=() ;;\n"
        "        *) COMPREPLY=($(compgen -W \"$what\" -- \"$cur\")) ;;\n"
        "    esac\n"
        "}\n"
        "\n"
        "_larderon()\n"
        "{\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    if ((COMP_CWORD == 1)); then\n"
        "        COMPREPLY=($(compgen -W %1 -- \"$cur\"))\n"
        "        return\n"
        "    fi\n"
        "    # options: every option of the command; valued: those that take a value;\n"
        "    # arguments: what each argument is, in order; value: what the option before the cursor takes\n"
        "    local options valued value=\n"
        "    local -a arguments\n"
        "    case ${COMP_WORDS[1]} in\n")
                         .arg(quoted((commandNames + programOptions).join(u' ')));
    // One case branch per command, keyed by the command's name as it stands in the second word.
    for (const CommandInfo &command : Commands()) {
        QStringList options;
        QStringList valued;
        QString values;
        for (const CommandOption &option : command.options) {
            options.append(option.name);
            // Only options that name a value get a branch on $prev, so the word after such an
            // option completes as that value (folders after --to DIR, the choices after --sheet)
            // and not as another option or argument.
            if (!option.value.isEmpty()) {
                valued.append(option.name);
                values += QStringLiteral("                %1) value=%2 ;;\n").arg(option.name, quoted(offer(option.kind, option.choices)));
            }
        }
        // --help is not in any command's option list, but every command takes it, so it is added
        // here for completion.
        options.append(QStringLiteral("--help"));
        QStringList arguments;
        // The arguments array holds one marker per positional argument in table order; the tail
        // indexes it by how many positional words stand before the cursor.
        for (const CommandArgument &argument : command.arguments)
            arguments.append(quoted(offer(argument.kind, argument.choices)));
        script += QStringLiteral("        %1)\n").arg(command.name);
        script += QStringLiteral("            options=%1 valued=%2\n").arg(quoted(options.join(u' ')), quoted(valued.join(u' ')));
        script += QStringLiteral("            arguments=(%1)\n").arg(arguments.join(u' '));
        // A command with no valued option gets no inner case statement at all.
        if (!values.isEmpty())
            script += QStringLiteral("            case $prev in\n") + values + QStringLiteral("            esac\n");
        script += QStringLiteral("            ;;\n");
    }
    // The tail first honours a value set from $prev, then offers the options for a word starting
    // with a dash, and otherwise counts positional words, skipping each valued option's following
    // word. For "count DIR --group G" with the cursor on the next word: i=2 counts DIR (n=1), i=3
    // finds --group valued and skips G, so arguments[1], the action choices, is offered. Past the
    // last argument the array entry is empty and the helper replies nothing.
    script += QStringLiteral(
        "        *) return ;;\n"
        "    esac\n"
        "    if [[ -n $value ]]; then\n"
        "        _larderon_offer \"$cur\" \"$value\"\n"
        "        return\n"
        "    fi\n"
        "    if [[ $cur == -* ]]; then\n"
        "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
        "        return\n"
        "    fi\n"
        "    # Which argument the cursor is on: the words before it that are neither options nor their values.\n"
        "    local i n=0\n"
        "    for ((i = 2; i < COMP_CWORD; i++)); do\n"
        "        if [[ ${COMP_WORDS[i]} == -* ]]; then\n"
        "            [[ \" $valued \" == *\" ${COMP_WORDS[i]} \"* ]] && ((i++))\n"
        "        else\n"
        "            ((n++))\n"
        "        fi\n"
        "    done\n"
        "    _larderon_offer \"$cur\" \"${arguments[n]}\"\n"
        "} &&\n"
        "    complete -F _larderon larderon\n");
    return script;
}
