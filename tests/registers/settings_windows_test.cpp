// The company profile and the system settings: both edit the one settings row in place.
#include "register_fixture.h"

#include "registers/office_window.h"
#include "registers/system_settings_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

namespace {

class SettingsWindows : public RegisterFixture
{
protected:
    // The settings table has one row, so a select without a where clause reads that row's column
    // as text.
    QString stored(const char *column)
    {
        return scalar(QStringLiteral("select %1 from orvexsys").arg(QLatin1String(column))).toString();
    }
    void store(const QVariantMap &values)
    {
        // Each key becomes "key = :pkey" in lower case, so OF_NAME gives "of_name = :pof_name",
        // bound under "pof_name"; both loops walk the map in the same key order.
        QStringList sets;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            sets.append(QStringLiteral("%1 = :p%1").arg(it.key().toLower()));
        QVariantMap bound;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            bound.insert(QStringLiteral("p") + it.key().toLower(), it.value());
        // The update has no where clause, so it changes every row of the table; scalar is used
        // only to run it, and its result is ignored.
        scalar(QStringLiteral("update orvexsys set ") + sets.join(QStringLiteral(", ")), bound);
    }
    bool locked(QWidget &window, const char *column)
    {
        auto *box = window.findChild<QLineEdit *>(QString::fromLatin1(column));
        EXPECT_NE(box, nullptr) << column;
        // A missing box records a failure and counts as not locked.
        return box && box->isReadOnly();
    }
};

} // namespace

// Checks that the company window shows the stored name read-only, rejects a blank name, saves only
// its own columns and restores stored values on Cancel.
TEST_F(SettingsWindows, TheCompanyProfileSavesItsColumnsAndNeedsAName)
{
    // Seeds a name and a settings prefix, so the save below can be shown to leave PREFIX1 alone.
    store({{"OF_NAME", "ร้านเดิม"}, {"PREFIX1", "ISSU"}});
    TRef_Office_Sql window;
    window.show();
    // QApplication::focusWidget reports the focus of the active window, so this window must be
    // active for the focus check below.
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(window.fields()->text(QStringLiteral("OF_NAME")), QStringLiteral("ร้านเดิม"));
    EXPECT_TRUE(locked(window, "OF_NAME")) << "nothing can be typed before edit";
    EXPECT_FALSE(window.logo().isNull()) << "logo.bmp of the data folder";
    EXPECT_FALSE(Enabled(window, "Save"));

    Trigger(window, "Edit");
    EXPECT_FALSE(locked(window, "OF_NAME"));
    EXPECT_FALSE(Enabled(window, "Close"));
    EXPECT_TRUE(Enabled(window, "Refresh"));
    // A single blank counts as no name: the save is refused with a message, and the stored name
    // stays as it was.
    window.fields()->setText(QStringLiteral("OF_NAME"), QStringLiteral(" "));
    Trigger(window, "Save");
    EXPECT_EQ(dialogs.messages(), QStringList{"ไม่มีข้อมูลรหัส ... "});
    EXPECT_EQ(stored("OF_NAME"), QStringLiteral("ร้านเดิม"));
    EXPECT_EQ(QApplication::focusWidget(), window.fields()->box(QStringLiteral("OF_TAXID")))
        << "a save without a name goes on at the tax number";

    window.fields()->setText(QStringLiteral("OF_NAME"), QStringLiteral("ร้านใหม่"));
    window.fields()->setText(QStringLiteral("OF_TEL"), QStringLiteral("053-111222"));
    Trigger(window, "Save");
    EXPECT_EQ(window.mode(), QStringLiteral("normal"));
    EXPECT_EQ(stored("OF_NAME"), QStringLiteral("ร้านใหม่"));
    EXPECT_EQ(stored("OF_TEL"), QStringLiteral("053-111222"));
    // OF_NO is the branch code that the save uses to find the row, as the last test shows.
    EXPECT_EQ(stored("OF_NO"), QStringLiteral("001"));
    EXPECT_EQ(stored("PREFIX1"), QStringLiteral("ISSU")) << "the settings' columns are not the company's";

    // Cancel puts the stored values back.
    Trigger(window, "Edit");
    window.fields()->setText(QStringLiteral("OF_NAME"), QStringLiteral("ไม่บันทึก"));
    Trigger(window, "Cancel");
    EXPECT_EQ(window.fields()->text(QStringLiteral("OF_NAME")), QStringLiteral("ร้านใหม่"));
    EXPECT_TRUE(locked(window, "OF_NAME"));
}

// Checks that a prefix shown on the system settings screen must be four characters long, and that
// a hidden one is not checked.
TEST_F(SettingsWindows, EveryPrefixOnScreenMustHaveFourCharacters)
{
    store({{"PREFIX2", "XY"}}); // a hidden prefix that is too short does not block the save
    TRef_Sys_Sql window;
    const struct
    {
        const char *prefix1;
        const char *prefix3;
        bool saved;
    } cases[] = {{"AB", "RECV", false}, {"ISSU", "REC", false}, {"ISS ", "RECV", true}, {"OUT1", "IN01", true}};
    for (const auto &c : cases) {
        dialogs.clear();
        Trigger(window, "Edit");
        window.fields()->setText(QStringLiteral("PREFIX1"), QString::fromLatin1(c.prefix1));
        window.fields()->setText(QStringLiteral("PREFIX3"), QString::fromLatin1(c.prefix3));
        Trigger(window, "Save");
        EXPECT_EQ(dialogs.messages(), c.saved ? QStringList() : QStringList{"ข้อมูลหมวดนำหน้าไม่ครบ 4 หลัก"}) << c.prefix1;
        EXPECT_EQ(window.mode(), c.saved ? QStringLiteral("normal") : QStringLiteral("edit")) << c.prefix1;
        // A refused save leaves the window in edit, so Cancel returns it to normal before the next
        // case's Edit.
        if (!c.saved)
            Trigger(window, "Cancel");
    }
    // The third case's save is overwritten by the fourth, so only the last values remain stored.
    EXPECT_EQ(stored("PREFIX1"), QStringLiteral("OUT1"));
    EXPECT_EQ(stored("PREFIX3"), QStringLiteral("IN01"));
    EXPECT_EQ(stored("PREFIX2"), QStringLiteral("XY"));
}

