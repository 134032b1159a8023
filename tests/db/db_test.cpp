/*
 * Tests the data layer on whichever engine the build runs against, the SQLite file or the
 * PostgreSQL server. It covers the shape of every table, key uniqueness, the seeded settings and
 * admin rows, password digests, stock balances and posted sums, named-parameter statements, direct
 * reads, refusal of foreign schema versions, upgrades of older data and the wording of connection
 * errors. columnsOf turns a live table into "NAME:TYPE" words, and documented expands a compact
 * column list into the same words so the two compare as lists. DbFixture opens a fresh temporary
 * data folder and a connection before each TEST_F. The upgrade tests first make older data
 * (MakeDataVersion, MakePreviousDataVersion or MakeFirstVersionFile), then open them for work and
 * check the version, indexes, query plans and backup copy that result.
 */
#include "common/app_path_file.h"
#include "common/dates.h"
#include "db/data_connection.h"
#include "db/data_folder.h"
#include "db/data_version.h"
#include "db/on_order.h"
#include "db/passwords.h"
#include "db/row_insert.h"
#include "audit/audit_chain.h"
#include "db/schema.h"
#include "db/direct_read.h"
#include "db/sql_statement.h"
#include "db/stock_balance.h"
#include "db/stock_totals.h"
#include "engine/transaction.h"
#include "temp_data_folder.h"
#include "test_engine.h"
#include "test_rows.h"
#include "../common/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// "NAME:T80" for each column of a table in the order of the store: the type as the store declares
// it (T text with the width the windows enforce, L text of no set length, D double, S small and I
// plain integer, A auto-increment key, G graphic) and the width from the program's table definitions.
// On the server: every column of the table as the server keeps it, in the same "NAME:TYPE" words
// (the text width is the one the server enforces).
QStringList serverColumnsOf(QSqlDatabase db, const QString &table)
{
    QStringList columns;
    QSqlQuery q(db);
    // Filters on table_name alone and orders by ordinal_position, so the words come in the order
    // the server keeps the columns.
    q.prepare(QStringLiteral("SELECT column_name, data_type, character_maximum_length, is_identity, collation_name "
                             "FROM information_schema.columns WHERE table_name = :table ORDER BY ordinal_position"));
    // The server folds unquoted names to lower case, so "Tmpord" is looked up as "tmpord".
    q.bindValue(QStringLiteral(":table"), table.toLower());
    q.exec();
    while (q.next()) {
        const QString type = q.value(1).toString();
        // Any type not handled below keeps the server's own type name behind "?", so a mismatch
        // shows what the server actually holds.
        QString word = QStringLiteral("?") + type;
        if (type == u"character varying")
            word = QStringLiteral("T%1").arg(q.value(2).toInt()) + (q.value(4).toString() == u"C" ? QString() : QStringLiteral("?collation"));
        else if (type == u"text")
            word = QStringLiteral("L") + (q.value(4).toString() == u"C" ? QString() : QStringLiteral("?collation"));
        else if (type == u"double precision")
            word = QStringLiteral("D");
        else if (type == u"bytea")
            word = QStringLiteral("G");
        else if (type == u"smallint")
            word = QStringLiteral("S");
        else if (type == u"integer")
            word = q.value(3).toString() == u"YES" ? QStringLiteral("A") : QStringLiteral("I");
        // The name is upper-cased to match the upper-case documented names, since the server
        // returns them in lower case.
        columns.append(q.value(0).toString().toUpper() + u':' + word);
    }
    return columns;
}

QStringList columnsOf(QSqlDatabase db, const QString &table)
{
    if (OnServer())
        return serverColumnsOf(db, table);
    QStringList columns;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next()) {
        const QString name = q.value(1).toString();
        const QString stored = q.value(2).toString();
        const bool key = q.value(5).toInt() > 0;
        QString type = QStringLiteral("?") + stored;
        if (stored == u"TEXT") {
            // The file stores every text as TEXT, so the width comes from ColumnWidth: a CUST_NAME
            // of width 100 becomes "T100", and a column with no positive width, such as
            // BEFORE_VAL, becomes "L".
            const int width = ColumnWidth(table, name);
            type = width > 0 ? QStringLiteral("T%1").arg(width) : QStringLiteral("L");
        } else if (stored == u"REAL") {
            type = QStringLiteral("D");
        } else if (stored == u"BLOB") {
            type = QStringLiteral("G");
        } else if (stored == u"INTEGER") {
            // The store keeps small and plain integers alike; the definitions tell them apart.
            const TableDef *def = FindTable(table);
            // With no definition, FindTable gives null, the loop runs over an empty list and the
            // word stays "?INTEGER".
            for (const ColumnDef &c : def ? def->columns : QList<ColumnDef>()) {
                if (c.name == name)
                    type = key && c.type == ColumnType::AutoInc ? QStringLiteral("A")
                           : c.type == ColumnType::SmallInt   ? QStringLiteral("S")
                           : c.type == ColumnType::Integer    ? QStringLiteral("I")
                                                              : type;
            }
        }
        // File column names are kept as stored, with no case change, so they must already match
        // the documented spelling.
        columns.append(name + u':' + type);
    }
    return columns;
}

// The column list of a documented table: "NAME:TYPE" words, where "AC{1-30}:S" stands for AC1 to
// AC30.
QStringList documented(const char *text)
{
    // Matches a word such as "AC{1-30}:S": group 1 is the stem, groups 2 and 3 are the inclusive
    // bounds, and group 4 is the ":TYPE" tail.
    static const QRegularExpression numbered(QStringLiteral(R"(^(\w+)\{(\d+)-(\d+)\}(:.*)$)"));
    QStringList columns;
    // Splitting skips empty parts, so doubled spaces in the long literals add no empty words.
    for (const QString &word : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = numbered.match(word);
        if (!m.hasMatch()) {
            columns.append(word);
            continue;
        }
        // Expands inclusively: "PREFIX{1-9}:T4" gives PREFIX1:T4 to PREFIX9:T4, nine words. A
        // first bound above the last adds nothing.
        for (int i = m.captured(2).toInt(); i <= m.captured(3).toInt(); ++i)
            columns.append(m.captured(1) + QString::number(i) + m.captured(4));
    }
    return columns;
}

// Gives each test its own temporary data folder and an open connection to it, so no test sees
// another's rows.
class DbFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before the body runs, so the body may take the folder
        // and connection as usable.
        ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
        // use() runs before the connection is opened, because OpenDataConnection is given no
        // folder of its own.
        folder.use();
        QString error;
        connection = OpenDataConnection(&error);
        ASSERT_TRUE(connection) << error.toStdString();
    }
    // Only meaningful after SetUp opened the connection; the handle refers to that connection's
    // database.
    QSqlDatabase db() const { return connection->database(); }

    // Binds every map entry by name and runs the lines as one statement. The ASSERT inside this
    // void helper only returns from the helper, so the calling test goes on after recording the
    // failure.
    void exec(const QStringList &lines, const QVariantMap &values = {})
    {
        SqlStatement s(db(), lines);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            s.bind(it.key(), it.value());
        QString error;
        ASSERT_TRUE(s.exec(&error)) << error.toStdString();
    }

    // Declared before connection, so the members are destroyed in reverse order and the connection
    // closes before the folder goes away.
    TempDataFolder folder;
    std::unique_ptr<Connection> connection;
};

} // namespace

