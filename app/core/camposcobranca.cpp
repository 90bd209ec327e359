/*
 * Resolves a bill's column indexes once, in the constructor, so that each row is read by index
 * rather than by name. valores reads the eight item amounts and the paid amount, and cobranca adds
 * the key and the receipt text.
 */
#include "camposcobranca.h"

#include "dataset.h"
#include "record.h"

namespace {

double numero(const Record &r, int campo)
{
    // A negative index reads as 0 here, and as empty text below, without touching the record.
    return campo < 0 ? 0.0 : r.number(campo);
}

QString texto(const Record &r, int campo)
{
    return campo < 0 ? QString() : r.value(campo).toString();
}

} // namespace

CamposCobranca::CamposCobranca(const Dataset &d)
    : m_pago(d.fieldIndex(QStringLiteral("VR_PAGO"))),
      m_codCli(d.fieldIndex(QStringLiteral("COD_CLI"))),
      m_mes(d.fieldIndex(QStringLiteral("MES"))),
      m_ano(d.fieldIndex(QStringLiteral("ANO"))),
      m_pagina(d.fieldIndex(QStringLiteral("PAGINA")))
{
    for (size_t i = 0; i < m_itens.size(); ++i)
        m_itens[i] = d.fieldIndex(QString::fromLatin1(Cobranca::colunasDosItens[i]));
}

Cobranca CamposCobranca::valores(const Record &r) const
{
    Cobranca c;
    for (size_t i = 0; i < m_itens.size(); ++i)
        c.itens[i] = numero(r, m_itens[i]);
    c.pago = numero(r, m_pago);
    return c;
}

Cobranca CamposCobranca::cobranca(const Record &r) const
{
    Cobranca c = valores(r);
    c.codCli = texto(r, m_codCli);
    c.mes = texto(r, m_mes);
    c.ano = texto(r, m_ano);
    c.pagina = texto(r, m_pagina);
    return c;
}
