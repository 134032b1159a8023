/*
 * Proves that a copied SQLite database file matches its original. ReadDatabaseFacts gathers, from
 * a named schema, the schema objects, each table's indexes and row key, the auto-increment
 * counters, user_version, application_id and page size. SetSequences writes the counters those
 * facts call for into a copy. ProveCopy opens the copy to read only, runs integrity_check, and
 * compares its schema and counters with facts read earlier from the original. Unless the level is
 * Structure, it then attaches the original as "src" and walks each table's keys in both files side
 * by side. Tables named in damagedTables are checked only against their saved row count.
 */
#include "engine/copy_proof.h"

#include <QSqlError>

#include <algorithm>

namespace {

// Writes text to *error when error is non-null and returns false, so each check ends in a single
// return statement.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Tables the engine keeps for itself (sqlite_sequence and the sqlite_stat tables, letter case
// ignored); ReadDatabaseFacts leaves them out of the objects and tables it compares.
bool isEngineTable(const QString &name)
{
    return name.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0
           || name.startsWith(QLatin1String("sqlite_stat"), Qt::CaseInsensitive);
}

// Collapses runs of whitespace and upper-cases, so two CREATE statements that differ only in
// spacing or letter case compare equal, and contains() finds AUTOINCREMENT however it was written.
QString normalisedSql(const QString &sql)
{
    return sql.simplified().toUpper();
}

// Fills the rowid alias, the key columns of the first unique index and the kind of the table.
bool readTableShape(RawDatabase &db, const QString &schema, TableFacts &table, QString *error)
{
    const QString sql = normalisedSql(table.sql);
    table.autoIncrement = sql.contains(QLatin1String("AUTOINCREMENT"));
    table.withoutRowid = sql.contains(QLatin1String("WITHOUT ROWID"));

    QSqlQuery info(db.db());
    // table_info gives one row per column: value 1 is the name, 2 the declared type, 5 the
    // position in the primary key (0 for columns outside it).
    if (!info.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, QuotedName(table.name))))
        return fail(error, info.lastError().text());
    QStringList primary;
    QString primaryType;
    while (info.next()) {
        // The type kept is that of the last key column read; it is used only when there is exactly
        // one key column.
        if (info.value(5).toInt() > 0) {
            primary.append(info.value(1).toString());
            primaryType = info.value(2).toString();
        }
    }
    if (info.lastError().isValid())
        return fail(error, info.lastError().text());
    // A lone INTEGER primary key on a rowid table is an alias of rowid, so rowid alone identifies
    // each row. The type must read exactly INTEGER: "id INT PRIMARY KEY" goes on to the
    // unique-index search.
    if (primary.size() == 1 && primaryType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0 && !table.withoutRowid) {
        table.rowidAlias = primary.first();
        return true;
    }

    QSqlQuery list(db.db());
    if (!list.exec(QStringLiteral("PRAGMA %1.index_list(%2)").arg(schema, QuotedName(table.name))))
        return fail(error, list.lastError().text());
    QStringList unique;
    while (list.next()) {
        // index_list gives value 2 as the unique flag and 4 as the partial flag; a partial index
        // does not cover every row, so only unique, non-partial indexes can serve as a key.
        if (list.value(2).toInt() == 1 && list.value(4).toInt() == 0)
            unique.append(list.value(1).toString());
    }
    if (list.lastError().isValid())
        return fail(error, list.lastError().text());
    for (const QString &index : unique) {
        QSqlQuery columns(db.db());
        if (!columns.exec(QStringLiteral("PRAGMA %1.index_info(%2)").arg(schema, QuotedName(index))))
            return fail(error, columns.lastError().text());
        QStringList names;
        bool plainColumns = true;
        while (columns.next()) {
            // index_info gives a negative column number for rowid or an expression; such an index
            // cannot be read back as plain columns and is passed over.
            plainColumns = plainColumns && columns.value(1).toInt() >= 0;
            names.append(columns.value(2).toString());
        }
        if (columns.lastError().isValid())
            return fail(error, columns.lastError().text());
        // The first suitable index wins; when none qualifies, keyColumns stays empty and sameKeys
        // falls back to counting rows.
        if (plainColumns && !names.isEmpty()) {
            table.keyColumns = names;
            break;
        }
    }
    return true;
}

// The key of each row as one text, and the order both files list it in.
struct KeyQuery
{
    // One text per row that both queries select and compare.
    QString expression;
    // The ORDER BY list, so both files return their keys in the same order.
    QString order;
};