// Compares every table, in creation order, and every column, in stored order, with the documented
// lists, so any extra, missing or reordered table or column fails.
TEST_F(DbFixture, TablesAndColumnsAreExactlyTheDocumentedOnes)
{
    const char *header = "INV_NO:T11 OF_NO:T2 RET_NO:T11 REF_BILL:T11 P_BILL:T11 INV_TYPE:T1 INV_DATE:T10 "
                         "INV_TIME:T11 WARN_DATE:T10 RET_DATE:T10 CUST_NO:T5 CUST_NAME:T100 CUST_CARD:T13 "
                         "CUST_BIRTH:T10 SALE_NO:T13 SALE_NAME:T50 REF_ORDER:T20 TAX_RATE:D TOTAL:D TAX:D "
                         "SUM_TOTAL:D DUE_DATE:T10 GET_BILL:T10 FG_BILL:S GET_MONEY:T10 FG_MONEY:S MONEY_OK:T10 "
                         "FG_OK:S CUST_CRE:T6 CUST_DISC:D EARN:D DISCOUNT:D ID_CODE2:T20 ID_CODE3:T20 "
                         "ID_CODE4:T20 ID_CODE1:T20 FP:T1 FG_END:T1 FG_BYE:T1";
    // Shared by the three line tables; each one begins with its own AUTO key.
    const char *line = "AUTO:A INV_NO:T11 PRO_NO:T15 PRO_NAME:T50 PRO_GROUP:T5 ATTRIB:T40 ATTRIB2:T40 PRO_QTY:D "
                       "PRO_UNIT:T10 UNIT_PRICE:D FOR_PROJ:T10 EARN:D WARN_DATE:T10 DISCOUNT:D V_STATUS:T1 "
                       "PRICE:D S_PRICE:D FG_BILL:S P_BILL:T11 TAX_RATE:D TAX:D TOTAL:D CUT_STOCK:T1 STK_POST:D";
    // customer and supply share this layout word for word.
    const char *party = "CUST_NO:T5 CUST_FLAG:T1 CUST_HEAD:T6 CUST_NAME:T100 CUST_CARD:T13 CUST_BIRTH:T10 "
                        "CUST_ATTN:T50 CUST_ADD1:T80 CUST_ADD2:T80 CUST_ADD3:T80 CUST_ADD4:T80 CUST_ADD5:T1 "
                        "CUST_ZIP:T5 CUST_TEL:T25 CUST_FAX:T25 CUST_CRE:T6 CUST_DISC:D CUST_GROUP:T1";
    // The order of this list is the expected creation order, because the table names read below
    // are compared as a whole list.
    const QList<QPair<QString, QStringList>> expected = {
        {"orvexsys",
         documented("OF_NAME:T80 OF_ADD1:T80 OF_ADD2:T80 OF_ADD3:T80 OF_ADD4:T80 OF_ZIP:T5 OF_ADD5:T1 "
                    "OF_TAXID:T13 OF_TEL:T25 OF_FAX:T25 OF_EMAIL:T50 OF_MENU:G OF_PHEAD:T1 OF_STATE:T1 "
                    "PREFIX{1-9}:T4 LINE{1-5}:T1 VIEW{1-4}:T1 HEAD{1-4}:T80 FOOT{1-4}:T80 OF_LOGO:G PRN_TOP:D "
                    "PRN_LEFT:D PRN_PREVIEW:T1 PRN_LOGO:T1 COM_PORT:T1 SKIN_BUSINESS:T1 SKIN_SERVICE:T1 "
                    "SKIN_RENT:T1 TYPE_VAT:T1 OF_NO:T3 APP_PATH:T100 LINE6:T1 PACK:T20 POS_CHK_STK:T1 "
                    "POS_PRINT:T1 H_BILL_IN:T80 H_BILL_OUT:T80 H_BILL_ORDER:T80 M_IN:T10 M_OUT:T10 F_IN:T20 "
                    "F_OUT:T20 F_APPROVE:T20 F_REM_IN:T80 F_REM_OUT:T80")},
        {"product",
         documented("PRO_NO:T15 PRO_NAME:T50 ATTRIB:T200 PRO_GROUP:T5 PRO_BPRICE:D PRO_SPRICE:D PRO_RPRICE:D "
                    "EARN:D FINE:D F_VAT:T1 WARN_TERM:T10 PRO_TOTAL:D PRO_UNIT:T10 PRO_PACK:T15 PRO_RORDER:D "
                    "LAST_BUY:T10 LAST_SALE:T10 INVEN_NO:T2 INV_NO:T11 FP:T1 PRO_SP{2-5}:D CUT_STOCK:T1 "
                    "TAX_RATE:D EXPIRE:T10 HOW_TO:T200 EFFECT:T200 LOCATE:T50 STATUS:T1 DAMAGE:T50")},
        {"customer", documented(party)},
        {"supply", documented(party)},
        {"sale", documented("SALE_NO:T5 SALE_NAME:T80 SALE_COM:D SALE_ADD1:T80 SALE_ADD2:T80 SALE_ADD3:T80 "
                            "SALE_ADD4:T80 SALE_ZIP:T5 SALE_TEL:T25 SALARY:D")},
        {"project", documented("PROJ_NO:T10 PROJ_NAME:T40 PROJ_DESC:T200")},
        // The digest of a password of 16 characters needs more room than the password typed; the
        // server enforces the room the digest needs.
        {"market", documented(OnServer() ? "USRNAME:T16 PASSWD:T200 NAME:T40 POSITION:T20 AC{1-30}:S PER_NO:T5"
                                         : "USRNAME:T16 PASSWD:T16 NAME:T40 POSITION:T20 AC{1-30}:S PER_NO:T5")},
        {"invoice", documented(header)}, {"invoice1", documented(line)},
        {"order0", documented(header)},  {"order1", documented(line)},
        {"Tmpord", documented(header)},  {"Tmpord1", documented(line)},
        {"stkcount", documented("AUTO:A CNT_NAME:T30 CNT_NOTE:T200 CNT_SCOPE:T200 CNT_STATE:T1 START_DATE:T10 "
                                "START_TIME:T8 START_USER:T16 POST_DATE:T10 POST_TIME:T8 POST_USER:T16 UNCOUNTED:T1 "
                                "IN_NO:T11 OUT_NO:T11")},
        {"stkcount1", documented("AUTO:A CNT_ID:I PRO_NO:T15 EXPECTED:D")},
        {"stkcount2", documented("AUTO:A CNT_ID:I PRO_NO:T15 QTY:D USRNAME:T16 COMPUTER:T50 ENTRY_DATE:T10 ENTRY_TIME:T8")},
        {"stktotal", documented("PRO_NO:T15 QTY_IN:D QTY_OUT:D")},
        {"audit_trail", documented("SEQ:I AT_TIME:T19 USRNAME:T64 USR_LEVEL:S COMPUTER:T64 ACTION:T30 TBL_NAME:T20 "
                                   "ROW_KEY:T40 INV_NO:T20 PRO_NO:T15 BEFORE_VAL:L AFTER_VAL:L DIGEST:T64")},
        {"audit_head", documented("ID:S HEAD_SEQ:I HEAD_DIGEST:T64 BASE_SEQ:I BASE_DIGEST:T64")},
    };
    QStringList tables;
    QSqlQuery q(db());
    // The server query lists ordinary tables of the current schema in oid order and leaves out the
    // version table larderon_schema. The file query lists sqlite_master tables in rowid order and
    // leaves out SQLite's own sqlite_ tables.
    q.exec(OnServer() ? QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                       "WHERE c.relkind = 'r' AND n.nspname = current_schema() "
                                       "AND c.relname <> 'larderon_schema' ORDER BY c.oid")
                      : QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid"));
    while (q.next())
        tables.append(q.value(0).toString());
    QStringList expectedTables;
    for (const auto &[table, columns] : expected) {
        // Server table names come back lower-cased, so "Tmpord" is expected as "tmpord" there.
        expectedTables.append(OnServer() ? table.toLower() : table);
        EXPECT_EQ(columnsOf(db(), table), columns) << table.toStdString();
    }
    EXPECT_EQ(tables, expectedTables);
    // Guards the header list itself: the live invoice table must have exactly the 39 columns
    // counted in header.
    EXPECT_EQ(columnsOf(db(), QStringLiteral("invoice")).size(), 39);
}

