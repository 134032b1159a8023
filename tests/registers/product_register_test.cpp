// What only the product register has: the stock figure, the code change that carries the
// document lines, the presets of add and add as copy, the picture, the EAN-13 button, and the
// save failures it used to swallow.
#include "register_fixture.h"

#include "common/shared_state.h"
#include "db/stock_totals.h"
#include "engine/damage_mark.h"
#include "engine/transaction.h"
#include "registers/office_window.h"
#include "test_engine.h"
#include "test_rows.h"
#include "registers/product_picture.h"
#include "registers/product_register.h"
#include "registers/register_sticker_sheet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QSqlQuery>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

namespace {

class ProductRegister : public RegisterFixture
{
protected:
    // The keys set here override the same keys in more; an invalid opening leaves PRO_TOTAL null,
    // which counts as no opening quantity.
    void product(const QString &code, const QString &cutStock, const QVariant &opening = {}, const QVariantMap &more = {})
    {
        QVariantMap row = more;
        row.insert({{"PRO_NO", code}, {"PRO_NAME", QStringLiteral("สินค้า ") + code}, {"CUT_STOCK", cutStock}, {"PRO_TOTAL", opening}});
        insert(QStringLiteral("product"), row);
    }
    // Every line goes under document DOC0000001; stkPost is the posting code that decides whether
    // the line counts.
    void line(const char *table, const QString &code, double quantity, double stkPost)
    {
        insert(QString::fromLatin1(table), {{"INV_NO", "DOC0000001"}, {"PRO_NO", code}, {"PRO_QTY", quantity}, {"STK_POST", stkPost}});
    }
    // Shows the product with this code.
    void show(TRef_Part_Sql &window, const QString &code)
    {
        window.SearchClick();
        window.searchPanel()->textBox()->setText(code);
        window.searchPanel()->CloseClick();
        // ASSERT in a void helper returns only from the helper, and the calling test goes on.
        ASSERT_EQ(window.fieldText(QStringLiteral("PRO_NO")), code);
    }
    QString lineCodes(const char *table)
    {
        QStringList codes;
        QSqlQuery lines(db());
        // Codes are ordered by the auto column and joined with commas, giving for example
        // "NEW,OTHER".
        lines.exec(QStringLiteral("select pro_no from %1 order by auto").arg(QLatin1String(table)));
        while (lines.next())
            codes.append(lines.value(0).toString());
        return codes.join(u',');
    }
};

} // namespace

TEST_F(ProductRegister, TheStockFigureIsTheOpeningQuantityAloneForAProductThatIsNotCounted)
{
    product(QStringLiteral("A"), QStringLiteral("1"), 10.0);
    product(QStringLiteral("B"), QStringLiteral("0"), 7.0);
    product(QStringLiteral("C"), QStringLiteral("X")); // any flag but "0" counts; no opening quantity
    for (const QString &code : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        line("order1", code, 5, 2);
        line("order1", code, 100, 6); // a goods-in line with another posting code does not count
        line("invoice1", code, 3, 1);
        line("Tmpord1", code, 50, 6);
    }
    TRef_Part_Sql window;
    // A: opening 10 plus goods-in 5 (code 2) minus invoice 3 gives 12, while the code-6 order1
    // line and the Tmpord1 line add nothing. B is not counted, so it shows its opening 7. C has no
    // opening, so 5 minus 3 gives 2.
    const QList<QPair<QString, QString>> expected = {{"A", "12"}, {"B", "7"}, {"C", "2"}};
    for (const auto &[code, stock] : expected) {
        show(window, code);
        EXPECT_EQ(window.stockText(), stock) << code.toStdString();
    }
    EXPECT_EQ(dialogs.shown(), QStringList());
}

