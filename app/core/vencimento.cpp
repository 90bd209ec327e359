/*
 * Works out a bill's due date. doCliente reads the client's due day and the office's from two
 * datasets, and da picks one and places it in the month and year. A day past the month's end
 * becomes its last day.
 */
#include "vencimento.h"

#include "dataset.h"
#include "fFunc.h"

namespace {

// doCliente reads these columns only after fieldIndex finds them, so a database without them gives
// a null day.
const QString diaDoClienteCampo = QStringLiteral("DIA_VENCIMENTO");
const QString diaDoEscritorioCampo = QStringLiteral("K_DIA_VENCIMENTO");

} // namespace

bool Vencimento::diaValido(const QVariant &dia)
{
    if (dia.isNull())
        return true;
    bool numero = false;
    const int d = dia.toInt(&numero);
    return numero && d >= 1 && d <= 31;
}

QString Vencimento::mensagemDiaInvalido()
{
    return QStringLiteral("O Dia de Vencimento deve ser um dia do mês, de 1 a 31!");
}

QDate Vencimento::da(const QString &mes, const QString &ano, const QVariant &diaDoCliente,
                     const QVariant &diaDoEscritorio)
{
    // The office's day is used only when the client's is null. A client day that is set but out of
    // range, such as 40, gives no date instead of falling back.
    const QVariant &dia = diaDoCliente.isNull() ? diaDoEscritorio : diaDoCliente;
    if (dia.isNull() || !diaValido(dia))
        return {};
    const int numeroDoMes = RetornaNumeroMes(mes).toInt();
    bool numero = false;
    const int numeroDoAno = ano.trimmed().toInt(&numero);
    // A month number below 1, or a year that is not a positive number, gives a null date.
    if (numeroDoMes < 1 || !numero || numeroDoAno < 1)
        return {};
    const QDate primeiro(numeroDoAno, numeroDoMes, 1);
    // For day 31 in February 2024, daysInMonth is 29, so addDays(28) from the 1st gives the 29th.
    return primeiro.addDays(qMin(dia.toInt(), primeiro.daysInMonth()) - 1);
}

QDate Vencimento::doCliente(const Dataset &clientes, const QString &codigo, const Dataset &parametros,
                            const QString &mes, const QString &ano)
{
    QVariant doCliente;
    if (clientes.fieldIndex(diaDoClienteCampo) >= 0)
        doCliente = clientes.lookup(QStringLiteral("CODIGO"), codigo, diaDoClienteCampo);
    QVariant doEscritorio;
    const int campo = parametros.fieldIndex(diaDoEscritorioCampo);
    // The office's day is read from the first row of parametros; with no rows it stays null.
    if (campo >= 0 && parametros.rowCount() > 0)
        doEscritorio = parametros.value(0, campo);
    return da(mes, ano, doCliente, doEscritorio);
}
