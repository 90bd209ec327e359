#pragma once

#include "dataset.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;
class QWidget;

// Binds a window's controls to the fields of a dataset, one line each. A bound control
// shows the current row (display format while browsing, edit format while a row is being
// entered) with the field's mask and length; typing in it puts the dataset into edit and
// writes the field. While a row is being entered, a text the program puts into a control
// (a proposed number) is written as well: what a bound control shows is what the row
// holds, whichever way the save is then reached. A text that is not a value of its field
// (an incomplete date) is kept in the control and stops the next post with DatasetError.
//
// A masked control reached by a click that finds it filled selects its whole text, so that
// what is typed replaces it; a partly filled one takes the cursor where clicked, an empty
// one at its first position.
class FieldBinder : public QObject
{
    Q_OBJECT

public:
    explicit FieldBinder(Dataset *dataset, QObject *parent = nullptr);
    ~FieldBinder() override;

    Dataset *dataset() const { return m_dataset; }

    void bind(QLineEdit *edit, const QString &field);
    // A field of a column that databases made before its script lack: bound where the
    // dataset has it, else the control and its label are hidden, nothing of it shown.
    // True when bound.
    bool bindIfPresent(QLineEdit *edit, const QString &field, QWidget *label);
    void bind(QComboBox *combo, const QString &field);
    // The field holds checked or unchecked ("S" and "N" unless told otherwise).
    void bind(QCheckBox *check, const QString &field, const QString &checked = QStringLiteral("S"),
              const QString &unchecked = QStringLiteral("N"));
    // The grid shows the dataset; choosing a row makes it current and the other way round.
    // Each column is as wide as its field is shown, and its title is not cut.
    void bind(QTableView *grid);
    // The widths again, for titles the grid's header shows in place of the field labels.
    static void sizeColumns(QTableView *grid);

    // Every control shows the current row again.
    void show();

    // Qt's input mask for an edit mask such as "!99.999.999/9999-99;0;_" ("9" an optional
    // digit, "0" a required one, "!" dropped; the last part is the blank character).
    static QString inputMask(const QString &editMask);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding {
        QPointer<QWidget> widget;
        int field = -1;
        QString checked;
        QString unchecked;
    };

    void add(QWidget *widget, const QString &field, const QString &checked = {},
             const QString &unchecked = {});
    void write(QWidget *widget, const QString &text);
    // A text set by the program: written only while a row is being entered.
    void writeShown(QWidget *widget, const QString &text);
    void display(const Binding &binding);
    void showField(int field);
    const Binding *bindingOf(const QWidget *widget) const;

    QPointer<Dataset> m_dataset;
    QList<Binding> m_bindings;
    QHash<const QWidget *, QString> m_invalid;  // control -> why its text is not a value
    const QWidget *m_typing = nullptr;          // the control whose text is being written
    bool m_showing = false;                     // the binder itself is setting a control
    QPointer<QLineEdit> m_enteredByClick;       // a masked control the mouse just focused
    QList<QPointer<QTableView>> m_grids;
    bool m_syncingGrid = false;
    int m_checkId = -1;
};
