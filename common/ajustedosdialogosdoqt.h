#pragma once

#include <QObject>

class QFileDialog;
class QWidget;

// Watches the application for Qt's own dialogs and makes them write as Brazil reads, where
// the default locale does not reach: the file and folder choosers' sizes and dates (Qt
// writes them in the system's locale) and the print preview's zoom box (Qt writes it with
// a decimal point, and reads only a point). The choosers' columns are as wide as what they
// show, and a chooser widens, within its screen, rather than cut a name.
class AjusteDosDialogosDoQt : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    static void ajustaSeletor(QFileDialog *seletor);
    // A chooser made wider, within its screen, where its file names or its places are cut.
    static void alargaSeletor(QFileDialog *seletor);
    static void ajustaZoom(QWidget *previa);
};
