/*
 * Reads a spreadsheet file, checks each row against the chosen import kind, and either only counts
 * the results or writes the accepted rows: into a register table, or as one opening-stock goods-in
 * document. open picks the back end, a document store for opening stock and a plain data
 * connection otherwise. check makes one pass over the file without writing. write makes two passes
 * inside one immediate transaction for registers: the first only collects refusals, and the second
 * writes the rows the first did not refuse. It then records an audit event and commits. scan does
 * the row work for both, and the members m_writing, m_passIndex and m_refusedBefore carry state
 * between the two passes.
 */
#include "spreadsheet/importer.h"

#include "audit/audit_trail.h"

#include "common/dates.h"
#include "db/data_connection.h"
#include "db/sql_statement.h"
#include "db/write_failure.h"
#include "documents/document_entry_rules.h"
#include "documents/stock_document_store.h"
#include "documents/stock_messages.h"
#include "engine/transaction.h"
#include "registers/register_statements.h"

#include <QJsonArray>
#include <QSqlRecord>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

// What became of one row. It picks the summary counter the row adds to, and a row first counted as
// New, Updated or Unchanged is moved to Refused when its code turns up again further down.
enum class Outcome { New, Updated, Unchanged, Refused };

// The first number of the goods-in documents when the data has none yet, as the window proposes it.
const QString kFirstNumber = QStringLiteral("000001");
// What the opening stock document says it is.
const QString kOpeningRemark = QStringLiteral("ยอดยกมา");
const QString kOpeningParty = QStringLiteral("ยอดสินค้าคงเหลือยกมา");

// The progress callback is asked once every 256 rows read, blank rows included, so a cancel is
// noticed within that many rows.
constexpr int kProgressEvery = 256;

bool sameValue(const QVariant &stored, const QVariant &fresh, bool number)
{
    if (number)
        return std::abs(stored.toDouble() - fresh.toDouble()) < 1e-9;
    return stored.toString() == fresh.toString();
}

} // namespace

// The state of one run over the file, built fresh in run and passed to scan.
struct Importer::Pass
{
    const ImportKindDef *kind = nullptr;
    ColumnMapping mapping;
    QStringList headers;
    // The register's rows by code (the mapped columns), or for the opening stock the products.
    QHash<QString, QVariantMap> existing;
    // Each code's first row and what became of it.
    QHash<QString, QPair<int, Outcome>> seen;
    // Rows the check before the write refused (a code repeated further down included).
    QSet<int> refusedBefore;
    // Both statements are prepared only when writing a register. The update statement exists only
    // when some mapped column other than the key would be written.
    std::unique_ptr<SqlStatement> insert;
    std::unique_ptr<SqlStatement> update;
    QStringList updated; // the columns an update writes
    bool updating = false;
    // Opening-stock lines collected while scanning and posted together as one document.
    QList<LineEntry> lines;
};

// Refusals are listed in the order they are held, which run has already sorted by row. The
// document number is added only when set, and only a written opening stock sets it.
QJsonObject ImportSummary::toJson(const ImportKindDef &kind, const QString &fileName) const
{
    QJsonArray list;
    for (const RowRefusal &refusal : refusals)
        list.append(QJsonObject{{QStringLiteral("row"), refusal.row},
                                {QStringLiteral("column"), refusal.column},
                                {QStringLiteral("reason"), refusal.thai},
                                {QStringLiteral("reason_en"), refusal.english}});
    QJsonObject object{{QStringLiteral("kind"), kind.name},
                       {QStringLiteral("file"), fileName},
                       {QStringLiteral("rows_read"), read},
                       {QStringLiteral("new"), added},
                       {QStringLiteral("updated"), updated},
                       {QStringLiteral("unchanged"), unchanged},
                       {QStringLiteral("refused"), refused},
                       {QStringLiteral("written"), written},
                       {QStringLiteral("refusals"), list}};
    if (!document.isEmpty())
        object.insert(QStringLiteral("document"), document);
    return object;
}

