#pragma once

#include "dataset.h"

#include <QString>
#include <functional>

// Which bills a list keeps: all of them, every bill of a month and year, or only those of
// them not paid to the cent. The month and year are compared exactly with what is stored
// (case counts, nothing is trimmed), read from where the list's owner keeps them each time
// the list is filtered. Owned by the window whose view applies it: no other view sees it.
class FiltroDeCobrancas
{
public:
    enum class Modo { Todas, NaoPagasDoMes, TodasDoMes };
    using Texto = std::function<QString()>;

    FiltroDeCobrancas(Texto mes, Texto ano);

    Modo modo() const { return m_modo; }
    // Takes effect the next time the view is filtered (refilter, refresh or opening).
    void defineModo(Modo modo) { m_modo = modo; }

    // The row filter for the bills of cobrancas as the mode and the texts stand now; none
    // (every row) for Todas.
    Dataset::RowFilter filtro(const Dataset &cobrancas) const;
    // Makes cobrancas filter its rows by this filter, which must outlive it.
    void aplicaEm(Dataset &cobrancas) const;

private:
    Texto m_mes;
    Texto m_ano;
    Modo m_modo = Modo::Todas;
};