TEST_F(DbFixture, KeysRefuseDuplicates)
{
    // Each row gives only the key column of a keyed table; the same map is inserted twice below.
    const QList<QPair<QString, QVariantMap>> rows = {
        {"product", {{"PRO_NO", "P1"}}},   {"customer", {{"CUST_NO", "C1"}}}, {"supply", {{"CUST_NO", "S1"}}},
        {"sale", {{"SALE_NO", "E1"}}},     {"project", {{"PROJ_NO", "J1"}}},  {"market", {{"USRNAME", "clerk"}}},
        {"invoice", {{"INV_NO", "ABCD1000001"}}}, {"order0", {{"INV_NO", "ABCD3000001"}}},
        {"Tmpord", {{"INV_NO", "TORD5000001"}}},
    };
    for (const auto &[table, values] : rows) {
        QString error;
        EXPECT_TRUE(InsertFullRow(db(), table, values, &error)) << table.toStdString() << error.toStdString();
        // The second insert of the same key must be refused on every keyed table.
        EXPECT_FALSE(InsertFullRow(db(), table, values, &error)) << table.toStdString() << " took a duplicate";
    }
    // Line tables have no key of their own but AUTO.
    QString error;
    EXPECT_TRUE(InsertFullRow(db(), "invoice1", {{"INV_NO", "ABCD1000001"}}, &error));
    // Two identical invoice1 rows both go in, because only the AUTO column is unique there.
    EXPECT_TRUE(InsertFullRow(db(), "invoice1", {{"INV_NO", "ABCD1000001"}}, &error));
    // The login name test is exact in the store: another case is another name.
    EXPECT_TRUE(InsertFullRow(db(), "market", {{"USRNAME", "Clerk"}}, &error)) << error.toStdString();
}

TEST_F(DbFixture, NewDatabaseHoldsTheSettingsRowAndAnAdminWithAHashedPassword)
{
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("select * from orvexsys")));
    ASSERT_TRUE(q.next());
    // Each of the four document prefixes is seeded with exactly four characters.
    for (const char *column : {"PREFIX1", "PREFIX2", "PREFIX3", "PREFIX4"})
        EXPECT_EQ(q.value(column).toString().size(), 4) << column;
    // Seeded values of single-character settings flags, compared as text.
    const QList<QPair<const char *, QString>> flags = {
        {"LINE5", "1"},    {"VIEW1", "0"}, {"LINE1", "1"},       {"LINE4", "1"},    {"PACK", "1"},
        {"TYPE_VAT", "0"}, {"COM_PORT", "1"}, {"LINE6", "0"}, {"POS_CHK_STK", "0"}, {"POS_PRINT", "0"}};
    for (const auto &[column, value] : flags)
        EXPECT_EQ(q.value(column).toString(), value) << column;
    // These settings must be seeded with some non-empty value; their content is not checked.
    for (const char *column : {"OF_NO", "H_BILL_IN", "H_BILL_OUT", "H_BILL_ORDER", "M_IN", "M_OUT", "F_IN", "F_OUT", "F_APPROVE"})
        EXPECT_FALSE(q.value(column).toString().isEmpty()) << column;
    // The settings table must hold one row only.
    EXPECT_FALSE(q.next()) << "exactly one settings row";

    ASSERT_TRUE(q.exec(QStringLiteral("select usrname, passwd, ac1 from market")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("admin"));
    // The seeded admin has AC1 set to 1.
    EXPECT_EQ(q.value(2).toInt(), 1);
    const QString stored = q.value(1).toString();
    // The stored value must not contain the typed password, yet it must verify against it, so it
    // is a digest.
    EXPECT_FALSE(stored.contains(QStringLiteral("9806")));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("9806"), stored));
    // The new database holds no user besides admin.
    EXPECT_FALSE(q.next());

    // QImage is null when a file is missing or cannot be decoded, so each seeded picture must
    // exist in the folder and load as an image.
    for (const char *picture : {"logo.bmp", "larderon.jpg", "picture/temp.jpg"})
        EXPECT_FALSE(QImage(folder.folder() + QLatin1String(picture)).isNull()) << picture;
}

TEST(Passwords, VerifyIsExactAndHashesAreSalted)
{
    const QString stored = HashPassword(QStringLiteral("Secret 1"));
    // Hashing the same text twice gives different stored values, so each digest carries its own
    // salt.
    EXPECT_NE(HashPassword(QStringLiteral("Secret 1")), stored);
    // Verification is exact: a case change, a trailing space, a prefix and the empty text are each
    // refused.
    const QList<QPair<QString, bool>> cases = {
        {"Secret 1", true}, {"secret 1", false}, {"Secret 1 ", false}, {"Secret", false}, {"", false}};
    for (const auto &[typed, match] : cases)
        EXPECT_EQ(VerifyPassword(typed, stored), match) << typed.toStdString();
    // A stored value that is the plain password itself never verifies.
    EXPECT_FALSE(VerifyPassword(QStringLiteral("9806"), QStringLiteral("9806"))) << "a plain text is never a digest";
}

TEST(DataFolder, RefusesToOverwriteAnExistingDatabase)
{
    TempDataFolder folder;
    ASSERT_TRUE(folder.ok());
    // The modification time is taken first to prove the refused call left the file untouched.
    const QDateTime written = QFileInfo(folder.databasePath()).lastModified();
    QString error;
    EXPECT_FALSE(CreateDataFolder(QFileInfo(folder.databasePath()).absolutePath(), false, &error));
    // The refusal must be explained with a message containing "already exists".
    EXPECT_TRUE(error.contains(QStringLiteral("already exists"))) << error.toStdString();
    EXPECT_EQ(QFileInfo(folder.databasePath()).lastModified(), written);
}

