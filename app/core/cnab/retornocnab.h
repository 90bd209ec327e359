#pragma once

#include "chavedacobranca.h"
#include "contadecobranca.h"
#include "lancamento.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the bank says of one title in a retorno: its segments T and U.
struct OcorrenciaDoRetorno
{
    QString codigo;              // the occurrence ("02", "06", ...)
    QString nome;                // its name ("Liquidação", ...)
    QStringList motivos;         // the reasons of a refusal, as texts; the codes of other ones
    QString nossoNumero;         // as the bank wrote it, blanks at the ends cut
    QString numeroDocumento;
    QString identificacao;       // the "uso da empresa" as written
    std::optional<ChaveDaCobranca> chave;  // the bill it is of; none for a title not of ours
    QString nomeDoPagador;
    QDate vencimento;
    QDate dataDaOcorrencia;
    QDate dataDoCredito;
    qint64 valorDoTitulo = 0;    // cents, as every amount
    qint64 valorPago = 0;
    qint64 jurosEMulta = 0;
    qint64 desconto = 0;
    qint64 tarifa = 0;
    qint64 valorLiquido = 0;

    // A payment: liquidação (06) or liquidação após baixa (17).
    bool pagamento() const;
};

// A retorno as read: the bank, its number and date, and every title's occurrence in order.
struct RetornoCnab
{
    QString banco;
    int numero = 0;
    QDate geradoEm;
    QList<OcorrenciaDoRetorno> ocorrencias;

    // The payments as statement lines, for the same review and marking of payments: id the
    // bank, nosso número, occurrence and credit date (the same file read twice gives the same
    // ids), date the credit's, the amount paid, nome the occurrence's, memo the bill's key,
    // refnum the nosso número.
    QList<Lancamento> pagamentos() const;
};

// Reads a CNAB 240 retorno of cobrança for the account given.
class LeitorDeRetorno
{
public:
    // Lines may come with their trailing blanks cut. Throws ErroDeCnab, with the reason in
    // Portuguese, for a CNAB 400 file, a file of another bank or of another account, a
    // remessa, or a file cut short (no trailer, or counts that do not match its lines).
    static RetornoCnab le(const QByteArray &conteudo, const ContaDeCobranca &conta);
};
