/*
 * Tests the command-line table and everything generated from it. CheckOptions and AsksForHelp are
 * tested case by case against named commands looked up through one helper. The program help, the
 * manual page and the bash completion script are each checked to name every command and option in
 * Commands(). The manual is also run through groff when groff is installed, and the completion
 * script is run in a real bash with a filled-in COMP_WORDS to see what it offers.
 */
#include "cli/bash_completion.h"
#include "cli/command_table.h"
#include "cli/man_page.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Looks a command up by name and records a test failure if it is missing. It then returns a static
// empty CommandInfo, so the caller still gets a reference and the case fails on its own comparison
// instead of dereferencing null.
const CommandInfo &command(const char *name)
{
    const CommandInfo *found = FindCommand(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    static const CommandInfo none;
    return found ? *found : none;
}

// What bash offers for the command line, the cursor at its end (a trailing blank starts a new word).
QStringList Completions(const QString &script, const QString &line)
{
    // KeepEmptyParts turns a trailing blank into an empty last word. For example, "larderon report
    // " splits into "larderon", "report" and "", so COMP_CWORD becomes 2 and points at the new,
    // empty word.
    QStringList words = line.split(u' ', Qt::KeepEmptyParts);
    QString array;
    for (const QString &word : words)
        array += u'\'' + word + QStringLiteral("' ");
    // The script is run first so that it defines _larderon. The completion function is then called
    // directly, and COMPREPLY is printed one offer per line.
    const QString program = script + QStringLiteral("\nCOMP_WORDS=(%1)\nCOMP_CWORD=%2\n_larderon\n"
                                                    "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                                         .arg(array)
                                         .arg(words.size() - 1);
    QProcess bash;
    bash.start(QStringLiteral("bash"), {QStringLiteral("--norc"), QStringLiteral("-c"), program});
    // On a timeout a marker text is returned in place of offers, so the comparison fails and shows
    // why.
    if (!bash.waitForFinished(30000))
        return {QStringLiteral("bash did not finish")};
    // Blank lines are dropped, so offering nothing yields an empty list. Sorting makes the
    // comparison ignore the order bash offered in.
    QStringList offered = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    offered.sort();
    return offered;
}

} // namespace

TEST(CommandTable, OptionsAreCheckedAgainstTheCommandsOwn)
{
    // Each case holds a command's arguments and the problem text CheckOptions must return.
    const struct
    {
        const char *command;
        QStringList arguments;
        QString problem; // empty: the options pass
    } cases[] = {
        {"backup", {"/data", "--to", "/backups"}, {}},
        {"backup", {"/data", "--frob"}, "unknown option '--frob'"},
        {"backup", {"/data", "--to"}, "--to needs a value (DIR)"},
        {"check", {"/data", "--to", "/backups"}, "unknown option '--to'"},
        {"init-data", {"/data", "--demo", "--server", "host=h dbname=d user=u"}, {}},
        // A value is taken as it is, also when it looks like an option.
        {"report", {"product-list", "/data", "--text", "--json", "--json"}, {}},
        {"report", {"product-list", "/data", "--json", "--text"}, "--text needs a value (TEXT)"},
        {"pdf-stickers", {"/data", "P1", "o.pdf", "--sheet", "a4", "--symbology", "ean13", "--skip", "1,2", "--lines"}, {}},
        {"pdf-stickers", {"/data", "P1", "o.pdf", "--", "--sheet", "a4"}, "unknown option '--'"},
        {"post-document", {"/data", "--stdin"}, "unknown option '--stdin'"},
        // "-" names standard output or input for the commands that take it; it is no option.
        {"report", {"reorder", "/data", "--pdf", "-"}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.command), c.arguments.join(u' ')).toStdString());
        // CheckOptions returns the first problem as text, or an empty text when every option
        // passes. An option that takes a value consumes the next argument whatever it looks like.
        // So "--text --json --json" passes, with the first "--json" as the text and the second as
        // the flag. In "--json --text", --text is last and has nothing left to take.
        EXPECT_EQ(CheckOptions(command(c.command), c.arguments), c.problem);
    }
}

TEST(CommandTable, HelpIsAskedOnlyWhereItIsNotAValue)
{
    // Either "--help" or "-h" anywhere outside an option's value counts as asking for help.
    EXPECT_TRUE(AsksForHelp(command("backup"), {"--help"}));
    EXPECT_TRUE(AsksForHelp(command("backup"), {"/data", "-h"}));
    // Here "--help" is the value of --text, so it is not a request for help.
    EXPECT_FALSE(AsksForHelp(command("report"), {"product-list", "/data", "--text", "--help", "--json"}));
    EXPECT_FALSE(AsksForHelp(command("backup"), {"/data"}));
}

