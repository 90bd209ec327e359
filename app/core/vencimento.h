#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class Dataset;

// The due date of a bill: the client's own due day (CLIENTES.DIA_VENCIMENTO), or else the
// office's (PARA_SIS.K_DIA_VENCIMENTO), in the bill's month and year. A day the month lacks
// is its last one (31 in February: the 28th or, in a leap year, the 29th). With no due day
// anywhere, or a month or year that is none, the bill has no due date (a null date).
class Vencimento
{
public:
    // mes: the month's name as MES holds it ("Março"); ano: the year as ANO holds it.
    static QDate da(const QString &mes, const QString &ano, const QVariant &diaDoCliente,
                    const QVariant &diaDoEscritorio);
    // The same for the client of that code in clientes and the office's row of parametros;
    // a database without the columns gives no day.
    static QDate doCliente(const Dataset &clientes, const QString &codigo, const Dataset &parametros,
                           const QString &mes, const QString &ano);

    // A due day as typed is none (null) or a day of a month, 1 to 31.
    static bool diaValido(const QVariant &dia);
    static QString mensagemDiaInvalido();
};
