#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// What can be imported from a spreadsheet, and into which columns.
enum class ImportKind { Products, Suppliers, Requisitioners, Employees, Projects, OpeningStock };

// How a cell becomes the value of a column.
enum class CellRule {
    Text,   // one line of at most width characters
    Memo,   // the same, line breaks allowed
    Number, // a number as the register's number boxes take it
    Flag,   // yes or no, stored as "1" or "0"
    Date,   // a Buddhist-era date dd/mm/yyyy (or a workbook's date cell), may be empty
};

// One column an import fills: the register's column, the header the program's export writes,
// the other headers it is known by, and the register window's own limits.
struct ImportColumn
{
    QString column;
    QString header;
    QStringList aliases;
    CellRule rule = CellRule::Text;
    int width = 0; // characters; 0 for no limit (numbers, flags)
    // A test the register window makes before a save, with its message (the credit terms).
    std::function<bool(const QString &)> accepts;
    QString refusal;
};

// One kind of import: its name on the command line, its caption, its table and key, its columns
// in the order of the export, the values a new record starts with, the columns its insert writes
// and which of them hold numbers.
struct ImportKindDef
{
    ImportKind kind;
    QString name;    // "products"
    QString caption; // "สินค้า"
    QString table;
    QString key;
    QList<ImportColumn> columns;
    QVariantMap defaults;
    QStringList written;
    QStringList numbers;

    bool openingStock() const { return kind == ImportKind::OpeningStock; }
    int indexOf(const QString &column) const;
};

const QList<ImportKind> &ImportKinds();
const ImportKindDef &ImportKindDefOf(ImportKind kind);
std::optional<ImportKind> ImportKindNamed(const QString &name);
// "products, suppliers, ...": for usage texts.
QStringList ImportKindNames();

// Which column of the kind each column of the file goes into: the index in ImportKindDef::columns,
// or -1 when the file's column is left out.
struct ColumnMapping
{
    QList<int> targets;

    // The file's column that goes into the kind's column at index; -1 when none does.
    int fileColumnOf(int index) const { return targets.indexOf(index); }
    bool maps(int index) const { return targets.contains(index); }
};

// Matches the headers of a file with the columns of a kind by name: the program's own export
// headers, the table's column names and common Thai and English headers, compared without case,
// blanks, dots or underscores.
class ColumnMatcher
{
public:
    explicit ColumnMatcher(const ImportKindDef &kind) : m_kind(kind) {}

    ColumnMapping match(const QStringList &headers) const;
    // What is wrong with a mapping: a column of the kind given by two columns of the file, or no
    // column for the key (or, for the opening stock, the quantity). Empty when it can be used.
    struct Problem
    {
        QString thai;
        QString english;
    };
    std::optional<Problem> problem(const ColumnMapping &mapping, const QStringList &headers) const;

    static QString normalized(const QString &header);

private:
    const ImportKindDef &m_kind;
};
