/*
 * Runs one named report from the command line. Parse checks the arguments against the table of
 * report kinds and fills ReportArguments. ReportCommand then opens the data folder's connection
 * and calls the runner that RunnerOf gives for the name. Each runner reads its rows through the
 * report data classes and ends in printJson, writePdf or writtenCsv. Refused choice values, store
 * failures and empty results leave through badUsage, storeFailure and noData, so every path
 * returns an exit code. The planner statistics are refreshed on the connection after every runner,
 * whatever it returned.
 */
#include "app/report_command.h"

#include "spreadsheet/report_workbooks.h"
#include "spreadsheet/xlsx_writer.h"

#include "app/command_output.h"
#include "db/write_failure.h"
#include "documents/document_numbering.h"
#include "documents/stock_messages.h"
#include "purchasing/reorder_orders.h"

#include "app/app_path.h"
#include "common/dates.h"
#include "db/data_connection.h"
#include "engine/statistics.h"
#include "report/report_layout.h"
#include "report/report_output.h"
#include "reports/analysis_layouts.h"
#include "reports/listing_layouts.h"
#include "reports/movement_analysis.h"
#include "reports/project_requisitions.h"
#include "reports/register_listing_layouts.h"
#include "reports/register_listings.h"
#include "reports/movement_listing.h"
#include "reports/product_list_layouts.h"
#include "reports/product_lists.h"
#include "reports/report_window.h"
#include "reports/report_queries.h"
#include "reports/stock_card_data.h"
#include "reports/stock_card_layouts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QTime>

#include <functional>
#include <optional>

namespace {

// Both helpers pass the command name "report", so every message of this file is labelled the same
// way.
int fail(const QString &thai, const QString &english)
{
    return FailCommand("report", thai, english);
}

int badUsage(const QString &why)
{
    return BadUsage("report", why);
}

// Json is the starting value in ReportArguments, but Parse still needs exactly one output flag to
// be counted unless --make-orders is given.
enum class Output { Pdf, Csv, Json };

struct ReportArguments
{
    QString name;
    QString dataFolder;
    QHash<QString, QString> values; // option (without "--") -> value
    // Set by --detail; only stockCard reads it, to choose the detailed layout.
    bool detail = false;
    Output output = Output::Json;
    // The path that follows --pdf or --csv; it stays empty for --json.
    QString outFile;
    bool xlsx = false; // --format xlsx: the export as a workbook instead of CSV