QString ImportSummary::countsText() const
{
    return QStringLiteral("อ่าน %1 แถว  ใหม่ %2  ปรับปรุง %3  ไม่เปลี่ยนแปลง %4  ถูกปฏิเสธ %5")
        .arg(read)
        .arg(added)
        .arg(updated)
        .arg(unchanged)
        .arg(refused);
}

// Row numbers only, so several refusals of one row collapse into one entry. write uses this set to
// skip rows on its second pass.
QSet<int> RefusedRows(const ImportSummary &summary)
{
    QSet<int> rows;
    for (const RowRefusal &refusal : summary.refusals)
        rows.insert(refusal.row);
    return rows;
}

// Prefixes the described engine error with a note that nothing was written, in both languages.
SheetFailure ImportWriteFailure(const QString &engineError)
{
    const WriteFailure failure = DescribeWriteFailure(engineError, StockMessages::locked());
    return {QStringLiteral("นำเข้าข้อมูลไม่สำเร็จ ไม่มีข้อมูลใดถูกบันทึก: ") + failure.thai,
            QStringLiteral("nothing was written: ") + failure.reason};
}

SheetFailure ImportCancelled()
{
    return {QStringLiteral("ยกเลิกการนำเข้า ไม่มีข้อมูลใดถูกบันทึก"), QStringLiteral("cancelled; nothing was written")};
}

// open sets exactly one of the two: the store for opening stock, the connection for registers.
Importer::Importer(std::unique_ptr<Connection> connection, std::unique_ptr<StockDocumentStore> store)
    : m_connection(std::move(connection))
    , m_store(std::move(store))
{
}

Importer::~Importer() = default;

// On failure the store or connection opener has filled error, and null is returned.
std::unique_ptr<Importer> Importer::open(ImportKind kind, QString *error)
{
    if (kind == ImportKind::OpeningStock) {
        std::unique_ptr<StockDocumentStore> store = StockDocumentStore::open(GoodsInKind(), error);
        if (!store)
            return nullptr;
        return std::unique_ptr<Importer>(new Importer(nullptr, std::move(store)));
    }
    std::unique_ptr<Connection> connection = OpenDataConnection(error);
    if (!connection)
        return nullptr;
    return std::unique_ptr<Importer>(new Importer(std::move(connection), nullptr));
}

// Both the queries and the transaction use the store's database when there is a store.
QSqlDatabase Importer::database() const
{
    return m_store ? m_store->database() : m_connection->database();
}

namespace {

// The first row that is not blank: the header.
bool readHeaderRow(SheetReader &reader, SheetRow *header, SheetFailure *failure)
{
    // Blank rows before the header are skipped. Reaching the end without a read failure is
    // reported as an empty file.
    do {
        if (!reader.next(header, failure)) {
            if (!failure->failed())
                *failure = SheetFailures::empty();
            return false;
        }
    } while (header->blank());
    return true;
}

// Pads the targets with -1 so each file column has an entry. For example, 3 targets and 5 columns
// get two -1 appended, while a longer mapping is left as it is.
ColumnMapping sizedMapping(ColumnMapping mapping, qsizetype columns)
{
    while (mapping.targets.size() < columns)
        mapping.targets.append(-1);
    return mapping;
}

} // namespace

// Reads only up to the header row and matches its cells to the kind's columns. No data row is
// read.
bool Importer::readHeaders(const QString &fileName, const ImportOptions &options, QStringList *headers,
                           ColumnMapping *matched, SheetFailure *failure)
{
    SheetReader reader;
    SheetRow header;
    if (!reader.open(fileName, options.encoding, options.sheet, failure) || !readHeaderRow(reader, &header, failure))
        return false;
    *headers = header.cells;
    *matched = ColumnMatcher(ImportKindDefOf(options.kind)).match(header.cells);
    return true;
}

// One pass with m_writing false, so progress is reported against one pass and m_rowSeen is called
// for each row.
bool Importer::check(const QString &fileName, const ImportOptions &options, ImportSummary *summary, SheetFailure *failure)
{
    *summary = {};
    return run(fileName, options, false, summary, failure);
}

