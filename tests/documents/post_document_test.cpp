// larderon post-document, run as a till or a web shop runs it: one JSON document on standard
// input, the new number on standard output, one line on standard error when it is refused.
#include "documents_fixture.h"

#include "common/dates.h"
#include "db/write_failure.h"
#include "documents/stock_messages.h"
#include "engine/damage_mark.h"
#include "engine/sql_text.h"
#include "child_process.h"
#include "private_mounts.h"
#include "test_engine.h"
#include "test_rows.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// What one run left behind: its exit code, and all of its standard output and standard error
// decoded as UTF-8.
struct Posting
{
    // This stays -1 when the process did not end normally, so a crash never matches the 0 or 1 a
    // posting is expected to give.
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts post-document on the folder and writes the JSON to its input. Closing the write channel
// ends the input, so the program can finish reading. The caller owns the returned process and must
// delete it.
QProcess *startPosting(const QString &folder, const QByteArray &json)
{
    auto *process = new QProcess;
    process->start(QStringLiteral(LARDERON_BINARY), {QStringLiteral("post-document"), folder});
    process->write(json);
    process->closeWriteChannel();
    return process;
}

Posting finished(QProcess &process)
{
    Posting posting;
    // A killed or crashed process gives -1 instead of an exit code Qt would still report.
    posting.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    posting.out = QString::fromUtf8(process.readAllStandardOutput());
    posting.err = QString::fromUtf8(process.readAllStandardError());
    return posting;
}

// Blocks for up to 30 seconds. On a timeout the EXPECT fails, and whatever output has arrived is
// still returned.
Posting post(const QString &folder, const QByteArray &json)
{
    std::unique_ptr<QProcess> process(startPosting(folder, json));
    EXPECT_TRUE(process->waitForFinished(30000));
    return finished(*process);
}

// The same with every file the program writes limited to fileSizeLimit bytes (child_process.h).
Posting postWithFileSizeLimit(const QString &folder, const QByteArray &json, qint64 fileSizeLimit)
{
    QProcess process;
    // The limit is set before start, so the program runs under it from its first write.
    LimitFileSize(process, fileSizeLimit);
    process.start(QStringLiteral(LARDERON_BINARY), {QStringLiteral("post-document"), folder});
    process.write(json);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    return finished(process);
}

// Unmounts a private mount when the test ends, before its folder is removed.
struct Unmounted
{
    QString folder;
    // An empty folder means no mount was made, as on a server or when the test skipped before
    // mounting.
    ~Unmounted()
    {
        if (!folder.isEmpty())
            PrivateMounts::unmount(folder);
    }
};

QByteArray json(const QJsonObject &object)
{
    // Compact JSON on one line, the form in which each request is written to the program's input.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject line(const char *product, double quantity)
{
    // Each line needs only a product code and a quantity; other members are added by hand where a
    // test needs them.
    return {{"product", QString::fromLatin1(product)}, {"qty", quantity}};
}

class PostDocumentTest : public DocumentsFixture
{
protected:
    // P001 starts with 5 in stock and P002 with 10, and project PJ01 is added. The cases below
    // rely on these amounts; for example, 6 of P001 is a shortage.
    void SetUp() override
    {
        DocumentsFixture::SetUp();
        addProduct(QStringLiteral("P001"), 5);
        addProduct(QStringLiteral("P002"), 10);
        insert(QStringLiteral("project"), {{"PROJ_NO", "PJ01"}, {"PROJ_NAME", QStringLiteral("ติดตั้งระบบ")}});
    }

    QJsonObject goodsOut(const QJsonArray &lines) const
    {
        // A goods-out document for customer C0001 and employee E0001. It carries first_number
        // 000001, because a head without documents is refused when no first number is given.
        return {{"kind", "out"}, {"party", "C0001"}, {"employee", "E0001"}, {"first_number", "000001"}, {"lines", lines}};
    }

    // documents() and lines() count every row of the goods-out header and line tables, and every
    // refusal must leave both at zero.
    int documents() { return scalar(QStringLiteral("select count(*) from invoice")).toInt(); }
    int lines() { return scalar(QStringLiteral("select count(*) from invoice1")).toInt(); }
};

TEST_F(PostDocumentTest, SavesTheDocumentAsTheWindowWouldAndPrintsItsNumber)
{
    // The first line also carries a project and a detail, which are stored in the line's for_proj
    // and attrib columns, as the check below reads them.
    QJsonObject document = goodsOut({QJsonObject{{"product", "P001"}, {"qty", 5}, {"project", "PJ01"}, {"detail1", "SN 123"}},
                                     line("P002", 2.5)});
    document.insert("date", "15/11/2569");
    document.insert("time", "10:30:00");
    document.insert("ref", QStringLiteral("ใบขอเบิก 12"));
    const Posting posted = post(folder.folder(), json(document));
    ASSERT_EQ(posted.exitCode, 0) << posted.err.toStdString();
    // The first document of the head is numbered with the given first number 000001 after the
    // kind's prefix, and only the number and a newline are printed.
    EXPECT_EQ(posted.out, QStringLiteral("ISSU1000001\n"));
    EXPECT_EQ(posted.err, QString());

    const QVariantMap number = {{"n", "ISSU1000001"}};
    EXPECT_EQ(scalar(QStringLiteral("select cust_name from invoice where inv_no = :n"), number).toString(), QStringLiteral("ฝ่ายบัญชี"));
    EXPECT_EQ(scalar(QStringLiteral("select sale_name from invoice where inv_no = :n"), number).toString(), QStringLiteral("สมชาย ใจดี"));
    EXPECT_EQ(scalar(QStringLiteral("select inv_date || ' ' || inv_time || ' ' || ref_order from invoice where inv_no = :n"), number).toString(),
              QStringLiteral("15/11/2569 10:30:00 ใบขอเบิก 12"));
    EXPECT_EQ(scalar(QStringLiteral("select for_proj || '/' || attrib from invoice1 where pro_no = 'P001'")).toString(), QStringLiteral("PJ01/SN 123"));
    // P001 had 5 and all 5 were taken, leaving 0; P002 had 10 and 2.5 were taken, leaving 7.5.
    EXPECT_EQ(balance(QStringLiteral("P001")), 0.0);
    EXPECT_EQ(balance(QStringLiteral("P002")), 7.5);

    // The next one runs on; its first number is not needed any more and dates default to today.
    document.remove("date");
    // Inserting "lines" replaces the two earlier lines, so the second document has a single line
    // of P002.
    document.insert("lines", QJsonArray{line("P002", 1)});
    // The same first_number is sent again but is not used, since the head already has a document,
    // and numbering runs on to 000002.
    EXPECT_EQ(post(folder.folder(), json(document)).out, QStringLiteral("ISSU1000002\n"));
    EXPECT_EQ(scalar(QStringLiteral("select inv_date from invoice where inv_no = 'ISSU1000002'")).toString(),
              DateToText(QDate::currentDate()));
}

TEST_F(PostDocumentTest, ARefusedDocumentLeavesNothingBehind)
{
    // This is the text a message about the second line starts with; the product code and the
    // reason follow it, as the cases below build them.
    const QString lineTwo = QStringLiteral("รายการที่ 2 สินค้า ");
    const QJsonArray oneLine{line("P002", 1)};
    const struct
    {
        const char *name;
        QByteArray json;
        QString thai; // what standard error must hold
    } cases[] = {
        {"shortage on the second line", json(goodsOut({line("P002", 1), line("P001", 6)})), lineTwo + "P001: " + StockMessages::notEnoughStock()},
        {"unknown product", json(goodsOut({line("P002", 1), line("NOPE", 1)})), lineTwo + "NOPE: " + StockMessages::productNotFound()},
        {"quantity not a number", json(goodsOut({line("P002", 1), QJsonObject{{"product", "P001"}, {"qty", "5"}}})),
         lineTwo + QStringLiteral("P001: ตัวเลข...ไม่ถูกต้อง ")},
        {"unknown project", json(goodsOut({QJsonObject{{"product", "P001"}, {"qty", 1}, {"project", "PJ99"}}})),
         QStringLiteral("รายการที่ 1 สินค้า P001: ") + StockMessages::projectNotFound()},
        {"unknown party", json(QJsonObject{{"kind", "out"}, {"party", "C9999"}, {"employee", "E0001"}, {"lines", oneLine}}), StockMessages::partyNotFound()},
        {"unknown employee", json(QJsonObject{{"kind", "out"}, {"party", "C0001"}, {"employee", "E9"}, {"lines", oneLine}}), StockMessages::wrongEmployee()},
        {"wrong date", json(QJsonObject{{"kind", "out"}, {"party", "C0001"}, {"employee", "E0001"}, {"date", "31/04/2569"}, {"lines", oneLine}}),
         StockMessages::wrongDate()},
        {"no first number for a head without documents", json(QJsonObject{{"kind", "out"}, {"party", "C0001"}, {"employee", "E0001"}, {"lines", oneLine}}),
         QStringLiteral("ต้องกำหนดเลขที่ใบสำคัญครั้งแรก")},
        {"a first number of 5 digits", json(QJsonObject{{"kind", "out"}, {"party", "C0001"}, {"employee", "E0001"}, {"first_number", "00001"}, {"lines", oneLine}}),
         QStringLiteral("ไม่ครบ 6 หลัก")},
        {"bad JSON", QByteArray("{\"kind\": \"out\", "), QStringLiteral("ข้อมูลเอกสารไม่ถูกต้อง (not JSON")},
        {"a list instead of a document", QByteArray("[1, 2]"), QStringLiteral("ข้อมูลเอกสารไม่ถูกต้อง")},
        {"a misspelt member", json(QJsonObject{{"kind", "out"}, {"party", "C0001"}, {"employe", "E0001"}}), QStringLiteral("unknown member \"employe\"")},
        {"unknown kind", json(QJsonObject{{"kind", "sale"}, {"party", "C0001"}}), QStringLiteral("ชนิดเอกสารไม่ถูกต้อง")},
    };
    // All cases run against the same folder, so the zero counts after each one also show that no
    // earlier case left rows behind.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Posting posted = post(folder.folder(), c.json);
        // A refusal exits with 1 and prints nothing on standard output, so a caller never reads a
        // number for a document that was not saved.
        EXPECT_EQ(posted.exitCode, 1);
        EXPECT_EQ(posted.out, QString());
        // The whole refusal fits on exactly one line of standard error, starting with the program
        // and command name.
        EXPECT_EQ(posted.err.count(QLatin1Char('\n')), 1) << posted.err.toStdString();
        EXPECT_TRUE(posted.err.startsWith(QStringLiteral("larderon post-document: "))) << posted.err.toStdString();
        EXPECT_TRUE(posted.err.contains(c.thai)) << posted.err.toStdString();
        // The Thai message is followed by an English gloss in parentheses, which is why " (" must
        // appear.
        EXPECT_TRUE(posted.err.contains(QStringLiteral(" ("))) << "an English gloss: " << posted.err.toStdString();
        EXPECT_EQ(documents(), 0);
        EXPECT_EQ(lines(), 0);
    }
    // P001 still holds its opening 5, the shortage case that asked for 6 included.
    EXPECT_EQ(balance(QStringLiteral("P001")), 5.0);
}

// What the document window's boxes refuse, post-document refuses with the same message: a
// quantity the quantity box would not take, a time that is no time of day, a date wider than the
// date box; and a document needs a line. Nothing of a refused document is written.
TEST_F(PostDocumentTest, RefusesWhatTheDocumentWindowRefuses)
{
    // Builds a one-line P002 document with the quantity taken as a JSON value, so a case can send
    // a number of any size or a value of another type.
    const auto withLine = [this](const QJsonValue &quantity) {
        return json(goodsOut({QJsonObject{{"product", "P002"}, {"qty", quantity}}}));
    };
    // Adds or replaces one header member on an otherwise valid document, so only that member can
    // be the cause of a refusal.
    const auto withHeader = [this](const char *key, const QString &value) {
        QJsonObject document = goodsOut({line("P002", 1)});
        document.insert(QLatin1String(key), value);
        return json(document);
    };
    const QString lineOne = QStringLiteral("รายการที่ 1 สินค้า P002: ");
    const struct
    {
        const char *name;
        QByteArray json;
        QString thai;
    } cases[] = {
        {"a quantity of -1e308", withLine(-1e308), lineOne + StockMessages::quantityTooLarge()},
        {"a quantity of 1e9", withLine(1e9), lineOne + StockMessages::quantityTooLarge()},
        {"a quantity of 1e-320", withLine(1e-320), lineOne + StockMessages::quantityDecimals()},
        {"a quantity of 0.001", withLine(0.001), lineOne + StockMessages::quantityDecimals()},
        {"a quantity of 2.675", withLine(2.675), lineOne + StockMessages::quantityDecimals()},
        {"a quantity of 0", withLine(0), lineOne + StockMessages::quantityIsZero()},
        {"a quantity of -0", QByteArray(R"({"kind":"out","party":"C0001","employee":"E0001","first_number":"000001",)"
                                        R"("lines":[{"product":"P002","qty":-0.0}]})"),
         lineOne + StockMessages::quantityIsZero()},
        {"a quantity past the range of a double", QByteArray(R"({"kind":"out","party":"C0001","employee":"E0001",)"
                                                             R"("lines":[{"product":"P002","qty":1e999}]})"),
         QStringLiteral("ข้อมูลเอกสารไม่ถูกต้อง")},
        {"the time 25:61:99", withHeader("time", QStringLiteral("25:61:99")), StockMessages::wrongTime()},
        {"the time 24:00", withHeader("time", QStringLiteral("24:00")), StockMessages::wrongTime()},
        {"the time lunch", withHeader("time", QStringLiteral("lunch")), StockMessages::wrongTime()},
        {"an empty time", withHeader("time", QString()), StockMessages::wrongTime()},
        {"a time with a line break after it", withHeader("time", QStringLiteral("10:30\n")), QStringLiteral("ข้อมูลเอกสารไม่ถูกต้อง")},
        {"a time in Thai digits", withHeader("time", QStringLiteral("๑๐:๓๐")), StockMessages::wrongTime()},
        {"a date wider than the date box", withHeader("date", QStringLiteral(" 15/11/2569 ")), StockMessages::wrongDate()},
        {"no lines", json(goodsOut({})), StockMessages::noProductChosen()},
        {"no lines member", json(QJsonObject{{"kind", "out"}, {"party", "C0001"}, {"employee", "E0001"}}),
         StockMessages::noProductChosen()},
        {"a control character in the reference", withHeader("ref", QStringLiteral("web") + QChar(0x1b) + QStringLiteral("[2J")),
         QStringLiteral("ข้อมูลเอกสารไม่ถูกต้อง")},
        {"a NUL in a detail", json(goodsOut({QJsonObject{{"product", "P002"}, {"qty", 1}, {"detail1", QStringLiteral("SN") + QChar(0)}}})),
         QStringLiteral("ข้อมูลเอกสารไม่ถูกต้อง")},
        {"a line break in the party", withHeader("party", QStringLiteral("C0001\n")), QStringLiteral("ข้อมูลเอกสารไม่ถูกต้อง")},
    };
    // These cases check the message, the single line and the gloss; unlike the cases above, they
    // do not check the program-name prefix.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Posting posted = post(folder.folder(), c.json);
        EXPECT_EQ(posted.exitCode, 1);
        EXPECT_EQ(posted.out, QString());
        EXPECT_EQ(posted.err.count(QLatin1Char('\n')), 1) << posted.err.toStdString();
        EXPECT_TRUE(posted.err.contains(c.thai)) << posted.err.toStdString();
        EXPECT_TRUE(posted.err.contains(QStringLiteral(" ("))) << "an English gloss: " << posted.err.toStdString();
        EXPECT_EQ(documents(), 0);
        EXPECT_EQ(lines(), 0);
    }
}

