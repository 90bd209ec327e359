#include "extratobancario.h"

namespace {

// The text's words, upper case and without accents, with letters spaced one by one joined
// back into one word ("S A L D O" -> "SALDO"): how a bank's balance line is told apart
// however the bank spells it.
QStringList palavras(const QString &texto)
{
    QStringList resultado;
    QString soletrada;  // a run of one-letter words
    QString palavra;
    const auto fechaPalavra = [&] {
        if (palavra.size() == 1) {
            soletrada += palavra;
        } else if (!palavra.isEmpty()) {
            if (!soletrada.isEmpty())
                resultado << soletrada;
            soletrada.clear();
            resultado << palavra;
        }
        palavra.clear();
    };
    for (const QChar c : texto.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber())
            palavra += c.toUpper();
        else if (c.category() != QChar::Mark_NonSpacing)
            fechaPalavra();
    }
    fechaPalavra();
    if (!soletrada.isEmpty())
        resultado << soletrada;
    return resultado;
}

bool textoDeSaldo(const QString &texto)
{
    const QStringList p = palavras(texto);
    // "SDO" is how some banks shorten it on their daily balance lines ("SDO CTA/APL AUTOMATICAS").
    return !p.isEmpty() && (p.first() == QLatin1String("SALDO") || p.first() == QLatin1String("SDO"));
}

}  // namespace

QList<Lancamento> ExtratoBancario::creditos() const
{
    QList<Lancamento> resultado;
    for (const Lancamento &l : lancamentos)
        if (l.centavos > 0 && !linhaDeSaldo(l))
            resultado << l;
    return resultado;
}

bool ExtratoBancario::linhaDeSaldo(const Lancamento &lancamento)
{
    return textoDeSaldo(lancamento.nome) || textoDeSaldo(lancamento.memo);
}

QString ExtratoBancario::identificacao() const
{
    QStringList partes;
    for (const QString &parte : {banco, agencia, conta}) {
        QString semBrancos;
        for (const QChar c : parte)
            if (!c.isSpace())
                semBrancos += c;
        if (!semBrancos.isEmpty())
            partes << semBrancos;
    }
    return partes.join(QLatin1Char('/'));
}
