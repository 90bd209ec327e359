/*
 * Lists, inserts, updates and deletes rows of CONTA_COBRANCA. One column list, colunas, drives the
 * select, the insert's placeholders (marcas) and the update's assignments (atribuicoes), and
 * valores keys its map by the same names, so these stay in step. The update and the delete run
 * through Comando. The insert runs its own transaction so that its RETURNING ID is read before the
 * commit. Empty optional texts are written as nulls and read back as empty, trimmed texts.
 */
#include "contasdecobranca.h"

#include "comando.h"
#include "naconexao.h"
#include "dataseterror.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// This order fixes the indexes lista reads after ID (index 0): BANCO is 1, CODIGO_TRANSMISSAO 10,
// PROXIMO_NOSSO_NUMERO 11, JUROS_AO_MES 14 and INSTRUCAO1 to INSTRUCAO3 are 15 to 17.
const QString colunas = QStringLiteral(
    "BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, CARTEIRA, VARIACAO_CARTEIRA, CONVENIO, "
    "POSTO, CODIGO_TRANSMISSAO, PROXIMO_NOSSO_NUMERO, PROXIMA_REMESSA, MULTA_PERCENTUAL, "
    "JUROS_AO_MES, INSTRUCAO1, INSTRUCAO2, INSTRUCAO3");

// Must match the INSTRUCAO columns in colunas: valores binds and lista reads this many.
constexpr int linhasDeInstrucao = 3;

// An empty text is stored as null: the bank has no such field.
QVariant textoOuNulo(const QString &texto)
{
    // A null of string type, not an invalid variant.
    return texto.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(texto);
}

// The account's values, bound to the placeholders named as its columns.
QVariantMap valores(const ContaDeCobranca &conta)
{
    QVariantMap v{
        {QStringLiteral("BANCO"), conta.banco},
        {QStringLiteral("AGENCIA"), conta.agencia},
        {QStringLiteral("DIGITO_AGENCIA"), textoOuNulo(conta.digitoAgencia)},
        {QStringLiteral("CONTA"), conta.conta},
        {QStringLiteral("DIGITO_CONTA"), textoOuNulo(conta.digitoConta)},
        {QStringLiteral("CARTEIRA"), conta.carteira},
        {QStringLiteral("VARIACAO_CARTEIRA"), textoOuNulo(conta.variacaoCarteira)},
        {QStringLiteral("CONVENIO"), textoOuNulo(conta.convenio)},
        {QStringLiteral("POSTO"), textoOuNulo(conta.posto)},
        {QStringLiteral("CODIGO_TRANSMISSAO"), textoOuNulo(conta.codigoDeTransmissao)},
        {QStringLiteral("PROXIMO_NOSSO_NUMERO"), conta.proximoNossoNumero},
        {QStringLiteral("PROXIMA_REMESSA"), conta.proximaRemessa},
        {QStringLiteral("MULTA_PERCENTUAL"), conta.multaPercentual},
        {QStringLiteral("JUROS_AO_MES"), conta.jurosPercentualAoMes},
    };
    // value(i) gives an empty text past the list's end, so an account with one instruction binds
    // INSTRUCAO2 and INSTRUCAO3 as null.
    for (int i = 0; i < linhasDeInstrucao; ++i)
        v.insert(QStringLiteral("INSTRUCAO%1").arg(i + 1), textoOuNulo(conta.instrucoes.value(i)));
    return v;
}

// For "BANCO, AGENCIA" gives ":BANCO, :AGENCIA". The split needs the separator to be exactly ", ".
QString marcas()
{
    QStringList lista;
    for (const QString &coluna : colunas.split(QStringLiteral(", ")))
        lista.append(QLatin1Char(':') + coluna);
    return lista.join(QStringLiteral(", "));
}

// For "BANCO, AGENCIA" gives "BANCO = :BANCO, AGENCIA = :AGENCIA". This is the SET list of the
// update, bound by the keys valores gives.
QString atribuicoes()
{
    QStringList lista;
    for (const QString &coluna : colunas.split(QStringLiteral(", ")))
        lista.append(coluna + QStringLiteral(" = :") + coluna);
    return lista.join(QStringLiteral(", "));
}

} // namespace