TEST_F(DbFixture, BalanceCountsGoodsInAndOutButNeverPurchaseOrders)
{
    // P-7 counts toward stock (cut_stock "1") and starts with PRO_TOTAL null, so its balance comes
    // from its lines alone.
    exec({" insert into product (pro_no, pro_name, cut_stock) values (:pno, :pname, :pcut) "},
         {{"pno", "P-7"}, {"pname", "test"}, {"pcut", "1"}}); // PRO_TOTAL left empty
    // STK_POST 2 marks goods in (order1), 1 goods out (invoice1) and 6 a purchase order (Tmpord1).
    const QList<QPair<QString, double>> lines = {{"order1", 2}, {"invoice1", 1}, {"Tmpord1", 6}};
    const double quantities[] = {10, 3, 50};
    // Written as every line is, with its share of the product totals.
    for (int i = 0; i < 3; ++i)
        InsertTestRow(db(), lines[i].first, {{"INV_NO", "X"}, {"PRO_NO", "P-7"}, {"PRO_QTY", quantities[i]}, {"STK_POST", lines[i].second}});
    QString error;
    StockBalanceQuery balances(db());
    // Trace: null total taken as 0, plus 10 in, minus 3 out, gives 7; the 50 on the purchase order
    // is ignored.
    EXPECT_EQ(balances.balance(QStringLiteral("P-7"), &error), std::optional<double>(7));
    // The per-product sums come back as an optional map; each entry holds the posted quantities in
    // and out.
    const auto sums = PostedSumsByProduct(db(), &error);
    ASSERT_TRUE(sums);
    EXPECT_EQ(sums->value(QStringLiteral("P-7")).in, 10);
    EXPECT_EQ(sums->value(QStringLiteral("P-7")).out, 3);
    // A code with no product and no lines gives 0, not an empty result.
    EXPECT_EQ(balances.balance(QStringLiteral("nothing"), &error), std::optional<double>(0));
    // The second argument raises the result by 100: 100 + 10 - 3 = 107, from the same
    // StockBalanceQuery object.
    EXPECT_EQ(balances.balance(QStringLiteral("P-7"), 100, &error), std::optional<double>(107))
        << "the same prepared statements serve every call";
}

TEST(DemoData, PostedSumsAgreeWithTheBalanceOfEveryProduct)
{
    // true asks for the demo data set, so the checks below run over its products and documents.
    TempDataFolder folder(true);
    ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
    folder.use();
    QString error;
    auto connection = OpenDataConnection(&error);
    ASSERT_TRUE(connection);
    const auto sums = PostedSumsByProduct(connection->database(), &error);
    ASSERT_TRUE(sums);
    QSqlQuery q(connection->database());
    q.exec(QStringLiteral("select pro_no, pro_total, cut_stock from product"));
    StockBalanceQuery balances(connection->database());
    int products = 0;
    while (q.next()) {
        ++products;
        const QString code = q.value(0).toString();
        const auto balance = balances.balance(code, &error);
        ASSERT_TRUE(balance);
        // Each balance must equal PRO_TOTAL plus posted in minus posted out; a total of 5 with 10
        // in and 3 out must give 12.
        EXPECT_DOUBLE_EQ(*balance, q.value(1).toDouble() + sums->value(code).in - sums->value(code).out) << code.toStdString();
        // Only products whose cut_stock is not "0" must stay at or above zero.
        if (q.value(2).toString() != u"0") {
            EXPECT_GE(*balance, 0) << code.toStdString() << " demo stock never goes negative";
        }
    }
    // At least eight products, so the loop above cannot pass by finding none.
    EXPECT_GE(products, 8);
    // Header totals agree with their lines.
    for (const auto &[header, lines] : {std::pair{"invoice", "invoice1"}, std::pair{"order0", "order1"}, std::pair{"Tmpord", "Tmpord1"}}) {
        QSqlQuery check(connection->database());
        // Each header total must equal the sum of quantity × price × (1 - discount/100) over its
        // lines. Two at 50 with a discount of 10 give 90, and coalesce turns a header without
        // lines into 0. The fourth column counts the lines, which must be at least one.
        ASSERT_TRUE(check.exec(QStringLiteral("select h.inv_no, h.total, (select coalesce(sum(pro_qty * unit_price * (1 - discount / 100.0)), 0) "
                                              "from %2 l where l.inv_no = h.inv_no), (select count(*) from %2 l where l.inv_no = h.inv_no) from %1 h")
                                   .arg(QLatin1String(header), QLatin1String(lines))));
        int documents = 0;
        while (check.next()) {
            ++documents;
            EXPECT_NEAR(check.value(1).toDouble(), check.value(2).toDouble(), 1e-9) << check.value(0).toString().toStdString();
            EXPECT_GT(check.value(3).toInt(), 0);
        }
        // Each header table of the demo must hold at least two documents.
        EXPECT_GE(documents, 2) << header;
    }
}

TEST_F(DbFixture, DateKeySortsAcrossTheYearEnd)
{
    // Each date is also used as the invoice number, so the three rows have distinct keys.
    for (const char *date : {"05/01/2551", "20/12/2550", "01/02/2551"})
        exec({" insert into invoice (inv_no, inv_date) values (:pinv_no, :pinv_date) "},
             {{"pinv_no", QString::fromLatin1(date)}, {"pinv_date", QString::fromLatin1(date)}});
    // The where and order by rebuild dd/mm/yyyy as yyyymmdd text: "20/12/2550" gives "25501220"
    // and "05/01/2551" gives "25510105", so text order follows calendar order across the year end.
    SqlStatement s(db(), {" select inv_date from invoice ",
                          " where substr(inv_date,7,4)||substr(inv_date,4,2)||substr(inv_date,1,2) between :mBegin and :mEnd ",
                          " order by substr(inv_date,7,4)||substr(inv_date,4,2)||substr(inv_date,1,2) "});
    // The bounds go through DateKey, which must give the same yyyymmdd form. The range 25501201 to
    // 25510131 keeps two rows and drops 01/02/2551 (25510201); bind returns the statement, so the
    // calls chain.
    s.bind("mBegin", DateKey(QStringLiteral("01/12/2550"))).bind("mEnd", DateKey(QStringLiteral("31/01/2551")));
    QString error;
    ASSERT_TRUE(s.exec(&error)) << error.toStdString();
    QStringList order;
    while (s.query().next())
        order.append(s.query().value(0).toString());
    // Ordered by the key, December comes first, although "05/01/2551" sorts first as plain text.
    EXPECT_EQ(order, QStringList({"20/12/2550", "05/01/2551"}));
}

TEST_F(DbFixture, StatementsBindByNameAndRefuseMissingOrUnknownNames)
{
    // A header insert using one parameter twice.
    exec({" insert into Invoice (Inv_No, inv_time, INV_DATE, REF_BILL) ", " values (:pinv_no, :pinv_time, :pinv_date, :pinv_time) "},
         {{"pinv_no", "ABCD1000001"}, {"pinv_time", "10:11:12"}, {"pinv_date", "01/01/2551"}});
    // Table and column names in mixed case still match the ones used by the insert.
    SqlStatement read(db(), {" select INV_TIME, inv_date from INVOICE where inv_no = :mInv_No "});
    read.bind("mInv_No", "ABCD1000001");
    bool ok = false;
    QString error;
    // QueryScalar returns the first column of the first row, here INV_TIME; ok reports success
    // separately from the value.
    EXPECT_EQ(QueryScalar(read, &error, &ok).toString(), QStringLiteral("10:11:12"));
    EXPECT_TRUE(ok) << error.toStdString();

    SqlStatement missing(db(), {" select * from invoice where inv_no = :mInv_No and inv_date = :mDate "});
    missing.bind("mInv_No", "x");
    // A parameter in the text that was never bound makes exec fail, and the message names it with
    // its colon.
    EXPECT_FALSE(missing.exec(&error));
    EXPECT_EQ(error, QStringLiteral("The parameter :mDate has no value"));

    SqlStatement unknown(db(), {" select * from invoice where inv_no = :mInv_No "});
    // Binding a name the text lacks fails exec, even though every name in the text has a value.
    unknown.bind("mInv_No", "x").bind("mInvNo", "y");
    EXPECT_FALSE(unknown.exec(&error));
    EXPECT_EQ(error, QStringLiteral("The statement has no parameter :mInvNo"));

    // Quoted text and time literals are not parameters.
    EXPECT_EQ(SqlStatement::parameterNames(QStringLiteral(" where a = \"x:y\" and b = '10:20' and c = :pc and d=:pc ")),
              QStringList({"pc"}));
}