// "ค้างรับ" beside the stock: what the open purchase orders still bring, less what goods-in documents
// received against each of them; a closed or fully received order brings nothing.
TEST_F(ProductRegister, WhatIsOnOrderShowsBesideTheStock)
{
    product(QStringLiteral("A"), QStringLiteral("1"));
    product(QStringLiteral("B"), QStringLiteral("1"));
    product(QStringLiteral("C"), QStringLiteral("1"));
    // PO00000002 is closed, marked by FG_END "2"; the other two are open.
    const QList<QPair<QString, QString>> headers = {{"PO00000001", ""}, {"PO00000002", "2"}, {"PO00000003", ""}};
    for (const auto &[number, state] : headers)
        insert(QStringLiteral("Tmpord"), {{"INV_NO", number}, {"FG_END", state}});
    insert(QStringLiteral("Tmpord1"), {{"INV_NO", "PO00000001"}, {"PRO_NO", "A"}, {"PRO_QTY", 50.0}, {"STK_POST", 6}});
    insert(QStringLiteral("Tmpord1"), {{"INV_NO", "PO00000003"}, {"PRO_NO", "A"}, {"PRO_QTY", 5.0}, {"STK_POST", 6}});
    insert(QStringLiteral("Tmpord1"), {{"INV_NO", "PO00000002"}, {"PRO_NO", "B"}, {"PRO_QTY", 9.0}, {"STK_POST", 6}});
    // The goods-in header's RET_NO ties GI00000001 to PO00000001, so its 20 of A are taken off
    // that order.
    insert(QStringLiteral("order0"), {{"INV_NO", "GI00000001"}, {"RET_NO", "PO00000001"}});
    insert(QStringLiteral("order1"), {{"INV_NO", "GI00000001"}, {"PRO_NO", "A"}, {"PRO_QTY", 20.0}, {"STK_POST", 2}});
    TRef_Part_Sql window;
    // A: 50 on PO1 less 20 received is 30, plus 5 on PO3 gives 35. B's only order is closed,
    // giving 0. C has no orders.
    const QList<QPair<QString, QString>> expected = {{"A", "35"}, {"B", "0"}, {"C", "0"}};
    for (const auto &[code, onOrder] : expected) {
        show(window, code);
        EXPECT_EQ(window.onOrderText(), onOrder) << code.toStdString();
    }
    // C has no counted lines and no opening quantity, so its stock is 0.
    EXPECT_EQ(window.stockText(), QStringLiteral("0"));
    EXPECT_EQ(dialogs.shown(), QStringList());
}

TEST_F(ProductRegister, AnEmptyRegisterShowsNothingAndAStockOfZero)
{
    TRef_Part_Sql window;
    // With no rows, current is -1, and the fields and stock show empty and zero.
    EXPECT_EQ(window.current(), -1);
    EXPECT_EQ(window.fieldText(QStringLiteral("PRO_NO")), QString());
    EXPECT_EQ(window.stockText(), QStringLiteral("0"));
    // Edit with nothing on display leaves the window in normal mode.
    Trigger(window, "Edit"); // nothing to edit
    EXPECT_EQ(window.mode(), QStringLiteral("normal"));
}

TEST_F(ProductRegister, AChangedCodeTakesTheDocumentLinesAlongAndKeepsTheBalance)
{
    product(QStringLiteral("OLD"), QStringLiteral("1"), 1.0);
    product(QStringLiteral("OTHER"), QStringLiteral("1"));
    line("order1", QStringLiteral("OLD"), 5, 2);
    line("invoice1", QStringLiteral("OLD"), 2, 1);
    line("Tmpord1", QStringLiteral("OLD"), 7, 6);
    for (const char *table : {"order1", "invoice1", "Tmpord1"})
        line(table, QStringLiteral("OTHER"), 1, 2);
    TRef_Part_Sql window;
    show(window, QStringLiteral("OLD"));
    // Opening 1 plus goods-in 5 minus invoice 2 gives 4; the Tmpord1 line has posting code 6 and
    // is not counted.
    ASSERT_EQ(window.stockText(), QStringLiteral("4"));

    Trigger(window, "Edit");
    window.fields()->setText(QStringLiteral("PRO_NO"), QStringLiteral("NEW"));
    Trigger(window, "Save");
    EXPECT_EQ(dialogs.shown(), QStringList());
    EXPECT_EQ(window.fieldText(QStringLiteral("PRO_NO")), QStringLiteral("NEW"));
    EXPECT_EQ(window.stockText(), QStringLiteral("4"));
    for (const char *table : {"order1", "invoice1", "Tmpord1"})
        EXPECT_EQ(lineCodes(table), QStringLiteral("NEW,OTHER")) << table;
}