// What the window takes, post-document takes: a negative quantity (goods taken back, which the
// stock check lets through), two decimals, the largest quantity, a time without seconds.
TEST_F(PostDocumentTest, AcceptsWhatTheDocumentWindowAccepts)
{
    // A negative quantity gives stock back, so P001 goes from 5 to 7. A quantity with two decimals
    // takes P002 from 10 to 9.71.
    QJsonObject out = goodsOut({line("P001", -2), line("P002", 0.29)});
    out.insert("time", "9:05");
    const Posting posted = post(folder.folder(), json(out));
    ASSERT_EQ(posted.exitCode, 0) << posted.err.toStdString();
    EXPECT_EQ(balance(QStringLiteral("P001")), 7.0);
    // EXPECT_DOUBLE_EQ is used because 10 less 0.29 need not come out as exactly the double
    // written 9.71.
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("P002")), 9.71);
    // The time is stored as it was sent, with no leading zero and no seconds added.
    EXPECT_EQ(scalar(QStringLiteral("select inv_time from invoice")).toString(), QStringLiteral("9:05"));

    // A goods-in document from supplier S0001 that receives the largest quantity the rules take,
    // at the last second of the day.
    const QJsonObject in{{"kind", "in"},           {"party", "S0001"}, {"employee", "E0001"}, {"first_number", "000001"},
                         {"time", "23:59:59"},     {"lines", QJsonArray{line("P002", 999999999.99)}}};
    const Posting received = post(folder.folder(), json(in));
    ASSERT_EQ(received.exitCode, 0) << received.err.toStdString();
    // Near 1e9 a double cannot hold the sum exactly, so the balance is compared within 1e-6.
    EXPECT_NEAR(balance(QStringLiteral("P002")), 999999999.99 + 9.71, 1e-6);
}