// Checks that a radio choice saves its position only when the user changed it, that untouched
// values survive a save, and that both remark columns are cleared.
TEST_F(SettingsWindows, ChoicesSaveTheirPositionAndKeepAStoredValueTheUserDidNotChange)
{
    // The two remark columns get text here, so the test can show that a save writes them empty.
    store({{"LINE5", "5"}, {"LINE1", "1"}, {"VIEW1", "0"}, {"COM_PORT", "2"}, {"TYPE_VAT", "1"}, {"LINE6", "9"},
           {"F_REM_IN", "ค้าง"}, {"F_REM_OUT", "ค้าง"}});
    TRef_Sys_Sql window;
    const auto option = [&window](const char *name) { return window.findChild<QRadioButton *>(QString::fromLatin1(name)); };
    ASSERT_NE(option("LINE5_3"), nullptr);
    // The suffix of an option's name is its position, so a stored 5 checks LINE5_3, not LINE5_5.
    EXPECT_TRUE(option("LINE5_3")->isChecked()) << "a stored 5 shows as the fourth layout";
    EXPECT_FALSE(option("LINE5_0")->isEnabled()) << "choices are locked outside edit";

    Trigger(window, "Edit");
    Trigger(window, "Save");
    // An untouched choice keeps the stored 5 rather than being replaced by its position 3.
    EXPECT_EQ(stored("LINE5"), QStringLiteral("5")) << "an untouched choice keeps its stored value";
    for (const auto &[column, value] : {std::pair{"COM_PORT", "2"}, std::pair{"TYPE_VAT", "1"}, std::pair{"LINE6", "9"}})
        EXPECT_EQ(stored(column), QString::fromLatin1(value)) << column;
    // The save writes these two columns empty whatever they held before.
    EXPECT_EQ(stored("F_REM_IN"), QString());
    EXPECT_EQ(stored("F_REM_OUT"), QString());

    Trigger(window, "Edit");
    // A clicked option stores its position, so LINE5_1 gives 1 and VIEW1_1 gives 1; LINE1 was not
    // touched and keeps its seeded 1.
    option("LINE5_1")->click();
    option("VIEW1_1")->click();
    Trigger(window, "Save");
    EXPECT_EQ(stored("LINE5"), QStringLiteral("1"));
    EXPECT_EQ(stored("VIEW1"), QStringLiteral("1"));
    EXPECT_EQ(stored("LINE1"), QStringLiteral("1"));
}

// Checks that a comma decimal in a margin is refused and that the point form is saved as a number.
TEST_F(SettingsWindows, MarginsAreNumbersInTheLocalesForm)
{
    TRef_Sys_Sql window;
    Trigger(window, "Edit");
    window.fields()->setText(QStringLiteral("PRN_TOP"), QStringLiteral("12,5")); // the C locale writes 12.5
    Trigger(window, "Save");
    EXPECT_EQ(dialogs.messages(), QStringList{"ตัวเลข...ไม่ถูกต้อง "});
    EXPECT_EQ(window.mode(), QStringLiteral("edit"));
    // The refused save keeps the stored 10 and leaves the window in edit, so the next save needs
    // no fresh Edit.
    EXPECT_EQ(stored("PRN_TOP"), QStringLiteral("10"));

    window.fields()->setText(QStringLiteral("PRN_TOP"), QStringLiteral("12.5"));
    Trigger(window, "Save");
    // The value is read back as a double because the column holds the number 12.5, not the text.
    EXPECT_EQ(scalar(QStringLiteral("select prn_top from orvexsys")).toDouble(), 12.5);
    EXPECT_EQ(window.fields()->text(QStringLiteral("PRN_TOP")), QStringLiteral("12.5"));
}

// Checks that a save which matches no settings row shows an error and keeps the window in edit.
TEST_F(SettingsWindows, ASaveThatFindsNoRowSaysSo)
{
    TRef_Office_Sql window;
    Trigger(window, "Edit");
    // Changing OF_NO under an open edit makes the save's update match no row.
    store({{"OF_NO", "002"}}); // another copy changed the row's branch code meanwhile
    window.fields()->setText(QStringLiteral("OF_NAME"), QStringLiteral("ร้านใหม่"));
    Trigger(window, "Save");
    // The error dialog joins the fixed message and the reason on a new line; the window stays in
    // edit so nothing typed is lost.
    EXPECT_EQ(dialogs.errors(), QStringList{"ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ \nNo settings row has OF_NO '001'"});
    EXPECT_EQ(window.mode(), QStringLiteral("edit"));
}