// The product totals follow a code change in the same save: the new code takes the old one's lines
// on top of lines a removed product of that code left behind, and the old code keeps nothing.
TEST_F(ProductRegister, AChangedCodeTakesTheProductTotalsAlong)
{
    product(QStringLiteral("OLD"), QStringLiteral("1"), 1.0);
    line("order1", QStringLiteral("OLD"), 5, 2);
    line("invoice1", QStringLiteral("OLD"), 2, 1);
    line("order1", QStringLiteral("NEW"), 3, 2); // left by a product no longer in the register
    TRef_Part_Sql window;
    show(window, QStringLiteral("OLD"));
    Trigger(window, "Edit");
    window.fields()->setText(QStringLiteral("PRO_NO"), QStringLiteral("NEW"));
    Trigger(window, "Save");
    EXPECT_EQ(dialogs.shown(), QStringList());
    // The new code's stock is opening 1 plus OLD's 5 in and 2 out, plus the leftover 3 in, which
    // gives 7.
    EXPECT_EQ(window.stockText(), QStringLiteral("7"));
    // The stored totals hold only lines, without the opening: 5 + 3 − 2 = 6.
    EXPECT_EQ(TestScalar(db(), QStringLiteral("select qty_in - qty_out from stktotal where pro_no = 'NEW'")).toDouble(), 6.0);
    EXPECT_EQ(TestScalar(db(), QStringLiteral("select count(*) from stktotal where pro_no = 'OLD' and (qty_in <> 0 or qty_out <> 0)")).toInt(), 0);
    QStringList differing;
    QString error;
    // An empty difference list means the stored totals agree with the document lines after the
    // rename.
    ASSERT_TRUE(FindStockTotalDifferences(db(), &differing, &error)) << error.toStdString();
    EXPECT_EQ(differing, QStringList());
}

