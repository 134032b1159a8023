/*
 * Describes three registers of people as PartyKind values: SupplierKind, RequisitionerKind and
 * EmployeeKind. From one kind it derives the window definition, the columns the store writes and
 * the columns an envelope reads. Suppliers and requisitioners share the CUST_ columns and the
 * trading fields (fax, credit term, discount and grade). Employees use SALE_ columns and add
 * salary and commission instead. PartyRegisterWindow builds its window from a kind and adds an
 * envelope action that reads the record shown and previews its envelope.
 */
#include "registers/party_registers.h"

#include "registers/register_statements.h"
#include "report/report_layout.h"
#include "report/report_preview.h"
#include "ui/dialogs.h"

#include <QAction>

namespace {

// The trading kinds differ only in class name, captions, table and the table named in the envelope
// query. envelopeTable is put into the SQL text as it is.
PartyKind tradingParty(const char *className, const QString &caption, const char *table,
                       const QString &codeCaption, const QString &nameCaption, const QString &listCode,
                       const QString &listName, const QString &envelopeTable)
{
    PartyKind kind;
    kind.className = QString::fromLatin1(className);
    kind.caption = caption;
    kind.table = QString::fromLatin1(table);
    kind.codeColumn = QStringLiteral("CUST_NO");
    kind.codeCaption = codeCaption;
    kind.nameColumn = QStringLiteral("CUST_NAME");
    kind.nameCaption = nameCaption;
    kind.listCodeHeader = listCode;
    kind.listNameHeader = listName;
    kind.address1 = QStringLiteral("CUST_ADD1");
    kind.address2 = QStringLiteral("CUST_ADD2");
    kind.province = QStringLiteral("CUST_ADD4");
    kind.postcode = QStringLiteral("CUST_ZIP");
    kind.telephone = QStringLiteral("CUST_TEL");
    kind.trades = true;
    // The query binds the record's code as mCust_No, the name that ReadEnvelopeRows binds.
    kind.envelopeQuery = {QStringLiteral("Select * from %1 where Cust_No =:mCust_No").arg(envelopeTable)};
    return kind;
}

PartyKind employee()
{
    PartyKind kind;
    kind.className = QStringLiteral("TRef_Sale_Sql");
    kind.caption = QStringLiteral(" ทะเบียนพนักงาน");
    kind.table = QStringLiteral("sale");
    kind.codeColumn = QStringLiteral("SALE_NO");
    kind.codeCaption = QStringLiteral("รหัสพนักงาน");
    kind.nameColumn = QStringLiteral("SALE_NAME");
    kind.nameCaption = QStringLiteral("ชื่อพนักงาน");
    kind.listCodeHeader = kind.codeCaption;
    kind.listNameHeader = kind.nameCaption;
    kind.address1 = QStringLiteral("SALE_ADD1");
    kind.address2 = QStringLiteral("SALE_ADD2");
    kind.province = QStringLiteral("SALE_ADD4");
    kind.postcode = QStringLiteral("SALE_ZIP");
    kind.telephone = QStringLiteral("SALE_TEL");
    kind.paid = true;
    // This query uses the same mCust_No name so that ReadEnvelopeRows serves every kind, even
    // though here it matches sale_no.
    kind.envelopeQuery = {QStringLiteral("Select * from sale where sale_no =:mCust_No")};
    return kind;
}

FieldDef line(const PartyKind &kind, const QString &column, const QString &caption, int boxLimit,
               const QString &note = {})
{
    return TextField(kind.table, column, caption, boxLimit, note);
}

} // namespace

// Each kind is built on the first call and the same object is returned after that, so the
// reference stays valid.
const PartyKind &SupplierKind()
{
    static const PartyKind kind = tradingParty("TRef_Supply_Sql", QStringLiteral(" ทะเบียนผู้นำเข้า"), "supply",
                                               QStringLiteral("รหัสผู้นำเข้า"), QStringLiteral("นำเข้าจาก"),
                                               QStringLiteral("รหัสผู้นำเข้า"), QStringLiteral("ชื่อผู้นำเข้า"),
                                               QStringLiteral("supply"));
    return kind;
}