KeyQuery keyQuery(const TableFacts &table)
{
    // With a rowid alias, rowid itself is the key and its order.
    if (!table.rowidAlias.isEmpty())
        return {QStringLiteral("rowid"), QStringLiteral("rowid")};
    QStringList parts, order;
    for (const QString &column : table.keyColumns) {
        // quote() writes each value as an SQL literal, so NULL, the text '1' and the number 1 stay
        // distinct. The literals are joined with char(31): columns a=1, b='x' give 1, char(31),
        // 'x'.
        parts.append(QStringLiteral("quote(%1)").arg(QuotedName(column)));
        order.append(QuotedName(column));
    }
    return {parts.join(QStringLiteral("||char(31)||")), order.join(QStringLiteral(", "))};
}

// Walks the keys of the original and of the copy side by side (both in key order): they must be
// the same, one for one.
bool sameKeys(RawDatabase &copy, const TableFacts &table, QString *error)
{
    const QString name = QuotedName(table.name);
    // Without any key, only the row counts of the two files can be compared.
    if (table.rowidAlias.isEmpty() && table.keyColumns.isEmpty()) {
        QString failure;
        // The original's indexes are not trusted: count its table itself.
        const QVariant original = copy.scalar(QStringLiteral("SELECT count(*) FROM src.%1 NOT INDEXED").arg(name), &failure);
        // The copy's count is taken by any plan, its indexes included.
        const QVariant copied = copy.scalar(QStringLiteral("SELECT count(*) FROM main.%1").arg(name), &failure);
        if (!original.isValid() || !copied.isValid())
            return fail(error, QStringLiteral("the rows of table '%1' cannot be counted: %2").arg(table.name, failure));
        if (original.toLongLong() != copied.toLongLong())
            return fail(error, QStringLiteral("table '%1' holds %2 rows in the copy and %3 in the original")
                                   .arg(table.name, copied.toString(), original.toString()));
        return true;
    }
    const KeyQuery key = keyQuery(table);
    // Both queries run on the copy's connection; the original is reachable as src only after
    // ProveCopy has attached it.
    QSqlQuery original(copy.db()), copied(copy.db());
    original.setForwardOnly(true);
    copied.setForwardOnly(true);
    // NOT INDEXED keeps the original's indexes out of the scan, so the sort for ORDER BY runs in
    // temporary storage.
    if (!original.exec(QStringLiteral("SELECT %1 FROM src.%2 NOT INDEXED ORDER BY %3").arg(key.expression, name, key.order)))
        return fail(error, QStringLiteral("table '%1' cannot be read in the original: %2").arg(table.name, original.lastError().text()));
    if (!copied.exec(QStringLiteral("SELECT %1 FROM main.%2 ORDER BY %3").arg(key.expression, name, key.order)))
        return fail(error, QStringLiteral("table '%1' cannot be read in the copy: %2").arg(table.name, copied.lastError().text()));
    qint64 rows = 0;
    for (;;) {
        // Both cursors advance once per turn; after next() returns false, lastError tells a read
        // error apart from the end of the rows.
        const bool inOriginal = original.next();
        const bool inCopy = copied.next();
        if (!inOriginal && original.lastError().isValid())
            return fail(error, QStringLiteral("table '%1' cannot be read in the original: %2").arg(table.name, original.lastError().text()));
        if (!inCopy && copied.lastError().isValid())
            return fail(error, QStringLiteral("table '%1' cannot be read in the copy: %2").arg(table.name, copied.lastError().text()));
        if (!inOriginal && !inCopy)
            return true;
        // Keys compare as text. When, after 3 matching rows, the original yields 7 and the copy 8,
        // the message names both keys and the count 3.
        const QString wanted = inOriginal ? original.value(0).toString() : QString();
        const QString found = inCopy ? copied.value(0).toString() : QString();
        if (!inCopy)
            return fail(error, QStringLiteral("table '%1': the row with the key %2 of the original is missing from the copy (after %3 matching rows)")
                                   .arg(table.name, wanted, QString::number(rows)));
        if (!inOriginal)
            return fail(error, QStringLiteral("table '%1': the copy holds a row with the key %2 that the original lacks")
                                   .arg(table.name, found));
        if (wanted != found)
            return fail(error, QStringLiteral("table '%1': after %2 matching rows the original has the key %3 where the copy has %4")
                                   .arg(table.name, QString::number(rows), wanted, found));
        ++rows;
    }
}

// The counter the copy must hold at least for an auto-increment table; 0 when none is needed.
bool neededSequence(RawDatabase &db, const DatabaseFacts &facts, const TableFacts &table, qint64 *needed, QString *error)
{
    QString failure;
    // max(rowid) of an empty table is NULL, which reads as 0. The counter must reach both the
    // copy's highest rowid and the original's counter: highest 40 and counter 55 give 55.
    const QVariant highest = db.scalar(QStringLiteral("SELECT max(rowid) FROM main.%1").arg(QuotedName(table.name)), &failure);
    if (!highest.isValid())
        return fail(error, QStringLiteral("the highest key of table '%1' cannot be read: %2").arg(table.name, failure));
    *needed = std::max(highest.toLongLong(), facts.sequences.value(table.name, 0));
    return true;
}

