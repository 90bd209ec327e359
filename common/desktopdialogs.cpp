/*
 * Puts the Dialogs seam on the desktop with Qt Widgets, each box or chooser run modally and
 * returning only when the user closes it. message builds its box with no parent, while question,
 * inputText, the three file choosers and the print dialog take the active window, if there is one,
 * as parent. Both message boxes are widened by cabeOTitulo before they run. A cancel comes back as
 * nullopt, an empty path or false.
 */
#include "desktopdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QStyle>

namespace {

// Any value without its own case, None included, gives a box with no icon.
QMessageBox::Icon iconeQt(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Error: return QMessageBox::Critical;
    case Dialogs::Icon::Information: return QMessageBox::Information;
    case Dialogs::Icon::Warning: return QMessageBox::Warning;
    case Dialogs::Icon::Question: return QMessageBox::Question;
    case Dialogs::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A window manager cuts the title of a box narrower than it, and Qt allows only for the
// title's text in a small font: room is left for the title in bold with the icon and the
// three buttons of the title bar beside it.
void cabeOTitulo(QMessageBox &box)
{
    QFont negrito = box.font();
    negrito.setBold(true);
    const int barra = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    // For example, a title 200 pixels wide in bold with a title bar 30 pixels high asks for 200 +
    // 5 × 30 = 350 pixels.
    const int largura = QFontMetrics(negrito).horizontalAdvance(box.windowTitle()) + 5 * barra;
    // The spacer takes a new row spanning every column, so it sets the grid's least width without
    // adding height; a layout that is not a grid leaves the box at Qt's own width.
    if (auto *grade = qobject_cast<QGridLayout *>(box.layout()))
        grade->addItem(new QSpacerItem(largura, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                       grade->rowCount(), 0, 1, grade->columnCount());
}

} // namespace

void DesktopDialogs::message(Icon icon, const QString &title, const QString &text)
{
    // Messages belong to no window, so they are never hidden behind the one that failed.
    QMessageBox box(iconeQt(icon), title, text, QMessageBox::Ok);
    // Setting the text here makes the button read OK whatever text Qt would give the standard Ok
    // button.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    cabeOTitulo(box);
    box.exec();
}

bool DesktopDialogs::question(const QString &title, const QString &text, bool defaultYes)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton *sim = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton *nao = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    box.setDefaultButton(defaultYes ? sim : nao);
    // Escape or closing the box then counts as Não, so clickedButton is not sim and the answer is
    // false.
    box.setEscapeButton(nao);
    cabeOTitulo(box);
    box.exec();
    return box.clickedButton() == sim;
}

std::optional<QString> DesktopDialogs::inputText(const QString &title, const QString &label,
                                            const QString &initial, bool password)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(initial);
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    // Any result other than Accepted, closing the window included, is a cancel.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString DesktopDialogs::openFileName(const QString &title, const QString &directory,
                                const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, directory, filter);
}

QString DesktopDialogs::saveFileName(const QString &title, const QString &proposed,
                                const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, proposed, filter);
}

QString DesktopDialogs::existingDirectory(const QString &title, const QString &directory)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, directory);
}

bool DesktopDialogs::choosePrinter(QPrinter &printer, const QString &title)
{
    // The dialog writes the chosen printer, file and pages straight into the caller's printer.
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}
