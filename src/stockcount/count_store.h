#pragma once

#include "db/sql_statement.h"
#include "stockcount/count_differences.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// Why a count's work was refused or failed: the Thai message the window shows (and the command
// writes), and an English gloss for the command line.
struct CountProblem
{
    QString thai;
    QString english;
    // Products named by the refusal (those a post would take below 0).
    QStringList products;
};

// What the count covers: every stock-counted product, narrowed to the groups given (any of them)
// and to the codes from..to (both ends included) when they are given.
struct CountScope
{
    QStringList groups;
    QString fromCode;
    QString toCode;

    // How the scope is shown in the list of counts ("ทุกสินค้า", "กลุ่ม A, B", "รหัส X ถึง Y").
    QString describe() const;
};

// Who works on a count: the entries keep the user and the computer; an entry may be corrected or
// removed by its author or by a user of level 1 or 2.
struct Counter
{
    QString user;
    QString computer;
    int level = 1;

    // The operating system's user on this computer, with the rights of level 1 (the command line).
    static Counter ofSystem();
};

struct CountInfo
{
    qint64 id = 0;
    QString name;
    QString note;
    QString scope;
    QString state; // kOpenState, kPostedState or kCancelledState
    QString startDate;
    QString startTime;
    QString startUser;
    QString postDate; // when the count was posted or cancelled, and by whom
    QString postTime;
    QString postUser;
    QString uncounted; // how the post treated products never counted: "0" counted as 0, "K" kept
    QString inNumber;  // the documents the post made (empty when it had none of that kind)
    QString outNumber;
    int products = 0;  // in the scope

    bool open() const;
    bool cancelled() const;
    // "กำลังนับ", "บันทึกผลแล้ว" or "ยกเลิกแล้ว".
    QString stateCaption() const;
};

struct CountEntry
{
    qint64 id = 0;
    QString product;
    QString name;
    double quantity = 0;
    QString user;
    QString computer;
    QString date;
    QString time;
};

// A line of an imported file: a code (or a scanned value) and its quantity.
struct ImportedCount
{
    int line = 0; // in the file, from 1
    QString code;
    double quantity = 0;
};

// What a post made.
struct PostedCount
{
    QString inNumber;  // the goods-in document of the surpluses, empty when there were none
    QString outNumber; // the goods-out document of the shortages, empty when there were none
    CountDifferences differences;
};

inline constexpr char kOpenState[] = "O";
inline constexpr char kPostedState[] = "P";
// A count given up before it was posted: its entries are kept, it makes no documents and its
// products are free for another count.
inline constexpr char kCancelledState[] = "C";

// The largest quantity one entry may hold; more is a typing or scanning slip.
inline constexpr double kLargestCountQuantity = 999999.99;

// The quantity of an entry: a number from 0 to kLargestCountQuantity with at most two decimals
// (0 records a product counted and found missing). The empty problem when it is accepted.
CountProblem CheckCountQuantity(double quantity);
CountProblem CheckCountQuantityText(const QString &text, double *quantity);

// The data work of stock counts on a connection its caller owns: starting a count (its scope and
// each product's balance at that moment, taken by the engine in one statement), entries (each its
// own row, written at once), the rows of the differences and the post that turns them into a
// goods-in and a goods-out document through the stock document store. It never shows anything.
//
// Every write that a read decides runs in one immediate transaction, so two computers never start
// overlapping counts, never add to a count that is being posted and never post one count twice.
// The statements of an entry are prepared once and kept, so the store must go before the
// connection it was given.
class CountStore
{
public:
    explicit CountStore(QSqlDatabase db);
    ~CountStore();
    CountStore(const CountStore &) = delete;
    CountStore &operator=(const CountStore &) = delete;

    QSqlDatabase database() const { return m_db; }

    // Starts a count; *started gets it as stored.
    bool start(const QString &name, const CountScope &scope, const QString &note, const Counter &who,
               CountInfo *started, CountProblem *problem);
    // Every count, the newest first.
    bool counts(QList<CountInfo> *list, CountProblem *problem);
    // The count of that name; refused when there is none.
    bool find(const QString &name, CountInfo *count, CountProblem *problem);

    // The product a scanned or typed code names in the count: the product code itself, or an
    // EAN-13 value as the stickers print it (the first 12 characters of a 13-character code and
    // their check digit). Refused when no product has it or the product is outside the count.
    bool resolve(const CountInfo &count, const QString &code, QVariantMap *product, CountProblem *problem);
    // Adds one entry of quantity for code; *saved gets the stored entry.
    bool addEntry(const CountInfo &count, const QString &code, double quantity, const Counter &who,
                  CountEntry *saved, CountProblem *problem);
    // Adds the lines of a file as entries, every one or none (a refused line names its number).
    bool importEntries(const CountInfo &count, const QList<ImportedCount> &lines, const Counter &who,
                       CountProblem *problem);
    bool correctEntry(const CountInfo &count, qint64 entryId, double quantity, const Counter &who,
                      CountProblem *problem);
    bool removeEntry(const CountInfo &count, qint64 entryId, const Counter &who, CountProblem *problem);
    // The entries, in the order they were made.
    bool entries(const CountInfo &count, QList<CountEntry> *list, CountProblem *problem);

    // Each product of the scope with its expected quantity, what was counted and its balance now,
    // by group and code.
    bool rows(const CountInfo &count, QList<CountRow> *list, CountProblem *problem);
    bool differences(const CountInfo &count, Uncounted uncounted, CountDifferences *result, CountProblem *problem);

    // Posts the count's differences: the surpluses as one goods-in document, the shortages as one
    // goods-out document, and the count marked posted, all in one transaction.
    bool post(const QString &name, Uncounted uncounted, const Counter &who, PostedCount *posted,
              CountProblem *problem);

    // Gives up an open count (a user of level 1 or 2): it is kept with its entries, makes no
    // documents and no longer holds its products against other counts.
    bool cancel(const QString &name, const Counter &who, CountProblem *problem);

    // Problems of posted counts: a document that is missing, or whose lines differ from the
    // count's differences. One line each; none when every posted count is sound.
    bool verifyPosted(QStringList *findings, CountProblem *problem);

private:
    bool failed(const QString &what, const QString &engineError, CountProblem *problem) const;
    bool readCount(const QString &name, std::optional<qint64> id, CountInfo *count, bool *found, CountProblem *problem);
    bool insertEntry(qint64 countId, const QString &product, double quantity, const Counter &who, const QString &date,
                     const QString &time, qint64 *id, CountProblem *problem);
    bool stillOpen(const CountInfo &count, CountProblem *problem);
    bool mayChange(const CountInfo &count, qint64 entryId, const Counter &who, CountProblem *problem);
    // The refusal of work on a count that is no longer open.
    bool refuseClosed(const CountInfo &count, CountProblem *problem) const;

    QSqlDatabase m_db;
    // What each entry runs, kept for the life of the connection.
    SqlStatement m_countById;
    SqlStatement m_product;
    SqlStatement m_productByEan;
    SqlStatement m_insertEntry;
    SqlStatement m_newestEntry;
};
