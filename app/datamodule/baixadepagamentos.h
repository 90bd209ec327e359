#pragma once

#include "cobrancaemaberto.h"
#include "lancamento.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

// The marking of bills as paid by the credits a bank reported (a statement today, a boleto
// return file later), and the memory of each credit taken (table CREDITO_BAIXADO), so that no
// credit pays twice; and its undoing. Every statement binds its values.
class BaixaDePagamentos
{
public:
    // Over the named connection (the data module's).
    explicit BaixaDePagamentos(QString conexao);

    // Whether the database has the table of credits taken (created by its sql/ script);
    // without it nothing can be marked. Throws DatasetError.
    bool disponivel() const;

    // The bills with something left to pay, with their client's name and CNPJ/CPF, as
    // they are stored now, by client, year and month. Throws DatasetError.
    QList<CobrancaEmAberto> cobrancasEmAberto() const;

    // Which of the credits (their indexes) of the account were already taken, a credit being
    // known by its account, id, date and amount. Throws DatasetError.
    QSet<int> jaBaixados(const QString &conta, const QList<Lancamento> &creditos) const;

    // One credit to take on one bill, as the bill was read.
    struct Baixa
    {
        Lancamento credito;
        CobrancaEmAberto cobranca;
    };
    struct Resultado
    {
        QList<Baixa> baixadas;
        QList<Baixa> recusadas;  // the bill changed meanwhile (or the credit was taken meanwhile)
    };
    // Marks the bills paid in one transaction: DT_LIQUIDA the credit's date, VR_PAGO what was
    // paid before plus the credit, each only if the bill still holds what it held when read;
    // the others are refused and nothing is written over them. Remembers each credit taken,
    // with the user and the time. Throws DatasetError when the database fails (nothing written).
    Resultado baixa(const QString &conta, const QList<Baixa> &baixas, const QString &usuario);

    // A credit taken, as remembered.
    struct Registro
    {
        QString conta;
        Lancamento credito;  // id, date and amount (the texts are not kept)
        QString codCli, mes, ano;
        QString razaoSocial;  // the client's, and the bill's receipt number, as they are now
        QString pagina;
        QDate liquidadaAntes;   // what the bill held before
        double pagoAntes = 0.0;
        QString usuario;
        QDateTime em;
    };
    // The credits taken, the latest first. Throws DatasetError.
    QList<Registro> historico() const;
    // Restores the bill to what it held before the credit and forgets the credit, when the
    // bill still holds what the marking wrote; false (nothing written) otherwise. Throws
    // DatasetError when the database fails (nothing written).
    bool desfaz(const Registro &registro);

private:
    QString m_conexao;
};