// A single pass could not refuse the first row of a repeated code before writing it. Take code A
// in rows 2 and 7: the first pass refuses both, and on the second pass row 2 is still accepted at
// the time it is read but is skipped because it is in the refused set.
bool Importer::write(const QString &fileName, const ImportOptions &options, ImportSummary *summary, SheetFailure *failure)
{
    *summary = {};
    QString error;
    // Registers: the check and the write hold the write lock together, so no other copy can take a
    // code between them. The opening stock is written by the document store in its own transaction.
    Transaction transaction(database());
    // For opening stock no transaction is begun here, because the store's postDocument writes the
    // document in its own.
    if (!m_store && !transaction.begin(Transaction::Mode::Immediate, &error)) {
        *failure = ImportWriteFailure(error);
        return false;
    }
    ImportSummary checked;
    m_writing = true;
    m_passIndex = 0;
    m_refusedBefore.reset();
    // The checking pass runs with writing false while m_writing is true, so it reports the first
    // half of the progress and does not call m_rowSeen.
    bool done = run(fileName, options, false, &checked, failure);
    if (done) {
        m_refusedBefore = RefusedRows(checked);
        m_passIndex = 1;
        // The writing pass reads and checks the file again from its first row, and its counts of
        // added, updated and unchanged rows become the summary.
        done = run(fileName, options, true, summary, failure);
    }
    // Reset even on failure, so a later check is not treated as part of a write.
    m_writing = false;
    m_passIndex = 0;
    m_refusedBefore.reset();
    if (!done)
        return false;
    // The refusals of the check name both rows of a repeated code.
    summary->refusals = checked.refusals;
    summary->refused = checked.refused;
    // The import in the trail: with the registers' rows in their transaction, after the opening
    // stock's document (recorded as it was written) in one of its own.
    const QVariantMap imported = {{QStringLiteral("FILE"), fileName},
                                  {QStringLiteral("KIND"), ImportKindDefOf(options.kind).table},
                                  {QStringLiteral("ADDED"), summary->added},
                                  {QStringLiteral("UPDATED"), summary->updated},
                                  {QStringLiteral("DOCUMENT"), summary->document}};
    // For registers the audit event is flushed inside the same transaction and committed with the
    // rows. For opening stock it is recorded after the document has been posted.
    if (!m_store) {
        AuditRecorder audit(database());
        audit.add({AuditAction::Import, ImportKindDefOf(options.kind).table, {}, {}, {}, {}, imported});
        if (!audit.flush(&error) || !transaction.commit(&error)) {
            *failure = ImportWriteFailure(error);
            return false;
        }
    } else if (!RecordAuditEvent(database(), AuditAction::Import, summary->document, imported, &error)) {
        *failure = ImportWriteFailure(error);
        return false;
    }
    // Set only once the commit or the audit record has succeeded.
    summary->written = true;
    return true;
}

// Opening stock reads a fixed set of product columns. A register reads its key plus the mapped
// columns, which are the values scan compares.
bool Importer::loadExisting(const ImportKindDef &kind, const ColumnMapping &mapping, Pass *pass, SheetFailure *failure)
{
    QStringList columns = {kind.key};
    if (kind.openingStock()) {
        columns += {QStringLiteral("PRO_NAME"), QStringLiteral("PRO_GROUP"), QStringLiteral("PRO_UNIT"),
                    QStringLiteral("CUT_STOCK"), QStringLiteral("TAX_RATE")};
    } else {
        for (int i = 0; i < kind.columns.size(); ++i)
            if (mapping.maps(i) && kind.columns.at(i).column != kind.key)
                columns.append(kind.columns.at(i).column);
    }
    // Column names go into the query in lower case, but the map keys keep the kind's spelling so
    // scan can look them up by the kind's column names. Values are read by position in the same
    // order.
    QStringList lower;
    for (const QString &column : columns)
        lower.append(column.toLower());
    SqlStatement statement(database(), {QStringLiteral(" select %1 from %2 ").arg(lower.join(u','), kind.table)});
    statement.query().setForwardOnly(true);
    QString error;
    if (!statement.exec(&error)) {
        *failure = ImportWriteFailure(error);
        return false;
    }
    QSqlQuery &query = statement.query();
    while (query.next()) {
        QVariantMap row;
        for (int c = 0; c < columns.size(); ++c)
            row.insert(columns.at(c), query.value(c));
        pass->existing.insert(row.value(kind.key).toString(), row);
    }
    if (!statement.readWhole(&error)) {
        *failure = ImportWriteFailure(error);
        return false;
    }
    return true;
}