    // Options are keyed without their dashes. Flag options such as --detail are stored with the
    // empty text, so code that needs to know whether one was given tests values.contains rather
    // than this value.
    QString value(const char *option, const QString &fallback = {}) const
    {
        return values.value(QLatin1String(option), fallback);
    }
};

// What each report takes besides the output.
struct ReportKind
{
    const char *name;
    QStringList options;
    QList<Output> outputs;
};

// Built on the first call. The order here is the order of names given in the unknown-report
// message.
const QList<ReportKind> &ReportKinds()
{
    static const QList<ReportKind> kinds = {
        {"stock-card", {"from", "to", "product", "detail"}, {Output::Pdf, Output::Json}},
        {"goods-in", {"from", "to", "group", "sort", "layout"}, {Output::Pdf, Output::Csv, Output::Json}},
        {"goods-out", {"from", "to", "group", "sort", "layout"}, {Output::Pdf, Output::Csv, Output::Json}},
        {"reorder", {"sort", "rule", "make-orders"}, {Output::Pdf, Output::Json}},
        {"expiry", {"date", "sort"}, {Output::Pdf, Output::Json}},
        {"summary-analysis", {"sort"}, {Output::Pdf, Output::Json}},
        {"item-analysis", {"kind", "product", "sort"}, {Output::Pdf, Output::Json}},
        {"party-history", {"kind", "party", "sort"}, {Output::Pdf, Output::Json}},
        {"project-requisitions", {"project", "from", "to"}, {Output::Pdf, Output::Json}},
        {"product-list", {"search-by", "text", "sort"}, {Output::Pdf, Output::Csv, Output::Json}},
        {"suppliers", {}, {Output::Pdf, Output::Json}},
        {"requisitioners", {}, {Output::Pdf, Output::Json}},
        {"employees", {}, {Output::Pdf, Output::Json}},
    };
    return kinds;
}

// The comparison is exact and case-sensitive. The pointer refers into the static list, so it stays
// valid; nullptr means no kind has that name.
const ReportKind *KindNamed(const QString &name)
{
    for (const ReportKind &kind : ReportKinds()) {
        if (name == QLatin1String(kind.name))
            return &kind;
    }
    return nullptr;
}

// The empty text when the arguments are sound, else what is wrong.
QString Parse(const QStringList &arguments, ReportArguments *args)
{
    // Options and the two positional arguments may come in any order. Each --pdf, --csv or --json
    // overwrites the output of an earlier one but also adds to the count, so giving two of them is
    // refused below.
    QStringList positional;
    int outputs = 0;
    // A value option takes the next argument whatever it is: "--to --json" stores "--json" as the
    // date text, which the date check then refuses.
    const QStringList valueOptions = {"from",  "to",   "product", "group",     "sort", "date",
                                      "layout", "kind", "party",   "project", "search-by", "text", "rule", "format"};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            positional.append(a);
            continue;
        }
        const QString option = a.mid(2);
        if (option == u"detail") {
            args->detail = true;
            // detail also goes into values, so the check against the kind's options refuses
            // --detail for every report except stock-card.
            args->values.insert(option, QString());
        } else if (option == u"make-orders") {
            // Makes purchase orders and prints their numbers in place of the report.
            args->values.insert(option, QString());
        } else if (option == u"json") {
            args->output = Output::Json;
            ++outputs;
        } else if (option == u"pdf" || option == u"csv" || valueOptions.contains(option)) {
            // A value option given as the last argument has nothing to take and is refused.
            if (i + 1 >= arguments.size())
                return QStringLiteral("%1 needs a value").arg(a);
            const QString value = arguments.at(++i);
            if (option == u"pdf" || option == u"csv") {
                args->output = option == u"pdf" ? Output::Pdf : Output::Csv;
                args->outFile = value;
                ++outputs;
            } else {
                args->values.insert(option, value);
            }
        } else {
            return QStringLiteral("unknown option '%1'").arg(a);
        }
    }
    if (positional.size() != 2)
        return QStringLiteral("NAME and DATA_DIR are needed");
    args->name = positional.at(0);
    args->dataFolder = positional.at(1);
    const ReportKind *kind = KindNamed(args->name);
    if (!kind) {
        QStringList names;
        for (const ReportKind &k : ReportKinds())
            names.append(QLatin1String(k.name));
        return QStringLiteral("unknown report '%1' (one of %2)").arg(args->name, names.join(QStringLiteral(", ")));
    }
    const bool makesOrders = args->values.contains(QStringLiteral("make-orders"));
    // Since output starts as Json, "--make-orders" alone and "--make-orders --json" both pass
    // here; --pdf or --csv with it does not.
    if (makesOrders && (outputs > 1 || args->output != Output::Json))
        return QStringLiteral("--make-orders prints the numbers of the orders made as JSON: no --pdf or --csv");
    if (outputs != 1 && !makesOrders)
        return QStringLiteral("give one of --pdf OUT.pdf, --csv OUT.csv and --json");
    // Every kind allows Pdf and Json, so only a --csv output can fail this test, which is why the
    // message names CSV.
    if (!kind->outputs.contains(args->output))
        return QStringLiteral("%1 writes no CSV file").arg(args->name);
    if (args->values.contains(QStringLiteral("format"))) {
        // take removes format from values, so the option check below does not see it; no kind
        // lists format among its options.
        const QString format = args->values.take(QStringLiteral("format"));
        if (format != u"csv" && format != u"xlsx")
            return QStringLiteral("--format takes csv or xlsx");
        if (args->output != Output::Csv)
            return QStringLiteral("--format goes with --csv OUT");
        args->xlsx = format == u"xlsx";
    }
    // This is where --make-orders is refused for reports other than reorder, even though the check
    // above let it through.
    for (auto it = args->values.cbegin(); it != args->values.cend(); ++it) {
        if (!kind->options.contains(it.key()))
            return QStringLiteral("--%1 is not an option of %2").arg(it.key(), args->name);
    }
    // Dates are checked only when given; an absent date gets its default later, inside the runner.
    for (const char *option : {"from", "to", "date"}) {
        const QString text = args->value(option);
        if (args->values.contains(QLatin1String(option)) && !IsValidDateText(text))
            return QStringLiteral("วันที่ \"%1\" ไม่ถูกต้อง (--%2 takes a date dd/mm/yyyy in the Buddhist era)")
                .arg(text, QLatin1String(option));
    }
    return {};
}

