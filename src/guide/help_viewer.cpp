/*
 * Pairs a contents list, built from GuidePages with each row holding its file under kPageRole,
 * with a QTextBrowser that shows the page. Contents clicks, links in the page and Enter in the
 * search box all end in openPage. openPage loads the file, records m_current and selects the
 * matching row with list signals blocked. search hides rows whose title and plain text lack the
 * words, using plain text cached per file in m_plainTexts, and marks the first hit in the page
 * shown.
 */
#include "guide/help_viewer.h"

#include "guide/guide_pages.h"
#include "ui/dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kPageRole = Qt::UserRole;

// "a/b.html#part" gives "a/b.html"; text with no '#' comes back whole.
QString WithoutAnchor(const QString &page)
{
    return page.section(QLatin1Char('#'), 0, 0);
}

} // namespace

THelpViewer::THelpViewer(const QString &helpFolder, QWidget *parent)
    : QWidget(parent)
    , m_folder(helpFolder)
{
    setObjectName(QStringLiteral("THelpViewer"));
    setWindowTitle(caption());

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(left);
    m_search->setObjectName(QStringLiteral("GuideSearch"));
    m_search->setPlaceholderText(QStringLiteral("ค้นหาในคู่มือ"));
    m_search->setClearButtonEnabled(true);
    m_result = new QLabel(left);
    m_result->setObjectName(QStringLiteral("GuideSearchResult"));
    m_contents = new QListWidget(left);
    m_contents->setObjectName(QStringLiteral("GuideContents"));
    for (const GuidePage &page : GuidePages()) {
        auto *item = new QListWidgetItem(page.title, m_contents);
        item->setData(kPageRole, page.file);
    }
    leftLayout->addWidget(m_search);
    leftLayout->addWidget(m_result);
    leftLayout->addWidget(m_contents, 1);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("GuidePage"));
    // With opening turned off, every click arrives at onLinkClicked, which decides where it goes.
    // The search path lets relative sources resolve from the help folder.
    m_browser->setOpenLinks(false);
    m_browser->setSearchPaths({m_folder});

    auto *splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 640});
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
    resize(900, 600);

    // Both signals lead to the same handler, which reads the current row rather than the row
    // passed.
    connect(m_contents, &QListWidget::itemActivated, this, [this] { onContentsClicked(); });
    connect(m_contents, &QListWidget::itemClicked, this, [this] { onContentsClicked(); });
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) { onLinkClicked(url); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { search(text); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { onSearchEntered(); });
}

QString THelpViewer::caption()
{
    return QStringLiteral("คู่มือการใช้งาน");
}

// Splits at the first '#'. A missing file shows the error and leaves the page, m_current and the
// list as they were. m_current is the cleaned path without the anchor, so "./start.html#x" becomes
// "start.html", matching the rows' data. With words in the box, the first hit in the new page is
// marked, using the box text as typed.
bool THelpViewer::openPage(const QString &relativePage)
{
    const QString file = WithoutAnchor(relativePage);
    const QString anchor = relativePage.section(QLatin1Char('#'), 1);
    const QString path = QDir(m_folder).absoluteFilePath(file);
    if (!QFileInfo(path).isFile()) {
        Dialogs().error(this, MissingHelpFileMessage(file));
        return false;
    }
    QUrl url = QUrl::fromLocalFile(path);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    m_browser->setSource(url);
    m_current = QDir::cleanPath(file);
    markCurrentInContents();
    if (!m_search->text().isEmpty()) {
        m_browser->moveCursor(QTextCursor::Start);
        m_browser->find(m_search->text());
    }
    return true;
}

void THelpViewer::onContentsClicked()
{
    if (QListWidgetItem *item = m_contents->currentItem())
        openPage(item->data(kPageRole).toString());
}

