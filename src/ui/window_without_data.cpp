/*
 * Reports the engine's reason a window's data could not open, then closes the window through a
 * queued call, so the close runs from the event loop after the caller returns.
 */
#include "ui/window_without_data.h"

#include "ui/dialogs.h"

#include <QMetaObject>
#include <QWidget>

QString WindowWithoutDataMessage(const QString &reason)
{
    return QStringLiteral("เปิดฐานข้อมูลไม่ได้ หน้าต่างนี้จะปิดลง\n(cannot open the database: %1)").arg(reason);
}

void CloseWindowWithoutData(QWidget *window, const QString &reason)
{
    Dialogs().error(window, WindowWithoutDataMessage(reason));
    QMetaObject::invokeMethod(window, [window] { window->close(); }, Qt::QueuedConnection);
}