TEST_F(DbFixture, DirectReadsGiveTheValuesOfQtsDriverAndBindAsStatementsDo)
{
    // The name holds Thai text, quotes and a colon, to show that bound text passes through
    // unchanged; expire is null.
    exec({" insert into Product (pro_no, pro_name, pro_total, pro_rorder, expire) ",
          " values (:p_no, :p_name, :p_total, :p_rorder, null) "},
         {{"p_no", "A-1"}, {"p_name", QStringLiteral("ปากกา 'ลูกลื่น' :x")}, {"p_total", 12.5}, {"p_rorder", 3}});
    exec({" insert into Product (pro_no, pro_name) values (:p_no, :p_name) "}, {{"p_no", "B-2"}, {"p_name", "b"}});
    // Column 5 is a window count over all rows, column 6 a quoted literal holding a colon, and
    // :p_only appears twice in the filter.
    const QStringList lines = {" select pro_no, pro_name, pro_total, pro_rorder, expire, count(*) over () as n, ':kept' as q ",
                               " from Product where pro_no >= :p_from and (pro_no = :p_only or :p_only = '') order by pro_no "};
    // Run once with an empty p_only, which keeps both rows, and once with "B-2", which keeps that
    // row alone.
    for (const QString &only : {QStringLiteral(""), QStringLiteral("B-2")}) {
        SqlStatement viaQt(db(), lines);
        viaQt.bind("p_from", "A").bind("p_only", only);
        DirectRead direct(db(), lines);
        // DirectRead accepts a bound name with its leading colon and in any case, so "P_Only"
        // binds :p_only.
        direct.bind(":p_from", "A").bind("P_Only", only);
        QString error;
        ASSERT_TRUE(viaQt.exec(&error)) << error.toStdString();
        ASSERT_TRUE(direct.exec(&error)) << error.toStdString();
        int rows = 0;
        while (viaQt.query().next()) {
            ASSERT_TRUE(direct.next());
            ++rows;
            // For each of the seven columns, the type name, nullness and text must equal what Qt's
            // driver gives, and so must text() and number() on non-null values.
            for (int column = 0; column < 7; ++column) {
                const QVariant expected = viaQt.query().value(column);
                const QVariant got = direct.value(column);
                EXPECT_STREQ(got.metaType().name(), expected.metaType().name()) << "row " << rows << ", column " << column;
                EXPECT_EQ(got.isNull(), expected.isNull()) << "row " << rows << ", column " << column;
                EXPECT_EQ(got.toString(), expected.toString()) << "row " << rows << ", column " << column;
                EXPECT_EQ(direct.isNull(column), expected.isNull());
                if (!expected.isNull()) {
                    EXPECT_EQ(direct.text(column), expected.toString());
                    EXPECT_EQ(direct.number(column), expected.toDouble());
                }
            }
        }
        // Once Qt's rows are exhausted, the direct read must have none left, and finish must
        // report success.
        EXPECT_FALSE(direct.next());
        EXPECT_TRUE(direct.finish(&error)) << error.toStdString();
        EXPECT_EQ(rows, only.isEmpty() ? 2 : 1);
    }

    QString error;
    DirectRead missing(db(), lines);
    missing.bind("p_from", "A");
    EXPECT_FALSE(missing.exec(&error));
    // Missing and unknown names are refused with the same messages SqlStatement gives.
    EXPECT_EQ(error, QStringLiteral("The parameter :p_only has no value"));
    DirectRead unknown(db(), {" select pro_no from Product where pro_no = :p_no "});
    unknown.bind("p_no", "A-1").bind("p_code", "x");
    EXPECT_FALSE(unknown.exec(&error));
    EXPECT_EQ(error, QStringLiteral("The statement has no parameter :p_code"));
    // The engine's refusal is reported, and a read after it has no rows.
    DirectRead refused(db(), {" select pro_no from no_such_table where pro_no = :p_no "});
    refused.bind("p_no", "A-1");
    error.clear();
    EXPECT_FALSE(refused.exec(&error));
    // An engine error is passed through in the message, which here contains the table name, and
    // next() afterwards gives no row.
    EXPECT_TRUE(error.contains(QLatin1String("no_such_table"))) << error.toStdString();
    EXPECT_FALSE(refused.next());
}

TEST(Schema, RefusesFilesOfANewerBuildOrOfAnotherProgram)
{
    // One version above this build's, and 0, are each stamped onto fresh data and must be refused.
    for (int version : {kSchemaVersion + 1, 0}) {
        TempDataFolder folder;
        ASSERT_TRUE(folder.ok());
        folder.use();
        {
            // Opened with Connection::open, so the stamp is written as-is, inside a block that
            // closes this connection before the program's own opening is tried.
            auto c = Connection::open(CurrentConnectionSettings(), nullptr);
            ASSERT_TRUE(c);
            QSqlQuery stamp(c->database());
            ASSERT_TRUE(stamp.exec(OnServer() ? QStringLiteral("UPDATE larderon_schema SET version = %1").arg(version)
                                              : QStringLiteral("PRAGMA user_version = %1").arg(version)));
        }
        QString error;
        // Each refused opening gives a null connection together with a non-empty error.
        EXPECT_EQ(OpenDataConnection(&error), nullptr) << version;
        EXPECT_FALSE(error.isEmpty());
    }
}

namespace {

// The line tables' product index as the first build made it: (PRO_NO, STK_POST), data version 1,
// without the report indexes of version 3 and the stock count tables.
void MakeFirstVersionFile(const TempDataFolder &folder)
{
    auto c = Connection::open(CurrentConnectionSettings(), nullptr);
    ASSERT_TRUE(c) << folder.databasePath().toStdString();
    QSqlQuery q(c->database());
    for (const char *index : {"invoice_lookup1", "invoice_lookup2", "order0_lookup1", "order0_lookup2",
                              "invoice1_lookup3", "order1_lookup3", "order0_lookup3", "Tmpord_lookup1", "Tmpord1_lookup3",
                              "product_lookup1"})
        ASSERT_TRUE(q.exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)))) << q.lastError().text().toStdString();
    // Each line table's lookup2 is rebuilt as (PRO_NO, STK_POST), without the quantity column that
    // later versions add.
    for (const char *table : {"invoice1", "order1", "Tmpord1"}) {
        ASSERT_TRUE(q.exec(QStringLiteral("DROP INDEX %1_lookup2").arg(QLatin1String(table)))) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE INDEX %1_lookup2 ON %1 (PRO_NO, STK_POST)").arg(QLatin1String(table))));
    }
    // Drops every table newer than the first build: the stock count, stock total and audit tables.
    for (const char *table : {"stkcount", "stkcount1", "stkcount2", "stktotal", "audit_trail", "audit_head"})
        ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)))) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version = 1")));
}