// A URL with a scheme other than file goes to the desktop. File and relative URLs with a path are
// resolved against the current page, made relative to the help folder with any anchor kept, and
// opened. An anchor alone scrolls the current page; a relative URL with neither path nor anchor
// does nothing.
void THelpViewer::onLinkClicked(const QUrl &url)
{
    if (!url.isRelative() && !url.isLocalFile()) {
        QDesktopServices::openUrl(url);
        return;
    }
    if (url.isLocalFile() || !url.path().isEmpty()) {
        // A link is relative to the page that holds it.
        const QUrl target = url.isLocalFile() ? url : m_browser->source().resolved(url);
        QString relative = QDir(m_folder).relativeFilePath(target.toLocalFile());
        if (target.hasFragment())
            relative += QLatin1Char('#') + target.fragment();
        openPage(relative);
        return;
    }
    if (url.hasFragment())
        m_browser->scrollToAnchor(url.fragment());
}

// Caches per relative path. An unreadable file is cached as empty text, so it never matches and is
// not read again.
QString THelpViewer::plainTextOf(const QString &relativePage)
{
    const auto known = m_plainTexts.constFind(relativePage);
    if (known != m_plainTexts.constEnd())
        return *known;
    QFile file(QDir(m_folder).absoluteFilePath(relativePage));
    QString text;
    if (file.open(QIODevice::ReadOnly)) {
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        text = document.toPlainText();
    }
    m_plainTexts.insert(relativePage, text);
    return text;
}

// Empty or blank words show every row and clear the label. A page's text is read only when its
// title does not already hold the words.
void THelpViewer::search(const QString &text)
{
    const QString wanted = text.trimmed();
    int found = 0;
    for (int row = 0; row < m_contents->count(); ++row) {
        QListWidgetItem *item = m_contents->item(row);
        const bool holds = wanted.isEmpty()
            || item->text().contains(wanted, Qt::CaseInsensitive)
            || plainTextOf(item->data(kPageRole).toString()).contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!holds);
        found += holds ? 1 : 0;
    }
    if (wanted.isEmpty())
        m_result->clear();
    else if (found == 0)
        m_result->setText(QStringLiteral("ไม่พบคำว่า \"%1\" ในคู่มือ").arg(wanted));
    else
        m_result->setText(QStringLiteral("พบใน %1 หน้า").arg(found));
    if (!wanted.isEmpty()) {
        m_browser->moveCursor(QTextCursor::Start);
        m_browser->find(wanted);
    }
}

// find goes on from the cursor, just past the last hit.
void THelpViewer::onSearchEntered()
{
    const QString wanted = m_search->text().trimmed();
    if (wanted.isEmpty())
        return;
    // Enter goes to the next place in the page, then to the next page that holds the text.
    if (m_browser->find(wanted))
        return;
    // When the current page has no row, row stays -1 and the scan starts at row 0.
    int row = -1;
    for (int i = 0; i < m_contents->count(); ++i)
        if (m_contents->item(i)->data(kPageRole).toString() == m_current)
            row = i;
    // Rows are tried after the current one, wrapping round, current last. Example: with 5 rows and
    // current row 3, the order is 4, 0, 1, 2, 3. When only the current page is visible it is
    // reopened, and openPage marks its first hit again.
    for (int step = 1; step <= m_contents->count(); ++step) {
        QListWidgetItem *item = m_contents->item((row + step) % m_contents->count());
        if (!item->isHidden()) {
            openPage(item->data(kPageRole).toString());
            return;
        }
    }
}

void THelpViewer::markCurrentInContents()
{
    for (int row = 0; row < m_contents->count(); ++row) {
        QListWidgetItem *item = m_contents->item(row);
        if (item->data(kPageRole).toString() == m_current) {
            // Signals are blocked so that selecting the row does not re-enter the contents
            // handlers. No matching row leaves the selection unchanged.
            const QSignalBlocker blocker(m_contents);
            m_contents->setCurrentItem(item);
            return;
        }
    }
}
