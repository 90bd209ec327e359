#pragma once

#include <QDate>
#include <QString>

// Who pays a boleto, as registration needs it.
struct Pagador
{
    QString nome;
    QString cnpjCpf;    // digits (or letters and digits, for the alphanumeric CNPJ) only
    QString endereco;   // street and number
    QString bairro;
    QString cidade;
    QString uf;
    QString cep;        // 8 digits
};

// The office that is paid (the beneficiary), as the boleto and the remessa name it.
struct Beneficiario
{
    QString nome;
    QString cnpj;       // digits only
    QString endereco;
    QString cidade;
    QString uf;
};

// One boleto of one bill: what the paper, the barcode and the remessa say of it.
struct Boleto
{
    // What the remessa asks the bank to do with the title.
    enum class Movimento {
        Entrada = 1,             // register it
        PedidoDeBaixa = 2,       // cancel it
        AlteracaoDeVencimento = 6,
    };

    QString codCli;              // COD_CLI, MES, ANO: the bill's key
    QString mes;
    QString ano;
    QString numeroDocumento;     // the bill's receipt number
    qint64 nossoNumero = 0;      // the account's sequence for it, before the bank's own digits
    QDate emissao;
    QDate vencimento;
    qint64 centavos = 0;         // the amount charged
    Pagador pagador;
    Movimento movimento = Movimento::Entrada;
};
