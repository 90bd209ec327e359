/*
 * Builds the row filter a list of bills uses from the current mode and the month and year texts,
 * and installs it on a dataset. aplicaEm hands the dataset a function that calls filtro again each
 * time it filters, so a new mode or new texts count only from then on.
 */
#include "filtrodecobrancas.h"

#include "camposcobranca.h"
#include "record.h"

FiltroDeCobrancas::FiltroDeCobrancas(Texto mes, Texto ano) : m_mes(std::move(mes)), m_ano(std::move(ano))
{
}

Dataset::RowFilter FiltroDeCobrancas::filtro(const Dataset &cobrancas) const
{
    if (m_modo == Modo::Todas)
        return {};
    const int campoMes = cobrancas.fieldIndex(QStringLiteral("MES"));
    const int campoAno = cobrancas.fieldIndex(QStringLiteral("ANO"));
    // Both texts are read once here and copied into the filter, so every row of one filtering sees
    // the same month and year.
    const QString mes = m_mes ? m_mes() : QString();
    const QString ano = m_ano ? m_ano() : QString();
    if (m_modo == Modo::TodasDoMes) {
        return [campoMes, campoAno, mes, ano](const Record &r) {
            return r.text(campoMes) == mes && r.text(campoAno) == ano;
        };
    }
    // Built once per filtering and copied into the filter, not once per row.
    const CamposCobranca campos(cobrancas);
    return [campos, campoMes, campoAno, mes, ano](const Record &r) {
        return r.text(campoMes) == mes && r.text(campoAno) == ano && !campos.valores(r).pagoAoCentavo();
    };
}

void FiltroDeCobrancas::aplicaEm(Dataset &cobrancas) const
{
    cobrancas.setFilter([this, &cobrancas] { return filtro(cobrancas); });
}