ContasDeCobranca::ContasDeCobranca(QString conexao) : m_conexao(std::move(conexao)) {}

QList<ContaDeCobranca> ContasDeCobranca::lista() const
{
    return naConexao(m_conexao, [&](QSqlDatabase db) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT ID, %1 FROM CONTA_COBRANCA ORDER BY BANCO, AGENCIA, CONTA, ID")
                            .arg(colunas)))
            throw databaseError(query.lastError());
        QList<ContaDeCobranca> contas;
        while (query.next()) {
            // A null column reads as an empty text.
            const auto texto = [&query](int i) { return query.value(i).toString().trimmed(); };
            ContaDeCobranca c;
            c.id = query.value(0).toInt();
            c.banco = texto(1);
            c.agencia = texto(2);
            c.digitoAgencia = texto(3);
            c.conta = texto(4);
            c.digitoConta = texto(5);
            c.carteira = texto(6);
            c.variacaoCarteira = texto(7);
            c.convenio = texto(8);
            c.posto = texto(9);
            c.codigoDeTransmissao = texto(10);
            c.proximoNossoNumero = query.value(11).toLongLong();
            c.proximaRemessa = query.value(12).toInt();
            c.multaPercentual = query.value(13).toDouble();
            c.jurosPercentualAoMes = query.value(14).toDouble();
            for (int i = 0; i < linhasDeInstrucao; ++i)
                c.instrucoes.append(texto(15 + i));
            // Only trailing empty instructions are dropped: ("a", "", "") becomes ("a"), while
            // ("", "b", "") becomes ("", "b").
            while (!c.instrucoes.isEmpty() && c.instrucoes.last().isEmpty())
                c.instrucoes.removeLast();
            contas.append(c);
        }
        return contas;
    });
}

int ContasDeCobranca::grava(const ContaDeCobranca &conta)
{
    QVariantMap v = valores(conta);
    if (conta.id != 0) {
        v.insert(QStringLiteral("ID"), conta.id);
        // No row changed means no row has this id, reported as Changed. The update changed
        // nothing, so nothing is written.
        if (Comando(m_conexao, QStringLiteral("UPDATE CONTA_COBRANCA SET %1 WHERE ID = :ID").arg(atribuicoes()), v)
                .executa() == 0)
            throw DatasetError(QStringLiteral("A conta de cobrança foi excluída por outro usuário."),
                               DatasetError::Cause::Changed);
        return conta.id;
    }
    // The new row's id is the one the table's identity gives, returned by the insert itself.
    return naConexao(m_conexao, [&](QSqlDatabase db) {
        if (!db.transaction())
            throw databaseError(db.lastError());
        int id = 0;
        {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            bool feito = query.prepare(QStringLiteral("INSERT INTO CONTA_COBRANCA (%1) VALUES (%2) RETURNING ID")
                                           .arg(colunas, marcas()));
            // The loop binds nothing when the prepare failed.
            for (auto it = v.cbegin(); feito && it != v.cend(); ++it)
                query.bindValue(QLatin1Char(':') + it.key(), it.value());
            // next is needed to reach the row RETURNING gives; any failing step leaves feito
            // false.
            feito = feito && query.exec() && query.next();
            if (!feito) {
                const DatasetError erro = databaseError(query.lastError());
                query.finish();
                db.rollback();
                throw erro;
            }
            // Read inside the block, before the query is destroyed and the commit.
            id = query.value(0).toInt();
        }
        if (!db.commit()) {
            const DatasetError erro = databaseError(db.lastError());
            db.rollback();
            throw erro;
        }
        return id;
    });
}

void ContasDeCobranca::exclui(int id)
{
    // An id with no row changes nothing and throws nothing here, unlike the update in grava.
    Comando(m_conexao, QStringLiteral("DELETE FROM CONTA_COBRANCA WHERE ID = :ID"), {{QStringLiteral("ID"), id}})
        .executa();
}
