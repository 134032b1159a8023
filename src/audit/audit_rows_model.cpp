#include "audit/audit_rows_model.h"

#include "audit/audit_query.h"

#include <QJsonDocument>
#include <QJsonObject>

AuditRowsModel::AuditRowsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void AuditRowsModel::setRows(QList<AuditRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int AuditRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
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
        const QString text = value.isDouble() ? QString::number(value.toDouble(), 'g', 15) : value.toVariant().toString();
        lines.append(it.key() + QStringLiteral(" = ") + text);
    }
    return lines.join(u'\n');
}

QVariant AuditRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const AuditRow &row = m_rows.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() == Seq || index.column() == Level ? QVariant(Qt::AlignRight | Qt::AlignTop)
                                                                : QVariant(Qt::AlignLeft | Qt::AlignTop);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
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
