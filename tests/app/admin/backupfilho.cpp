// Another process that backs up an embedded database as Zorv's backup window does, for the
// tests that need one: killed halfway, or started without a UTF-8 locale.
//   zorv_backup_filho DATABASE BACKUP_FILE [para]
// With "para" it stops reading the engine's progress at the first line, so the engine waits
// with the file half written; it then writes "parado" and waits to be killed. Otherwise it
// ends with status 0 once the file is written, or 1 with the failure on its error output.
#include "ambientefirebird.h"
#include "arquivobackup.h"
#include "erro.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    PreparaAmbienteFirebird(QCoreApplication::applicationDirPath());
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3)
        return 2;
    FirebirdTarget alvo;
    alvo.database = args[1];
    alvo.user = QStringLiteral("SYSDBA");
    const bool para = args.size() > 3 && args[3] == QLatin1String("para");
    try {
        ArquivoBackup::grava(alvo, args[2], [para](const QString &) {
            if (!para)
                return;
            std::fputs("parado\n", stdout);
            std::fflush(stdout);
            for (;;)
                ::pause();
        });
    } catch (const Erro &erro) {
        std::fputs(qPrintable(erro.message()), stderr);
        std::fflush(stderr);
        ::_exit(1);
    }
    // Without unloading the engine: unloaded at the end of a process right after a service,
    // it now and then runs into one of its own threads still at work and crashes.
    ::_exit(0);
}