// The engine's refusals that are no lock are told as what they are, with the engine's reason, and
// leave nothing behind.
TEST_F(PostDocumentTest, ADamagedIndexRefusesTheDocumentAndPointsToRepair)
{
    SKIP_ON_SERVER("the damage is made in the file's bytes");
    // One good document with two lines is saved first so the indexes hold entries; its file bytes
    // then serve as the sound copy.
    ASSERT_EQ(post(folder.folder(), json(goodsOut({line("P002", 1), line("P001", 1)}))).exitCode, 0);
    const QString path = folder.databasePath();
    // The file is read once, so every pass of the loop can start again from the same sound bytes.
    const QByteArray sound = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The header's key and lookups, the lines' lookups, the product read by its key.
    for (const char *index : {"invoice_key", "invoice_lookup1", "invoice1_lookup1", "invoice1_lookup3", "product_key"}) {
        SCOPED_TRACE(index);
        {
            // The sound bytes are restored and the damage mark cleared before each pass, so the
            // damage to one index does not carry into the next.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(sound), sound.size());
        }
        ASSERT_TRUE(ClearDamageMark(path, nullptr));
        // Only the named index is damaged, and the posting must come across it while it works.
        DamageIndex(path, QString::fromLatin1(index));
        const Posting refused = post(folder.folder(), json(goodsOut({line("P002", 1)})));
        EXPECT_EQ(refused.exitCode, 1) << refused.out.toStdString();
        EXPECT_TRUE(refused.err.contains(DamagedDataText())) << refused.err.toStdString();
        EXPECT_TRUE(DamageMarked(path));
        // With NOT INDEXED, SQLite counts by scanning the table instead of using a damaged index,
        // so these counts show the rows that are really there: still the first document's one
        // header and two lines.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice not indexed")).toInt(), 1);
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice1 not indexed")).toInt(), 2);
    }
    // Marked, the file takes no document, not even one whose writes would miss the damage.
    const Posting goodsIn = post(folder.folder(), json({{"kind", "in"}, {"party", "S0001"}, {"employee", "E0001"},
                                                        {"first_number", "000001"}, {"lines", QJsonArray{line("P002", 1)}}}));
    // The file is still marked from the last pass, and the refusal names damaged data just as
    // before.
    EXPECT_EQ(goodsIn.exitCode, 1);
    EXPECT_TRUE(goodsIn.err.contains(DamagedDataText())) << goodsIn.err.toStdString();
}

