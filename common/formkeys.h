#pragma once

#include <QHash>
#include <QObject>
#include <functional>

class QAbstractButton;
class QWidget;

// The keys a window handles before its controls: Enter presses a focused button and, where
// the window asks, moves on from other controls as Tab does; Esc presses the window's cancel
// button, F1 opens the help at the window's context, F5 starts the calculator, and any other
// key the window names runs its action.
// One application-wide filter serves every window: a key goes to the nearest window, from
// the focused control outwards to its top-level window, that has keys attached; the keys of
// a dialog, chooser or message box the window opened stay theirs. Alt and a letter press
// the window's own enabled button with that mnemonic before the main menu takes it; when
// several buttons share the letter, as Qt does, each press moves the focus to the next of
// them and none is pressed until Enter.
class FormKeys : public QObject
{
    Q_OBJECT

public:
    // Attaches keys to a form; the object lives as long as the form.
    static FormKeys *attach(QWidget *form);

    FormKeys &enterAsTab(bool on = true);
    FormKeys &cancelButton(QAbstractButton *button);
    FormKeys &helpContext(int context);
    FormKeys &calculator(bool on = true);
    FormKeys &onKey(int key, std::function<void()> action);

    // Starts the desktop's calculator, or tells the user that none is installed.
    static void startCalculator();

private:
    explicit FormKeys(QWidget *form);
    // The keys of the window that widget belongs to, or none.
    static FormKeys *of(QWidget *widget);
    // The window's own enabled, visible buttons with that mnemonic.
    QList<QAbstractButton *> buttonsWithMnemonic(int key) const;
    // The next of them after the focused control in the window's tab order.
    static QAbstractButton *nextInTabOrder(const QList<QAbstractButton *> &buttons, QWidget *focus);
    bool handle(int key, QWidget *focus);
    friend class FormKeysFilter;

    QWidget *m_form;
    bool m_enterAsTab = false;
    QAbstractButton *m_cancel = nullptr;
    int m_helpContext = -1;
    bool m_calculator = false;
    QHash<int, std::function<void()>> m_actions;
};