QStringList indexColumns(QSqlDatabase db, const QString &index)
{
    QStringList columns;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA index_info(%1)").arg(index));
    while (q.next())
        columns.append(q.value(2).toString());
    return columns;
}

// The statements under test use :mPro_No, bound here to a sample code. A failed prepare or exec
// returns the error text, so a comparison with an expected plan fails and shows the reason.
QString queryPlan(QSqlDatabase db, const QString &statement)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + statement);
    q.bindValue(QStringLiteral(":mPro_No"), QStringLiteral("P-1"));
    if (!q.exec())
        return q.lastError().text();
    QStringList steps;
    // Column 3 of EXPLAIN QUERY PLAN is the step's detail text; the steps are joined with " | "
    // for contains() checks.
    while (q.next())
        steps.append(q.value(3).toString());
    return steps.join(QStringLiteral(" | "));
}

// Makes the folder's data those of version, then opens them for work, which upgrades them: the
// connection, once the data are of this build's version (null, the failure reported, otherwise).
auto OpenedAfterUpgradeFrom(const TempDataFolder &folder, int version)
{
    // Uses EXPECT rather than ASSERT because a gtest ASSERT cannot return from a function with a
    // value; callers ASSERT on the returned connection.
    QString error;
    EXPECT_TRUE(MakeDataVersion(folder, version, &error)) << error.toStdString();
    auto connection = OpenDataConnection(&error);
    EXPECT_TRUE(connection) << error.toStdString();
    if (connection) {
        int upgraded = 0;
        EXPECT_TRUE(ReadDataVersion(connection->database(), &upgraded, &error)) << error.toStdString();
        EXPECT_EQ(upgraded, kSchemaVersion);
    }
    return connection;
}

} // namespace

TEST(Schema, AFileOfTheFirstBuildIsUpgradedWithTheBalanceAndReportIndexes)
{
    // Runs only against the file, since the helper above uses SQLite statements.
    SKIP_ON_SERVER("no server ever held the first build's data");
    TempDataFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
    folder.use();
    MakeFirstVersionFile(folder);

    QString error;
    auto connection = OpenDataConnection(&error);
    ASSERT_TRUE(connection) << error.toStdString();
    {
        QSqlDatabase db = connection->database();
        QSqlQuery version(db);
        // The opening for work raised user_version from 1 to this build's version.
        ASSERT_TRUE(version.exec(QStringLiteral("PRAGMA user_version")) && version.next());
        EXPECT_EQ(version.value(0).toInt(), kSchemaVersion);
        // The upgrade rebuilt each line table's lookup2 to carry PRO_QTY as a third column.
        for (const char *table : {"invoice1", "order1", "Tmpord1"})
            EXPECT_EQ(indexColumns(db, QStringLiteral("%1_lookup2").arg(QLatin1String(table))),
                      QStringList({"PRO_NO", "STK_POST", "PRO_QTY"}))
                << table;
        // The header tables regain lookup1 on (INV_NO, INV_DATE), and their lookup2 is an
        // expression index whose stored SQL ends with the header date key expression.
        for (const char *table : {"invoice", "order0"}) {
            EXPECT_EQ(indexColumns(db, QStringLiteral("%1_lookup1").arg(QLatin1String(table))),
                      QStringList({"INV_NO", "INV_DATE"}));
            QSqlQuery expression(db);
            ASSERT_TRUE(expression.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1_lookup2'").arg(QLatin1String(table)))
                        && expression.next());
            EXPECT_TRUE(expression.value(0).toString().endsWith(QLatin1Char('(') + QLatin1String(kHeaderDateKey) + QStringLiteral("))")))
                << expression.value(0).toString().toStdString();
        }
        for (const char *table : {"invoice1", "order1"})
            EXPECT_EQ(indexColumns(db, QStringLiteral("%1_lookup3").arg(QLatin1String(table))),
                      QStringList({"PRO_NO", "INV_NO", "PRO_QTY"}));
        // The upgrade analysed the new indexes.
        QSqlQuery statistics(db);
        // sqlite_stat1 exists only once ANALYZE has run, so this count succeeds only if the
        // upgrade analysed the data.
        EXPECT_TRUE(statistics.exec(QStringLiteral("SELECT count(*) FROM sqlite_stat1"))) << statistics.lastError().text().toStdString();

        // A balance is the product's row and its totals row, each found by its key.
        const QStringList sums = StockBalanceQuery::sumStatementTexts();
        // A single sum statement, which must read stktotal by its key index and nothing else.
        ASSERT_EQ(sums.size(), 1);
        EXPECT_EQ(queryPlan(db, sums[0]), QStringLiteral("SEARCH stktotal USING INDEX stktotal_key (PRO_NO=?)"));
        // The balance statement must find both the product row and its stktotal row through their
        // key indexes and scan neither table.
        const QString plan = queryPlan(db, StockBalanceQuery::balanceStatementText());
        EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH stktotal USING INDEX stktotal_key"))) << plan.toStdString();
        EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH product USING INDEX product_key"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN stktotal")) || plan.contains(QStringLiteral("SCAN product")))
            << plan.toStdString();
    }
}

TEST_F(DbFixture, ABalanceOnScreenDoesNotHoldOtherConnectionsWritesBack)
{
    InsertTestRow(db(), QStringLiteral("order1"), {{"INV_NO", "RECV3000001"}, {"PRO_NO", "P-1"}, {"PRO_QTY", 4.0}, {"STK_POST", 2.0}});
    StockBalanceQuery balances(db());
    QString error;
    // Four goods in (STK_POST 2) and nothing out give a balance of 4.
    ASSERT_EQ(balances.balance(QStringLiteral("P-1"), &error), std::optional<double>(4)) << error.toStdString();

    // The balance statements stay prepared on this connection; another one must still be able to
    // commit (a read left open would keep its shared lock until the busy timeout).
    auto other = OpenDataConnection(&error);
    ASSERT_TRUE(other) << error.toStdString();
    // An immediate transaction takes the write lock at begin. The commit below must succeed while
    // this connection's balance statements stay prepared.
    Transaction write(other->database());
    ASSERT_TRUE(write.begin(Transaction::Mode::Immediate, &error)) << error.toStdString();
    InsertTestRow(other->database(), QStringLiteral("invoice1"),
                  {{"INV_NO", "ISSU1000001"}, {"PRO_NO", "P-1"}, {"PRO_QTY", 1.0}, {"STK_POST", 1.0}});
    EXPECT_TRUE(write.commit(&error)) << error.toStdString();
    // The other connection's goods out of 1 is seen: 4 - 1 = 3.
    EXPECT_EQ(balances.balance(QStringLiteral("P-1"), &error), std::optional<double>(3));
}

// Data of the version before the product totals get them, built from the lines, when the program
// opens the data for work.
TEST(Schema, TheUpgradeBuildsTheProductTotalsFromTheLines)
{
    TempDataFolder folder(/*demo=*/true);
    ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
    folder.use();
    QString error;
    // Starts one version below the one that keeps product totals, so the upgrade must build
    // stktotal.
    const auto connection = OpenedAfterUpgradeFrom(folder, kMaintainedTotalsSchemaVersion - 1);
    ASSERT_TRUE(connection);
    QSqlDatabase db = connection->database();
    // Every product with posted lines has its row, each equal to its lines.
    EXPECT_GT(TestScalar(db, QStringLiteral("select count(*) from stktotal")).toInt(), 0);
    // One stktotal row per distinct product with goods-in lines (order1, stk_post 2) or goods-out
    // lines (invoice1, stk_post 1); union drops codes that appear in both.
    EXPECT_EQ(TestScalar(db, QStringLiteral("select count(*) from stktotal")),
              TestScalar(db, QStringLiteral("select count(*) from (select pro_no from order1 where stk_post = 2 union "
                                            "select pro_no from invoice1 where stk_post = 1) codes")));
    QStringList differing;
    // FindStockTotalDifferences lists the products whose totals disagree with their lines; the
    // list must be empty.
    ASSERT_TRUE(FindStockTotalDifferences(db, &differing, &error)) << error.toStdString();
    EXPECT_EQ(differing, QStringList());
}

