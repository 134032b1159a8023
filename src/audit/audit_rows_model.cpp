/*
 * Backs the window's grid with every number the filter selects, read once by load, while the rows
 * themselves are fetched through block in runs of kBlock by ReadAuditRange and cached in m_blocks
 * by block index. row and data reach rows only through block, so scrolling reads each block once.
 * The Before and After cells are rendered by valuesText; every other cell comes from
 * AuditRowCells.
 */
#include "audit/audit_rows_model.h"

#include "audit/audit_query.h"

#include <QJsonDocument>
#include <QJsonObject>

AuditRowsModel::AuditRowsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// The numbers are read before the reset begins, so views see a single reset. A failed read leaves
// an empty listing rather than the old one, and cached blocks are dropped because they belong to
// the previous filter.
bool AuditRowsModel::load(QSqlDatabase db, const AuditFilter &filter, QString *error)
{
    QList<qint64> numbers;
    const bool read = ReadAuditNumbers(db, filter, &numbers, error);
    beginResetModel();
    m_db = db;
    m_filter = filter;
    m_numbers = read ? numbers : QList<qint64>();
    m_blocks.clear();
    m_error.clear();
    endResetModel();
    return read;
}

// Block index maps to lines index*kBlock onward; with 450 lines, block 2 gives first 400 and last
// min(600, 450) - 1 = 449, and reads the rows between m_numbers[400] and m_numbers[449]. A failed
// read caches nothing, so a later call retries, and its text is kept in m_error.
const QList<AuditRow> *AuditRowsModel::block(int index) const
{
    if (const auto found = m_blocks.constFind(index); found != m_blocks.cend())
        return &found.value();
    const int first = index * kBlock;
    const int last = std::min<int>(first + kBlock, int(m_numbers.size())) - 1;
    QList<AuditRow> rows;
    if (first > last || !ReadAuditRange(m_db, m_filter, m_numbers.at(first), m_numbers.at(last), &rows, &m_error))
        return nullptr;
    return &m_blocks.insert(index, rows).value();
}

AuditRow AuditRowsModel::row(int line) const
{
    if (line < 0 || line >= m_numbers.size())
        return {};
    const QList<AuditRow> *rows = block(line / kBlock);
    return rows ? rows->value(line % kBlock) : AuditRow();
}

int AuditRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_numbers.size());
}

int AuditRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString AuditRowsModel::valuesText(const QString &json)
{
    if (json.isEmpty())
        return {};
    const QJsonObject values = QJsonDocument::fromJson(json.toUtf8()).object();
    QStringList lines;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QJsonValue value = it.value();
        // Numbers get 15 significant digits, so a stored 0.1 shows as 0.1; other values use their
        // variant text.
        const QString text = value.isDouble() ? QString::number(value.toDouble(), 'g', 15) : value.toVariant().toString();
        lines.append(it.key() + QStringLiteral(" = ") + text);
    }
    return lines.join(u'\n');
}

QVariant AuditRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_numbers.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == Seq || index.column() == Level ? QVariant(Qt::AlignRight | Qt::AlignTop)
                                                                : QVariant(Qt::AlignLeft | Qt::AlignTop);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const AuditRow row = this->row(index.row());
    switch (index.column()) {
    case Before:
        return valuesText(row.before);
    case After:
        return valuesText(row.after);
    default:
        return AuditRowCells(row).value(index.column());
    }
}

QVariant AuditRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return AuditColumnCaptions().value(section);
}