// A choice option: the position of its value among names, or nullopt.
std::optional<int> Choice(const ReportArguments &args, const char *option, const QStringList &names)
{
    const qsizetype at = names.indexOf(args.value(option, names.first()));
    return at < 0 ? std::nullopt : std::optional<int>(int(at));
}

// Keys are lower-cased, so the column PRO_NO appears as "pro_no" in the JSON; if two keys differ
// only in case, the one later in the map's order wins.
QJsonArray JsonRows(const QList<QVariantMap> &rows)
{
    QJsonArray array;
    for (const QVariantMap &row : rows) {
        QJsonObject object;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            object.insert(it.key().toLower(), QJsonValue::fromVariant(it.value()));
        array.append(object);
    }
    return array;
}

// The header fields are taken by value. "report" and "rows" are inserted last and replace any key
// of the same name the caller gave. The result is always 0.
int printJson(QJsonObject object, const ReportArguments &args, const QList<QVariantMap> &rows)
{
    object.insert(QStringLiteral("report"), args.name);
    object.insert(QStringLiteral("rows"), JsonRows(rows));
    QTextStream(stdout) << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    return 0;
}

// The writer's error text stands in the place of the Thai message, with a fixed English gloss.
int writePdf(const Report &report, const ReportArguments &args)
{
    QString error;
    if (!WriteReportPdf(LayoutReport(report), args.outFile, &error))
        return fail(error, QStringLiteral("the PDF file could not be written"));
    SayWritten(args.outFile);
    return 0;
}

// The end of a CSV export: the file is written even where the code page lacked characters, and
// the warning that says where the file holds '?' instead goes to standard error.
int writtenCsv(bool written, const ReportArguments &args, const QString &warning, const QString &error)
{
    if (!written)
        return fail(error, args.xlsx ? QStringLiteral("the XLSX file could not be written")
                                     : QStringLiteral("the CSV file could not be written"));
    if (!warning.isEmpty())
        WarnCommand("report", warning);
    SayWritten(args.outFile);
    return 0;
}

// Uses the report window's own message, so the command and the window say the same thing when
// there is nothing to print.
int noData()
{
    return fail(ReportWindow::noDataMessage(), QStringLiteral("no report data"));
}

// A store failure while the report is computed.
int storeFailure(const QString &error)
{
    return fail(error, QStringLiteral("the data could not be read"));
}

QString today()
{
    return DateToText(QDate::currentDate());
}

