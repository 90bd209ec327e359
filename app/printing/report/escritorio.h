#pragma once

#include <QImage>
#include <QString>

class Dataset;

namespace Relatorio {

// The office's data that the reports print, read from the parameter record.
struct Escritorio
{
    QString proprietario;  // K_PROPRIET
    QString endereco;      // K_ENDERECO
    QString cidade;        // K_CIDADE
    QString estado;        // K_ESTADO
    QString cep;           // K_CEP
    QString telefone;      // K_TEL
    QString cnpj;          // K_CGC_CPF
    QString moeda;         // K_MOEDA
    QImage logotipo;       // K_LOGOTIPO; null when there is none or it is no bitmap
    QString chavePix;      // K_CHAVE_PIX; empty when there is none or the database has no such column

    // The current row of the parameter dataset; all empty when it has none.
    static Escritorio de(const Dataset &parametros);
    // The same but the logo, left null: for what needs no picture (the PIX code).
    static Escritorio semLogotipo(const Dataset &parametros);
};

} // namespace Relatorio