// The steps run in order: date check, file and header, mapping and its problems, stored rows,
// statements, scan, then, for opening stock that is being written, the document.
bool Importer::run(const QString &fileName, const ImportOptions &options, bool writing, ImportSummary *summary,
                   SheetFailure *failure)
{
    *failure = {};
    const ImportKindDef &kind = ImportKindDefOf(options.kind);
    // An empty date is allowed here, and writeOpeningStock then uses today's date.
    if (kind.openingStock() && !options.date.isEmpty() && !IsValidDateText(options.date)) {
        *failure = {QStringLiteral("วันที่ไม่ถูกต้อง (%1)").arg(options.date),
                    QStringLiteral("'%1' is not a date dd/mm/yyyy of the Buddhist era").arg(options.date)};
        return false;
    }
    SheetReader reader;
    SheetRow header;
    if (!reader.open(fileName, options.encoding, options.sheet, failure) || !readHeaderRow(reader, &header, failure))
        return false;
    Pass pass;
    pass.kind = &kind;
    pass.updating = options.update;
    pass.headers = header.cells;
    // A mapping chosen in the window takes precedence. Without one, the header cells are matched
    // again.
    pass.mapping = sizedMapping(options.mapping ? *options.mapping : ColumnMatcher(kind).match(header.cells),
                                header.cells.size());
    if (const auto problem = ColumnMatcher(kind).problem(pass.mapping, header.cells)) {
        *failure = {problem->thai, problem->english};
        return false;
    }
    if (!loadExisting(kind, pass.mapping, &pass, failure))
        return false;
    if (writing && m_refusedBefore)
        pass.refusedBefore = *m_refusedBefore;
    if (writing && !kind.openingStock()) {
        pass.insert = std::make_unique<SqlStatement>(database(), InsertLines(kind.table, kind.written));
        for (int i = 0; i < kind.columns.size(); ++i)
            if (pass.mapping.maps(i) && kind.columns.at(i).column != kind.key)
                pass.updated.append(kind.columns.at(i).column);
        // The update finds the stored row through a parameter named from the key. For example, a
        // key PRO_CODE gives "popro_code", which scan binds to the row's code.
        const QString oldKey = QStringLiteral("po") + kind.key.toLower();
        if (!pass.updated.isEmpty())
            pass.update = std::make_unique<SqlStatement>(database(), UpdateLines(kind.table, pass.updated, kind.key, oldKey));
    }
    const RowChecker checker(kind, pass.mapping, header.cells);
    if (!scan(reader, checker, pass, writing, summary, failure))
        return false;
    // read counts non-blank data rows only, so a file holding just a header and blank rows fails
    // here.
    if (summary->read == 0) {
        *failure = SheetFailures::headerOnly();
        return false;
    }
    // Refusals of an earlier row that are added when its repeat is found are moved back into row
    // order.
    std::sort(summary->refusals.begin(), summary->refusals.end(),
              [](const RowRefusal &a, const RowRefusal &b) { return a.row < b.row; });
    if (writing && kind.openingStock())
        return writeOpeningStock(pass, options, summary, failure);
    return true;
}

