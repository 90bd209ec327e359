#pragma once

#include "cobrancaemaberto.h"
#include "lancamento.h"

#include <QList>

// The matching of credits to the open bills they may pay: one place, one table of rules.
class Conciliacao
{
public:
    // How sure a credit's match is.
    enum class Certeza {
        Certo,     // the receipt number or nosso número is in the credit's texts; or the
                   // client's CNPJ/CPF is there and the amount is what is left to the cent
        Provavel,  // the amount is what is left to the cent and the payer's name resembles the
                   // client's; or the number without its zeros with more than is left; or the
                   // CNPJ/CPF of a client with one open bill, of another amount
        Ambiguo,   // two or more bills fit equally: the user chooses
        SemPar,    // nothing fits: shown, never forced on a bill
    };

    // The proposal for one credit.
    struct Proposta
    {
        Certeza certeza = Certeza::SemPar;
        // The bills that fit (indexes into the open bills given), the best first; for
        // Ambiguo, those that fit equally.
        QList<int> candidatos;
        // The bill proposed (an index into the open bills), -1 for none (Ambiguo, SemPar).
        int proposta = -1;
        // The credit less what is left to pay of the proposed bill, in cents: more than 0 is
        // fine and interest paid; less than 0 a partial payment, taken only when the user
        // confirms it.
        qint64 diferenca = 0;

        bool parcial() const { return proposta >= 0 && diferenca < 0; }
        // Checked in the review before the user touches it: only a sure match paid in full.
        bool marcadaDeInicio() const { return certeza == Certeza::Certo && proposta >= 0 && diferenca >= 0; }
    };

    // One proposal per credit, in the credits' order. A bill is proposed to one credit at most.
    static QList<Proposta> propoe(const QList<Lancamento> &creditos, const QList<CobrancaEmAberto> &abertas);

    // The word the review shows for a certainty: "certo", "provável", "ambíguo", "sem par".
    static QString texto(Certeza certeza);
};