int stockCard(QSqlDatabase db, const ReportArguments &args)
{
    // The default period is the current calendar month. The Gregorian year plus 543 gives the
    // Buddhist-era year of the date texts, for example 2024 gives 2567.
    const QDate now = QDate::currentDate();
    const StockCardRequest request{args.value("product"),
                                   args.value("from", MonthStartText(now.month(), now.year() + 543)),
                                   args.value("to", MonthEndText(now.month(), now.year() + 543))};
    QString error;
    QVariantMap settings;
    StockCardQuery card(db);
    StockCardResult result;
    // The settings are read first, so a settings failure never runs the card query; either failure
    // leaves through storeFailure with the error of the step that failed.
    if (!ReadSettingsRow(db, &settings, &error) || !card.process(request, &result, &error))
        return storeFailure(error);
    // The card's work table is dropped once the result is in hand; no error is collected from this
    // step.
    card.dropWorkTable(nullptr);
    const QString pack = RowText(settings, "PACK");
    // The same rows, with the card columns worked out from the opening balance and the pack text,
    // feed both the JSON and the PDF.
    const StockCardPrint print{settings, request.startText, request.endText, result.openingBalance(),
                               WithCardColumns(result.rows, result.openingBalance(), pack), result.onOrder};
    // JSON is printed even when there are no rows, so the balances are still shown; only the PDF
    // refuses empty data.
    if (args.output == Output::Json) {
        return printJson({{QStringLiteral("product"), request.productCode.trimmed()},
                          {QStringLiteral("from"), request.startText},
                          {QStringLiteral("to"), request.endText},
                          {QStringLiteral("pack"), pack},
                          {QStringLiteral("brought_forward"), result.openingBalance()},
                          {QStringLiteral("closing"), result.closingBalance()},
                          {QStringLiteral("on_order"), result.onOrder}},
                         args, print.rows);
    }
    if (print.rows.isEmpty())
        return noData();
    return writePdf(args.detail ? StockCardDetailReport(print) : StockCardReport(print), args);
}

int listing(QSqlDatabase db, const ReportArguments &args)
{
    // Both choices are checked before any output is chosen, so a bad --layout is refused even with
    // --json.
    const auto sort = Choice(args, "sort", {"date", "code", "name", "group"});
    const auto layout = Choice(args, "layout", {"1", "2"});
    if (!sort || !layout) {
        return badUsage(!sort ? QStringLiteral("--sort takes date, code, name or group")
                              : QStringLiteral("--layout takes 1 or 2"));
    }
    ListingRequest request;
    // Mode 1 is goods-in and mode 2 is goods-out; the same number goes to the query, the CSV or
    // XLSX writer and the layout.
    request.mode = args.name == u"goods-in" ? 1 : 2;
    // With no dates given, both ends of the period are today.
    request.fromText = args.value("from", today());
    request.toText = args.value("to", today());
    request.group = args.value("group", AllGroupsText());
    request.sort = ListingSort(*sort);
    ListingResult result;
    QString warning, error;
    if (!RunListing(db, request, &result, &error))
        return storeFailure(error);
    switch (args.output) {
    case Output::Json:
        return printJson({{QStringLiteral("from"), request.fromText},
                          {QStringLiteral("to"), request.toText},
                          {QStringLiteral("group"), request.group},
                          {QStringLiteral("total"), result.total}},
                         args, result.rows);
    case Output::Csv:
        if (result.rows.isEmpty())
            return noData();
        // The XLSX path passes no warning, so only the CSV writer can report characters that its
        // code page lacked.
        if (args.xlsx)
            return writtenCsv(WriteListingXlsx(args.outFile, DataExportOptions(), request.mode, result.rows, &error), args, {}, error);
        return writtenCsv(WriteListingCsv({args.outFile, OutputName::Given}, request.mode, result.rows, &warning, &error),
                          args, warning, error);
    // Pdf breaks out of the switch to the shared tail below.
    case Output::Pdf:
        break;
    }
    if (result.rows.isEmpty())
        return noData();
    // Choice gives layout 0 or 1 and the layout takes 1 or 2, hence the +1.
    return writePdf(ListingReport(*layout + 1, request.mode, result.rows, result.total), args);
}

