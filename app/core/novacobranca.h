#pragma once

#include "dataseterror.h"
#include "fielddef.h"
#include "verificacoesdecobranca.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

// Writes a new bill the way two users on one server can both do at once: the highest stored
// receipt number and the bill of the same client, month and year are read from the database
// inside the write's own transaction, while it holds a lock that every such write takes (the
// row of the highest bill; the clients' rows while there is no bill), so that no two writes
// propose the same number and no client is billed twice for a month. A write that finds the
// lock taken waits its turn, however many writes come before it. Each bill is one
// transaction of its own: it commits as the bill is written, or leaves nothing behind.
// The database holds a bill of that client, month and year already: valor is its VR_HONO.
class CobrancaExistente : public DatasetError
{
public:
    explicit CobrancaExistente(const QVariant &valor)
        : DatasetError(VerificacoesDeCobranca::mensagemExistente(), Cause::Duplicate), valor(valor) {}
    QVariant valor;
};

// The highest stored receipt number (maior) is no number: no next one can be made.
class ReciboNaoNumerico : public DatasetError
{
public:
    explicit ReciboNaoNumerico(const QString &maior);
    QString maior;
};

class NovaCobranca
{
public:
    enum class Situacao {
        Gravada,       // written; numero is its receipt number
        Existente,     // the database already holds the bill; valor is its VR_HONO
        NaoNumerica,   // the highest receipt number (numero) is no number: nothing written
    };

    struct Resultado {
        Situacao situacao = Situacao::Gravada;
        QString numero;
        QVariant valor;
    };

    // campos: the stored columns of COBRANCA that the database has, in the table's order
    // (those of a later script after the others); empty: the columns every database has.
    explicit NovaCobranca(const QSqlDatabase &conexao, QList<FieldDef> campos = {});

    // valores: the values of those columns, in their order. A null PAGINA takes the
    // next receipt number; a PAGINA given is written as it is. maiorConhecido: the highest
    // receipt number this program holds, where the search for the highest one starts (it
    // goes over the whole table when no bill holds that number or a higher one any more).
    // Throws DatasetError when the database refuses the write or cannot be reached.
    Resultado grava(QVariantList valores, const QString &maiorConhecido);
    // The same as the bills' datasets write a new row (Dataset::setInsertWriter): the values
    // as stored, with their receipt number; throws CobrancaExistente or ReciboNaoNumerico for
    // the two cases that write nothing.
    QVariantList gravaNova(const QVariantList &valores, const QString &maiorConhecido);

    // Drops the statement kept prepared for a connection; called before it closes.
    static void esquece(const QString &nomeDaConexao);

private:
    // The common case in two statements kept prepared: the lock on the highest bill this
    // program knows and the bill written unless its key or a higher number is stored.
    // Empty when that case does not hold or another write held the lock; the whole
    // statement then decides.
    std::optional<Resultado> gravaConhecido(const QVariantList &valores, const QString &maiorConhecido);
    Resultado gravaBloco(QVariantList valores, const QString &maiorConhecido);

    QSqlDatabase m_conexao;
    QList<FieldDef> m_campos;
};
