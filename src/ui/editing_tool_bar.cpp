#include "ui/editing_tool_bar.h"

#include "ui/mode_indicator.h"

EditingToolBar::EditingToolBar(QWidget *parent)
    : QToolBar(parent)
    , m_indicator(new ModeIndicator(this))
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_end = addSeparator();
    addWidget(m_indicator);
}

QAction *EditingToolBar::addButton(const QString &objectName, const QString &caption, QAction *before)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(objectName);
    // A tool button shows its action's icon text, which Qt makes from the caption without its "&":
    // the letter after it would be neither underlined nor a key. With the caption itself the
    // button shows it as a push button does, the letter underlined and Alt with it pressing it.
    action->setIconText(caption);
    insertAction(before ? before : m_end, action);
    return action;
}