// One purchase order per supplier for the products listed, with the suggested quantities: the
// numbers made as JSON ({"orders": [...]}, empty when nothing is to be ordered).
int makeOrders(QSqlDatabase db, const QList<QVariantMap> &rows)
{
    QList<SuggestedLine> lines;
    QString error;
    if (!SuggestPurchaseOrders(db, rows, &lines, &error))
        return storeFailure(error);
    // The orders are stamped with today's date text and the current clock time as HH:mm:ss.
    const MadeOrders made = MakePurchaseOrders(db, lines, today(), QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                                               FirstNumberDefault());
    // Status Nothing counts as success and prints {"orders": []}. A refusal that names no product
    // is a write failure, described with the locked message; every other failure uses the result's
    // own message and gloss.
    if (!made.done() && made.status != MadeOrders::Status::Nothing) {
        if (made.status == MadeOrders::Status::Refused && made.product.isEmpty()) {
            const WriteFailure failure = DescribeWriteFailure(made.write.error, StockMessages::locked());
            return fail(failure.thai, failure.reason);
        }
        return fail(made.message(), made.gloss());
    }
    QJsonObject object{{QStringLiteral("orders"), QJsonArray::fromStringList(made.numbers)}};
    QTextStream(stdout) << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    return 0;
}

int reorder(QSqlDatabase db, const ReportArguments &args)
{
    const auto sort = Choice(args, "sort", {"code", "name"});
    if (!sort)
        return badUsage(QStringLiteral("--sort takes code or name"));
    const auto rule = Choice(args, "rule", {"on-order", "balance"});
    if (!rule)
        return badUsage(QStringLiteral("--rule takes on-order or balance"));
    // Rule index 0 (on-order, the default) nets what is on order; the same flag picks the PDF
    // layout.
    const bool netted = *rule == 0;
    // Every row carries what is on order, whichever rule lists the products: the orders made take
    // it off as the window's do.
    PostedSumsLookup sums;
    ReorderList list;
    QString error;
    if (!sums.load(db, &error)
        || !ReadReorderList(db, sums, *sort == 1 ? ReorderSort::Name : ReorderSort::Code,
                            netted ? ReorderRule::OnOrder : ReorderRule::Balance, &list, &error))
        return storeFailure(error);
    // Parse has already limited --make-orders to the JSON output, and here it replaces the report
    // entirely.
    if (args.values.contains(QStringLiteral("make-orders")))
        return makeOrders(db, list.rows);
    if (args.output == Output::Json)
        return printJson({{QStringLiteral("products"), list.productCount}}, args, list.rows);
    // The empty test for the PDF uses productCount, not the number of rows.
    if (list.productCount == 0)
        return noData();
    return writePdf(ReorderReport(list.rows, netted), args);
}

int expiry(QSqlDatabase db, const ReportArguments &args)
{
    const auto sort = Choice(args, "sort", {"name", "expiry"});
    if (!sort)
        return badUsage(QStringLiteral("--sort takes name or expiry"));
    const QString date = args.value("date", today());
    QList<QVariantMap> rows;
    QString error;
    // Sort index 1 (expiry) orders the rows by expiry date; the default, 0, orders them by name.
    if (!ReadExpiryList(db, date, *sort == 1 ? ExpirySort::Expiry : ExpirySort::Name, &rows, &error))
        return storeFailure(error);
    if (args.output == Output::Json)
        return printJson({{QStringLiteral("date"), date}}, args, rows);
    if (rows.isEmpty())
        return noData();
    return writePdf(ExpiryReport(rows), args);
}

int summaryAnalysis(QSqlDatabase db, const ReportArguments &args)
{
    const auto sort = Choice(args, "sort", {"name", "code"});
    if (!sort)
        return badUsage(QStringLiteral("--sort takes name or code"));
    QList<QVariantMap> rows;
    QVariantMap settings;
    QString error;
    // Rows come first and settings second; the short-circuit leaves the error of whichever step
    // failed. OF_NAME from the settings goes to the PDF layout.
    if (!ReadSummaryAnalysis(db, *sort == 1 ? SummarySort::Code : SummarySort::Name, &rows, &error)
        || !ReadSettingsRow(db, &settings, &error))
        return storeFailure(error);
    if (args.output == Output::Json)
        return printJson({}, args, rows);
    if (rows.isEmpty())
        return noData();
    return writePdf(SummaryAnalysisReport(rows, RowText(settings, "OF_NAME")), args);
}