const PartyKind &RequisitionerKind()
{
    // Requisitioners are stored in the customer table.
    static const PartyKind kind = tradingParty("TRef_Cust_Sql", QStringLiteral(" ทะเบียนผู้เบิก"), "customer",
                                               QStringLiteral("รหัสผู้เบิก"), QStringLiteral("ชื่อผู้เบิก"),
                                               QStringLiteral("รหัสผู้เบิก"), QStringLiteral("ชื่อผู้เบิก"),
                                               QStringLiteral("Customer"));
    return kind;
}

const PartyKind &EmployeeKind()
{
    static const PartyKind kind = employee();
    return kind;
}

const QStringList &CreditTerms()
{
    // The first term is the default for a new trading record. The check below rejects any text
    // that is not exactly one of these.
    static const QStringList terms = {"สด",   "3 ว.", "7 ว.", "15 ว.", "30 ว.", "45 ว.", "60 ว.", "90 ว.",
                                      "120 ว.", "0 ด.", "1 ด.", "2 ด.",  "3 ด.",  "4 ด.",  "5 ด.",  "6 ด."};
    return terms;
}

RegisterDef PartyRegisterDef(const PartyKind &kind)
{
    RegisterDef def;
    def.className = kind.className;
    def.caption = kind.caption;
    def.codeColumn = kind.codeColumn;
    def.nameColumn = kind.nameColumn;
    // Every kind has these seven boxes, and the code box takes at most 5 characters.
    def.fields = {line(kind, kind.codeColumn, kind.codeCaption, 5, QStringLiteral("( ไม่เกิน 5 หลัก )")),
                   line(kind, kind.nameColumn, kind.nameCaption, 80),
                   line(kind, kind.address1, QStringLiteral("ที่อยู่"), 80),
                   line(kind, kind.address2, QString(), 80),
                   line(kind, kind.province, QStringLiteral("จังหวัด"), 80),
                   line(kind, kind.postcode, QStringLiteral("รหัสไปรษณีย์"), 5),
                   line(kind, kind.telephone, QStringLiteral("โทร."), 25)};
    QStringList chain = {kind.codeColumn, kind.nameColumn, kind.address1, kind.address2,
                         kind.province,   kind.postcode,   kind.telephone};
    // Trading kinds add fax, credit term, a one-character grade and CUST_DISC. CUST_DISC is a
    // hidden number with no box, so it stays out of the Enter chain.
    if (kind.trades) {
        FieldDef discount = HiddenField(QStringLiteral("CUST_DISC"));
        discount.number = true;
        def.fields += {line(kind, QStringLiteral("CUST_FAX"), QStringLiteral("FAX"), 25),
                        ChoiceField(QStringLiteral("CUST_CRE"), QStringLiteral("เครดิต"),
                                    BoxLimit(kind.table, QStringLiteral("CUST_CRE")), CreditTerms()),
                        discount,
                        line(kind, QStringLiteral("CUST_GROUP"), QStringLiteral("เกรด"), 1, QStringLiteral("( 1 หลัก )"))};
        chain += {QStringLiteral("CUST_FAX"), QStringLiteral("CUST_CRE"), QStringLiteral("CUST_GROUP")};
        // A new trading record starts with the first credit term and a discount of 0.
        def.add.values = {{"CUST_CRE", CreditTerms().first()}, {"CUST_DISC", "0"}};
        def.checks = {{QStringLiteral("CUST_CRE"), [](const QString &text) { return CreditTerms().contains(text); },
                        QStringLiteral("ข้อมูลเครดิตไม่ถูกต้อง"), {}}};
    }
    // Both branches assign add.values rather than extend it. The kinds shown set at most one of
    // trades and paid.
    if (kind.paid) {
        def.fields += {NumberField(QStringLiteral("SALARY"), QStringLiteral("เงินเดือน"), 15),
                        NumberField(QStringLiteral("SALE_COM"), QStringLiteral("อัตราคอมมิสชั่น %"), 5)};
        chain += {QStringLiteral("SALARY"), QStringLiteral("SALE_COM")};
        def.add.values = {{"SALARY", "0"}, {"SALE_COM", "0"}};
    }
    // The chain ends on the code again, so Enter on the last box goes back to the start.
    chain.append(kind.codeColumn);
    def.enterChains = {chain};
    def.searchBeside = kind.nameColumn;
    def.search.codeColumn = kind.codeColumn;
    def.search.nameColumn = kind.nameColumn;
    def.search.codeHeader = kind.listCodeHeader;
    def.search.nameHeader = kind.listNameHeader;
    def.search.codeLabel = QStringLiteral("รหัสที่ต้องการค้นหา");
    def.search.nameLabel = QStringLiteral("ชื่อที่ต้องการค้นหา");
    def.messages.emptyCode = QStringLiteral("ไม่มีข้อมูลรหัสลูกค้า ... ");
    def.messages.cancelled = QStringLiteral("ข้อมูล ถูกยกเลิก... ");
    return def;
}

