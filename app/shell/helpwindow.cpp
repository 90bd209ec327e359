/*
 * Shows the help pages in a text browser with back, forward and contents actions. The back and
 * forward actions are enabled and disabled by the browser's own history signals. showContext turns
 * a context number into a page file in the help folder, loads that page and brings the window to
 * the front.
 */
#include "helpwindow.h"

#include "desktopplatform.h"
#include "formkeys.h"

#include <QAction>
#include <QFileInfo>
#include <QTextBrowser>
#include <QToolBar>

HelpWindow::HelpWindow(const QString &helpDirectory, QWidget *parent)
    : QMainWindow(parent), m_directory(helpDirectory), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Ajuda do ZORV"));
    resize(760, 560);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);
    setCentralWidget(m_browser);

    QToolBar *barra = addToolBar(QStringLiteral("Navegação"));
    barra->setMovable(false);
    QAction *voltar = barra->addAction(QStringLiteral("Voltar"), m_browser, &QTextBrowser::backward);
    QAction *avancar = barra->addAction(QStringLiteral("Avançar"), m_browser, &QTextBrowser::forward);
    barra->addAction(QStringLiteral("Conteúdo"), this, [this] { showContext(0); });
    // Both start disabled and change only through the history signals connected below.
    voltar->setEnabled(false);
    avancar->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, voltar, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, avancar, &QAction::setEnabled);
    // Each page's own title already names the help and the page.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString titulo = m_browser->documentTitle();
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Ajuda do ZORV") : titulo);
    });
    // Esc closes the help, which has no cancel button for the key to press.
    FormKeys::attach(this)->onKey(Qt::Key_Escape, [this] { close(); });
}

bool HelpWindow::showContext(int context)
{
    const QFileInfo pagina(m_directory + QLatin1Char('/') + DesktopPlatform::helpPageName(context));
    // A missing page leaves the window as it was, whether hidden or showing its last page. The
    // caller learns of it from the false result.
    if (!pagina.exists())
        return false;
    m_browser->setSource(QUrl::fromLocalFile(pagina.absoluteFilePath()));
    show();
    raise();
    activateWindow();
    return true;
}

QString HelpWindow::currentPage() const
{
    // Gives the file name alone, without its folder. It is empty before any page has been loaded.
    return QFileInfo(m_browser->source().toLocalFile()).fileName();
}
