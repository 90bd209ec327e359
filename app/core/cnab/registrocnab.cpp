/*
 * Builds, checks and reads the fixed-width lines of one CNAB record from its list of fields:
 * sobreposto lays a bank's fields over a base record, defeitoDeCobertura checks the result,
 * escreve renders a line from named values, and texto cuts a named field back out of a line, both
 * through each field's 1-based positions.
 */
#include "registrocnab.h"

#include <algorithm>

RegistroCnab RegistroCnab::sobreposto(const QList<CampoCnab> &novos) const
{
    RegistroCnab r{nome, {}};
    for (const CampoCnab &c : campos) {
        // Two ranges overlap when each starts no later than the other ends: a base field at 10–14
        // and a new one at 12–20 overlap, so the base field is dropped whole.
        const bool coberto = std::any_of(novos.begin(), novos.end(), [&](const CampoCnab &n) {
            return n.inicio <= c.fim() && c.inicio <= n.fim();
        });
        if (!coberto)
            r.campos.append(c);
    }
    r.campos.append(novos);
    // The stable sort places the new fields among the base ones by start and keeps the list order
    // of fields that share a start.
    std::stable_sort(r.campos.begin(), r.campos.end(),
                     [](const CampoCnab &a, const CampoCnab &b) { return a.inicio < b.inicio; });
    return r;
}

QString RegistroCnab::defeitoDeCobertura() const
{
    // Each field must start where the previous one ended, so a gap or an overlap is reported at
    // the first field out of place.
    int proxima = 1;
    for (const CampoCnab &c : campos) {
        if (c.tamanho < 1)
            return QStringLiteral("%1: %2 sem tamanho").arg(nome, c.nome);
        if (c.inicio != proxima)
            return QStringLiteral("%1: %2 começa em %3, esperada a posição %4")
                .arg(nome, c.nome).arg(c.inicio).arg(proxima);
        if (c.tipo == CampoCnab::Tipo::Constante && c.constante.size() != c.tamanho)
            return QStringLiteral("%1: a constante de %2 não tem %3 posições").arg(nome, c.nome).arg(c.tamanho);
        if (c.tipo == CampoCnab::Tipo::Data && c.tamanho != 8)
            return QStringLiteral("%1: a data %2 não tem 8 posições").arg(nome, c.nome);
        proxima = c.fim() + 1;
    }
    if (proxima != kTamanhoDaLinha + 1)
        return QStringLiteral("%1: os campos terminam na posição %2").arg(nome).arg(proxima - 1);
    return {};
}

const CampoCnab *RegistroCnab::campo(const QString &nomeDoCampo) const
{
    for (const CampoCnab &c : campos) {
        // Constants are skipped, so a constant can never be looked up or read by name.
        if (c.tipo != CampoCnab::Tipo::Constante && c.nome == nomeDoCampo)
            return &c;
    }
    return nullptr;
}

QString RegistroCnab::escreve(const QHash<QString, QVariant> &valores) const
{
    // The line starts as 240 blanks, and each field overwrites its own slice, with inicio turned
    // into a 0-based index.
    QString linha(kTamanhoDaLinha, u' ');
    for (const CampoCnab &c : campos)
        linha.replace(c.inicio - 1, c.tamanho, c.formata(valores.value(c.nome)));
    return linha;
}

QString RegistroCnab::texto(const QString &linha, const QString &nomeDoCampo) const
{
    const CampoCnab *c = campo(nomeDoCampo);
    if (!c)
        return {};
    // A line shorter than the field's end gives a shorter or empty text; the retorno pads every
    // line to 240 first.
    return linha.mid(c->inicio - 1, c->tamanho);
}
