#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The messages the program shows, taken from its message headers (the texts the windows and the
// commands share), the write failures every data window reports and the texts the windows write
// into their own messages and questions, each with what it means and what to do, grouped by the
// window or task that shows them. The guide's messages page is made from this list, so its texts
// are the program's; a check in the guide's tests finds every Thai text given to the dialogs in
// the sources and names any the page lacks.
struct CatalogueMessage
{
    QString source; // the function that gives the text, "StockMessages::locked"
    QString area;   // where it shows, as the page groups them
    QString text;   // the text as shown (a value the program fills in is in brackets)
    QString advice; // what it means and what to do
};

const QList<CatalogueMessage> &MessageCatalogue();

// Functions of those headers that give captions or texts written into documents, not messages.
const QStringList &CatalogueCaptions();

// The headers the catalogue is taken from (relative to the source tree) and the prefix of their
// functions, so a check can tell that none is left out.
struct CatalogueSource
{
    QString header;
    QString prefix;
};
const QList<CatalogueSource> &CatalogueSources();

// The guide's page "guide/messages.html", made from the catalogue.
QString MessagesPageHtml();
