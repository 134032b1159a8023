#pragma once

#include <QHash>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;

// The guide inside the program: the contents list and a search box on the left, the page on the
// right, drawn with the program's font. Links between pages open in the viewer; a link to a web
// address or the manual page goes to the desktop. A page that is missing is named in a Thai
// message and the viewer stays as it was.
class THelpViewer : public QWidget
{
    Q_OBJECT
public:
    explicit THelpViewer(const QString &helpFolder, QWidget *parent = nullptr);

    static QString caption();

    // Shows the page (relative to the help folder, an anchor after '#' allowed); false, after the
    // message, when the file is not there.
    bool openPage(const QString &relativePage);
    QString currentPage() const { return m_current; }

    // Keeps in the contents list the pages that hold text (every page when it is empty) and marks
    // its first place in the page shown.
    void search(const QString &text);

    QTextBrowser *browser() const { return m_browser; }
    QListWidget *contents() const { return m_contents; }
    QLineEdit *searchBox() const { return m_search; }
    QLabel *searchResult() const { return m_result; }

private:
    void onContentsClicked();
    void onLinkClicked(const class QUrl &url);
    void onSearchEntered();
    QString plainTextOf(const QString &relativePage);
    void markCurrentInContents();

    QString m_folder;
    QString m_current;
    QTextBrowser *m_browser = nullptr;
    QListWidget *m_contents = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_result = nullptr;
    QHash<QString, QString> m_plainTexts;
};