bool Importer::scan(SheetReader &reader, const RowChecker &checker, Pass &pass, bool writing, ImportSummary *summary,
                    SheetFailure *failure)
{
    const ImportKindDef &kind = *pass.kind;
    // Adds delta to the counter of an outcome. A delta of -1 takes a row back out of a counter
    // when it is later refused.
    const auto count = [summary](Outcome outcome, int delta) {
        switch (outcome) {
        case Outcome::New: summary->added += delta; break;
        case Outcome::Updated: summary->updated += delta; break;
        case Outcome::Unchanged: summary->unchanged += delta; break;
        case Outcome::Refused: summary->refused += delta; break;
        }
    };
    // The key column's header names the column in duplicate and existing-code refusals.
    const int keyIndex = kind.indexOf(kind.key);
    const QString keyHeader = checker.headerOf(keyIndex);
    SheetRow row;
    QVariantMap values;
    QString error;
    int sinceProgress = 0;
    while (reader.next(&row, failure)) {
        // The total is at least 1 so it is never zero. During a write with 1000 rows, 300 rows
        // into the second pass the callback gets 300 + 1 * 1000 = 1300 of 2000.
        if (++sinceProgress >= kProgressEvery) {
            sinceProgress = 0;
            const qint64 total = std::max<qint64>(reader.total(), 1);
            if (m_progress && !m_progress(reader.done() + m_passIndex * total, (m_writing ? 2 : 1) * total)) {
                *failure = ImportCancelled();
                return false;
            }
        }
        if (row.blank())
            continue;
        if (m_rowSeen && !m_writing)
            m_rowSeen(row);
        ++summary->read;
        QList<RowRefusal> refusals;
        bool accepted = checker.check(row, &values, &refusals);
        const QString code = values.value(kind.key).toString();
        Outcome outcome = Outcome::New;
        if (accepted) {
            // The second and later rows of a code are refused. The first row is refused only once:
            // with code A in rows 2, 7 and 9, row 7 moves row 2 from its counter to refused and
            // gives it a refusal, while row 9 adds only its own refusal.
            if (const auto first = pass.seen.find(code); first != pass.seen.end()) {
                refusals.append({row.number, keyHeader, QStringLiteral("รหัส %1 ซ้ำกับแถวที่ %2").arg(code).arg(first->first),
                                 QStringLiteral("the code %1 is also in row %2").arg(code).arg(first->first)});
                if (first->second != Outcome::Refused) {
                    summary->refusals.append({first->first, keyHeader,
                                              QStringLiteral("รหัส %1 ซ้ำกับแถวที่ %2").arg(code).arg(row.number),
                                              QStringLiteral("the code %1 is also in row %2").arg(code).arg(row.number)});
                    count(first->second, -1);
                    count(Outcome::Refused, 1);
                    first->second = Outcome::Refused;
                }
                accepted = false;
            }
        }
        // All three checks run, so one row can collect several refusals. A code with no product is
        // refused, yet its quantity and price are still checked.
        if (accepted && kind.openingStock()) {
            if (!pass.existing.contains(code)) {
                refusals.append({row.number, keyHeader, StockMessages::productNotFound() + QStringLiteral(" (%1)").arg(code),
                                 QStringLiteral("no product has the code %1").arg(code)});
                accepted = false;
            }
            const double quantity = values.value(QStringLiteral("PRO_QTY")).toDouble();
            const QString quantityHeader = checker.headerOf(kind.indexOf(QStringLiteral("PRO_QTY")));
            const EntryProblem problem = DocumentEntryRules::quantity(quantity);
            if (!problem.isEmpty() || quantity < 0) {
                refusals.append({row.number, quantityHeader,
                                 problem.isEmpty() ? QStringLiteral("ยอดยกมาต้องมากกว่า 0") : problem.message,
                                 problem.isEmpty() ? QStringLiteral("an opening quantity must be above 0") : problem.gloss});
                accepted = false;
            }
            if (values.value(QStringLiteral("UNIT_PRICE")).toDouble() < 0) {
                refusals.append({row.number, checker.headerOf(kind.indexOf(QStringLiteral("UNIT_PRICE"))),
                                 QStringLiteral("ราคาทุนต้องไม่ติดลบ"), QStringLiteral("a cost must not be negative")});
                accepted = false;
            }
        } else if (accepted) {
            // An existing code is refused unless update was chosen. With update chosen, the row
            // counts as Unchanged unless some mapped value differs from the stored one.
            if (const auto stored = pass.existing.constFind(code); stored != pass.existing.cend()) {
                if (!pass.updating) {
                    refusals.append({row.number, keyHeader, QStringLiteral("รหัส %1 มีอยู่แล้วในทะเบียน").arg(code),
                                     QStringLiteral("the code %1 is already in the register (update was not chosen)").arg(code)});
                    accepted = false;
                } else {
                    outcome = Outcome::Unchanged;
                    for (auto it = values.cbegin(); it != values.cend(); ++it)
                        if (!sameValue(stored->value(it.key()), it.value(), kind.numbers.contains(it.key(), Qt::CaseInsensitive)))
                            outcome = Outcome::Updated;
                }
            }
        }
        if (!accepted)
            outcome = Outcome::Refused;
        // Rows with an empty code are never tracked, so they never refuse each other as repeats.
        if (!pass.seen.contains(code) && !code.isEmpty())
            pass.seen.insert(code, {row.number, outcome});
        summary->refusals += refusals;
        count(outcome, 1);
        // Only New and Updated rows are written, and only when the checking pass did not refuse
        // them.
        if (!writing || outcome == Outcome::Refused || outcome == Outcome::Unchanged || pass.refusedBefore.contains(row.number))
            continue;
        if (kind.openingStock()) {
            // The line's product data comes from the stored product row. The quantity and cost
            // come from the file.
            LineEntry line = LineEntry::ofProduct(pass.existing.value(code));
            line.quantity = values.value(QStringLiteral("PRO_QTY")).toDouble();
            line.unitPrice = values.value(QStringLiteral("UNIT_PRICE")).toDouble();
            pass.lines.append(line);
            continue;
        }
        if (outcome == Outcome::New) {
            // The kind's defaults fill the columns the file does not map. A number column left
            // blank is written as 0.0, and "12" is written as 12.
            QVariantMap texts = kind.defaults;
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                texts.insert(it.key(), it.value());
            for (const QString &column : kind.written) {
                const QVariant value = texts.value(column);
                const bool number = kind.numbers.contains(column, Qt::CaseInsensitive);
                pass.insert->bind(ParameterOf(column), number ? QVariant(value.toString().isEmpty() ? 0.0 : value.toDouble())
                                                              : QVariant(value.toString()));
            }
            if (!pass.insert->exec(&error)) {
                *failure = ImportWriteFailure(error);
                return false;
            }
        } else if (pass.update) {
            for (const QString &column : pass.updated)
                pass.update->bind(ParameterOf(column), values.value(column));
            // The old-key parameter selects the stored row by its code.
            pass.update->bind(QStringLiteral("po") + kind.key.toLower(), code);
            if (!pass.update->exec(&error)) {
                *failure = ImportWriteFailure(error);
                return false;
            }
        }
    }
    // next returns false both at the end of the file and on a read failure, and the failure tells
    // the two apart.
    return !failure->failed();
}

