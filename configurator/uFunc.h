#pragma once

// The configurator's routines: the shared ones it uses (TextoDepoisDe, VersaoDoPrograma,
// Espera, Mensagem, Confirma) and one of its own.
#include "fFunc.h"

#include <QChar>
#include <QString>

// The text with every occurrence of the character removed.
QString RemoveCaracter(QChar caractere, const QString &texto);
