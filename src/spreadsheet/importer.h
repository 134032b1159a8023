#pragma once

#include "spreadsheet/import_columns.h"
#include "spreadsheet/row_checker.h"
#include "spreadsheet/sheet_reader.h"

#include <QJsonObject>
#include <QSet>
#include <QSqlDatabase>

#include <functional>
#include <memory>
#include <optional>

class Connection;
class StockDocumentStore;

struct ImportOptions
{
    ImportKind kind = ImportKind::Products;
    TextEncoding encoding = TextEncoding::Detect;
    QString sheet;
    // Codes already in the register change (their mapped columns only) instead of being refused.
    bool update = false;
    // The opening stock document's date, dd/mm/yyyy in the Buddhist era; empty for today.
    QString date;
    // The columns as the user matched them; without it they are matched by their headers.
    std::optional<ColumnMapping> mapping;
};

// What an import read and did. Rows are the non-blank rows below the header.
struct ImportSummary
{
    int read = 0;
    int added = 0;
    int updated = 0;
    int unchanged = 0;
    int refused = 0;
    QList<RowRefusal> refusals;
    bool written = false;
    QString document; // the opening stock's goods-in document, once written

    QJsonObject toJson(const ImportKindDef &kind, const QString &fileName) const;
    // The counts on one line, in Thai, as the window shows them.
    QString countsText() const;
};

// The rows refused, by number.
QSet<int> RefusedRows(const ImportSummary &summary);

// The import shared by the window "นำเข้าข้อมูล", the command `larderon import` and the tests:
// reads a spreadsheet row by row, checks every row as the register windows would (plus a code
// given twice in the file, or one already in the register unless updating), and writes every
// accepted row in one transaction taken before the data it depends on is read, or nothing. The
// opening stock becomes one goods-in document written through the stock document data class, so
// balances, the stock card and the reports show it as a receipt.
class Importer
{
public:
    ~Importer();
    // Opens the connection for the kind from the shared settings; nullptr with the reason.
    static std::unique_ptr<Importer> open(ImportKind kind, QString *error);

    // Called now and then while rows are read: how far (done of total); false cancels.
    using Progress = std::function<bool(qint64 done, qint64 total)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Each row read by check(), for a preview (blank rows included).
    using RowSeen = std::function<void(const SheetRow &row)>;
    void setRowSeen(RowSeen rowSeen) { m_rowSeen = std::move(rowSeen); }

    // The header row of a file and the columns matched by name.
    bool readHeaders(const QString &fileName, const ImportOptions &options, QStringList *headers,
                     ColumnMapping *matched, SheetFailure *failure);

    // Reads and checks every row; writes nothing.
    bool check(const QString &fileName, const ImportOptions &options, ImportSummary *summary, SheetFailure *failure);
    // Checks again under the write lock and writes every accepted row in one transaction. A
    // failure (or a cancel) leaves the data as it was.
    bool write(const QString &fileName, const ImportOptions &options, ImportSummary *summary, SheetFailure *failure);

private:
    Importer(std::unique_ptr<Connection> connection, std::unique_ptr<StockDocumentStore> store);
    QSqlDatabase database() const;
    struct Pass;
    bool run(const QString &fileName, const ImportOptions &options, bool writing, ImportSummary *summary,
             SheetFailure *failure);
    bool loadExisting(const ImportKindDef &kind, const ColumnMapping &mapping, Pass *pass, SheetFailure *failure);
    bool scan(SheetReader &reader, const RowChecker &checker, Pass &pass, bool writing, ImportSummary *summary,
              SheetFailure *failure);
    bool writeOpeningStock(Pass &pass, const ImportOptions &options, ImportSummary *summary, SheetFailure *failure);

    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<StockDocumentStore> m_store;
    Progress m_progress;
    RowSeen m_rowSeen;
    // While write() runs: the rows its check refused, and which of its two reads is on.
    std::optional<QSet<int>> m_refusedBefore;
    bool m_writing = false;
    int m_passIndex = 0;
};

// The failure of a write the engine refused, as the windows tell it.
SheetFailure ImportWriteFailure(const QString &engineError);
// An import cancelled by the user: nothing was written.
SheetFailure ImportCancelled();
