/*
 * Defines the kinds of spreadsheet import: for each kind, which columns it fills, how each cell is
 * read, the width limits, the headers each column is known by, and the values a new record starts
 * with. The register kinds are derived by registerKind from the register's field definitions,
 * table and save checks, with per-column overrides; the opening stock kind is assembled by hand.
 * The definitions are built once, in the same order as ImportKinds(), and ImportKindDefOf finds
 * one by that position, so the two lists must stay in step. ColumnMatcher maps each file header to
 * at most one column through normalized names, and problem() rejects a mapping that fills one
 * column twice or leaves the key unfilled.
 */
#include "spreadsheet/import_columns.h"

#include "registers/party_registers.h"
#include "registers/product_register.h"
#include "registers/project_register.h"
#include "registers/register_statements.h"

namespace {

// A column as a kind lists it: the register column, its export header, extra header spellings, and
// an optional rule that overrides whatever the register's field definition implies.
struct KnownColumn
{
    QString column;
    QString header;
    QStringList aliases;
    std::optional<CellRule> rule = std::nullopt;
};

// The columns of a register with the limits its window puts on their boxes and the checks it makes
// before a save.
ImportKindDef registerKind(ImportKind kind, const char *name, const QString &caption, const RegisterDef &def,
                           const RegisterTable &table, const QList<KnownColumn> &known)
{
    // The aggregate's field order is kind, name, caption, table, key, columns, defaults, written,
    // numbers. Columns and defaults start empty and are filled below.
    ImportKindDef result{kind, QString::fromLatin1(name), caption, table.table, table.key, {}, {}, table.written, table.numbers};
    for (const KnownColumn &entry : known) {
        ImportColumn column;
        column.column = entry.column;
        column.header = entry.header;
        column.aliases = entry.aliases;
        // Field names are compared without case. If several fields match, the last one sets the
        // width and rule.
        for (const FieldDef &field : def.fields) {
            if (field.column.compare(column.column, Qt::CaseInsensitive) != 0)
                continue;
            column.width = field.maxLength;
            column.rule = field.number ? CellRule::Number : field.kind == FieldKind::Memo ? CellRule::Memo : CellRule::Text;
        }
        // The rule's precedence runs from the field definition, to the table's number list, to the
        // entry's own rule. For example, CUT_STOCK ends as Flag whatever its field says, and a
        // Flag gets width 0.
        if (table.numbers.contains(column.column, Qt::CaseInsensitive))
            column.rule = CellRule::Number;
        if (entry.rule)
            column.rule = *entry.rule;
        // Numbers and flags carry no character limit. A text, memo or date column with no
        // maxLength from its field falls back to BoxLimit for the table and column.
        if (column.rule == CellRule::Number || column.rule == CellRule::Flag)
            column.width = 0;
        else if (column.width == 0)
            column.width = BoxLimit(table.table, column.column);
        // Attaches the register window's pre-save test and its message to the column. If two
        // checks name the same column, the later one wins.
        for (const SaveCheck &check : def.checks) {
            if (check.column.compare(column.column, Qt::CaseInsensitive) == 0) {
                column.accepts = check.accepts;
                column.refusal = check.message;
            }
        }
        result.columns.append(column);
    }
    // Only defaults for columns the insert actually writes are kept. Other entries in the
    // register's add values are dropped.
    for (auto it = def.add.values.cbegin(); it != def.add.values.cend(); ++it)
        if (table.written.contains(it.key(), Qt::CaseInsensitive))
            result.defaults.insert(it.key(), it.value());
    return result;
}

// Converts UTF-8 source literals, including the Thai aliases, into QStrings.
QStringList words(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *word : list)
        result.append(QString::fromUtf8(word));
    return result;
}

// The list order is the column order of the kind, which the header describes as the export's
// order. CUT_STOCK and EXPIRE override their rules to Flag and Date.
ImportKindDef products()
{
    return registerKind(
        ImportKind::Products, "products", QStringLiteral("สินค้า"), ProductRegisterDef(), ProductTable(),
        {{"PRO_NO", QStringLiteral("รหัสสินค้า"), words({"รหัส", "code", "product code", "item code", "sku"})},
         {"PRO_NAME", QStringLiteral("ชื่อสินค้า"), words({"ชื่อ", "รายการ", "รายการสินค้า", "name", "product name", "product", "item"})},
         {"PRO_UNIT", QStringLiteral("หน่วยนับ"), words({"หน่วย", "unit", "uom"})},
         {"PRO_GROUP", QStringLiteral("กลุ่มสินค้า"), words({"กลุ่ม", "หมวด", "หมวดสินค้า", "group", "category"})},
         {"CUT_STOCK", QStringLiteral("ตัดสต๊อคหรือไม่"), words({"ตัดสต๊อค", "ตัดสต๊อก", "ตัดสต็อก", "cut stock", "track stock", "stock counted"}),
          CellRule::Flag},
         {"LOCATE", QStringLiteral("สถานที่เก็บ"), words({"ที่เก็บ", "location", "shelf"})},
         {"ATTRIB", QStringLiteral("หมายเหตุ"), words({"remark", "remarks", "note", "notes", "description"})},
         {"PRO_RORDER", QStringLiteral("จำนวนต่ำสุดที่ต้องนำเข้า"), words({"จุดสั่งซื้อ", "reorder point", "reorder", "minimum", "min qty"})},
         {"EXPIRE", QStringLiteral("วันสิ้นอายุ"), words({"วันหมดอายุ", "expiry", "expiry date", "expires"}), CellRule::Date}});
}

