#pragma once

#include <QString>

#include <optional>

// The key of the bill a boleto charges (COD_CLI, MES, ANO), as the remessa writes it in the
// title's "uso da empresa" and the bank gives it back in every occurrence of the retorno:
// "COD_CLI/MES/ANO", at most 25 characters.
struct ChaveDaCobranca
{
    QString codCli;
    QString mes;
    QString ano;

    QString texto() const;
    // The key of a text the remessa wrote; none for blanks or another program's text.
    static std::optional<ChaveDaCobranca> le(const QString &texto);

    bool operator==(const ChaveDaCobranca &) const = default;
};