TEST_F(ProductRegister, ASaveThatFailsSaysSoAndKeepsWhatWasTyped)
{
    product(QStringLiteral("A"), QStringLiteral("1"));
    TRef_Part_Sql window;
    Trigger(window, "Add");
    window.fields()->setText(QStringLiteral("PRO_NO"), QStringLiteral("B"));
    window.fields()->setText(QStringLiteral("PRO_RORDER"), QStringLiteral("abc"));
    Trigger(window, "Save");
    // The register's message first, the reason beneath it.
    const QString saveFailed = QStringLiteral("ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ \n");
    EXPECT_EQ(dialogs.messages(), QStringList{saveFailed + "'abc' (PRO_RORDER) is not a number"});
    EXPECT_EQ(window.mode(), QStringLiteral("add"));
    // The refused text stays in the box so it can be corrected, and the window stays in add mode.
    EXPECT_EQ(window.fieldText(QStringLiteral("PRO_RORDER")), QStringLiteral("abc"));
    EXPECT_EQ(count(QStringLiteral("product")), 1);

    // Another connection holding the write lock: the engine refuses, the window says so and
    // gives the engine's reason.
    window.fields()->setText(QStringLiteral("PRO_RORDER"), QStringLiteral("2.5"));
    {
        // The test's own connection takes an immediate write lock for this block, so the window's
        // save is refused while it is held.
        Transaction lock(db());
        QString error;
        ASSERT_TRUE(lock.begin(Transaction::Mode::Immediate, &error)) << error.toStdString();
        Trigger(window, "Save");
    }
    // The earlier number failure is message 0; the locked save adds message 1.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages()[1].startsWith(saveFailed)) << dialogs.messages()[1].toStdString();
    EXPECT_GT(dialogs.messages()[1].size(), saveFailed.size()) << "the engine's reason follows";
    EXPECT_EQ(window.mode(), QStringLiteral("add"));
    EXPECT_EQ(count(QStringLiteral("product")), 1);

    // Outside the block the same typed values now save, and the window returns to normal mode.
    Trigger(window, "Save");
    EXPECT_EQ(window.mode(), QStringLiteral("normal"));
    EXPECT_EQ(scalar(QStringLiteral("select pro_rorder from product where pro_no = 'B'")).toDouble(), 2.5);

    // A delete the engine refuses says so with the reason too, and removes nothing.
    dialogs.clear();
    ASSERT_EQ(window.fieldText(QStringLiteral("PRO_NO")), QStringLiteral("B"));
    {
        Transaction lock(db());
        QString error;
        ASSERT_TRUE(lock.begin(Transaction::Mode::Immediate, &error)) << error.toStdString();
        // The row itself is held too (a server locks rows, not the whole store).
        QSqlQuery hold(db());
        hold.prepare(QStringLiteral("update product set pro_name = pro_name where pro_no = :code"));
        hold.bindValue(QStringLiteral(":code"), QStringLiteral("B"));
        ASSERT_TRUE(hold.exec());
        // Confirms the delete question so the delete actually reaches the engine.
        dialogs.answerYesNo(true);
        Trigger(window, "Delete");
    }
    const QString deleteFailed = QStringLiteral("ขณะนี้ ไม่สามารถลบข้อมูลได้ \n");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(deleteFailed)) << dialogs.messages()[0].toStdString();
    EXPECT_GT(dialogs.messages()[0].size(), deleteFailed.size()) << "the engine's reason follows";
    // A and B both remain.
    EXPECT_EQ(count(QStringLiteral("product")), 2);
}

// Data found damaged takes no write from any register window until it is repaired: a delete and
// the company profile's save are refused like a save, with the reason pointing to the repair.
TEST_F(ProductRegister, DataFoundDamagedTakesNoDeleteAndNoSettingsSave)
{
    SKIP_ON_SERVER("the damage mark belongs to the data file");
    product(QStringLiteral("A"), QStringLiteral("1"));
    TRef_Part_Sql window;
    TRef_Office_Sql office;
    ASSERT_EQ(window.fieldText(QStringLiteral("PRO_NO")), QStringLiteral("A"));
    QString error;
    // Records damage against the data file with a reason; from here on the register windows refuse
    // writes.
    ASSERT_TRUE(MarkDamaged(folder.databasePath(), QStringLiteral("index product_key: wrong # of entries"), &error))
        << error.toStdString();

    dialogs.answerYesNo(true);
    Trigger(window, "Delete");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("ขณะนี้ ไม่สามารถลบข้อมูลได้ \n")));
    // The refusal names the damage mark's reason, beneath the register's delete message.
    EXPECT_TRUE(dialogs.messages()[0].contains(QLatin1String(kDamageMarkRefusal))) << dialogs.messages()[0].toStdString();
    EXPECT_EQ(count(QStringLiteral("product")), 1);

    dialogs.clear();
    Trigger(office, "Edit");
    office.fields()->setText(QStringLiteral("OF_NAME"), QStringLiteral("ร้านใหม่"));
    Trigger(office, "Save");
    // The company profile reports its refusal as an error dialog, not a message.
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors()[0].contains(QLatin1String(kDamageMarkRefusal))) << dialogs.errors()[0].toStdString();
    // The window stays in edit and the stored name is unchanged.
    EXPECT_EQ(office.mode(), QStringLiteral("edit"));
    EXPECT_NE(scalar(QStringLiteral("select of_name from orvexsys")).toString(), QStringLiteral("ร้านใหม่"));
}

