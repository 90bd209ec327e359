#include "uKelvanor.h"

#include "ambientefirebird.h"
#include "fFunc.h"
#include "interface.h"
#include "pedidodefim.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PreparaAmbienteFirebird(QCoreApplication::applicationDirPath());
    TituloSistema = QStringLiteral("Kelvanor - Configurador e Gerador de Base de Dados Firebird");
    // The application name, not the display name: Qt would append a display name to the
    // window's own caption.
    QApplication::setApplicationName(TituloSistema);
    QApplication::setApplicationVersion(QStringLiteral(KELVANOR_VERSION));
    PreparaInterface(QStringLiteral(":/icones/kelvanor.png"));

    TfrmKelvanor frmKelvanor;
    // The end of the desktop session closes the window as Sair does, a script run stopped
    // after the script under way.
    PedidoDeFim fim([&frmKelvanor] { return frmKelvanor.close(); });
    QObject::connect(&fim, &PedidoDeFim::pedido, &frmKelvanor, &TfrmKelvanor::Interrompe);
    frmKelvanor.show();
    // Closing the window (Sair, the title bar, or the end of a save or a script run) ends
    // the event loop: it is the program's only window.
    return app.exec();
}