// Every party kind gets the seven code, name, address, province, postcode and telephone columns
// under its own column names. Trading parties add fax, credit and grade, and paid parties add
// salary and commission, appended in that order.
ImportKindDef party(ImportKind kind, const char *name, const QString &caption, const PartyKind &party)
{
    QList<KnownColumn> known = {
        {party.codeColumn, party.codeCaption, words({"รหัส", "code"})},
        {party.nameColumn, party.nameCaption, words({"ชื่อ", "name"})},
        {party.address1, QStringLiteral("ที่อยู่"), words({"ที่อยู่ 1", "address", "address 1"})},
        {party.address2, QStringLiteral("ที่อยู่ 2"), words({"address 2"})},
        {party.province, QStringLiteral("จังหวัด"), words({"province"})},
        {party.postcode, QStringLiteral("รหัสไปรษณีย์"), words({"postcode", "post code", "postal code", "zip"})},
        {party.telephone, QStringLiteral("โทร."), words({"โทรศัพท์", "telephone", "phone", "tel"})}};
    if (party.trades)
        known += {{"CUST_FAX", QStringLiteral("FAX"), words({"แฟกซ์", "โทรสาร", "fax"})},
                  {"CUST_CRE", QStringLiteral("เครดิต"), words({"credit", "credit term"})},
                  {"CUST_GROUP", QStringLiteral("เกรด"), words({"grade"})}};
    if (party.paid)
        known += {{"SALARY", QStringLiteral("เงินเดือน"), words({"salary"})},
                  {"SALE_COM", QStringLiteral("อัตราคอมมิสชั่น %"), words({"คอมมิสชั่น", "คอมมิชชั่น", "commission", "commission %"})}};
    return registerKind(kind, name, caption, PartyRegisterDef(party), PartyTable(party), known);
}

ImportKindDef projects()
{
    return registerKind(ImportKind::Projects, "projects", QStringLiteral("โครงการ"), ProjectRegisterDef(), ProjectTable(),
                        {{"PROJ_NO", QStringLiteral("รหัสโครงการ"), words({"รหัส", "code", "project code"})},
                         {"PROJ_NAME", QStringLiteral("ชื่อโครงการ"), words({"ชื่อ", "name", "project", "project name"})},
                         {"PROJ_DESC", QStringLiteral("หมายเหตุ"), words({"description", "remark", "remarks", "note", "notes"})}});
}

// Opening stock is not a register. It targets the product table keyed on PRO_NO, has no defaults,
// written or numbers lists, and has exactly three columns: product code, quantity and unit cost,
// the last two read as numbers.
ImportKindDef openingStock()
{
    ImportKindDef kind{ImportKind::OpeningStock, QStringLiteral("opening-stock"), QStringLiteral("ยอดสินค้าคงเหลือยกมา"),
                       QStringLiteral("product"), QStringLiteral("PRO_NO"), {}, {}, {}, {}};
    ImportColumn code;
    code.column = QStringLiteral("PRO_NO");
    code.header = QStringLiteral("รหัสสินค้า");
    code.aliases = words({"รหัส", "code", "product code", "item code", "sku"});
    // The code column's width comes from BoxLimit for the product table's PRO_NO, passing 13 as an
    // extra argument.
    code.width = BoxLimit(QStringLiteral("product"), code.column, 13);
    ImportColumn quantity;
    quantity.column = QStringLiteral("PRO_QTY");
    quantity.header = QStringLiteral("จำนวน");
    quantity.aliases = words({"จำนวนคงเหลือ", "คงเหลือ", "ยอดยกมา", "quantity", "qty", "balance", "on hand"});
    quantity.rule = CellRule::Number;
    ImportColumn cost;
    cost.column = QStringLiteral("UNIT_PRICE");
    cost.header = QStringLiteral("ราคาทุนต่อหน่วย");
    cost.aliases = words({"ราคาทุน", "ต้นทุน", "ราคา", "ราคาต่อหน่วย", "cost", "unit cost", "price", "unit price"});
    cost.rule = CellRule::Number;
    kind.columns = {code, quantity, cost};
    return kind;
}

} // namespace