// Data of the version before the audit trail get the trail with an empty chain, which the first write
// after the upgrade starts and the check verifies.
TEST(Schema, TheUpgradeAddsAnEmptyAuditChainThatWritesContinue)
{
    TempDataFolder folder(/*demo=*/true);
    ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
    folder.use();
    QString error;
    // Starts one version below the audit trail, so the upgrade adds the audit tables.
    const auto connection = OpenedAfterUpgradeFrom(folder, kAuditSchemaVersion - 1);
    ASSERT_TRUE(connection);
    QSqlDatabase db = connection->database();
    // The upgrade adds no trail rows, and its head row starts at sequence 0.
    EXPECT_EQ(TestScalar(db, QStringLiteral("select count(*) from audit_trail")).toInt(), 0);
    EXPECT_EQ(TestScalar(db, QStringLiteral("select head_seq from audit_head where id = 1")).toInt(), 0);
    // The first event after the upgrade is a Backup with every other field empty; the chain then
    // verifies with one row and head sequence 1.
    ASSERT_TRUE(RecordAuditEvent(db, {AuditAction::Backup, {}, {}, {}, {}, {}, {}}, &error)) << error.toStdString();
    AuditChainReport chain;
    ASSERT_TRUE(VerifyAuditChain(db, &chain, &error)) << error.toStdString();
    EXPECT_TRUE(chain.ok());
    EXPECT_EQ(chain.rows, 1);
    EXPECT_EQ(chain.headSeq, 1);
}

// Data of the version before the products' index by name get it when the program opens them, on
// either engine. On the file, each list of every product by name reads the index alone, in its
// order: no sort, no product row read from its table.
TEST(Schema, TheUpgradeIndexesTheProductsByNameForTheListsOfEveryProduct)
{
    TempDataFolder folder(/*demo=*/true);
    ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
    folder.use();
    QString error;
    // Starts one version below the product listing index, so the upgrade must add product_lookup1.
    const auto connection = OpenedAfterUpgradeFrom(folder, kProductListingSchemaVersion - 1);
    ASSERT_TRUE(connection);
    QSqlDatabase db = connection->database();
    const QString indexed = OnServer()
        ? QStringLiteral("select indexdef from pg_indexes where indexname = 'product_lookup1'")
        : QStringLiteral("select sql from sqlite_master where type = 'index' and name = 'product_lookup1'");
    // The index text is compared case-insensitively, because the server's pg_indexes shows the
    // definition in lower case.
    EXPECT_TRUE(TestScalar(db, indexed).toString().contains(QStringLiteral("pro_name, pro_no"), Qt::CaseInsensitive))
        << TestScalar(db, indexed).toString().toStdString();
    // Query plans are only checked on the file engine.
    if (OnServer())
        return;
    const struct
    {
        const char *list;
        const char *columns;
    } lists[] = {
        {"product listing", "p.pro_no, p.pro_name, p.pro_group, p.pro_unit, p.pro_total"},
        {"reorder list", "p.pro_no, p.pro_name, p.pro_rorder, p.pro_total"},
        {"expiry list", "p.pro_no, p.pro_name, p.expire, p.pro_total"},
        {"summary analysis", "p.pro_no, p.pro_name, p.cut_stock"},
    };
    // Each list selects only columns held by product_lookup1, left joins stktotal by code and
    // orders by name then code. The plan must scan the covering index and build no TEMP B-TREE,
    // which would be a sort.
    for (const auto &list : lists) {
        SCOPED_TRACE(list.list);
        QSqlQuery plan(db);
        ASSERT_TRUE(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN select %1, t.qty_in, t.qty_out from Product p "
                                             "left join stktotal t on t.pro_no = p.pro_no order by p.pro_name, p.pro_no")
                                  .arg(QLatin1String(list.columns))))
            << plan.lastError().text().toStdString();
        QStringList steps;
        while (plan.next())
            steps.append(plan.value(3).toString());
        const QString all = steps.join(QStringLiteral(" | "));
        EXPECT_TRUE(all.contains(QStringLiteral("SCAN p USING COVERING INDEX product_lookup1"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("TEMP B-TREE"))) << all.toStdString();
    }
}