// Each auto-increment table that needs a counter must have exactly one sqlite_sequence row in the
// copy, no lower than neededSequence's value.
bool checkSequences(RawDatabase &copy, const DatabaseFacts &facts, QString *error)
{
    for (const TableFacts &table : facts.tables) {
        if (!table.autoIncrement)
            continue;
        qint64 needed = 0;
        if (!neededSequence(copy, facts, table, &needed, error))
            return false;
        // An empty table without a counter in the original needs no row.
        if (needed == 0)
            continue;
        QSqlQuery rows(copy.db());
        rows.prepare(QStringLiteral("SELECT count(*), max(seq) FROM main.sqlite_sequence WHERE name = :name"));
        rows.bindValue(QStringLiteral(":name"), table.name);
        if (!rows.exec() || !rows.next())
            return fail(error, QStringLiteral("the auto-increment counters of the copy cannot be read: %1").arg(rows.lastError().text()));
        if (rows.value(0).toLongLong() != 1 || rows.value(1).toLongLong() < needed)
            return fail(error, QStringLiteral("table '%1' has %2 auto-increment counters in the copy (highest %3) instead of one of at least %4")
                                   .arg(table.name, rows.value(0).toString(), rows.value(1).toString(), QString::number(needed)));
    }
    return true;
}

// Each object of the original must appear in the copy with the same type, the same name (letter
// case ignored) and the same normalised SQL; objects found only in the copy are not refused.
bool checkSchema(const DatabaseFacts &facts, const DatabaseFacts &copy, QString *error)
{
    for (const SchemaObject &object : facts.objects) {
        const auto found = std::find_if(copy.objects.cbegin(), copy.objects.cend(), [&](const SchemaObject &o) {
            return o.type == object.type && o.name.compare(object.name, Qt::CaseInsensitive) == 0;
        });
        if (found == copy.objects.cend())
            return fail(error, QStringLiteral("the copy lacks the %1 '%2'").arg(object.type, object.name));
        if (normalisedSql(found->sql) != normalisedSql(object.sql))
            return fail(error, QStringLiteral("the %1 '%2' of the copy differs from the original's").arg(object.type, object.name));
    }
    if (copy.userVersion != facts.userVersion || copy.applicationId != facts.applicationId)
        return fail(error, QStringLiteral("the copy carries data version %1 instead of %2")
                               .arg(QString::number(copy.userVersion), QString::number(facts.userVersion)));
    return true;
}

} // namespace