// The per-item analysis and the party history: --kind in|out, the one product or party (all
// without it) and the sort.
int lineHistory(QSqlDatabase db, const ReportArguments &args)
{
    const bool byParty = args.name == u"party-history";
    const auto kind = Choice(args, "kind", {"in", "out"});
    const auto sort = Choice(args, "sort", {"date", "number", "quantity", "name"});
    if (!kind || !sort)
        return badUsage(!kind ? QStringLiteral("--kind takes in or out")
                              : QStringLiteral("--sort takes date, number, quantity or name"));
    LineHistoryRequest request;
    // Kind index 1 (out) reads goods out; the default, 0, reads goods in.
    request.direction = *kind == 1 ? Direction::GoodsOut : Direction::GoodsIn;
    request.byParty = byParty;
    const char *one = byParty ? "party" : "product";
    // only is set just when the option is given. bool(request.only) later tells the print whether
    // one product or party was asked for, rather than all of them.
    if (args.values.contains(QLatin1String(one)))
        request.only = args.value(one);
    request.sort = HistorySort(*sort);
    QList<QVariantMap> rows;
    QString error;
    if (!RunLineHistory(db, request, &rows, &error))
        return storeFailure(error);
    // The total is worked out before the output branch, so the JSON carries it even when there are
    // no rows.
    const double total = QuantityTotal(rows);
    if (args.output == Output::Json)
        return printJson({{QStringLiteral("total"), total}}, args, rows);
    // Unlike the other reports, an empty history fails with the nothing-found message instead of
    // noData.
    if (rows.isEmpty())
        return fail(NothingFoundMessage(), QStringLiteral("nothing found"));
    const bool in = request.direction == Direction::GoodsIn;
    // These are the product analysis's title, heading and first column; a party history replaces
    // them with the supplier or requisitioner wording and CUST_NAME.
    LineHistoryPrint print{QStringLiteral("รายงาน "), QStringLiteral("รหัสสินค้า"), QStringLiteral("PRO_NO"), rows, total,
                           bool(request.only)};
    if (byParty) {
        print.title = in ? QStringLiteral("ประวัติการนำเข้า ") : QStringLiteral("ประวัติการจำหน่าย ");
        print.firstHeading = in ? QStringLiteral("ชื่อผู้นำเข้า") : QStringLiteral("ชื่อผู้เบิก");
        print.firstColumn = QStringLiteral("CUST_NAME");
    }
    return writePdf(LineHistoryReport(print), args);
}

int projectRequisitions(QSqlDatabase db, const ReportArguments &args)
{
    const QString name = args.value("project");
    const QString from = args.value("from", today());
    const QString to = args.value("to", today());
    QString number;
    QList<QVariantMap> rows;
    QString error;
    // The project's name is looked up only when given; without it, number stays empty and the
    // query runs with the empty number.
    if ((!name.isEmpty() && !ProjectNumberOfName(db, name, &number, &error))
        || !RunProjectRequisitions(db, number, from, to, &rows, &error))
        return storeFailure(error);
    if (args.output == Output::Json) {
        return printJson({{QStringLiteral("project"), number},
                          {QStringLiteral("from"), from},
                          {QStringLiteral("to"), to},
                          {QStringLiteral("total"), rows.isEmpty() ? 0.0 : rows.last().value(QStringLiteral("RUNNING_QTY")).toDouble()}},
                         args, rows);
    }
    if (rows.isEmpty())
        return noData();
    return writePdf(ProjectRequisitionReport(rows, number, name), args);
}

