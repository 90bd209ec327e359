/*
 * Puts the Platform seam on the desktop's own programs. The help viewer lives in one
 * function-local static shared by every DesktopPlatform. Until setHelpViewer stores a non-empty
 * function, showHelp opens the context's page as a local file in the default browser.
 */
#include "desktopplatform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {
std::function<bool(int)> &visualizadorDeAjuda()
{
    static std::function<bool(int)> visualizador;
    return visualizador;
}
} // namespace

const QStringList &DesktopPlatform::calculators()
{
    static const QStringList lista = {
        QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
        QStringLiteral("galculator"),       QStringLiteral("qalculate-gtk"),
        QStringLiteral("mate-calc"),        QStringLiteral("xcalc"),
    };
    return lista;
}

bool DesktopPlatform::startCalculator()
{
    // The first name found on the PATH decides. If that program fails to start, the result is
    // false and later names are not tried.
    for (const QString &nome : calculators()) {
        const QString programa = QStandardPaths::findExecutable(nome);
        if (!programa.isEmpty())
            return QProcess::startDetached(programa, {});
    }
    return false;
}

bool DesktopPlatform::showHelp(int context)
{
    if (visualizadorDeAjuda())
        return visualizadorDeAjuda()(context);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(
        QCoreApplication::applicationDirPath() + QStringLiteral("/help/") + helpPageName(context)));
}

bool DesktopPlatform::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void DesktopPlatform::beep()
{
    QApplication::beep();
}

void DesktopPlatform::setHelpViewer(std::function<bool(int)> viewer)
{
    visualizadorDeAjuda() = std::move(viewer);
}

QString DesktopPlatform::helpPageName(int context)
{
    // For example, context 0 gives index.html and context 42 gives 42.html.
    return (context == 0 ? QStringLiteral("index") : QString::number(context))
        + QStringLiteral(".html");
}
