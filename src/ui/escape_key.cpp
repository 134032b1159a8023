/*
 * OnEscape creates an EscapeFilter as a child of scope, so the filter is destroyed along with
 * scope. The filter looks only at events addressed to scope itself. When one is a key press of Esc
 * with no modifier, it accepts the event, runs cancel and stops the event there.
 */
#include "ui/escape_key.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Sees the key events that the controls inside scope pass on to it.
class EscapeFilter final : public QObject
{
public:
    EscapeFilter(QWidget *scope, std::function<void()> cancel)
        : QObject(scope)
        , m_scope(scope)
        , m_cancel(std::move(cancel))
    {
        scope->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_scope || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is ignored, but any other modifier held with Esc, such as Shift, makes
        // the key pass untouched.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() != Qt::Key_Escape || modifiers != Qt::NoModifier)
            return false;
        // Returning true stops the event, so nothing else also reacts to this Esc.
        event->accept();
        m_cancel();
        return true;
    }

private:
    QWidget *m_scope;
    std::function<void()> m_cancel;
};

} // namespace

void OnEscape(QWidget *scope, std::function<void()> cancel)
{
    new EscapeFilter(scope, std::move(cancel));
}
