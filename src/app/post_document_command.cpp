/*
 * Posts one stock document, described as a JSON object on standard input, into a data folder, and
 * prints the new document number on success. PostDocumentCommand checks the arguments and reads
 * the input. PostDocument then checks the folder and parses the whole JSON into a PostedDocument
 * through parseDocument, parseLine and takeText, all before it calls UseDataFolder and opens the
 * store. Next it builds the header and lines by looking up the employee, party, products and
 * projects. It writes either through the store or, when "against" is given, through a
 * purchase-order receipt. Each refusal carries a Thai message and an English gloss and goes out
 * through fail.
 */
#include "app/post_document_command.h"

#include "app/command_output.h"
#include "engine/data_store.h"

#include "app/app_path.h"
#include "common/dates.h"
#include "db/schema.h"
#include "db/write_failure.h"
#include "documents/document_entry_rules.h"
#include "documents/document_numbering.h"
#include "documents/stock_document_store.h"
#include "documents/stock_messages.h"
#include "purchasing/purchase_messages.h"
#include "purchasing/purchase_orders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QTime>

#include <optional>

namespace {

// Why a document was not saved: what the window would tell the user, and the English gloss.
struct Refusal
{
    // The text the user reads; FailCommand receives it before the English gloss.
    QString thai;
    QString english;
};

// One line exactly as the JSON gave it, before its product and project are looked up in the
// register.
struct PostedLine
{
    QString product;
    // The 0 default never reaches the store: parseLine either sets the quantity from "qty" or
    // refuses the line.
    double quantity = 0;
    QString project;
    QString detail1;
    QString detail2;
};

struct PostedDocument
{
    // Stays null until parseDocument matches "kind"; after a successful parse it points to the
    // goods-out, goods-in or purchase-order kind.
    const DocumentKind *kind = nullptr;
    QString party;
    QString employee;
    QString date;
    QString time;
    QString reference;
    QString firstNumber;
    // Separates an absent "first_number" from an empty one, so refusalOf can say which was wrong
    // when the store needs a first number.
    bool firstNumberGiven = false;
    QString against; // goods in: the purchase order received against
    // When set, PostDocument writes through postAgainstOrder instead of the plain store write.
    bool againstGiven = false;
    QList<PostedLine> lines;
};

// The int returned here is what PostDocument and PostDocumentCommand hand back as the command's
// result.
int fail(const Refusal &refusal)
{
    return FailCommand("post-document", refusal.thai, refusal.english);
}

// The engine refused a read or the write: another copy's lock as the window says it, a full disk,
// read-only or damaged data with their own message; what gives the engine's reason.
Refusal engineRefusal(const QString &what, const QString &engineError)
{
    // The locked message is passed in so that a lock held by another copy is reported in the same
    // words the stock window uses.
    const WriteFailure failure = DescribeWriteFailure(engineError, StockMessages::locked());
    return {failure.thai, QStringLiteral("%1: %2").arg(what, failure.reason)};
}

// Every malformed document gets the same Thai message; only the English gloss says what was wrong.
Refusal badDocument(const QString &english)
{
    return {QStringLiteral("ข้อมูลเอกสารไม่ถูกต้อง"), english};
}

// The refusal of one line, named by its place in the document (from 1) and its product.
Refusal lineRefusal(int index, const QString &product, const QString &thai, const QString &english)
{
    // The index is shown counting from 1. For example, index 0 with product "A1" reads "รายการที่
    // 1 สินค้า A1: …".
    return {QStringLiteral("รายการที่ %1 สินค้า %2: %3").arg(index + 1).arg(product, thai),
            QStringLiteral("line %1, product %2: %3").arg(index + 1).arg(product, english)};
}

// Reads an optional text member that may hold at most width characters (0: no limit).
std::optional<Refusal> takeText(const QJsonObject &object, const QString &key, const QString &where, int width,
                                QString *value, bool *given = nullptr)
{
    // An absent member leaves *value as it was and is not an error, so callers can set defaults. A
    // JSON null is present but not a string, so it is refused.
    const QJsonValue member = object.value(key);
    if (given)
        *given = !member.isUndefined();
    if (member.isUndefined())
        return std::nullopt;
    if (!member.isString())
        return badDocument(QStringLiteral("%1\"%2\" must be text").arg(where, key));
    *value = member.toString();
    // size() counts UTF-16 units. With a width of 10, an 11-unit value is refused even if the
    // column could hold it in another encoding.
    if (width > 0 && value->size() > width)
        return badDocument(QStringLiteral("%1\"%2\" holds more than %3 characters").arg(where, key).arg(width));
    // Nothing a box of the window can hold: control characters (line breaks, NUL, escapes) and
    // halves of a character.
    if (!value->isValidUtf16())
        return badDocument(QStringLiteral("%1\"%2\" is not whole text").arg(where, key));
    // Other_Control covers tab, line feed, carriage return and NUL, so multi-line text is refused
    // rather than stored.
    for (const QChar c : std::as_const(*value)) {
        if (c.category() == QChar::Other_Control)
            return badDocument(QStringLiteral("%1\"%2\" holds a control character").arg(where, key));
    }
    return std::nullopt;
}

// A misspelled member is refused, not silently ignored. When several keys are unknown, the first
// in QJsonObject's sorted key order is reported.
std::optional<Refusal> refuseUnknownMembers(const QJsonObject &object, const QStringList &known, const QString &where)
{
    for (const QString &key : object.keys()) {
        if (!known.contains(key))
            return badDocument(QStringLiteral("%1unknown member \"%2\"").arg(where, key));
    }
    return std::nullopt;
}

std::optional<Refusal> parseLine(const QJsonValue &value, int index, PostedLine *line)
{
    const QString where = QStringLiteral("line %1: ").arg(index + 1);
    if (!value.isObject())
        return badDocument(where + QStringLiteral("each line must be an object"));
    const QJsonObject object = value.toObject();
    // The line table whose column widths limit the project and detail texts.
    const QString lineTable = QStringLiteral("invoice1");
    if (auto refused = refuseUnknownMembers(object, {"product", "qty", "project", "detail1", "detail2"}, where))
        return refused;
    bool given = false;
    // The product code has no width limit here; buildLines later checks that the product exists.
    if (auto refused = takeText(object, QStringLiteral("product"), where, 0, &line->product, &given))
        return refused;
    // Both an absent product and an empty string are refused, with the same gloss.
    if (!given || line->product.isEmpty())
        return badDocument(where + QStringLiteral("\"product\" is missing"));
    const QJsonValue quantity = object.value(QStringLiteral("qty"));
    // isDouble holds for any JSON number, whole or not. A quoted "5" is refused, named by line and
    // product.
    if (!quantity.isDouble())
        return lineRefusal(index, line->product, QStringLiteral("ตัวเลข...ไม่ถูกต้อง "),
                           QStringLiteral("\"qty\" must be a number"));
    line->quantity = quantity.toDouble();
    // The quantity has to pass the same entry rule the document window applies; the rule's own
    // message and gloss are passed on.
    const EntryProblem refused = DocumentEntryRules::quantity(line->quantity);
    if (!refused.isEmpty())
        return lineRefusal(index, line->product, refused.message, refused.gloss);
    if (auto refused = takeText(object, QStringLiteral("project"), where, ColumnWidth(lineTable, QStringLiteral("FOR_PROJ")),
                                &line->project))
        return refused;
    if (auto refused = takeText(object, QStringLiteral("detail1"), where, ColumnWidth(lineTable, QStringLiteral("ATTRIB")),
                                &line->detail1))
        return refused;
    // The detail2 result is returned as it is: nullopt here means the whole line was accepted.
    return takeText(object, QStringLiteral("detail2"), where, ColumnWidth(lineTable, QStringLiteral("ATTRIB2")),
                    &line->detail2);
}

std::optional<Refusal> parseDocument(const QByteArray &json, PostedDocument *document)
{
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(json, &parseError);
    // A null document means a syntax error; the offset is where the parser stopped in the input.
    if (parsed.isNull())
        return badDocument(QStringLiteral("not JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
    if (!parsed.isObject())
        return badDocument(QStringLiteral("the document must be one JSON object"));
    const QJsonObject object = parsed.object();
    if (auto refused = refuseUnknownMembers(
            object, {"kind", "party", "employee", "date", "time", "ref", "first_number", "against", "lines"}, QString()))
        return refused;

    // A missing or non-string "kind" gives an empty string, which matches none of the three and is
    // refused below.
    const QString kind = object.value(QStringLiteral("kind")).toString();
    document->kind = kind == u"out" ? &GoodsOutKind() : kind == u"in" ? &GoodsInKind() : kind == u"order" ? &PurchaseOrderKind() : nullptr;
    if (!document->kind)
        return Refusal{QStringLiteral("ชนิดเอกสารไม่ถูกต้อง"), QStringLiteral("\"kind\" must be \"out\", \"in\" or \"order\"")};

    // The header widths depend on the kind, because each kind keeps its header in its own table.
    const QString header = document->kind->headerTable;
    bool given = false;
    if (auto refused = takeText(object, QStringLiteral("party"), {}, ColumnWidth(header, QStringLiteral("CUST_NO")), &document->party, &given))
        return refused;
    // Checking the trimmed text catches an absent party, an empty one and one of spaces alike.
    if (document->party.trimmed().isEmpty())
        return Refusal{StockMessages::partyMissing(), QStringLiteral("\"party\" is missing")};
    // The employee is not required at parse time; an empty code is refused by buildHeader.
    if (auto refused = takeText(object, QStringLiteral("employee"), {}, 0, &document->employee))
        return refused;
    if (auto refused = takeText(object, QStringLiteral("date"), {}, 0, &document->date, &given))
        return refused;
    // Only an absent date becomes today. An empty one stays empty and is judged by
    // DocumentEntryRules::date.
    if (!given)
        document->date = DateToText(QDate::currentDate());
    if (auto refused = takeText(object, QStringLiteral("time"), {}, ColumnWidth(header, QStringLiteral("INV_TIME")), &document->time, &given))
        return refused;
    // An absent time becomes the current time, such as "09:05:00".
    if (!given)
        document->time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    if (auto refused = takeText(object, QStringLiteral("ref"), {}, ColumnWidth(header, QStringLiteral("REF_ORDER")), &document->reference))
        return refused;
    // The first number is not checked here; it matters only when the store reports that the folder
    // has no document of this kind yet.
    if (auto refused = takeText(object, QStringLiteral("first_number"), {}, 0, &document->firstNumber, &document->firstNumberGiven))
        return refused;

    if (auto refused = takeText(object, QStringLiteral("against"), {}, ColumnWidth(header, QStringLiteral("RET_NO")),
                                &document->against, &document->againstGiven))
        return refused;
    // "against" is refused for any kind other than goods in, and for an empty order number.
    if (document->againstGiven && !document->kind->goodsIn())
        return badDocument(QStringLiteral("\"against\" is for goods-in documents (\"kind\": \"in\") only"));
    if (document->againstGiven && document->against.isEmpty())
        return badDocument(QStringLiteral("\"against\" must name a purchase order"));

    const QJsonValue lines = object.value(QStringLiteral("lines"));
    // An absent "lines" becomes an empty array and is then refused as a document without lines.
    if (!lines.isUndefined() && !lines.isArray())
        return badDocument(QStringLiteral("\"lines\" must be a list"));
    const QJsonArray array = lines.toArray();
    // Parsing stops at the first bad line, so only that line's refusal is reported.
    for (int i = 0; i < array.size(); ++i) {
        PostedLine line;
        if (auto refused = parseLine(array.at(i), i, &line))
            return refused;
        document->lines.append(line);
    }
    // A document is posted whole, its lines with it.
    if (document->lines.isEmpty())
        return Refusal{StockMessages::noProductChosen(), QStringLiteral("a document needs at least one line")};
    return std::nullopt;
}

// The header as the window fills it for a new document: the party's register row, the employee,
// the date, the time and the reference.
std::optional<Refusal> buildHeader(StockDocumentStore &store, const PostedDocument &document, QVariantMap *header)
{
    // The date is checked before anything is read, and the time only after the employee and party
    // lookups. A document with several faults is therefore refused for the first one in that
    // order.
    const EntryProblem wrongDate = DocumentEntryRules::date(document.date);
    if (!wrongDate.isEmpty())
        return Refusal{wrongDate.message, QStringLiteral("\"date\": ") + wrongDate.gloss};
    QString error;
    RecordList employees;
    if (!store.employees(&employees, &error))
        return engineRefusal(QStringLiteral("cannot read the employees"), error);
    // An empty code skips the search and gives -1. Any negative index is refused as an unknown
    // employee.
    const int employee = document.employee.isEmpty() ? -1 : employees.findEqual(QStringLiteral("SALE_NO"), document.employee);
    if (employee < 0)
        return Refusal{StockMessages::wrongEmployee(), QStringLiteral("no employee has the code \"%1\"").arg(document.employee)};
    QVariantMap party;
    // A failed read is an engine refusal, while an empty map means the party code is not in the
    // register.
    if (!store.readParty(false, document.party, &party, &error))
        return engineRefusal(QStringLiteral("cannot read the party"), error);
    if (party.isEmpty())
        return Refusal{StockMessages::partyNotFound(), QStringLiteral("no party has the code \"%1\"").arg(document.party)};
    const EntryProblem wrongTime = DocumentEntryRules::time(document.time);
    if (!wrongTime.isEmpty())
        return Refusal{wrongTime.message, QStringLiteral("\"time\": ") + wrongTime.gloss};

    *header = store.newHeader();
    StockDocumentStore::takeParty(*header, party, true);
    // The code and name are taken from the register row that matched, not from the posted text.
    header->insert(QStringLiteral("SALE_NO"), employees.text(employee, QStringLiteral("SALE_NO")));
    header->insert(QStringLiteral("SALE_NAME"), employees.text(employee, QStringLiteral("SALE_NAME")));
    header->insert(QStringLiteral("INV_DATE"), document.date);
    header->insert(QStringLiteral("INV_TIME"), document.time);
    header->insert(QStringLiteral("REF_ORDER"), document.reference);
    return std::nullopt;
}

// Each line's product and project as the line panel would find them.
std::optional<Refusal> buildLines(StockDocumentStore &store, const PostedDocument &document, QList<LineEntry> *lines)
{
    QString error;
    // Lines are looked up in order; the first missing product or project refuses the whole
    // document.
    for (int i = 0; i < document.lines.size(); ++i) {
        const PostedLine &posted = document.lines.at(i);
        QVariantMap product;
        if (!store.readProduct(false, posted.product, &product, &error))
            return engineRefusal(QStringLiteral("cannot read the product"), error);
        if (product.isEmpty())
            return lineRefusal(i, posted.product, StockMessages::productNotFound(), QStringLiteral("no such product"));
        // A project is optional and is looked up only when a code was given.
        if (!posted.project.isEmpty()) {
            QVariantMap project;
            if (!store.readProject(posted.project, &project, &error))
                return engineRefusal(QStringLiteral("cannot read the project"), error);
            if (project.isEmpty())
                return lineRefusal(i, posted.product, StockMessages::projectNotFound(),
                                   QStringLiteral("no project has the code \"%1\"").arg(posted.project));
        }
        // The line starts from the product's register row, and the posted quantity, project and
        // details then overwrite its fields.
        LineEntry line = LineEntry::ofProduct(product);
        line.quantity = posted.quantity;
        line.project = posted.project;
        line.detail1 = posted.detail1;
        line.detail2 = posted.detail2;
        lines->append(line);
    }
    return std::nullopt;
}

Refusal refusalOf(const StockWriteResult &result, const StockDocumentStore &store, const PostedDocument &document)
{
    using Status = StockWriteResult::Status;
    // A negative line means the result concerns no single line, so no product is named.
    const QString product = result.line >= 0 ? document.lines.at(result.line).product : QString();
    switch (result.status) {
    case Status::NeedsFirstNumber:
        // An absent first number and an invalid one get different messages; the invalid one shows
        // every message from CheckFirstNumber joined by spaces.
        if (!document.firstNumberGiven)
            return {QStringLiteral("ต้องกำหนดเลขที่ใบสำคัญครั้งแรก (first_number)"),
                    QStringLiteral("%1 has no document yet: give \"first_number\", 6 digits such as \"000001\"").arg(store.head())};
        return {CheckFirstNumber(document.firstNumber).messages.join(QLatin1Char(' ')),
                QStringLiteral("\"first_number\" must be 6 digits such as \"000001\"")};
    case Status::NumbersUsedUp:
        return {NumbersUsedUpMessage(store.head()), QStringLiteral("the running numbers of %1 are used up").arg(store.head())};
    case Status::NotEnoughStock:
        // The gloss gives both numbers, for example "its balance is 5, the document would leave
        // -3".
        return lineRefusal(result.line, product, StockMessages::notEnoughStock(),
                           QStringLiteral("not enough stock of %1: its balance is %2, the document would leave %3")
                               .arg(result.product, QString::number(result.balance), QString::number(result.remaining)));
    case Status::Missing:
        if (result.line >= 0)
            return lineRefusal(result.line, product, StockMessages::lineGone(), result.error);
        return {StockMessages::noData(), result.error};
    // These statuses, and any status not matched above, end in the engine refusal built from
    // result.error.
    case Status::Done:
    case Status::HasLines:
    case Status::Failed:
        break;
    }
    return engineRefusal(QStringLiteral("the database refused the write"), result.error);
}

// A goods-in document received against a purchase order: the order is checked as the goods-in
// window checks it, and an over-delivery is stored with a warning on standard error.
int postAgainstOrder(StockDocumentStore &store, const PostedDocument &document, const QVariantMap &header,
                     const QList<LineEntry> &lines)
{
    QString error;
    // The order register works on the same database the store opened.
    PurchaseOrders orders(store.database());
    PurchaseOrder order;
    if (!orders.readOrder(document.against, &order, &error))
        return fail(engineRefusal(QStringLiteral("cannot read the purchase order"), error));
    // receive checks the order and writes the document. A Refused status carries a stock write
    // result, which refusalOf explains; any other status that is not done has its own message,
    // keyed by the order number.
    const ReceiptResult received = orders.receive(store, header, lines, order, document.firstNumber);
    if (received.status == ReceiptResult::Status::Refused)
        return fail(refusalOf(received.write, store, document));
    if (!received.done())
        return fail({received.message(document.against), received.gloss(document.against)});
    QTextStream err(stderr);
    // Over-delivery warnings come after the write has succeeded, so the document stays stored and
    // the command still returns 0.
    for (const QString &product : PurchaseOrders::overReceived(order, lines))
        err << PurchaseMessages::overReceived(product) << QStringLiteral(" (warning: %1 received beyond what is still on order)").arg(product)
            << Qt::endl;
    // Only the new document number goes to standard output, so a caller can read it on its own.
    QTextStream(stdout) << received.write.number << Qt::endl;
    return 0;
}

int badUsage()
{
    return BadUsage("post-document");
}

} // namespace

int PostDocumentCommand(const QStringList &arguments)
{
    // The command takes exactly the data folder. Anything starting with "--" is a usage error, so
    // an option is never taken for a folder.
    if (arguments.size() != 1 || arguments.first().startsWith(QLatin1String("--")))
        return badUsage();
    // QFile wraps the process's stdin, and readAll reads it up to end of input.
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return fail({QStringLiteral("อ่านข้อมูลเอกสารไม่ได้"), QStringLiteral("cannot read standard input")});
    return PostDocument(arguments.first(), input.readAll());
}

int PostDocument(const QString &dataFolder, const QByteArray &json)
{
    QString error;
    // The folder is checked before the JSON is parsed, so a wrong folder is reported even when the
    // document is also malformed.
    if (!HoldsData(dataFolder))
        return fail({QStringLiteral("ไม่พบฐานข้อมูลในโฟลเดอร์ %1").arg(dataFolder),
                     QStringLiteral("'%1' is not a data folder: it holds neither data.abs nor server.ini").arg(dataFolder)});
    PostedDocument document;
    if (auto refused = parseDocument(json, &document))
        return fail(*refused);
    // The data folder is selected only after the document has parsed whole.
    if (!UseDataFolder(dataFolder, &error))
        return fail({QStringLiteral("ไม่พบฐานข้อมูลในโฟลเดอร์ %1").arg(dataFolder), error});
    // The store is opened for the posted document's kind; a null result carries its reason in
    // error.
    const std::unique_ptr<StockDocumentStore> store = StockDocumentStore::open(*document.kind, &error);
    if (!store)
        return fail({QStringLiteral("เปิดฐานข้อมูลไม่ได้"), QStringLiteral("cannot open the database: %1").arg(error)});
    // The settings are read before the header is built, and a failed read is an engine refusal.
    if (!store->readSettings(&error))
        return fail(engineRefusal(QStringLiteral("cannot read the settings"), error));
    QVariantMap header;
    if (auto refused = buildHeader(*store, document, &header))
        return fail(*refused);
    QList<LineEntry> lines;
    if (auto refused = buildLines(*store, document, &lines))
        return fail(*refused);

    if (document.againstGiven)
        return postAgainstOrder(*store, document, header, lines);

    // The first number is passed even when it is empty; the store decides whether it needs one.
    const StockWriteResult posted = store->postDocument(header, lines, document.firstNumber);
    if (!posted.done())
        return fail(refusalOf(posted, *store, document));
    QTextStream(stdout) << posted.number << Qt::endl;
    return 0;
}
