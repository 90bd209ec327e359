#include "uKelvanor.h"

#include "ambientefirebird.h"
#include "fFunc.h"
#include "interface.h"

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
    frmKelvanor.show();
    // Closing the window (Sair, the title bar, or the end of a save or a script run) ends
    // the event loop: it is the program's only window.
    return app.exec();
}
