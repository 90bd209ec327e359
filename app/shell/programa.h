#pragma once

#include <QString>

// Ending the program: no further window is shown, the database connection is released and
// the event loop stops. Tests read encerrado() instead of losing their process.
class Programa
{
public:
    static void encerra();
    static bool encerrado();
    static void reinicia();  // a new start within the same process (tests)

    // The program's folder, where Kelvanor.ini, the help pages and the billing-type list
    // lie: the executable's own, unless the tests name another.
    static QString diretorio();
    static void defineDiretorio(const QString &diretorio);
    static QString arquivoIni();  // Kelvanor.ini in that folder
};
