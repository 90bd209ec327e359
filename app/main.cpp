// Zorv's main block: the main window is created hidden, the login window is shown, and the
// event loop runs until the program ends.
#include "ambientefirebird.h"
#include "desktopplatform.h"
#include "fMenu.h"
#include "fSenha.h"
#include "helpwindow.h"
#include "interface.h"
#include "janelas.h"
#include "marcadelogin.h"
#include "pedidodefim.h"
#include "programa.h"

#include <QApplication>
#include <QPointer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZORV Cobrança de Honorários"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORV_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    PreparaAmbienteFirebird(QCoreApplication::applicationDirPath());
    PreparaInterface(QStringLiteral(":/icones/zorv.png"));

    // F1 and the Ajuda menu open the program's own help pages in its help window.
    QPointer<HelpWindow> ajuda;
    DesktopPlatform::setHelpViewer([&ajuda](int contexto) {
        if (!ajuda)
            ajuda = new HelpWindow(Programa::diretorio() + QStringLiteral("/help"));
        return ajuda->showContext(contexto);
    });

    TF_Menu menu;
    RegistraJanelas(&menu);
    // The end of the desktop session ends the program as closing its main window does.
    PedidoDeFim fim([&menu] { return menu.EncerraAPedido(); });
    TF_Senha senha;
    MarcaDeLogin::instala(&senha, &menu);
    if (Programa::encerrado())
        return 0;
    senha.show();
    senha.activateWindow();
    const int resultado = app.exec();
    delete ajuda;
    return resultado;
}