// Data of the version before the purchase-order indexes get them when the program opens the data,
// on either engine; what is on order reads the same, and on the file it is read from the indexes
// (no pass over the goods-in headers, no purchase-order line read from its table).
TEST(Schema, TheUpgradeIndexesWhatIsOnOrder)
{
    TempDataFolder folder(/*demo=*/true);
    ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
    folder.use();
    QString error;
    {
        // The rows are written while the data are still of this build; the block closes this
        // connection before the data are made older.
        const auto connection = OpenDataConnection(&error);
        ASSERT_TRUE(connection) << error.toStdString();
        QSqlDatabase db = connection->database();
        // An open order (state never written), one received against in part, one closed.
        InsertTestRow(db, QStringLiteral("Tmpord"), {{"INV_NO", "TORD5900001"}});
        InsertTestRow(db, QStringLiteral("Tmpord"), {{"INV_NO", "TORD5900002"}, {"FG_END", ""}});
        InsertTestRow(db, QStringLiteral("Tmpord"), {{"INV_NO", "TORD5900003"}, {"FG_END", "2"}});
        // Each order has one line of 10 for UPG-1.
        for (const char *order : {"TORD5900001", "TORD5900002", "TORD5900003"})
            InsertTestRow(db, QStringLiteral("Tmpord1"), {{"INV_NO", order}, {"PRO_NO", "UPG-1"}, {"PRO_QTY", 10.0}, {"STK_POST", 6.0}});
        // A goods-in document names TORD5900002 in RET_NO, and its line receives 4 of UPG-1.
        InsertTestRow(db, QStringLiteral("order0"), {{"INV_NO", "RECV3900001"}, {"RET_NO", "TORD5900002"}});
        InsertTestRow(db, QStringLiteral("order1"), {{"INV_NO", "RECV3900001"}, {"PRO_NO", "UPG-1"}, {"PRO_QTY", 4.0}, {"STK_POST", 2.0}});
    }
    const auto connection = OpenedAfterUpgradeFrom(folder, kPurchaseOrderIndexSchemaVersion - 1);
    ASSERT_TRUE(connection);
    QSqlDatabase db = connection->database();
    // Exactly the three purchase-order indexes must exist after the upgrade; on the server their
    // names are lower case.
    const QString indexCount = OnServer()
        ? QStringLiteral("select count(*) from pg_indexes where indexname in ('order0_lookup3', 'tmpord_lookup1', 'tmpord1_lookup3')")
        : QStringLiteral("select count(*) from sqlite_master where type = 'index' and name in ('order0_lookup3', 'Tmpord_lookup1', 'Tmpord1_lookup3')");
    EXPECT_EQ(TestScalar(db, indexCount).toInt(), 3);
    // Trace: order 1 gives 10, order 2 gives 10 - 4 = 6, closed order 3 gives nothing, so 16 is on
    // order.
    EXPECT_EQ(OnOrderQuery(db).product(QStringLiteral("UPG-1"), &error), std::optional<double>(16)) << error.toStdString();

    if (!OnServer()) {
        // Binds the parameters the on-order statements use; :r_open is bound only when the
        // statement text contains it.
        const auto planOf = [&](const QStringList &statement) {
            QSqlQuery plan(db);
            EXPECT_TRUE(plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.join(QString())));
            plan.bindValue(QStringLiteral(":o_open"), QString());
            plan.bindValue(QStringLiteral(":r_none"), QString());
            if (statement.join(QString()).contains(QStringLiteral(":r_open")))
                plan.bindValue(QStringLiteral(":r_open"), QString());
            plan.bindValue(QStringLiteral(":o_product"), QStringLiteral("UPG-1"));
            plan.bindValue(QStringLiteral(":r_product"), QStringLiteral("UPG-1"));
            EXPECT_TRUE(plan.exec()) << plan.lastError().text().toStdString();
            QStringList steps;
            while (plan.next())
                steps.append(plan.value(3).toString());
            return steps.join(QStringLiteral(" | "));
        };
        // Every product: the open orders' lines from the covering index by order, the goods-in
        // headers from the index on the order they name; never a pass over the goods-in headers.
        const QString all = planOf(OnOrderQuery::statementLines(false));
        EXPECT_TRUE(all.contains(QStringLiteral("SEARCH l USING COVERING INDEX Tmpord1_lookup3"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("order0_lookup3"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QStringLiteral("SCAN h")) || all.contains(QStringLiteral("SCAN order0"))) << all.toStdString();
        // One product read from its own lines: never a probe per open order.
        const QString one = planOf(OnOrderQuery::statementLines(true));
        EXPECT_FALSE(one.contains(QStringLiteral("SCAN Tmpord"))) << one.toStdString();
        EXPECT_FALSE(one.contains(QStringLiteral("LIST SUBQUERY"))) << one.toStdString();
        // One product read open order by open order: each order's lines of it, and the goods-in
        // documents against it with their lines of it, from covering indexes, never a pass over
        // the goods-in documents or their lines.
        const QString byOrders = planOf(OnOrderQuery::byOpenOrderLines());
        for (const char *index : {"COVERING INDEX Tmpord1_lookup3", "COVERING INDEX order0_lookup3", "COVERING INDEX order1_lookup3"})
            EXPECT_TRUE(byOrders.contains(QLatin1String(index))) << index << ": " << byOrders.toStdString();
        EXPECT_FALSE(byOrders.contains(QStringLiteral("SCAN h")) || byOrders.contains(QStringLiteral("SCAN l"))
                     || byOrders.contains(QStringLiteral("AUTOMATIC")))
            << byOrders.toStdString();
    }
}

// The program upgrades data of an earlier build when it opens them for work, and only after a copy
// of them as they were, kept beside them; a name already taken is left alone. Opening them to look
// changes nothing.
TEST(Schema, TheWorkOpeningCopiesEarlierDataBeforeItUpgradesThem)
{
    TempDataFolder folder(/*demo=*/true);
    ASSERT_TRUE(folder.ok()) << folder.error().toStdString();
    folder.use();
    QString error;
    // The data are made one version older than this build, which is the version the names below
    // use.
    ASSERT_TRUE(MakePreviousDataVersion(folder, &error)) << error.toStdString();
    const int previous = kSchemaVersion - 1;
    const auto versionOf = [](const Connection &connection) {
        int version = -1;
        QString ignored;
        EXPECT_TRUE(ReadDataVersion(connection.database(), &version, &ignored)) << ignored.toStdString();
        return version;
    };

    {
        // Opening as-is does not upgrade: the version read stays the previous one.
        const auto looking = OpenDataConnectionAsIs(CurrentConnectionSettings(), &error);
        ASSERT_TRUE(looking) << error.toStdString();
        EXPECT_EQ(versionOf(*looking), previous);
    }

    // Something else already has the first name.
    const QString suffix = OnServer() ? QStringLiteral(".pgdump") : QString();
    // Occupies the first backup name. With previous 7 this is ".before-upgrade-v7", so the copy
    // must take ".before-upgrade-v7-2".
    const QString taken = folder.databasePath() + QStringLiteral(".before-upgrade-v%1").arg(previous) + suffix;
    {
        QFile file(taken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not to be touched");
    }
    const QString copy = folder.databasePath() + QStringLiteral(".before-upgrade-v%1-2").arg(previous) + suffix;
    // UpgradeBackupPath must already pick the "-2" name, because the first one is taken.
    EXPECT_EQ(UpgradeBackupPath(folder.databasePath(), previous), copy);

    {
        const auto working = OpenDataConnection(&error);
        ASSERT_TRUE(working) << error.toStdString();
        // The opening for work upgrades the data to this build's version.
        EXPECT_EQ(versionOf(*working), kSchemaVersion);
    }
    // The copy must exist beside the data, and the file that already held the first name must keep
    // its content.
    ASSERT_TRUE(QFileInfo(copy).isFile());
    {
        QFile file(taken);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("not to be touched"));
    }
    if (OnServer()) {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A pg_dump archive in custom format begins with the bytes "PGDMP".
        EXPECT_TRUE(file.read(5) == "PGDMP") << "a pg_dump archive";
    } else {
        // The copy holds the data as they were, version and rows.
        const auto old = Connection::open({copy, 5, true}, &error);
        ASSERT_TRUE(old) << error.toStdString();
        EXPECT_EQ(versionOf(*old), previous);
        QSqlQuery products(old->database());
        ASSERT_TRUE(products.exec(QStringLiteral("SELECT count(*) FROM product")) && products.next());
        // The copy still holds the demo products.
        EXPECT_GT(products.value(0).toInt(), 0);
    }

    // Data of this build are opened without a further copy.
    const QStringList files = QDir(folder.folder()).entryList(QDir::Files);
    ASSERT_TRUE(OpenDataConnection(&error)) << error.toStdString();
    EXPECT_EQ(QDir(folder.folder()).entryList(QDir::Files), files);
}

TEST(DataConnection, NoDataFolderIsSaidInThaiAndOpensNothing)
{
    QString error;
    // Settings with an empty path open nothing and give NoDataFolderMessage as the error.
    EXPECT_EQ(OpenDataConnection({QString(), 5, true}, &error), nullptr);
    EXPECT_EQ(error, NoDataFolderMessage());
    EXPECT_TRUE(error.startsWith(QStringLiteral("ยังไม่รู้ว่าข้อมูลอยู่ที่โฟลเดอร์ใด"))) << error.toStdString();
    // An English reason is wrapped in parentheses on a second line below the Thai heading.
    EXPECT_EQ(CannotOpenDataText(QStringLiteral("Database file 'x' does not exist")),
              QStringLiteral("เปิดฐานข้อมูลไม่ได้\n(Database file 'x' does not exist)"));
    // The no-data-folder message is already Thai and comes back unchanged, with no heading added.
    EXPECT_EQ(CannotOpenDataText(error), error) << "a Thai reason stands alone";
}