bool Importer::writeOpeningStock(Pass &pass, const ImportOptions &options, ImportSummary *summary, SheetFailure *failure)
{
    QString error;
    // Reached only when every row was refused or none could become a line, and then no document is
    // posted.
    if (pass.lines.isEmpty()) {
        *failure = {QStringLiteral("ไม่มีรายการที่นำเข้าได้ ไม่มีข้อมูลใดถูกบันทึก"), QStringLiteral("no row can be imported")};
        return false;
    }
    if (!m_store->readSettings(&error)) {
        *failure = ImportWriteFailure(error);
        return false;
    }
    QVariantMap header = m_store->newHeader();
    header.insert(QStringLiteral("CUST_NAME"), kOpeningParty);
    header.insert(QStringLiteral("REF_ORDER"), kOpeningRemark);
    // With no date given, today's date is turned into text by DateToText. The time is always the
    // current time.
    header.insert(QStringLiteral("INV_DATE"), options.date.isEmpty() ? DateToText(QDate::currentDate()) : options.date);
    header.insert(QStringLiteral("INV_TIME"), QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    const StockWriteResult result = m_store->postDocument(header, pass.lines, kFirstNumber);
    // When the store has run out of document numbers, the store's own error text is kept. Any
    // other failure goes through ImportWriteFailure.
    if (!result.done()) {
        if (result.status == StockWriteResult::Status::NumbersUsedUp)
            *failure = {QStringLiteral("เลขที่เอกสารนำเข้าเต็มแล้ว ไม่มีข้อมูลใดถูกบันทึก"), result.error};
        else
            *failure = ImportWriteFailure(result.error);
        return false;
    }
    summary->document = result.number;
    return true;
}
