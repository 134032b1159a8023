#pragma once

#include <QList>
#include <QString>

// The user guide: Thai HTML pages under the help folder, in reading order. The viewer's contents
// list, the guide's PDF and the checks of the pages all walk this one list.
struct GuidePage
{
    QString file;  // relative to the help folder, '/' separated
    QString title; // as the contents list shows it
};

const QList<GuidePage> &GuidePages();

// The guide's first page, which "วิธีใช้งาน" of the Help menu opens.
QString GuideHomePage();

// "ไม่พบไฟล์คู่มือ ..." naming the file that is missing.
QString MissingHelpFileMessage(const QString &file);