TEST_F(ProductRegister, AddAndAddAsCopyStartFromTheProductOnDisplay)
{
    product(QStringLiteral("A"), QStringLiteral("0"), 4.0,
            {{"PRO_UNIT", "ขวด"}, {"PRO_GROUP", "DRINK"}, {"LOCATE", "คลัง A"}, {"ATTRIB", "เย็น"},
             {"PRO_RORDER", 6.0}, {"EXPIRE", "31/12/2570"}, {"WARN_TERM", "1 ป."}});
    TRef_Part_Sql window;
    const auto texts = [&window](const QStringList &columns) {
        QStringList values;
        for (const QString &column : columns)
            values.append(window.fieldText(column));
        return values;
    };
    const QStringList columns = {"PRO_NO", "PRO_NAME", "PRO_UNIT", "PRO_GROUP", "CUT_STOCK", "LOCATE",
                                 "ATTRIB", "PRO_RORDER", "EXPIRE", "WARN_TERM"};
    Trigger(window, "Add");
    // A plain Add clears most fields but presets CUT_STOCK "1" and PRO_RORDER "0", keeps EXPIRE
    // and WARN_TERM from the product on display, and shows no stock.
    EXPECT_EQ(texts(columns), QStringList({"", "", "", "", "1", "", "", "0", "31/12/2570", "1 ป."}));
    EXPECT_EQ(window.stockText(), QString());
    Trigger(window, "Cancel");

    Trigger(window, "AddCopy");
    // Add as copy carries the displayed product's fields except LOCATE, which is left empty, and
    // CUT_STOCK, which becomes "1" although the source has "0".
    EXPECT_EQ(texts(columns),
              QStringList({"A", "สินค้า A", "ขวด", "DRINK", "1", "", "เย็น", "6", "31/12/2570", "1 ป."}));
    // The stock figure still shows the source product's 4 while the copy is being typed.
    EXPECT_EQ(window.stockText(), QStringLiteral("4"));
    window.fields()->setText(QStringLiteral("PRO_UNIT"), QStringLiteral("ลัง"));
    // The UnitEcho label follows the unit box as it is typed.
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("UnitEcho"))->text(), QStringLiteral("ลัง"));
    window.fields()->setText(QStringLiteral("PRO_NO"), QStringLiteral("A2"));
    Trigger(window, "Save");
    // The saved copy keeps the carried WARN_TERM and PRO_GROUP and takes the retyped unit.
    EXPECT_EQ(scalar(QStringLiteral("select warn_term || '|' || pro_unit || pro_group from product where pro_no = 'A2'"))
                  .toString(),
              QStringLiteral("1 ป.|ลังDRINK"));
}