// The help, the manual page and the completion are made from the table; none leaves out a command
// or an option of it.
TEST(CommandTable, HelpManualAndCompletionNameEveryCommandAndOption)
{
    const QString help = ProgramHelp();
    const QString manual = ManPage(QDate(2026, 1, 1));
    const QString completion = BashCompletion();
    for (const CommandInfo &c : Commands()) {
        SCOPED_TRACE(c.name.toStdString());
        // Only the first 30 characters of each command's usage line are looked for in the program
        // help.
        EXPECT_TRUE(help.contains(CommandLine(c).left(30))) << "larderon --help";
        // Each command has its own .SS subsection, with its name escaped for roff in the same way
        // the manual writes it.
        EXPECT_TRUE(manual.contains(QStringLiteral(".SS \"%1\"").arg(RoffText(c.name))));
        // Each command must appear as a case label in the completion script, on its own line,
        // indented eight spaces.
        EXPECT_TRUE(completion.contains(QStringLiteral("\n        %1)\n").arg(c.name)));
        const QString commandHelp = CommandHelp(c);
        EXPECT_TRUE(commandHelp.startsWith(QStringLiteral("Usage: larderon ") + c.name));
        for (const CommandOption &option : c.options) {
            EXPECT_TRUE(commandHelp.contains(QStringLiteral("  ") + option.name)) << option.name.toStdString();
            EXPECT_TRUE(manual.contains(RoffText(option.name))) << option.name.toStdString();
        }
        // Each command must document the exit codes 0, 1 and 2.
        for (const int code : {0, 1, 2}) {
            EXPECT_TRUE(std::any_of(c.exits.cbegin(), c.exits.cend(), [code](const CommandExit &e) { return e.code == code; }))
                << "exit code " << code;
        }
    }
    for (const char *section : {".SH \"EXIT STATUS\"", ".SH ENVIRONMENT", ".SH FILES"})
        EXPECT_TRUE(manual.contains(QLatin1String(section))) << section;
    // The environment variables and files the program reads must all be named in the manual,
    // escaped for roff.
    for (const char *name : {"LARDERON_HOME", "XDG_CONFIG_HOME", "app_path.txt", "data.abs", "server.ini", "~/.pgpass"})
        EXPECT_TRUE(manual.contains(RoffText(QString::fromLatin1(name)))) << name;
}

TEST(CommandTable, ManualPageRendersWithoutWarnings)
{
    const QString groff = QStandardPaths::findExecutable(QStringLiteral("groff"));
    // The test is skipped rather than failed where groff is absent.
    if (groff.isEmpty())
        GTEST_SKIP() << "groff is not installed";
    QProcess render;
    // -man loads the manual macros and -ww turns on all warnings. -z discards the formatted
    // output, so only the warnings on standard error remain.
    render.start(groff, {QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-ww"), QStringLiteral("-z")});
    ASSERT_TRUE(render.waitForStarted());
    render.write(ManPage(QDate(2026, 1, 1)).toUtf8());
    render.closeWriteChannel();
    ASSERT_TRUE(render.waitForFinished(30000));
    EXPECT_EQ(render.exitCode(), 0);
    // Any text on standard error is a warning, so an empty stream is required.
    EXPECT_EQ(QString::fromUtf8(render.readAllStandardError()), QString());
}

TEST(CommandTable, RoffTextIsReadLiterally)
{
    // Each hyphen becomes \-, a leading "." or "'" is guarded with \& so roff does not read it as
    // a request, and each backslash becomes \e.
    EXPECT_EQ(RoffText(QStringLiteral("--to DIR")), QStringLiteral("\\-\\-to DIR"));
    EXPECT_EQ(RoffText(QStringLiteral(".pgpass")), QStringLiteral("\\&.pgpass"));
    EXPECT_EQ(RoffText(QStringLiteral("'quoted'")), QStringLiteral("\\&'quoted'"));
    EXPECT_EQ(RoffText(QStringLiteral("C:\\Larderon30\\")), QStringLiteral("C:\\eLarderon30\\e"));
}

TEST(BashCompletion, OffersCommandsOptionsAndChoices)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // shop/data gives folder completion a real folder to offer.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shop/data")));
    const QString script = BashCompletion();
    // "sh" is a partial name in the temporary folder, which bash should complete to the shop
    // folder.
    const QString shop = dir.filePath(QStringLiteral("sh"));
    const struct
    {
        QString line;
        QStringList offered;
    } cases[] = {
        {QStringLiteral("larderon ba"), {"backup"}},
        {QStringLiteral("larderon --v"), {"--version"}},
        {QStringLiteral("larderon backup /d --"), {"--help", "--to"}},
        {QStringLiteral("larderon pdf-stickers /d P1 o.pdf --sheet "), {"a10", "a4", "a9", "register"}},
        {QStringLiteral("larderon pdf-stickers /d P1 o.pdf --sheet a4 --symbology e"), {"ean13"}},
        {QStringLiteral("larderon report "), {"employees", "expiry", "goods-in", "goods-out", "item-analysis",
                                               "party-history", "product-list", "project-requisitions", "reorder",
                                               "requisitioners", "stock-card", "summary-analysis", "suppliers"}},
        {QStringLiteral("larderon pdf-document /d ISSU1000001 o.pdf --layout TPrnDO"),
         {"TPrnDO1", "TPrnDO2", "TPrnDO8", "TPrnDO9s"}},
        // Folders where a folder is asked for, after options and their values.
        {QStringLiteral("larderon backup --to /x ") + shop, {dir.filePath(QStringLiteral("shop"))}},
        {QStringLiteral("larderon backup ") + dir.filePath(QStringLiteral("shop/")), {dir.filePath(QStringLiteral("shop/data"))}},
        // Nothing to offer for a typed text such as a product code.
        {QStringLiteral("larderon pdf-stickers /d P"), {}},
        {QStringLiteral("larderon frob "), {}},
    };
    // Each line is completed in a fresh bash, and the sorted offers must equal the expected list.
    // An empty list means nothing is offered.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(Completions(script, c.line), c.offered);
    }
}