RegisterTable PartyTable(const PartyKind &kind)
{
    // Starts with empty written and number lists, which the branches below fill.
    RegisterTable table{kind.table, kind.codeColumn, kind.nameColumn, {}, {}, {}};
    table.written = {kind.codeColumn, kind.nameColumn, kind.address1, kind.address2,
                     kind.province,   kind.postcode,   kind.telephone};
    if (kind.trades) {
        // CUST_DISC is written even though it has no box.
        table.written += {QStringLiteral("CUST_FAX"), QStringLiteral("CUST_CRE"), QStringLiteral("CUST_DISC"),
                          QStringLiteral("CUST_GROUP")};
        table.numbers = {QStringLiteral("CUST_DISC")};
    }
    if (kind.paid) {
        table.written += {QStringLiteral("SALARY"), QStringLiteral("SALE_COM")};
        // numbers is replaced rather than extended, so each kind lists only its own numeric
        // columns.
        table.numbers = {QStringLiteral("SALARY"), QStringLiteral("SALE_COM")};
    }
    return table;
}

EnvelopeColumns PartyEnvelopeColumns(const PartyKind &kind)
{
    // The order is the one EnvelopeReport reads: name, two address lines, province, postcode.
    return {kind.nameColumn, kind.address1, kind.address2, kind.province, kind.postcode};
}

PartyRegisterWindow::PartyRegisterWindow(const PartyKind &kind, QWidget *parent)
    : RegisterWindow(PartyRegisterDef(kind), parent)
    , m_kind(kind)
{
    connect(addNormalOnlyAction(QStringLiteral("Envelope"), QStringLiteral("ซอง จม."), QStringLiteral("พิมพ์ซอง")),
            &QAction::triggered, this, &PartyRegisterWindow::EnvelopeClick);
    QString error;
    // m_store keeps a plain pointer before ownership moves into start. It may be null, which
    // envelope checks.
    std::unique_ptr<SqlRegisterStore> store = OpenRegisterStore(PartyTable(kind), &error);
    m_store = store.get();
    start(std::move(store), error);
}

bool PartyRegisterWindow::envelope(Report *report, QString *error) const
{
    QVariantMap party, settings;
    // Without a store the call returns false and leaves error untouched. Otherwise the code comes
    // from the code box's current text.
    if (!m_store
        || !ReadEnvelopeRows(m_store->database(), m_kind.envelopeQuery, fieldText(m_kind.codeColumn), &party,
                             &settings, error))
        return false;
    *report = EnvelopeReport(settings, party, PartyEnvelopeColumns(m_kind));
    return true;
}

void PartyRegisterWindow::EnvelopeClick()
{
    // The envelope is printed only with a record shown and the window in normal mode.
    if (current() < 0 || mode() != u"normal")
        return;
    Report report;
    QString error;
    if (!envelope(&report, &error)) {
        Dialogs().error(this, QStringLiteral("พิมพ์ซองไม่ได้\n") + error);
        return;
    }
    // The laid-out report is handed to the preview as a shared read-only document.
    ShowReportPreview(std::make_shared<const ReportDocument>(LayoutReport(report)));
}