TEST_F(ProductRegister, ThePictureFallsBackToTempJpgAndAMissingTempJpgIsReported)
{
    const QString pictures = folder.folder() + QStringLiteral("picture/");
    // OWN.jpg is a valid 8×8 picture in the picture folder; temp.jpg is read from that same
    // folder.
    ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(pictures + QStringLiteral("OWN.jpg")));
    // A picture whose header is right but whose data stops half way.
    QFile whole(pictures + QStringLiteral("temp.jpg"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile damaged(pictures + QStringLiteral("CUT.jpg"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Half of temp.jpg's bytes leave a readable header whose image data stops short.
    damaged.write(bytes.left(bytes.size() / 2));
    damaged.close();
    ASSERT_TRUE(QImageReader(damaged.fileName()).canRead()) << "the header alone looks right";

    const struct
    {
        const char *code;
        const char *file;
        bool replaced;
    } cases[] = {{"OWN", "OWN.jpg", false},
                 {"NONE", "temp.jpg", true},
                 {"CUT", "temp.jpg", true},
                 {"../OWN", "temp.jpg", true},
                 {"", "temp.jpg", true}};
    for (const auto &c : cases) {
        const LoadedPicture picture = LoadProductPicture(folder.folder(), QString::fromLatin1(c.code));
        EXPECT_EQ(picture.file, pictures + QLatin1String(c.file)) << c.code;
        EXPECT_EQ(picture.replaced, c.replaced) << c.code;
        EXPECT_FALSE(picture.image.isNull()) << c.code;
        EXPECT_EQ(picture.error, QString()) << c.code;
    }

    // Without a readable temp.jpg there is nothing to show, and the window says why, once.
    product(QStringLiteral("CUT"), QStringLiteral("1"));
    product(QStringLiteral("NONE"), QStringLiteral("1"));
    // With temp.jpg gone, a fallback has nothing to load, so the image is null and the error names
    // temp.jpg.
    ASSERT_TRUE(QFile::remove(pictures + QStringLiteral("temp.jpg")));
    const LoadedPicture none = LoadProductPicture(folder.folder(), QStringLiteral("NONE"));
    EXPECT_TRUE(none.image.isNull());
    EXPECT_TRUE(none.error.contains(QStringLiteral("temp.jpg"))) << none.error.toStdString();
    TRef_Part_Sql window;
    EXPECT_TRUE(window.picture().isNull());
    // The window opens on CUT, whose picture cannot load, and reports it once.
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_EQ(dialogs.errors()[0], none.error);
    Trigger(window, "Next");
    EXPECT_EQ(window.fieldText(QStringLiteral("PRO_NO")), QStringLiteral("NONE"));
    // Moving to NONE hits the same failure but adds no second error.
    EXPECT_EQ(dialogs.errors().size(), 1) << "reported once, not at every product";
}

TEST_F(ProductRegister, TheEanButtonWantsThirteenCharactersAndHandsCodeAndNameToTheSheet)
{
    product(QStringLiteral("885012345678"), QStringLiteral("1"));
    product(QStringLiteral("ABCDEFGHIJKLM"), QStringLiteral("1"));
    product(QStringLiteral("Z"), QStringLiteral("1"));
    // QPointer turns null when the sheet widget is deleted; the opener stands in for the sticker
    // sheet and counts how often it is opened.
    QPointer<QWidget> preview;
    int opened = 0;
    SetRegisterStickerSheetOpener([&] {
        ++opened;
        preview = new QWidget;
        return preview.data();
    });
    TRef_Part_Sql window;

    // The window opens on the 12-character code, so the button refuses it and the opener is not
    // called.
    window.BarcodeClick(); // 12 characters
    EXPECT_EQ(dialogs.messages(), QStringList{"รหัส 13 หลัก ( EAN13 ) เท่านั้น"});
    EXPECT_EQ(opened, 0);

    show(window, QStringLiteral("ABCDEFGHIJKLM")); // only the length is tested
    window.BarcodeClick();
    EXPECT_EQ(opened, 1);
    // The code and name reach the sheet through the shared state.
    EXPECT_EQ(Shared().RegisterStickerCode, QStringLiteral("ABCDEFGHIJKLM"));
    EXPECT_EQ(Shared().RegisterStickerName, QStringLiteral("สินค้า ABCDEFGHIJKLM"));
    Trigger(window, "Last");
    // Deleting the sheet widget brings the window back to ABCDEFGHIJKLM, even though Last had
    // moved it to Z.
    delete preview;
    EXPECT_EQ(window.fieldText(QStringLiteral("PRO_NO")), QStringLiteral("ABCDEFGHIJKLM"))
        << "closing the sheet returns to the product it was opened for";
    // Resetting the opener keeps later tests off a lambda that captures this test's locals.
    SetRegisterStickerSheetOpener({});
}

TEST_F(ProductRegister, BoxesTakeNoMoreThanTheirColumnsHold)
{
    TRef_Part_Sql window;
    Trigger(window, "Add");
    const struct
    {
        const char *column;
        int kept;
    } limits[] = {{"PRO_NO", 13}, {"PRO_NAME", 40}, {"PRO_UNIT", 10}, {"EXPIRE", 10}};
    for (const auto &limit : limits) {
        auto *box = qobject_cast<QLineEdit *>(window.fields()->box(QString::fromLatin1(limit.column)));
        ASSERT_NE(box, nullptr) << limit.column;
        box->clear();
        // Five characters over each limit are inserted, and the box keeps exactly its limit,
        // counting each Thai character as one.
        box->insert(QString(limit.kept + 5, QChar(u'ก')));
        EXPECT_EQ(box->text().size(), limit.kept) << limit.column;
    }
    auto *remark = qobject_cast<QPlainTextEdit *>(window.fields()->box(QStringLiteral("ATTRIB")));
    ASSERT_NE(remark, nullptr);
    remark->insertPlainText(QString(150, QChar(u'a')));
    remark->insertPlainText(QString(150, QChar(u'b'))); // pasted beyond the limit
    // The remark box holds 200 characters: 150 "a" and the first 50 of the pasted "b".
    EXPECT_EQ(remark->toPlainText(), QString(150, QChar(u'a')) + QString(50, QChar(u'b')));
}

TEST_F(ProductRegister, EnterLeavesTheCodeBoxThroughTheDuplicateTest)
{
    product(QStringLiteral("A"), QStringLiteral("1"));
    TRef_Part_Sql window;
    // The window must be shown and active for focus checks and key clicks to work.
    window.show();
    QApplication::setActiveWindow(&window);
    Trigger(window, "Add");
    QWidget *code = window.fields()->box(QStringLiteral("PRO_NO"));
    ASSERT_TRUE(code->hasFocus());
    QTest::keyClicks(code, QStringLiteral("A"));
    QTest::keyClick(code, Qt::Key_Return);
    // "A" already exists, so Enter reports a duplicate, keeps focus on the code and leaves Save
    // disabled.
    EXPECT_EQ(dialogs.messages(), QStringList{"รหัสข้อมูลซ้ำ ..."});
    EXPECT_TRUE(code->hasFocus()) << "back to the code";
    EXPECT_FALSE(Enabled(window, "Save"));

    QTest::keyClicks(code, QStringLiteral("2"));
    // With "A2" the code is new, so Enter moves focus to the name and enables Save without another
    // message.
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_TRUE(window.fields()->box(QStringLiteral("PRO_NAME"))->hasFocus());
    EXPECT_TRUE(Enabled(window, "Save"));
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(ProductRegister, CodeNameUnitAndGroupShareTheFirstLine)
{
    TRef_Part_Sql window;
    window.resize(1200, 600);
    window.show();
    QWidget *previous = nullptr;
    for (const char *column : {"PRO_NO", "PRO_NAME", "PRO_UNIT", "PRO_GROUP"}) {
        QWidget *box = window.fields()->box(QString::fromLatin1(column));
        ASSERT_NE(box, nullptr) << column;
        EXPECT_TRUE(box->isVisible()) << column;
        if (previous) {
            const QRect before(previous->mapTo(&window, QPoint(0, 0)), previous->size());
            const QRect here(box->mapTo(&window, QPoint(0, 0)), box->size());
            // Box positions are mapped to window coordinates so that boxes under different parents
            // can be compared.
            EXPECT_EQ(here.center().y(), before.center().y()) << column << " sits on the code's line";
            EXPECT_GT(here.left(), before.right()) << column << " sits right of the field before it";
        }
        previous = box;
    }
    // The next field starts a line of its own, under them.
    QWidget *flag = window.fields()->box(QStringLiteral("CUT_STOCK"));
    // CUT_STOCK's top lies below the bottom edge of PRO_GROUP, the last box on the first line.
    EXPECT_GT(flag->mapTo(&window, QPoint(0, 0)).y(), previous->mapTo(&window, QPoint(0, previous->height())).y());

    // A narrower window narrows the name; a 13-digit code still shows whole.
    window.resize(900, 600);
    // Processes the pending resize so the layout has applied before widths are read.
    QApplication::processEvents();
    QWidget *code = window.fields()->box(QStringLiteral("PRO_NO"));
    // The code box stays at least as wide as a 13-digit code plus 8 pixels.
    EXPECT_GE(code->width(), code->fontMetrics().horizontalAdvance(QStringLiteral("8850123456789")) + 8);
}