int productList(QSqlDatabase db, const ReportArguments &args)
{
    // The position among the six names is passed to ProductSearch as it stands, so their order
    // must match that type's order.
    const auto search = Choice(args, "search-by", {"name", "name-part", "code", "code-part", "group", "all"});
    const auto sort = Choice(args, "sort", {"name", "code"});
    if (!search || !sort)
        return badUsage(!search ? QStringLiteral("--search-by takes name, name-part, code, code-part, group or all")
                                : QStringLiteral("--sort takes name or code"));
    QList<ProductListRow> found;
    QString warning, error;
    if (!SearchProducts(db, ProductSearch(*search), args.value("text"), *sort == 1 ? ProductSort::Code : ProductSort::Name,
                        &found, &error))
        return storeFailure(error);
    // Converting to maps with the product list's columns gives the JSON, the CSV, the XLSX and the
    // PDF the same columns.
    const QList<QVariantMap> rows = RowsAsMaps(found, ProductListColumns());
    switch (args.output) {
    case Output::Json:
        return printJson({{QStringLiteral("total"), StockOnHandTotal(rows)}}, args, rows);
    case Output::Csv:
        if (rows.isEmpty())
            return noData();
        if (args.xlsx)
            return writtenCsv(WriteProductXlsx(args.outFile, DataExportOptions(), rows, &error), args, {}, error);
        return writtenCsv(WriteProductCsv({args.outFile, OutputName::Given}, rows, &warning, &error), args, warning, error);
    case Output::Pdf:
        break;
    }
    if (rows.isEmpty())
        return noData();
    return writePdf(ProductRegisterReport(rows), args);
}

int registerListing(QSqlDatabase db, const ReportArguments &args)
{
    // Only suppliers, requisitioners and employees reach this runner through RunnerOf, so every
    // other name falls to Employees.
    const RegisterListing listing = args.name == u"suppliers"        ? RegisterListing::Suppliers
                                    : args.name == u"requisitioners" ? RegisterListing::Requisitioners
                                                                     : RegisterListing::Employees;
    QList<QVariantMap> rows;
    QString error;
    if (!ReadRegisterListing(db, listing, &rows, &error))
        return storeFailure(error);
    if (args.output == Output::Json)
        return printJson({}, args, rows);
    // An empty register prints its headings, as the preview shows them.
    return writePdf(RegisterListingReport(listing, rows), args);
}

using ReportRunner = std::function<int(QSqlDatabase, const ReportArguments &)>;

ReportRunner RunnerOf(const QString &name)
{
    // Every name in ReportKinds has an entry here, and Parse lets through only those names, so
    // ReportCommand always finds a runner.
    const QHash<QString, ReportRunner> runners = {
        {QStringLiteral("stock-card"), stockCard},
        {QStringLiteral("goods-in"), listing},
        {QStringLiteral("goods-out"), listing},
        {QStringLiteral("reorder"), reorder},
        {QStringLiteral("expiry"), expiry},
        {QStringLiteral("summary-analysis"), summaryAnalysis},
        {QStringLiteral("item-analysis"), lineHistory},
        {QStringLiteral("party-history"), lineHistory},
        {QStringLiteral("project-requisitions"), projectRequisitions},
        {QStringLiteral("product-list"), productList},
        {QStringLiteral("suppliers"), registerListing},
        {QStringLiteral("requisitioners"), registerListing},
        {QStringLiteral("employees"), registerListing},
    };
    return runners.value(name);
}

} // namespace

int ReportCommand(const QStringList &arguments)
{
    // Arguments are parsed before anything is opened, so bad usage never touches the data folder.
    ReportArguments args;
    const QString problem = Parse(arguments, &args);
    if (!problem.isEmpty())
        return badUsage(problem);
    QString error;
    // UseDataFolder selects the folder that OpenDataConnection then opens; OpenDataConnection
    // takes no folder of its own.
    if (!UseDataFolder(args.dataFolder, &error))
        return fail(error, QStringLiteral("no data folder"));
    const std::unique_ptr<Connection> connection = OpenDataConnection(&error);
    if (!connection)
        return fail(error, QStringLiteral("the data cannot be opened"));
    const QSqlDatabase db = connection->database();
    const int code = RunnerOf(args.name)(db, args);
    // The statistics are refreshed whatever code the runner returned, failures included, while the
    // connection is still open.
    RefreshPlannerStatisticsOnClose(db, nullptr);
    return code;
}