TEST_F(PostDocumentTest, AFullDiskIsNoLock)
{
    SKIP_ON_SERVER("the disk holds the file");
    // One document is saved first, so the copy on the small disk already holds 000001 and the next
    // one there is expected to get 000002.
    ASSERT_EQ(post(folder.folder(), json(goodsOut({line("P002", 1)}))).exitCode, 0);
    QTemporaryDir disk;
    // Declared after the directory, so it is destroyed first and unmounts before QTemporaryDir
    // removes the folder.
    Unmounted mounted{disk.path()};
    QString why;
    // 4 << 20 bytes is 4 MiB. Where no private mount can be made, the test is skipped with the
    // reason.
    if (!PrivateMounts::smallDisk(disk.path(), 4 << 20, &why))
        GTEST_SKIP() << why.toStdString();
    // The program is pointed at this copy on the small disk; the original folder is not touched
    // until the size-limit part.
    const QString copy = disk.filePath(QStringLiteral("data.abs"));
    ASSERT_TRUE(QFile::copy(folder.databasePath(), copy));
    {
        // Whatever space is left is taken.
        QFile filler(disk.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Blocks of 4096 bytes are written until a write or a flush falls short, which is when the
        // disk has no room left.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    // A full disk must be reported as a full disk, and never as the lock message that would tell
    // the user to wait and try again.
    const Posting full = post(disk.path(), json(goodsOut({line("P002", 1)})));
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.err.contains(DiskFullText())) << full.err.toStdString();
    EXPECT_FALSE(full.err.contains(StockMessages::locked())) << full.err.toStdString();

    // With the filler gone the disk has room again, and the same request succeeds.
    ASSERT_TRUE(QFile::remove(disk.filePath(QStringLiteral("filler"))));
    const Posting later = post(disk.path(), json(goodsOut({line("P002", 1)})));
    EXPECT_EQ(later.exitCode, 0) << later.err.toStdString();
    EXPECT_EQ(later.out, QStringLiteral("ISSU1000002\n")) << "the refused document took no number";

    // A file that may not grow (a size limit) is a disk that refused the write.
    QJsonArray many;
    // 300 lines of 0.01 make a document large enough to need new space in the file.
    for (int i = 0; i < 300; ++i)
        many.append(line("P002", 0.01));
    // The limit is the database file's present size, so it cannot grow at all. This posts to the
    // original folder, which holds only the one document saved first, since the later postings
    // went to the copy.
    const Posting limited = postWithFileSizeLimit(folder.folder(), json(goodsOut(many)), QFileInfo(folder.databasePath()).size());
    EXPECT_EQ(limited.exitCode, 1);
    EXPECT_TRUE(limited.err.contains(DiskErrorText())) << limited.err.toStdString();
    // The one document is the one saved at the start; the limited posting added no header.
    EXPECT_EQ(documents(), 1);
    // Nor did its record in the audit trail: the trail names the one document there is.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from audit_trail where action = 'insert' and tbl_name = 'invoice'")).toInt(), 1);
    // Each stored line has its own insert record, so the trail's line records match the line count
    // exactly.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from audit_trail where action = 'insert' and tbl_name = 'invoice1'")).toInt(), lines());
}

TEST_F(PostDocumentTest, DataThatCannotBeWrittenIsNoLock)
{
    // This stays empty on a server, where no mount is made and so nothing needs unmounting.
    Unmounted mounted;
    if (OnServer()) {
        QSqlQuery readOnly(db());
        // On a server the database is made read-only by default instead of by a mount. Its name is
        // quoted because it goes into the statement text.
        ASSERT_TRUE(readOnly.exec(QStringLiteral("ALTER DATABASE %1 SET default_transaction_read_only = on")
                                      .arg(QuotedName(folder.server().dbname))))
            << readOnly.lastError().text().toStdString();
    } else {
        QString why;
        mounted.folder = folder.folder();
        if (!PrivateMounts::readOnly(folder.folder(), &why))
            GTEST_SKIP() << why.toStdString();
    }
    const Posting refused = post(folder.folder(), json(goodsOut({line("P002", 1)})));
    EXPECT_EQ(refused.exitCode, 1);
    // The refusal must say that the data is read-only.
    EXPECT_TRUE(refused.err.contains(ReadOnlyDataText())) << refused.err.toStdString();
    EXPECT_EQ(documents(), 0);
}

TEST_F(PostDocumentTest, Usage)
{
    // Empty input holds no document, and it is refused with 1 like any bad document.
    EXPECT_EQ(post(folder.folder(), {}).exitCode, 1) << "an empty input is no document";
    QProcess process;
    process.start(QStringLiteral(LARDERON_BINARY), {QStringLiteral("post-document"), QStringLiteral("--help")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    // --help exits with 0 and prints a usage text that names the first_number member.
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).contains(QStringLiteral("first_number")));
    process.start(QStringLiteral(LARDERON_BINARY), {QStringLiteral("post-document")});
    ASSERT_TRUE(process.waitForFinished(30000));
    // Without a folder argument the program exits with 2, which keeps a usage error apart from the
    // 1 of a refused document.
    EXPECT_EQ(process.exitCode(), 2);
    // For a folder that does not exist, with the input closed at once, the program exits with 1.
    process.start(QStringLiteral(LARDERON_BINARY), {QStringLiteral("post-document"), folder.folder() + QStringLiteral("nothing-here")});
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
}

// Four tills post 100 goods-out documents each (LARDERON_TILL_DOCUMENTS; scripts/test --long: 500)
// at the same moment into one data folder, every line taking stock from three products, far more
// than they hold: the same three for every till, or three of each till's own (on a server those
// tills do not wait for each other's products, only for the document numbers).
enum class TillProducts { Shared, Disjoint };

class FourTillsTest : public PostDocumentTest, public ::testing::WithParamInterface<TillProducts>
{
};

TEST_P(FourTillsTest, FourProcessesAtOnce)
{
    constexpr int kProcesses = 4;
    const int kDocumentsEach =
        qEnvironmentVariableIsSet("LARDERON_TILL_DOCUMENTS") ? qEnvironmentVariableIntValue("LARDERON_TILL_DOCUMENTS") : 100;
    const bool shared = GetParam() == TillProducts::Shared;
    // The stock covers about three in eight of what is asked for, so tills are refused throughout.
    const double opening = (shared ? 1.5 : 1.5 / kProcesses) * kDocumentsEach;
    QList<QStringList> tillProducts; // the three products of each till
    QStringList products;
    for (int p = 0; p < kProcesses; ++p) {
        QStringList own;
        for (int k = 1; k <= 3; ++k)
            own.append(shared ? QStringLiteral("S%1").arg(k) : QStringLiteral("T%1S%2").arg(p + 1).arg(k));
        tillProducts.append(own);
        // With shared products only till 0's list is added, so S1 to S3 are created once; disjoint
        // products add each till's three.
        if (!shared || p == 0)
            products += own;
    }
    for (const QString &product : std::as_const(products))
        addProduct(product, opening);

    struct Sent
    {
        QByteArray json;
        QMap<QString, double> quantities; // product -> quantity over the document's lines
        int lines = 0;
        Posting posting;
    };
    QList<Sent> sent;
    QRandomGenerator random(11);
    // Documents are laid out till by till, and document i belongs to till i / kDocumentsEach; with
    // 100 each, document 250 is till 2's.
    for (int i = 0; i < kProcesses * kDocumentsEach; ++i) {
        Sent document;
        QJsonArray lines;
        const QStringList &own = tillProducts.at(i / kDocumentsEach);
        // Each document has 1 to 3 lines, and each line a quantity of 1 to 3 whole units, since
        // bounded(3) gives 0, 1 or 2.
        document.lines = 1 + int(random.bounded(3));
        for (int l = 0; l < document.lines; ++l) {
            const QString product = own.at(int(random.bounded(own.size())));
            const double quantity = 1 + random.bounded(3);
            lines.append(QJsonObject{{"product", product}, {"qty", quantity}});
            // One product can appear on several lines of a document, so its quantities are summed.
            document.quantities[product] += quantity;
        }
        // Every till sends a first number: only the first document of the head may use it.
        document.json = json(QJsonObject{{"kind", "out"}, {"party", "C0001"}, {"employee", "E0001"},
                                         {"first_number", "000001"}, {"lines", lines}});
        sent.append(document);
    }

    // Each process posts its documents one after the other; the four run side by side.
    QEventLoop loop;
    int running = kProcesses;
    // Chains each till's postings. When one finishes, its handler records the result and starts
    // that till's next document, so no till ever has two in flight while the four run side by
    // side. The loop quits when the last till has posted all of its documents.
    std::function<void(int, int)> next = [&](int process, int done) {
        if (done == kDocumentsEach) {
            if (--running == 0)
                loop.quit();
            return;
        }
        const int index = process * kDocumentsEach + done;
        QProcess *child = startPosting(folder.folder(), sent[index].json);
        // The child is the connection's context object, so the connection goes with it.
        // deleteLater deletes it only once control is back in the event loop, after this handler
        // has read its output.
        QObject::connect(child, &QProcess::finished, child, [&, child, process, done, index] {
            sent[index].posting = finished(*child);
            child->deleteLater();
            next(process, done + 1);
        });
    };
    for (int p = 0; p < kProcesses; ++p)
        next(p, 0);
    loop.exec();

    QSet<QString> numbers;
    QMap<QString, double> issued;
    int refused = 0;
    for (const Sent &document : sent) {
        const Posting &posting = document.posting;
        // Any other exit code, including -1 for a crash, fails the test at once.
        ASSERT_TRUE(posting.exitCode == 0 || posting.exitCode == 1) << posting.err.toStdString();
        if (posting.exitCode == 1) {
            // Reported on one line, in Thai with its gloss: a shortage or, if a lock outlasted the
            // wait, the lock message.
            EXPECT_EQ(posting.err.count(QLatin1Char('\n')), 1) << posting.err.toStdString();
            // A refusal is either a shortage, or the lock message when a lock outlasted the wait;
            // no other reason is expected.
            EXPECT_TRUE(posting.err.contains(StockMessages::notEnoughStock()) || posting.err.contains(StockMessages::locked()))
                << posting.err.toStdString();
            ++refused;
            continue;
        }
        const QString number = posting.out.trimmed();
        EXPECT_FALSE(numbers.contains(number)) << number.toStdString() << " was issued twice";
        numbers.insert(number);
        // A saved document holds every line it was sent with, no part of one.
        EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice1 where inv_no = :n"), {{"n", number}}).toInt(), document.lines)
            << number.toStdString();
        for (auto it = document.quantities.cbegin(); it != document.quantities.cend(); ++it)
            issued[it.key()] += it.value();
    }
    EXPECT_GT(refused, 0) << "the tills asked for more than there was";
    EXPECT_GT(numbers.size(), 0);
    // Every request was either numbered or refused, so none was lost.
    EXPECT_EQ(numbers.size() + refused, kProcesses * kDocumentsEach);
    EXPECT_EQ(documents(), numbers.size()) << "every document saved was reported, none was saved unreported";
    // Every request offered the first number 000001, and exactly one saved document got it.
    EXPECT_TRUE(numbers.contains(QStringLiteral("ISSU1000001")));
    // Every header's total equals the sum of quantity times price over its lines, so no header was
    // left with only part of its lines.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from invoice where total <> (select coalesce(sum(pro_qty * unit_price), 0) "
                                    "from invoice1 where invoice1.inv_no = invoice.inv_no)")).toInt(), 0);
    for (const QString &product : std::as_const(products)) {
        // Stock never went below zero under the concurrent demand, and the balance is the opening
        // less what the saved documents took; refused ones took nothing.
        EXPECT_GE(balance(product), 0.0) << product.toStdString();
        EXPECT_EQ(balance(product), opening - issued.value(product)) << product.toStdString();
    }
    expectTotalsMatchLines();
}

// Names the two instances after the product layout so that they are told apart in the output.
INSTANTIATE_TEST_SUITE_P(Tills, FourTillsTest, ::testing::Values(TillProducts::Shared, TillProducts::Disjoint),
                         [](const ::testing::TestParamInfo<TillProducts> &info) {
                             return info.param == TillProducts::Shared ? "SharedProducts" : "DisjointProducts";
                         });

} // namespace