// Finds the column's position by case-insensitive name, or returns -1 when the kind has no such
// column.
int ImportKindDef::indexOf(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).column.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// This order also fixes the order of ImportKindDefOf's table and of the captions in the import
// window's kind box.
const QList<ImportKind> &ImportKinds()
{
    static const QList<ImportKind> kinds = {ImportKind::Products,  ImportKind::Suppliers, ImportKind::Requisitioners,
                                            ImportKind::Employees, ImportKind::Projects,  ImportKind::OpeningStock};
    return kinds;
}

// The table is built on the first call and reused after. The entry for a kind is found at that
// kind's position in ImportKinds(), so both lists must keep the same order.
const ImportKindDef &ImportKindDefOf(ImportKind kind)
{
    static const QList<ImportKindDef> defs = {
        products(),
        party(ImportKind::Suppliers, "suppliers", QStringLiteral("ผู้นำเข้า"), SupplierKind()),
        party(ImportKind::Requisitioners, "requisitioners", QStringLiteral("ผู้เบิก"), RequisitionerKind()),
        party(ImportKind::Employees, "employees", QStringLiteral("พนักงาน"), EmployeeKind()),
        projects(),
        openingStock(),
    };
    return defs.at(ImportKinds().indexOf(kind));
}

// Compares names exactly, case included, and returns nullopt for an unknown name.
std::optional<ImportKind> ImportKindNamed(const QString &name)
{
    for (const ImportKind kind : ImportKinds())
        if (ImportKindDefOf(kind).name == name)
            return kind;
    return std::nullopt;
}

QStringList ImportKindNames()
{
    QStringList names;
    for (const ImportKind kind : ImportKinds())
        names.append(ImportKindDefOf(kind).name);
    return names;
}

// Case-folds the header and drops whitespace, dots, underscores, hyphens and U+FEFF, the byte
// order mark that can precede a file's first header. For example, "Product_Code" and "product
// code" both become "productcode".
QString ColumnMatcher::normalized(const QString &header)
{
    QString result;
    for (const QChar c : header.toCaseFolded())
        if (!c.isSpace() && c != u'.' && c != u'_' && c != u'-' && c != u'\uFEFF')
            result.append(c);
    return result;
}

// Returns one target per header, in file order. Each header goes to the first kind column whose
// column name, export header or any alias normalizes to the same text, or -1 when none does or the
// header is blank. Two headers may land on the same column; problem() reports that case.
ColumnMapping ColumnMatcher::match(const QStringList &headers) const
{
    ColumnMapping mapping;
    for (const QString &header : headers) {
        const QString wanted = normalized(header);
        int target = -1;
        for (int i = 0; target < 0 && !wanted.isEmpty() && i < m_kind.columns.size(); ++i) {
            const ImportColumn &column = m_kind.columns.at(i);
            if (normalized(column.column) == wanted || normalized(column.header) == wanted)
                target = i;
            for (const QString &alias : column.aliases)
                if (normalized(alias) == wanted)
                    target = i;
        }
        mapping.targets.append(target);
    }
    return mapping;
}

// Checks duplicates first, then required columns, and reports only the first fault found, in Thai
// and English.
std::optional<ColumnMatcher::Problem> ColumnMatcher::problem(const ColumnMapping &mapping, const QStringList &headers) const
{
    const auto headerOf = [&](int fileColumn) {
        // Names a file column by its trimmed header, or by its 1-based position when the header is
        // blank or missing. For example, a blank third header is shown as "3".
        const QString header = fileColumn < headers.size() ? headers.at(fileColumn).trimmed() : QString();
        return header.isEmpty() ? QStringLiteral("%1").arg(fileColumn + 1) : header;
    };
    for (int i = 0; i < m_kind.columns.size(); ++i) {
        const int first = mapping.targets.indexOf(i);
        // The second search starts just after the first match, so only a genuine second file
        // column counts as a duplicate.
        const int second = first < 0 ? -1 : mapping.targets.indexOf(i, first + 1);
        if (second >= 0)
            return Problem{QStringLiteral("คอลัมน์ %1 และ %2 ถูกจับคู่กับ %3 ซ้ำกัน")
                               .arg(headerOf(first), headerOf(second), m_kind.columns.at(i).header),
                           QStringLiteral("the columns '%1' and '%2' both go into %3")
                               .arg(headerOf(first), headerOf(second), m_kind.columns.at(i).column)};
    }
    // The key is always required; the opening stock also requires PRO_QTY.
    QStringList needed = {m_kind.key};
    if (m_kind.openingStock())
        needed.append(QStringLiteral("PRO_QTY"));
    for (const QString &column : needed) {
        const int index = m_kind.indexOf(column);
        if (!mapping.maps(index))
            return Problem{QStringLiteral("ไม่พบคอลัมน์ %1 ในไฟล์").arg(m_kind.columns.at(index).header),
                           QStringLiteral("no column of the file goes into %1").arg(column)};
    }
    return std::nullopt;
}