// Exact, case-sensitive name match; the first hit is returned, nullptr when none.
const TableFacts *DatabaseFacts::table(const QString &name) const
{
    for (const TableFacts &t : tables) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

// schema ("main" or an attached name such as "src") is placed in the statements as written. *facts
// starts out empty on every call.
bool ReadDatabaseFacts(RawDatabase &db, const QString &schema, DatabaseFacts *facts, QString *error)
{
    *facts = DatabaseFacts();
    QSqlQuery objects(db.db());
    objects.setForwardOnly(true);
    // Ordering by rowid keeps sqlite_master's own order of objects.
    if (!objects.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM %1.sqlite_master ORDER BY rowid").arg(schema)))
        return fail(error, objects.lastError().text());
    while (objects.next()) {
        const SchemaObject object{objects.value(0).toString(), objects.value(1).toString(),
                                  objects.value(2).toString(), objects.value(3).toString()};
        // Statistics are noted before engine tables are skipped, since sqlite_stat1 is one of
        // them.
        if (object.name.compare(QLatin1String("sqlite_stat1"), Qt::CaseInsensitive) == 0)
            facts->statistics = true;
        if (isEngineTable(object.name))
            continue;
        facts->objects.append(object);
        if (object.type == u"table") {
            TableFacts table;
            table.name = object.name;
            table.sql = object.sql;
            facts->tables.append(table);
        }
    }
    if (objects.lastError().isValid())
        return fail(error, objects.lastError().text());
    // Indexes are matched to tables after every table is known, by tbl_name with letter case
    // ignored.
    for (const SchemaObject &object : std::as_const(facts->objects)) {
        if (object.type != u"index")
            continue;
        for (TableFacts &table : facts->tables) {
            if (table.name.compare(object.table, Qt::CaseInsensitive) == 0)
                table.indexes.append(object.name);
        }
    }
    for (TableFacts &table : facts->tables) {
        if (!readTableShape(db, schema, table, error))
            return false;
    }
    QString failure;
    const QVariant version = db.scalar(QStringLiteral("PRAGMA %1.user_version").arg(schema), &failure);
    const QVariant application = db.scalar(QStringLiteral("PRAGMA %1.application_id").arg(schema), &failure);
    const QVariant pageSize = db.scalar(QStringLiteral("PRAGMA %1.page_size").arg(schema), &failure);
    if (!version.isValid() || !application.isValid() || !pageSize.isValid())
        return fail(error, failure);
    facts->userVersion = version.toLongLong();
    facts->applicationId = application.toLongLong();
    facts->pageSize = pageSize.toLongLong();

    const bool anyCounter = std::any_of(facts->tables.cbegin(), facts->tables.cend(),
                                        [](const TableFacts &t) { return t.autoIncrement; });
    if (anyCounter) {
        QSqlQuery counters(db.db());
        counters.setForwardOnly(true);
        // max(seq) grouped by name yields one value per table even when sqlite_sequence holds
        // several rows for it.
        if (counters.exec(QStringLiteral("SELECT name, max(seq) FROM %1.sqlite_sequence GROUP BY name").arg(schema))) {
            while (counters.next())
                facts->sequences.insert(counters.value(0).toString(), counters.value(1).toLongLong());
        }
        // A file whose tables never received a row has no counter table yet.
        facts->sequencesKnown = !counters.lastError().isValid()
                                || counters.lastError().text().contains(QLatin1String("no such table"));
    }
    return true;
}

// Rewrites the counter of each auto-increment table in main: deletes its rows, then inserts one
// row at the needed value, or none when that is 0. This is the shape checkSequences demands, so it
// needs a writable connection and the rows already copied.
bool SetSequences(RawDatabase &db, const DatabaseFacts &facts, QString *error)
{
    for (const TableFacts &table : facts.tables) {
        if (!table.autoIncrement)
            continue;
        qint64 needed = 0;
        QString failure;
        if (!neededSequence(db, facts, table, &needed, error))
            return false;
        const QVariantMap values = {{QStringLiteral("name"), table.name}, {QStringLiteral("seq"), needed}};
        if (!db.exec(QStringLiteral("DELETE FROM main.sqlite_sequence WHERE name = :name"), &failure, values)
            || (needed > 0 && !db.exec(QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) VALUES (:name, :seq)"), &failure, values)))
            return fail(error, QStringLiteral("the auto-increment counter of table '%1' cannot be set: %2").arg(table.name, failure));
    }
    return true;
}

bool ProveCopy(const QString &workFile, const QString &sourcePath, const DatabaseFacts &facts,
               ProofLevel level, const QHash<QString, qint64> &damagedTables, QString *error)
{
    // The copy is opened to read only, so none of the checks can change it.
    RawDatabase copy(workFile, RawDatabase::Access::ReadOnly);
    if (!copy.isOpen())
        return fail(error, copy.openError());
    QString failure;
    QStringList check;
    // integrity_check yields the single row "ok" for a sound file; otherwise the first five
    // messages are reported.
    if (!copy.column(QStringLiteral("PRAGMA main.integrity_check"), &check, &failure))
        return fail(error, QStringLiteral("the copy cannot be checked: %1").arg(failure));
    if (check != QStringList{QStringLiteral("ok")})
        return fail(error, QStringLiteral("the copy is damaged: %1").arg(check.mid(0, 5).join(u"; ")));
    DatabaseFacts copied;
    if (!ReadDatabaseFacts(copy, QStringLiteral("main"), &copied, &failure))
        return fail(error, QStringLiteral("the schema of the copy cannot be read: %1").arg(failure));
    // Both checks read the original's table list from facts, so facts must describe the original,
    // not the copy.
    if (!checkSchema(facts, copied, error) || !checkSequences(copy, facts, error))
        return false;
    // Structure stops after the schema and counters; the row checks below need the original at
    // hand.
    if (level == ProofLevel::Structure)
        return true;

    // Temporary storage in memory holds the sorts of the NOT INDEXED scans; the original's path is
    // bound as a parameter to ATTACH.
    if (!copy.exec(QStringLiteral("PRAGMA temp_store = MEMORY"), &failure)
        || !copy.exec(QStringLiteral("ATTACH DATABASE :file AS src"), &failure, {{QStringLiteral("file"), sourcePath}}))
        return fail(error, QStringLiteral("the original cannot be read beside the copy: %1").arg(failure));
    for (const TableFacts &table : facts.tables) {
        // For a table in damagedTables, the copy's rows are only counted against the number saved
        // for it, instead of being walked against the original's keys.
        if (damagedTables.contains(table.name)) {
            const QVariant rows = copy.scalar(QStringLiteral("SELECT count(*) FROM main.%1").arg(QuotedName(table.name)), &failure);
            if (!rows.isValid() || rows.toLongLong() != damagedTables.value(table.name))
                return fail(error, QStringLiteral("table '%1' holds %2 rows in the copy instead of the %3 saved")
                                       .arg(table.name, rows.toString(), QString::number(damagedTables.value(table.name))));
        } else if (!sameKeys(copy, table, error)) {
            return false;
        }
    }
    return true;
}
