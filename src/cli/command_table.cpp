/*
 * Defines the one table of commands: each command's synopsis, summary, description paragraphs,
 * positional arguments, options and exit codes, plus the program-wide options, exit codes,
 * environment variables, files and examples. The help and usage texts are all derived from it, and
 * bash completion reads the same table, so the help, the completion and the option checks cannot
 * drift apart. Commands() builds the list once and hands out references to that static list, so
 * pointers from FindCommand stay valid for the rest of the run. Wrapped is the shared word wrapper
 * behind every help text. CheckOptions and AsksForHelp walk the arguments the same way and step
 * over the word that follows each option taking a value.
 */
#include "cli/command_table.h"

#include <QRegularExpression>

namespace {

// The default meaning of exit code 1 that exits() uses for commands that give no failure text of
// their own.
const QString kFailedLine = QStringLiteral(
    "failed: one line on standard error, the Thai message the window shows with an English gloss in brackets");
// The meaning of exit code 2 for every command, including check, which builds its own list.
const QString kWrongUsage = QStringLiteral("wrong usage: what is wrong and the command's usage on standard error");
// Appended to the description of each command that writes a PDF. Commands with other outputs
// replace OUT.pdf in a copy, so the constant keeps its text. For example, export turns it into
// "OUT.xlsx \"-\" is the standard output; ...".
const QString kOutputNote = QStringLiteral(
    "OUT.pdf \"-\" is the standard output; an existing device or FIFO is written into, never replaced.");

// Every command built with this gets the same three codes: 0 with its own success text, 1 with the
// given or default failure text, and 2 for wrong usage.
QList<CommandExit> exits(const QString &done, const QString &failed = kFailedLine)
{
    return {{0, done}, {1, failed}, {2, kWrongUsage}};
}

// DATA_DIR is a Folder word, so completion offers directories for it.
CommandArgument dataDir()
{
    return {QStringLiteral("DATA_DIR"), WordKind::Folder, {}};
}

// Both the choices completed after --layout and the list quoted in its description come from here,
// so the two always name the same layout classes.
const QStringList kLayouts = {QStringLiteral("TPrnDO8"), QStringLiteral("TPrnORD3"), QStringLiteral("TPrnDO9s"),
                              QStringLiteral("TPrnDO2"), QStringLiteral("TPrnDO1")};

// The NAME choices of the report command, completed as its first argument.
const QStringList kReports = {QStringLiteral("stock-card"),           QStringLiteral("goods-in"),
                              QStringLiteral("goods-out"),            QStringLiteral("reorder"),
                              QStringLiteral("expiry"),               QStringLiteral("summary-analysis"),
                              QStringLiteral("item-analysis"),        QStringLiteral("party-history"),
                              QStringLiteral("project-requisitions"), QStringLiteral("product-list"),
                              QStringLiteral("suppliers"),            QStringLiteral("requisitioners"),
                              QStringLiteral("employees")};

// The description lists kLayouts joined by ", " in place of %1, so adding a layout to kLayouts
// updates the help as well as the completion.
CommandOption layoutOption()
{
    return {QStringLiteral("--layout"), QStringLiteral("CLASS"), WordKind::Choice, kLayouts,
            QStringLiteral("lay the document out with this layout (%1) instead of the one the settings choose")
                .arg(kLayouts.join(QStringLiteral(", ")))};
}

// A Text word, so completion offers nothing for the settings string; each command passes its own
// description, which is what tells whether the option is needed.
CommandOption serverOption(const QString &description)
{
    return {QStringLiteral("--server"), QStringLiteral("SETTINGS"), WordKind::Text, {}, description};
}

// The order of the appends is the order in which ProgramHelp, ProgramUsage and the completion
// script list the commands. Each CommandInfo is filled in field order: name, synopsis, summary,
// description paragraphs, positional arguments, options, exit codes, then two flags.
QList<CommandInfo> makeCommands()
{
    QList<CommandInfo> commands;

    // --demo has an empty value name, so it is a flag: CheckOptions reads no value after it, it is
    // not among the valued options in the completion, and the help shows it without a value word.
    commands.append(CommandInfo{
        QStringLiteral("init-data"),
        QStringLiteral("DIR [--demo] [--server SETTINGS]"),
        QStringLiteral("create a data folder with a new database"),
        {QStringLiteral("Creates the data folder DIR: data.abs with every table, the settings row and the account "
                        "\"admin\" of level 1 with the announced password 9806, and the pictures logo.bmp, "
                        "larderon.jpg and picture/temp.jpg. A folder that already holds data.abs or server.ini is "
                        "refused and left as it is."),
         QStringLiteral("With --server the tables go into an empty database of a PostgreSQL server instead, and DIR "
                        "gets a server.ini naming it; the password stays in ~/.pgpass.")},
        {{QStringLiteral("DIR"), WordKind::Folder, {}}},
        {{QStringLiteral("--demo"), {}, WordKind::Text, {},
          QStringLiteral("add a small set of demonstration data (products, parties, projects, documents and an "
                         "account of every level) and mark the folder as a demonstration")},
         serverOption(QStringLiteral("put the data on a server: libpq settings such as \"host=HOST dbname=larderon "
                                     "user=shop\" (host, port, dbname, user, sslmode)"))},
        exits(QStringLiteral("the data folder is made")),
        false,
        true,
    });

    // The only argument is DATA_DIR; --server is a valued option, so the word after it completes
    // as free text with nothing offered.
    commands.append(CommandInfo{
        QStringLiteral("move-to-server"),
        QStringLiteral("DATA_DIR --server SETTINGS"),
        QStringLiteral("move a data folder's data.abs to an empty server database"),
        {QStringLiteral("Copies every table of DATA_DIR's data.abs into an empty database of a PostgreSQL server in "
                        "one transaction, checks the row counts and the sums of every number column table by table, "
                        "and only then writes server.ini and renames data.abs to data.abs.moved (kept).")},
        {dataDir()},
        {serverOption(QStringLiteral("the server's libpq settings, such as \"host=HOST dbname=larderon user=shop\" "
                                     "(needed)"))},
        exits(QStringLiteral("the data is on the server and the folder names it")),
        false,
        false,
    });

    // The arguments are in synopsis order, so completion offers folders for DATA_DIR, nothing for
    // NUMBER and files for OUT.pdf.
    commands.append(CommandInfo{
        QStringLiteral("pdf-document"),
        QStringLiteral("DATA_DIR NUMBER OUT.pdf [--layout CLASS]"),
        QStringLiteral("write a stored document as a PDF file"),
        {QStringLiteral("Lays the stock document NUMBER out as the print button of the document window does and "
                        "writes it to OUT.pdf, whole or not at all. ") + kOutputNote},
        {dataDir(), {QStringLiteral("NUMBER"), WordKind::Text, {}}, {QStringLiteral("OUT.pdf"), WordKind::File, {}}},
        {layoutOption()},
        exits(QStringLiteral("the PDF file is written")),
        false,
        true,
    });

    // A failure text of its own replaces the default meaning of exit 1; the other two codes are
    // still built by exits().
    commands.append(CommandInfo{
        QStringLiteral("preview-document"),
        QStringLiteral("DATA_DIR NUMBER [--layout CLASS]"),
        QStringLiteral("show a stored document in the preview window"),
        {QStringLiteral("Shows the stock document NUMBER in the preview window, where it can be paged, zoomed, printed "
                        "and saved as PDF, and runs until that window is closed. It is the one command that opens a "
                        "window, so it needs a display.")},
        {dataDir(), {QStringLiteral("NUMBER"), WordKind::Text, {}}},
        {layoutOption()},
        exits(QStringLiteral("the preview window was closed"),
              QStringLiteral("failed (no display, no such document, the data cannot be read): one line on standard "
                             "error")),
        true,
        true,
    });

    // --sheet, --symbology and --align are valued options with choices, so their choices are
    // completed after them; --check-digit, --lines and --names are flags with no value word. The
    // arguments name PRODUCT_CODE in its place in the synopsis.
    commands.append(CommandInfo{
        QStringLiteral("pdf-stickers"),
        QStringLiteral("DATA_DIR (PRODUCT_CODE | --document NUMBER) OUT.pdf --sheet a4|a9|a10|register --symbology "
                       "ean13|code128 [--check-digit] [--lines] [--names] [--align left|centre|right] [--top MM] "
                       "[--left MM] [--skip 1,2,...]"),
        QStringLiteral("write a sheet of barcode stickers of one product as a PDF file"),
        {QStringLiteral("Makes one sticker sheet of the product PRODUCT_CODE through the sticker job and the sheet "
                        "layouts of the sticker window, with the same checks, and writes it to OUT.pdf. ") + kOutputNote,
         QStringLiteral("With --document NUMBER in place of the product code: the stickers of what the goods-in "
                        "document brought, each line's product as many times as its quantity (rounded up), one "
                        "product a sheet, one sheet after another in OUT.pdf; --skip marks the positions already "
                        "used on the first sheet only.")},
        {dataDir(), {QStringLiteral("PRODUCT_CODE"), WordKind::Text, {}}, {QStringLiteral("OUT.pdf"), WordKind::File, {}}},
        {{QStringLiteral("--sheet"), QStringLiteral("SHEET"), WordKind::Choice,
          {QStringLiteral("a4"), QStringLiteral("a9"), QStringLiteral("a10"), QStringLiteral("register")},
          QStringLiteral("the sticker sheet: a4, a9, a10, or register (the product register's sheet, EAN-13 only) "
                         "(needed)")},
         {QStringLiteral("--symbology"), QStringLiteral("SYMBOLOGY"), WordKind::Choice,
          {QStringLiteral("ean13"), QStringLiteral("code128")},
          QStringLiteral("the barcode: ean13 or code128 (needed, except on the register sheet)")},
         {QStringLiteral("--document"), QStringLiteral("NUMBER"), WordKind::Text, {},
          QStringLiteral("the stickers of a goods-in document's lines, in place of PRODUCT_CODE")},
         {QStringLiteral("--check-digit"), {}, WordKind::Text, {},
          QStringLiteral("the code has 12 digits; add the EAN-13 check digit")},
         {QStringLiteral("--lines"), {}, WordKind::Text, {}, QStringLiteral("print cutting lines")},
         {QStringLiteral("--names"), {}, WordKind::Text, {}, QStringLiteral("print the product's name on each sticker")},
         {QStringLiteral("--align"), QStringLiteral("WHERE"), WordKind::Choice,
          {QStringLiteral("left"), QStringLiteral("centre"), QStringLiteral("right")},
          QStringLiteral("where the barcode stands on its sticker: left, centre or right")},
         {QStringLiteral("--top"), QStringLiteral("MM"), WordKind::Text, {},
          QStringLiteral("the sheet's top margin in millimetres (default 2)")},
         {QStringLiteral("--left"), QStringLiteral("MM"), WordKind::Text, {},
          QStringLiteral("the sheet's left margin in millimetres (default 6)")},
         {QStringLiteral("--skip"), QStringLiteral("1,2,..."), WordKind::Text, {},
          QStringLiteral("sticker positions (1 to 30) left empty, such as those already used")}},
        exits(QStringLiteral("the PDF file is written")),
        false,
        true,
    });

    // --stdin is the one option and takes no value, so a word after it is read as a positional
    // argument.
    commands.append(CommandInfo{
        QStringLiteral("reset-password"),
        QStringLiteral("DATA_DIR USER [--stdin]"),
        QStringLiteral("give an account a new password"),
        {QStringLiteral("Gives the account USER a new password, typed twice on the terminal without being shown. "
                        "This is the way back in for a shop that forgot its administrator's password: the data holds "
                        "only salted digests, which cannot be read back.")},
        {dataDir(), {QStringLiteral("USER"), WordKind::Text, {}}},
        {{QStringLiteral("--stdin"), {}, WordKind::Text, {},
          QStringLiteral("read the password as one line from standard input instead of the terminal")}},
        exits(QStringLiteral("the password is changed")),
        false,
        false,
    });

    // DATA_DIR is the only argument and there are no options, since the document comes on standard
    // input; completion offers nothing after DATA_DIR.
    commands.append(CommandInfo{
        QStringLiteral("post-document"),
        QStringLiteral("DATA_DIR < document.json"),
        QStringLiteral("save one stock document given as JSON and print its number"),
        {QStringLiteral("Saves one stock document read as JSON from standard input through the document window's own "
                        "data class (the same numbering, stock check and locks) and prints its new number. The whole "
                        "document is one unit: when a line is refused nothing of it is saved, and the one line on "
                        "standard error names the line and the reason."),
         QStringLiteral("{\"kind\": \"out\"|\"in\"|\"order\", \"party\": \"C0001\", \"employee\": \"E0001\", "
                        "\"date\": \"15/11/2569\", \"time\": \"10:30:00\", \"ref\": \"...\", \"first_number\": "
                        "\"000001\", \"lines\": [{\"product\": \"P001\", \"qty\": 5, \"project\": \"PJ01\", "
                        "\"detail1\": \"SN 123\", \"detail2\": \"\"}]}"),
         QStringLiteral("date (dd/mm/yyyy, Buddhist era) and time default to now; ref, project, detail1 and detail2 "
                        "may be left out; first_number is needed only by the first document of its number prefix. "
                        "As in the document window: at least one line; qty a number other than 0 with at most 2 "
                        "decimals, up to 999999999.99 either way (below 0 takes goods back); time h:mm or h:mm:ss "
                        "(24-hour); texts no wider than their boxes, without control characters."),
         QStringLiteral("A goods-in document may name the purchase order it receives: \"against\": \"TORD5000001\". "
                        "The order must be open and the supplier's, and every line's product on it; the order's state "
                        "(received in full or still on order) is saved with the document. A product received beyond "
                        "what is still on order is saved with a warning on standard error. When another computer "
                        "received against the order or closed it meanwhile, nothing is saved.")},
        {dataDir()},
        {},
        exits(QStringLiteral("the document is saved; its number is on standard output"),
              QStringLiteral("refused or failed: nothing is saved; one line on standard error names the line and "
                             "the reason")),
        false,
        false,
    });

    // The argument list names only DATA_DIR, ACTION and NAME, so completion offers folders, then
    // the eight actions, then nothing for NAME and any later word. Every action's options sit in
    // one list, and the prefix of each description says which action uses it. CheckOptions looks
    // up each occurrence of an option on its own, so a repeated --group passes. The last paragraph
    // reuses kOutputNote with OUT.pdf replaced by "OUT.pdf, OUT.csv or OUT.xlsx".
    commands.append(CommandInfo{
        QStringLiteral("count"),
        QStringLiteral("DATA_DIR ACTION NAME [options]"),
        QStringLiteral("take a stock count: start it, print its sheet, enter counts, post the differences"),
        {QStringLiteral("Works on the stock counts of DATA_DIR through the count window's own classes, with the "
                        "operating system's rights in place of a login (entries carry the system's user name and "
                        "the computer's name). The actions:"),
         QStringLiteral("start NAME [--group GROUP]... [--from-code CODE --to-code CODE] [--note TEXT]: starts a count "
                        "of every stock-counted product, or of those of the groups and codes given; each product's "
                        "expected quantity is its balance at this moment. A scope that overlaps an open count is "
                        "refused."),
         QStringLiteral("sheet NAME OUT.pdf [--expected] [--barcodes]: the count sheet as PDF, by group and code, the "
                        "expected quantities only with --expected, each product code as a Code 128 symbol with "
                        "--barcodes."),
         QStringLiteral("add NAME CODE [QTY]: one entry (QTY 1 when left out) for a product code or the EAN-13 value "
                        "its sticker prints; import NAME FILE.csv: every line of a scanner's export (code, quantity) "
                        "as entries, all of them or none; repeated codes add up."),
         QStringLiteral("differences NAME [--uncounted zero|keep] (--json | --csv OUT.csv | --xlsx OUT.xlsx | --pdf OUT.pdf): counted "
                        "minus expected per product with its value at cost; products never counted are listed apart, "
                        "counted as 0 or kept as they are (keep by default)."),
         QStringLiteral("post NAME [--uncounted zero|keep]: writes the surpluses as one goods-in document and the "
                        "shortages as one goods-out document and marks the count posted, in one transaction; prints "
                        "the documents' numbers. A count is posted once; a shortage that would take a product below "
                        "0 refuses the post and names the products."),
         QStringLiteral("cancel NAME: gives up an open count; it is kept with its entries, makes no documents and no "
                        "longer holds its products against other counts."),
         QStringLiteral("list: every count as JSON, the newest first."),
         QString(kOutputNote).replace(QStringLiteral("OUT.pdf"), QStringLiteral("OUT.pdf, OUT.csv or OUT.xlsx"))},
        {dataDir(),
         {QStringLiteral("ACTION"), WordKind::Choice,
          {QStringLiteral("start"), QStringLiteral("sheet"), QStringLiteral("add"), QStringLiteral("import"),
           QStringLiteral("differences"), QStringLiteral("post"), QStringLiteral("cancel"), QStringLiteral("list")}},
         {QStringLiteral("NAME"), WordKind::Text, {}}},
        {{QStringLiteral("--group"), QStringLiteral("GROUP"), WordKind::Text, {}, QStringLiteral("start: count this group (may be given more than once)")},
         {QStringLiteral("--from-code"), QStringLiteral("CODE"), WordKind::Text, {}, QStringLiteral("start: the first product code of the scope")},
         {QStringLiteral("--to-code"), QStringLiteral("CODE"), WordKind::Text, {}, QStringLiteral("start: the last product code of the scope")},
         {QStringLiteral("--note"), QStringLiteral("TEXT"), WordKind::Text, {}, QStringLiteral("start: a note kept with the count")},
         {QStringLiteral("--expected"), {}, WordKind::Text, {}, QStringLiteral("sheet: print the expected quantities")},
         {QStringLiteral("--barcodes"), {}, WordKind::Text, {}, QStringLiteral("sheet: print each product code as a Code 128 symbol")},
         {QStringLiteral("--uncounted"), QStringLiteral("HOW"), WordKind::Choice, {QStringLiteral("zero"), QStringLiteral("keep")},
          QStringLiteral("differences, post: products never counted are counted as 0 (zero) or left as they are (keep)")},
         {QStringLiteral("--json"), {}, WordKind::Text, {}, QStringLiteral("differences: as JSON on standard output")},
         {QStringLiteral("--csv"), QStringLiteral("OUT.csv"), WordKind::File, {}, QStringLiteral("differences: as a CSV file")},
         {QStringLiteral("--xlsx"), QStringLiteral("OUT.xlsx"), WordKind::File, {}, QStringLiteral("differences: as an XLSX workbook")},
         {QStringLiteral("--pdf"), QStringLiteral("OUT.pdf"), WordKind::File, {}, QStringLiteral("differences: as a PDF file")}},
        exits(QStringLiteral("done"), QStringLiteral("refused or failed: nothing is written; one line on standard error "
                                                     "says why (Thai, then English in brackets)")),
        false,
        true,
    });

    // Unlike the other commands, NAME comes before DATA_DIR here, and the argument list is in that
    // order, so completion offers the report names first and then folders. --sort offers the keys
    // of every report together; the per-report paragraph tells which keys each one takes.
    commands.append(CommandInfo{
        QStringLiteral("report"),
        QStringLiteral("NAME DATA_DIR [options] (--pdf OUT.pdf | --csv OUT.csv | --json)"),
        QStringLiteral("make a report as its window makes it"),
        {QStringLiteral("Computes a report through the data classes of its window and writes the page the window "
                        "previews (--pdf), the window's CSV export (--csv: goods-in, goods-out and product-list "
                        "only; with --format xlsx the same columns as an XLSX workbook), or the rows with the figures the window shows as JSON on standard output (--json). "
                        "NAME and the options each report takes:"),
         QString(kOutputNote).replace(QStringLiteral("OUT.pdf"), QStringLiteral("OUT.pdf or OUT.csv")),
         QStringLiteral("stock-card [--from D] [--to D] [--product CODE] [--detail] (this month by default); "
                        "goods-in, goods-out [--from D] [--to D] [--group GROUP] [--sort date|code|name|group] "
                        "[--layout 1|2] (today by default); reorder [--sort code|name] [--rule on-order|balance] (on-order by default: "
                        "a product is listed when its stock on hand plus what is on order is at or below its reorder "
                        "point; balance: when its stock on hand alone is below it; --make-orders: in place of the report, "
                        "one purchase order per supplier last received from, with the quantities that, with what is "
                        "already on order, bring each product back to its point, rounded up; their numbers as JSON, "
                        "nothing made when a product was never received from any supplier; under either rule each "
                        "row carries what is on order); expiry [--date D] "
                        "[--sort name|expiry] (today by default); summary-analysis [--sort name|code]; item-analysis "
                        "[--kind in|out] [--product CODE] [--sort date|number|quantity|name] (all products without "
                        "--product); party-history [--kind in|out] [--party NAME] [--sort date|number|quantity|name] "
                        "(all parties without --party); project-requisitions --project NAME [--from D] [--to D] "
                        "(today by default); product-list [--search-by name|name-part|code|code-part|group|all] "
                        "[--text TEXT] [--sort name|code]; suppliers, requisitioners, employees."),
         QStringLiteral("D is a date dd/mm/yyyy in the Buddhist era.")},
        {{QStringLiteral("NAME"), WordKind::Choice, kReports}, dataDir()},
        {{QStringLiteral("--pdf"), QStringLiteral("OUT.pdf"), WordKind::File, {}, QStringLiteral("write the report as a PDF file")},
         {QStringLiteral("--csv"), QStringLiteral("OUT.csv"), WordKind::File, {},
          QStringLiteral("write the window's export (Windows-874, CR LF)")},
         {QStringLiteral("--format"), QStringLiteral("csv|xlsx"), WordKind::Choice, {QStringLiteral("csv"), QStringLiteral("xlsx")},
          QStringLiteral("with --csv: xlsx writes the export as an XLSX workbook (numbers and dates as such cells)")},
         {QStringLiteral("--json"), {}, WordKind::Text, {}, QStringLiteral("print the rows as JSON on standard output")},
         {QStringLiteral("--from"), QStringLiteral("D"), WordKind::Text, {}, QStringLiteral("the first day of the period")},
         {QStringLiteral("--to"), QStringLiteral("D"), WordKind::Text, {}, QStringLiteral("the last day of the period")},
         {QStringLiteral("--date"), QStringLiteral("D"), WordKind::Text, {}, QStringLiteral("the day the expiry list looks at")},
         {QStringLiteral("--product"), QStringLiteral("CODE"), WordKind::Text, {}, QStringLiteral("one product")},
         {QStringLiteral("--detail"), {}, WordKind::Text, {}, QStringLiteral("the stock card with its detail listing")},
         {QStringLiteral("--group"), QStringLiteral("GROUP"), WordKind::Text, {}, QStringLiteral("one product group")},
         {QStringLiteral("--sort"), QStringLiteral("KEY"), WordKind::Choice,
          {QStringLiteral("date"), QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("group"),
           QStringLiteral("expiry"), QStringLiteral("number"), QStringLiteral("quantity")},
          QStringLiteral("the order of the rows, as the report offers it")},
         {QStringLiteral("--rule"), QStringLiteral("HOW"), WordKind::Choice, {QStringLiteral("on-order"), QStringLiteral("balance")},
          QStringLiteral("reorder: count what is on order (on-order) or the stock on hand alone (balance)")},
         {QStringLiteral("--make-orders"), {}, WordKind::Text, {},
          QStringLiteral("reorder: make the purchase orders of the list and print their numbers")},
         {QStringLiteral("--layout"), QStringLiteral("1|2"), WordKind::Choice, {QStringLiteral("1"), QStringLiteral("2")},
          QStringLiteral("the first or second layout of the goods-in and goods-out listings")},
         {QStringLiteral("--kind"), QStringLiteral("in|out"), WordKind::Choice, {QStringLiteral("in"), QStringLiteral("out")},
          QStringLiteral("goods in or goods out")},
         {QStringLiteral("--party"), QStringLiteral("NAME"), WordKind::Text, {},
          QStringLiteral("one supplier's or requisitioner's name as written on the documents")},
         {QStringLiteral("--project"), QStringLiteral("NAME"), WordKind::Text, {}, QStringLiteral("one project's name")},
         {QStringLiteral("--search-by"), QStringLiteral("HOW"), WordKind::Choice,
          {QStringLiteral("name"), QStringLiteral("name-part"), QStringLiteral("code"), QStringLiteral("code-part"),
           QStringLiteral("group"), QStringLiteral("all")},
          QStringLiteral("how the product list finds its products")},
         {QStringLiteral("--text"), QStringLiteral("TEXT"), WordKind::Text, {},
          QStringLiteral("what the product list looks for")}},
        exits(QStringLiteral("the report is written or printed"),
              QStringLiteral("failed, or nothing to report: one line on standard error")),
        false,
        true,
    });

    // KIND lists opening-stock besides the registers; --encoding offers auto, utf-8 and
    // windows-874 as its choices.
    commands.append(CommandInfo{
        QStringLiteral("import"),
        QStringLiteral("DATA_DIR KIND FILE [--sheet NAME] [--update] [--check-only] [--date D] [--encoding ENC] [--json]"),
        QStringLiteral("import a register or the opening stock from a CSV or XLSX file"),
        {QStringLiteral("Reads FILE (CSV or tab-separated text in UTF-8, with or without a byte order mark, or "
                        "Windows-874, the separator found from its first line; or an XLSX workbook, its first sheet "
                        "or --sheet NAME), matches its columns by their headers (the headers of the program's own "
                        "export, the column names and common Thai and English headers), checks every row as the "
                        "register window would, and writes every row in one transaction. KIND is products, "
                        "suppliers, requisitioners, employees, projects or opening-stock."),
         QStringLiteral("A code longer than its field, a number, date or yes/no that does not read, a code given twice "
                        "in the file (both rows named) and a code already in the register (unless --update) are "
                        "refused; a file with a refused row writes nothing. The summary (rows read, new, updated, "
                        "unchanged, refused, and each refusal with its row, column and reason) goes to standard "
                        "output, as JSON with --json."),
         QStringLiteral("opening-stock reads a product code, a quantity and optionally a unit cost per row and writes "
                        "them as one goods-in document numbered like any other, dated --date (today by default), "
                        "with a remark that it is the opening balance; the balances, the stock card and the reports show it as a receipt."),
         QStringLiteral("D is a date dd/mm/yyyy in the Buddhist era.")},
        {dataDir(),
         {QStringLiteral("KIND"), WordKind::Choice,
          {QStringLiteral("products"), QStringLiteral("suppliers"), QStringLiteral("requisitioners"),
           QStringLiteral("employees"), QStringLiteral("projects"), QStringLiteral("opening-stock")}},
         {QStringLiteral("FILE"), WordKind::File, {}}},
        {{QStringLiteral("--sheet"), QStringLiteral("NAME"), WordKind::Text, {},
          QStringLiteral("the sheet of an XLSX workbook to read (the first by default)")},
         {QStringLiteral("--update"), {}, WordKind::Text, {},
          QStringLiteral("codes already in the register change (only the columns the file has) instead of being refused")},
         {QStringLiteral("--check-only"), {}, WordKind::Text, {},
          QStringLiteral("read and check every row, write nothing")},
         {QStringLiteral("--date"), QStringLiteral("D"), WordKind::Text, {},
          QStringLiteral("the date of the opening stock document")},
         {QStringLiteral("--encoding"), QStringLiteral("ENC"), WordKind::Choice,
          {QStringLiteral("auto"), QStringLiteral("utf-8"), QStringLiteral("windows-874")},
          QStringLiteral("the character set of a text file (found from its bytes by default)")},
         {QStringLiteral("--json"), {}, WordKind::Text, {}, QStringLiteral("print the summary as JSON")}},
        exits(QStringLiteral("every row is imported (or, with --check-only, every row would be)"),
              QStringLiteral("the file cannot be read, a row is refused or the write failed: nothing written; one "
                             "line on standard error")),
        false,
        false,
    });

    // KIND here lacks opening-stock, unlike import, because only the registers are exported.
    commands.append(CommandInfo{
        QStringLiteral("export"),
        QStringLiteral("DATA_DIR KIND OUT.xlsx"),
        QStringLiteral("write a register as an XLSX workbook"),
        {QStringLiteral("Writes the register KIND (products, suppliers, requisitioners, employees or projects) as an "
                        "XLSX workbook in exactly the columns import reads, headed as import knows them: texts as "
                        "texts, numbers as numbers, dates as dates. Importing it into an empty data folder gives the "
                        "same register."),
         QString(kOutputNote).replace(QStringLiteral("OUT.pdf"), QStringLiteral("OUT.xlsx"))},
        {dataDir(),
         {QStringLiteral("KIND"), WordKind::Choice,
          {QStringLiteral("products"), QStringLiteral("suppliers"), QStringLiteral("requisitioners"),
           QStringLiteral("employees"), QStringLiteral("projects")}},
         {QStringLiteral("OUT.xlsx"), WordKind::File, {}}},
        {},
        exits(QStringLiteral("the workbook is written")),
        false,
        false,
    });

    // Here --to is a Folder word, so completion offers directories after it, while report's --to
    // is a date given as text; option names are looked up only within their own command, so the
    // two do not clash.
    commands.append(CommandInfo{
        QStringLiteral("backup"),
        QStringLiteral("DATA_DIR [--to DIR]"),
        QStringLiteral("write a checked backup of the data"),
        {QStringLiteral("Writes a consistent copy of the data, taken while everyone keeps working, as "
                        "larderon-YYYYMMDD-HHMMSS.abs (on a server .pgdump, made by pg_dump) into DATA_DIR/backup, "
                        "and counts it only once it is checked. Then the newest 30 backups there are kept and older "
                        "ones removed; other files are never touched.")},
        {dataDir()},
        {{QStringLiteral("--to"), QStringLiteral("DIR"), WordKind::Folder, {},
          QStringLiteral("write the backup into DIR instead of DATA_DIR/backup")}},
        exits(QStringLiteral("the backup is written and checked")),
        false,
        false,
    });

    // Both arguments complete: folders for DATA_DIR, then files for FILE.
    commands.append(CommandInfo{
        QStringLiteral("restore"),
        QStringLiteral("DATA_DIR FILE"),
        QStringLiteral("give the data back the contents of a backup"),
        {QStringLiteral("Puts the backup FILE in place of the data in one step while nothing else uses it. What it "
                        "replaces is kept: data.abs.before-restore beside data.abs, or on a server a backup taken "
                        "first.")},
        {dataDir(), {QStringLiteral("FILE"), WordKind::File, {}}},
        {},
        exits(QStringLiteral("the data holds the backup's contents")),
        false,
        false,
    });

    // Builds its exit list by hand because code 1 also means that problems were found, not only
    // that the check could not run.
    commands.append(CommandInfo{
        QStringLiteral("check"),
        QStringLiteral("DATA_DIR"),
        QStringLiteral("check the data's integrity and version"),
        {QStringLiteral("Checks the data's integrity and data version and prints what it found, the audit trail's chain "
                        "row by row among it (the first row changed, removed or inserted by hand is named). It changes "
                        "nothing, except that a broken chain gets one row saying where it was found broken, after "
                        "which the trail goes on.")},
        {dataDir()},
        {},
        {{0, QStringLiteral("the data is sound")},
         {1, QStringLiteral("problems were found (listed on standard output), or the check could not run: one line on "
                            "standard error")},
         {2, kWrongUsage}},
        false,
        false,
    });

    // The synopsis shows two forms, listing and archiving, and the options of both share one list;
    // each is looked up by name alone.
    commands.append(CommandInfo{
        QStringLiteral("audit"),
        QStringLiteral("DATA_DIR [--from D] [--to D] [--user NAME] [--action ACTION] [--document NUMBER] [--product CODE] "
                       "[--format csv|xlsx|json] [--out FILE] | DATA_DIR --archive-before D --archive-to FILE --login NAME [--stdin]"),
        QStringLiteral("list or archive the audit trail (who changed what, and when)"),
        {QStringLiteral("Lists the rows of the audit trail that the filters select, in the order they were recorded, "
                        "as the audit window shows them: the time, the user and level, the computer, "
                        "the action, the table and key, and the values before and after (only the columns that "
                        "changed). JSON on standard output by default; --format csv or xlsx, written to --out FILE "
                        "(\"-\" is standard output) whole or not at all."),
         QStringLiteral("With --archive-before, the rows recorded before day D go to the file FILE (JSON, which must not "
                        "exist) and leave the data; the chain's last archived digest stays, so the rest still verifies. "
                        "Archiving needs an account of level 1: --login names it, and its password is typed on the "
                        "terminal without being shown (or given on standard input with --stdin)."),
         QStringLiteral("D is a date dd/mm/yyyy in the Buddhist era.")},
        {dataDir()},
        {{QStringLiteral("--from"), QStringLiteral("D"), WordKind::Text, {}, QStringLiteral("the first day")},
         {QStringLiteral("--to"), QStringLiteral("D"), WordKind::Text, {}, QStringLiteral("the last day")},
         {QStringLiteral("--user"), QStringLiteral("NAME"), WordKind::Text, {}, QStringLiteral("the rows of one user")},
         {QStringLiteral("--action"), QStringLiteral("ACTION"), WordKind::Text, {},
          QStringLiteral("the rows of one action (insert, update, delete, login ...)")},
         {QStringLiteral("--document"), QStringLiteral("NUMBER"), WordKind::Text, {}, QStringLiteral("the history of one document")},
         {QStringLiteral("--product"), QStringLiteral("CODE"), WordKind::Text, {}, QStringLiteral("the rows that name one product")},
         {QStringLiteral("--format"), QStringLiteral("csv|xlsx|json"), WordKind::Choice,
          {QStringLiteral("csv"), QStringLiteral("xlsx"), QStringLiteral("json")}, QStringLiteral("the form of the listing")},
         {QStringLiteral("--out"), QStringLiteral("FILE"), WordKind::File, {}, QStringLiteral("where the listing goes")},
         {QStringLiteral("--archive-before"), QStringLiteral("D"), WordKind::Text, {}, QStringLiteral("archive the rows before day D")},
         {QStringLiteral("--archive-to"), QStringLiteral("FILE"), WordKind::File, {}, QStringLiteral("the archive file to write")},
         {QStringLiteral("--login"), QStringLiteral("NAME"), WordKind::Text, {}, QStringLiteral("the level-1 account that archives")},
         {QStringLiteral("--stdin"), {}, WordKind::Text, {}, QStringLiteral("read the password from standard input")}},
        exits(QStringLiteral("the rows are listed, or archived"), QStringLiteral("failed: one line on standard error")),
        false,
        false,
    });

    // No options, only DATA_DIR; the failure text says the data is left as it was.
    commands.append(CommandInfo{
        QStringLiteral("compact"),
        QStringLiteral("DATA_DIR"),
        QStringLiteral("rebuild the data without free space"),
        {QStringLiteral("Rebuilds data.abs without free space through data.abs.tmp, which replaces it only once the "
                        "copy is proven (on a server VACUUM (ANALYZE)). Needs the data to itself.")},
        {dataDir()},
        {},
        exits(QStringLiteral("the data is compacted"),
              QStringLiteral("failed, the data left as it was: one line on standard error")),
        false,
        false,
    });

    // Same shape as compact: DATA_DIR alone and a failure text of its own.
    commands.append(CommandInfo{
        QStringLiteral("repair"),
        QStringLiteral("DATA_DIR"),
        QStringLiteral("check the data and rebuild it with fresh indexes"),
        {QStringLiteral("Checks the data and rebuilds it with fresh indexes through data.abs.tmp (on a server REINDEX). "
                        "Needs the data to itself. A repair that would lose unreadable rows stops; the program's "
                        "database tools ask first.")},
        {dataDir()},
        {},
        exits(QStringLiteral("the data is repaired, or had no problems"),
              QStringLiteral("failed, the data left as it was: one line on standard error")),
        false,
        false,
    });

    // The one command without DATA_DIR: its first argument is OUT.pdf, so completion offers files
    // for the second word, and --help-folder completes as a folder.
    commands.append(CommandInfo{
        QStringLiteral("guide"),
        QStringLiteral("OUT.pdf [--help-folder DIR]"),
        QStringLiteral("write the Thai user guide as one PDF"),
        {QStringLiteral("Writes every page of the user guide, with its pictures, as one PDF whose Thai text can be "
                        "searched and copied, whole or not at all. The pages are read from the help folder of the "
                        "installation (share/larderon/help), or from DIR. ") + kOutputNote},
        {{QStringLiteral("OUT.pdf"), WordKind::File, {}}},
        {{QStringLiteral("--help-folder"), QStringLiteral("DIR"), WordKind::Folder, {},
          QStringLiteral("read the guide's pages from DIR")}},
        exits(QStringLiteral("the PDF is written")),
        false,
        true,
    });
    return commands;
}

// One option as the help texts show it: "--to DIR".
QString optionWords(const CommandOption &option)
{
    // A flag shows its name alone, and an option taking a value shows the name and its value word:
    // "--to DIR", or "--lines".
    return option.value.isEmpty() ? option.name : option.name + u' ' + option.value;
}

// Lines of "  WORDS  description" with the descriptions lined up.
QString optionList(const QList<CommandOption> &options)
{
    // Descriptions start at column 22. When the option words plus a two-space gap pass that
    // column, the description goes on the next line indented 22. Otherwise the words are padded to
    // 22, and the first 22 characters, the margin Wrapped puts at the start of every line, are cut
    // off the description. "  --layout CLASS" is 16 characters and shares its line; "  --symbology
    // SYMBOLOGY" is 23, and 23 + 2 > 22, so its description starts below it.
    const int column = 22;
    QString text;
    for (const CommandOption &option : options) {
        const QString words = QStringLiteral("  ") + optionWords(option);
        if (words.size() + 2 > column)
            text += words + u'\n' + Wrapped(option.description, column);
        else
            text += words.leftJustified(column) + Wrapped(option.description, column).mid(column);
        text += u'\n';
    }
    return text;
}

// "  %1  " is five characters wide for a one-digit code, matching Wrapped's indent of 5. mid(5)
// drops the first line's margin, so continuation lines line up under the meaning: code 1 gives "
// 1  failed: ...".
QString exitList(const QList<CommandExit> &exits)
{
    QString text;
    for (const CommandExit &exit : exits)
        text += QStringLiteral("  %1  ").arg(exit.code) + Wrapped(exit.meaning, 5).mid(5) + u'\n';
    return text;
}

} // namespace

