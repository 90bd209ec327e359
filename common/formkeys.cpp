#include "formkeys.h"

#include "fFunc.h"
#include "platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>

class FormKeysFilter : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool override = event->type() == QEvent::ShortcutOverride;
        if ((event->type() != QEvent::KeyPress && !override) || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        // A key belongs to the control that has the focus; the filter sees it once there.
        if (widget != QApplication::focusWidget() && QApplication::focusWidget())
            return false;
        // Popups (an open combo list, a menu) keep their own keys.
        if (widget->window()->windowType() == Qt::Popup)
            return false;
        FormKeys *keys = FormKeys::of(widget);
        if (!keys)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const auto modifiers = key->modifiers()
            & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (modifiers == Qt::AltModifier) {
            // A control of the window with that letter comes before the main menu: the
            // key is taken from the shortcuts, then acted on when it arrives.
            const QList<QAbstractButton *> buttons = keys->buttonsWithMnemonic(key->key());
            if (buttons.isEmpty())
                return false;
            if (override) {
                key->accept();
            } else if (buttons.size() == 1) {
                buttons.first()->click();
            } else {
                QAbstractButton *next = FormKeys::nextInTabOrder(buttons, widget);
                next->setFocus(Qt::ShortcutFocusReason);
                next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            }
            return true;
        }
        if (override || modifiers)
            return false;
        return keys->handle(key->key(), widget);
    }
};

FormKeys::FormKeys(QWidget *form) : QObject(form), m_form(form)
{
    static FormKeysFilter *filter = [] {
        auto *f = new FormKeysFilter;
        qApp->installEventFilter(f);
        return f;
    }();
    Q_UNUSED(filter);
}

FormKeys *FormKeys::of(QWidget *widget)
{
    // Only the windows between the control and its own top-level window: a dialog, chooser
    // or message box a window opened has its own keys, whoever its parent is.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *keys = w->findChild<FormKeys *>(QString(), Qt::FindDirectChildrenOnly))
            return keys;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

QList<QAbstractButton *> FormKeys::buttonsWithMnemonic(int key) const
{
    QList<QAbstractButton *> found;
    const QList<QAbstractButton *> buttons = m_form->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        // Those of the window itself: not of an inner window with keys of its own, nor
        // hidden or disabled (the key then goes on to the menu).
        if (!button->isVisible() || !button->isEnabled() || of(button) != this)
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (!mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(key))
            found.append(button);
    }
    return found;
}

QAbstractButton *FormKeys::nextInTabOrder(const QList<QAbstractButton *> &buttons, QWidget *focus)
{
    for (QWidget *w = focus->nextInFocusChain(); w && w != focus; w = w->nextInFocusChain()) {
        auto *button = qobject_cast<QAbstractButton *>(w);
        if (button && button->focusPolicy() != Qt::NoFocus && buttons.contains(button))
            return button;
    }
    return buttons.first();
}

FormKeys *FormKeys::attach(QWidget *form)
{
    if (auto *existing = form->findChild<FormKeys *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new FormKeys(form);
}

FormKeys &FormKeys::enterAsTab(bool on)
{
    m_enterAsTab = on;
    return *this;
}

FormKeys &FormKeys::cancelButton(QAbstractButton *button)
{
    m_cancel = button;
    return *this;
}

FormKeys &FormKeys::helpContext(int context)
{
    m_helpContext = context;
    return *this;
}

FormKeys &FormKeys::calculator(bool on)
{
    m_calculator = on;
    return *this;
}

FormKeys &FormKeys::onKey(int key, std::function<void()> action)
{
    m_actions.insert(key, std::move(action));
    return *this;
}

void FormKeys::startCalculator()
{
    if (!Platform::current().startCalculator())
        Mensagem(QStringLiteral("Nenhuma calculadora foi encontrada neste computador. "
                                "Instale uma calculadora, por exemplo o gnome-calculator."),
                 2);
}

bool FormKeys::handle(int key, QWidget *focus)
{
    if (const auto action = m_actions.constFind(key); action != m_actions.constEnd()) {
        (*action)();
        return true;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A focused button is pressed in every window: a letter several buttons share
        // only brings the focus to one of them.
        if (auto *button = qobject_cast<QAbstractButton *>(focus)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        if (!m_enterAsTab)
            return false;
        // Tab moves the focus exactly as the window's tab order says.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &tab);
        return true;
    }
    case Qt::Key_Escape:
        if (!m_cancel)
            return false;
        if (m_cancel->isEnabled())
            m_cancel->click();
        return true;
    case Qt::Key_F1:
        if (m_helpContext < 0)
            return false;
        Platform::current().showHelp(m_helpContext);
        return true;
    case Qt::Key_F5:
        if (!m_calculator)
            return false;
        startCalculator();
        return true;
    default:
        return false;
    }
}