// A linear search by exact, case-sensitive name. The pointer points into this object's own option
// list and is valid only while the object lives; nullptr when no option has that name, as for "-h"
// or "--help", which are never in the table.
const CommandOption *CommandInfo::option(const QString &optionName) const
{
    for (const CommandOption &o : options) {
        if (o.name == optionName)
            return &o;
    }
    return nullptr;
}

QString ProgramVersion()
{
    // LARDERON_VERSION has to be defined as a string literal when this file is compiled, since
    // QStringLiteral takes only a literal.
    return QStringLiteral(LARDERON_VERSION);
}

QString VersionText()
{
    // The program's name, a space and the version, as printed for --version.
    return QStringLiteral("larderon ") + ProgramVersion();
}

const QList<CommandInfo> &Commands()
{
    // A function-local static: the table is built on the first call only, with initialization the
    // language makes thread-safe, and later calls return the same list, so references and pointers
    // into it stay valid.
    static const QList<CommandInfo> commands = makeCommands();
    return commands;
}

// A linear, exact, case-sensitive match on the command's name; nullptr for an unknown name.
const CommandInfo *FindCommand(const QString &name)
{
    for (const CommandInfo &command : Commands()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

// Three paragraphs without line breaks; ProgramHelp wraps each with Wrapped at indent 0 and puts a
// blank line after it.
QStringList ProgramDescription()
{
    return {
        QStringLiteral("Larderon keeps the stock of a small Thai business: registers of products, suppliers, "
                       "requisitioners, employees and projects; goods-in, goods-out and purchase-order documents; "
                       "a stock balance computed from the document lines; printed documents, reports, exports and "
                       "barcode stickers. Its data lives in a data folder: in the file data.abs, or on a PostgreSQL "
                       "server named by the folder's server.ini."),
        QStringLiteral("Started without a command, larderon opens its main window on the data folder named by "
                       "app_path.txt in its working folder. The working folder is, in this order: $LARDERON_HOME; "
                       "the current folder when it holds app_path.txt; otherwise $XDG_CONFIG_HOME/larderon "
                       "(~/.config/larderon). When that folder has no app_path.txt, a first-run window offers to "
                       "create a new shop (a new data folder, ~/Larderon/data by default, with the business name and "
                       "a new administrator password), to open existing data (a folder holding data.abs or "
                       "server.ini, checked before it is accepted) or to try the demonstration data "
                       "(~/Larderon/demo, marked as a demonstration in the main window's caption). It then writes "
                       "app_path.txt whole and opens the main window."),
        QStringLiteral("With a command, larderon does one piece of work on a data folder named on its command line "
                       "and exits. Commands never open a window (except preview-document, whose work is one) and "
                       "need no display; they print nothing on standard error but their own messages."),
    };
}

const QList<CommandOption> &ProgramOptions()
{
    // The options that apply without a command; ProgramHelp lists them, and completion offers
    // their names together with the command names for the first word.
    static const QList<CommandOption> options = {
        {QStringLiteral("--version"), {}, WordKind::Text, {}, QStringLiteral("print the program's name and version")},
        {QStringLiteral("--help"), {}, WordKind::Text, {},
         QStringLiteral("print the commands and what they do; after a command, that command's help (also -h)")},
    };
    return options;
}

const QList<CommandExit> &ProgramExits()
{
    // The same three codes exits() gives each command, with wording that covers all commands at
    // once.
    static const QList<CommandExit> codes = {
        {0, QStringLiteral("done (check: the data is sound)")},
        {1, QStringLiteral("failed: one line on standard error, the Thai message the window shows with an English "
                           "gloss in brackets")},
        {2, QStringLiteral("wrong usage: an unknown command or option, a missing or extra argument; what is wrong "
                           "and the usage on standard error")},
    };
    return codes;
}

const QList<NamedText> &EnvironmentVariables()
{
    // A name may hold two variables separated by a comma, since the list is read only as text for
    // display.
    static const QList<NamedText> variables = {
        {QStringLiteral("LARDERON_HOME"),
         QStringLiteral("the working folder, where app_path.txt and the help pages are looked for first")},
        {QStringLiteral("XDG_CONFIG_HOME"),
         QStringLiteral("the user's configuration folder (default ~/.config); larderon/ in it is the working folder "
                        "when neither LARDERON_HOME nor the current folder names one")},
        {QStringLiteral("PGPASSFILE, PGPASSWORD"),
         QStringLiteral("where libpq, pg_dump, pg_restore and psql find the server password when it is not in "
                        "~/.pgpass; it is never kept in the data folder")},
        {QStringLiteral("DISPLAY, WAYLAND_DISPLAY"),
         QStringLiteral("the display the main window and preview-document open on; the other commands need none")},
        {QStringLiteral("QT_QPA_PLATFORM"),
         QStringLiteral("Qt's platform; \"offscreen\" runs the windows without a display")},
        {QStringLiteral("XDG_RUNTIME_DIR"),
         QStringLiteral("the user's runtime folder; a command run without one (from cron, for example) uses a private "
                        "folder of its own for its run and removes it at the end")},
    };
    return variables;
}

const QList<NamedText> &ProgramFiles()
{
    // Name and meaning pairs; a name may be a path pattern or several files joined by commas, and
    // nothing here opens or checks them.
    static const QList<NamedText> files = {
        {QStringLiteral("app_path.txt"),
         QStringLiteral("in the working folder: its whole text is the data folder, ending with /. The first-run "
                        "window and the data-folder window write it whole")},
        {QStringLiteral("~/.config/larderon/"),
         QStringLiteral("the working folder of an installed program started from the menu")},
        {QStringLiteral("DATA_DIR/data.abs"),
         QStringLiteral("the database file of a data folder (SQLite); data.abs.slots beside it holds the connection "
                        "slots")},
        {QStringLiteral("DATA_DIR/server.ini"),
         QStringLiteral("names the PostgreSQL server of a data folder instead of data.abs: host, port, dbname, user, "
                        "optional sslmode; never the password")},
        {QStringLiteral("~/.pgpass"),
         QStringLiteral("the server password for libpq and the PostgreSQL client programs (mode 0600)")},
        {QStringLiteral("DATA_DIR/backup/"),
         QStringLiteral("the backups, larderon-YYYYMMDD-HHMMSS.abs or .pgdump; the newest 30 are kept")},
        {QStringLiteral("DATA_DIR/demo.txt"),
         QStringLiteral("marks a data folder of demonstration data")},
        {QStringLiteral("DATA_DIR/logo.bmp, larderon.jpg, picture/"),
         QStringLiteral("the pictures of the printed documents, the document window and the products")},
        {QStringLiteral("/usr/share/larderon/help/"),
         QStringLiteral("the help pages, used when the working folder holds none")},
    };
    return files;
}

const QList<NamedText> &Examples()
{
    // Each pair is a whole command line and what it does; nothing here runs them.
    static const QList<NamedText> examples = {
        {QStringLiteral("30 23 * * * /usr/bin/larderon backup /srv/larderon/data >>/var/log/larderon-backup.log 2>&1"),
         QStringLiteral("A crontab line: a checked backup every night at 23:30")},
        {QStringLiteral("larderon report reorder ~/Larderon/data --pdf reorder.pdf"),
         QStringLiteral("The products at their reorder point as a PDF file")},
        {QStringLiteral("larderon import ~/Larderon/data products products.xlsx --check-only"),
         QStringLiteral("Check a product list before importing it; nothing is written")},
        {QStringLiteral("larderon reset-password ~/Larderon/data admin"),
         QStringLiteral("A new password for the administrator, typed twice")},
    };
    return examples;
}

QString CommandLine(const CommandInfo &command)
{
    // The command line shown in help and usage: "larderon ", the name, a space and the synopsis,
    // such as "larderon guide OUT.pdf [--help-folder DIR]".
    return QStringLiteral("larderon ") + command.name + u' ' + command.synopsis;
}

// A greedy word wrap: words are split on single spaces with empty pieces dropped, so runs of
// spaces collapse. Every line starts with indent spaces, and the result has no trailing newline.
// Empty text gives the margin alone. With indent 2 and width 10, "ab cd efgh" builds "  ab", then
// "  ab cd" (length 7), but adding " efgh" would make 12 > 10, so it breaks and gives "  ab cd\n
// efgh".
QString Wrapped(const QString &text, int indent, int width)
{
    const QString margin(indent, u' ');
    QString result;
    QString line = margin;
    bool lineEmpty = true;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // A line is broken only once it holds a word, so a word longer than the width stands alone
        // on its own line and runs past the width instead of looping or being cut.
        if (!lineEmpty && line.size() + 1 + word.size() > width) {
            result += line + u'\n';
            line = margin;
            lineEmpty = true;
        }
        if (!lineEmpty)
            line += u' ';
        line += word;
        lineEmpty = false;
    }
    return result + line;
}

QString ProgramHelp()
{
    // Each command takes two lines: its command line at indent 2 and its summary at indent 6 below
    // it.
    QString text = QStringLiteral("Usage: larderon [COMMAND [ARGUMENT]...]\n\n");
    for (const QString &paragraph : ProgramDescription())
        text += Wrapped(paragraph, 0) + QStringLiteral("\n\n");
    text += QStringLiteral("Commands:\n");
    for (const CommandInfo &command : Commands())
        text += Wrapped(CommandLine(command), 2) + u'\n' + Wrapped(command.summary, 6) + u'\n';
    text += QStringLiteral("\nOptions:\n") + optionList(ProgramOptions());
    text += QStringLiteral("\nExit status:\n") + exitList(ProgramExits());
    text += QStringLiteral("\n'larderon COMMAND --help' describes one command; 'man larderon' describes them all.");
    return text;
}

QString CommandHelp(const CommandInfo &command)
{
    // "Usage: " is seven characters, so wrapping at indent 7 and cutting those seven margin spaces
    // off the first line leaves the continuation lines lined up under the command text.
    QString text = QStringLiteral("Usage: ") + Wrapped(CommandLine(command), 7).mid(7) + QStringLiteral("\n\n");
    for (const QString &paragraph : command.description)
        text += Wrapped(paragraph, 0) + QStringLiteral("\n\n");
    QList<CommandOption> options = command.options;
    // -h, --help is appended to a copy of the options, so the shared table keeps no such entry;
    // the combined name is only for display.
    options.append({QStringLiteral("-h, --help"), {}, WordKind::Text, {}, QStringLiteral("show this help")});
    text += QStringLiteral("Options:\n") + optionList(options);
    text += QStringLiteral("\nExit status:\n") + exitList(command.exits);
    // trimmed() removes the newline exitList leaves after the last exit code.
    return text.trimmed();
}

QString CommandUsage(const CommandInfo &command)
{
    // The same indent-7 trick as in CommandHelp, followed by a pointer to the command's full help.
    return QStringLiteral("Usage: ") + Wrapped(CommandLine(command), 7).mid(7)
           + QStringLiteral("\n'larderon %1 --help' says more.").arg(command.name);
}

QString ProgramUsage()
{
    QStringList names;
    for (const CommandInfo &command : Commands())
        names.append(command.name);
    // The command names go on one wrapped line after "Commands: ", in table order.
    return QStringLiteral("Usage: larderon [COMMAND [ARGUMENT]...]\n")
           + Wrapped(QStringLiteral("Commands: ") + names.join(QStringLiteral(", ")), 0)
           + QStringLiteral("\n'larderon --help' says more.");
}

// Only words starting with "--" are checked, and --help is let through. Single-dash words such as
// -h and positional words are not looked at, nor is the number of arguments or whether a needed
// option is present. The first problem found is returned as its message, and an empty string means
// no problem.
QString CheckOptions(const CommandInfo &command, const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        if (!word.startsWith(QLatin1String("--")) || word == u"--help")
            continue;
        const CommandOption *option = command.option(word);
        if (!option)
            return QStringLiteral("unknown option '%1'").arg(word);
        // An option taking a value consumes the next word whatever it is, even one starting with
        // "--": "--note --help" gives the note the text "--help", and "--help" is never checked as
        // an option.
        if (!option->value.isEmpty()) {
            if (i + 1 >= arguments.size())
                return QStringLiteral("%1 needs a value (%2)").arg(word, option->value);
            ++i;
        }
    }
    return {};
}

// True as soon as --help or -h stands as a word of its own, except when it is the value of an
// option that takes one. In "count DIR start X --note --help", "--help" is the note's text, so no
// help is asked for.
bool AsksForHelp(const CommandInfo &command, const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &word = arguments.at(i);
        if (word == u"--help" || word == u"-h")
            return true;
        const CommandOption *option = command.option(word);
        if (option && !option->value.isEmpty())
            ++i; // its value, whatever it says
    }
    return false;
}
