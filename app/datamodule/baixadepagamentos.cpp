/*
 * Settles bills in COBRANCA from bank statement credits and records each credit taken in
 * CREDITO_BAIXADO, with what the bill held before, so it can be listed and undone. Each method
 * runs its work through naConexao on the connection named at construction. A settlement runs in
 * one Transacao. The credit is recorded first, then the bill is updated only if it still holds
 * what was read, and a refused update deletes the record again. Credits are stored as cents times
 * 0.01 and read back as whole cents, so keys compare integers.
 */
#include "baixadepagamentos.h"

#include "naconexao.h"

#include "connectionrecovery.h"
#include "dataseterror.h"
#include "firebirdfailure.h"
#include "formatovalor.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString tabela = QStringLiteral("CREDITO_BAIXADO");

// A credit's amount goes to NUMERIC(15,2) from its whole cents, multiplied by the engine:
// no rounding of a double on the way.
const QString valorDoCredito = QStringLiteral("CAST(:CENTAVOS AS BIGINT) * 0.01");

QVariant dataOuNula(const QDate &data)
{
    // An invalid date binds as a null of date type, so the column is set to NULL and IS NOT
    // DISTINCT FROM matches a bill never liquidated.
    return data.isValid() ? QVariant(data) : QVariant(QMetaType::fromType<QDate>());
}

// What was paid as it is stored: none when nothing was.
QVariant pagoOuNulo(double pago)
{
    return EmCentavos(pago) == 0 ? QVariant(QMetaType::fromType<double>()) : QVariant(pago);
}

// What a bill holds paid once the credit is taken: what it held plus the credit, to the cent.
double pagoDepois(double pagoAntes, qint64 centavos)
{
    // E.g. 10.00 paid before and a credit of 2550 cents give 35.50.
    return AoCentavo(pagoAntes + double(centavos) / 100.0);
}

QString chaveDoCredito(const QString &id, const QDate &data, qint64 centavos)
{
    // Joins id, ISO date and cents with a separator character, so the three parts stay apart in
    // one key that a set can hold.
    return id + QChar(0x1f) + data.toString(Qt::ISODate) + QChar(0x1f) + QString::number(centavos);
}

QString chaveDaCobranca(const Cobranca &cobranca)
{
    // A bill by client, month and year, the three columns the UPDATE and the history's join match
    // on.
    return cobranca.codCli + QChar(0x1f) + cobranca.mes + QChar(0x1f) + cobranca.ano;
}

void prepara(QSqlQuery &query, const QString &sql)
{
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw databaseError(query.lastError());
}

// Binds each entry to the placeholder named by its key with a colon before it.
void executa(QSqlQuery &query, const QVariantMap &valores)
{
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec())
        throw databaseError(query.lastError());
}

// A transaction on the connection: rolled back unless committed.
class Transacao
{
public:
    explicit Transacao(QSqlDatabase db) : m_db(std::move(db))
    {
        if (!m_db.transaction())
            throw databaseError(m_db.lastError());
    }
    // A transaction not confirmed, whether by an exception, an early return or a failed commit, is
    // rolled back here.
    ~Transacao()
    {
        if (!m_concluida)
            m_db.rollback();
    }
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

    void confirma()
    {
        if (!m_db.commit())
            throw databaseError(m_db.lastError());
        // Set only after the commit succeeds, so a failed commit is still rolled back.
        m_concluida = true;
    }

private:
    QSqlDatabase m_db;
    bool m_concluida = false;
};

} // namespace

BaixaDePagamentos::BaixaDePagamentos(QString conexao) : m_conexao(std::move(conexao)) {}

bool BaixaDePagamentos::disponivel() const
{
    return naConexao(m_conexao, [](const QSqlDatabase &db) {
        QSqlQuery query(db);
        // True only when the Firebird system table RDB$RELATIONS lists CREDITO_BAIXADO, that is,
        // when the database has the table.
        prepara(query, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :TABELA"));
        executa(query, {{QStringLiteral("TABELA"), tabela}});
        return query.next();
    });
}

QList<CobrancaEmAberto> BaixaDePagamentos::cobrancasEmAberto() const
{
    QStringList itens;
    QStringList soma;
    // Builds the item columns and their sum, a null item taken as 0, in the order of
    // Cobranca::colunasDosItens; the items are read back from column 8 on in that order.
    for (const char *coluna : Cobranca::colunasDosItens) {
        itens.append(QStringLiteral("B.") + QLatin1String(coluna));
        soma.append(QStringLiteral("COALESCE(B.%1, 0)").arg(QLatin1String(coluna)));
    }
    // The engine leaves out the bills paid beyond any doubt (each item may round up half a
    // cent as it prints); the rule of the billing core decides on the others.
    const QString sql = QStringLiteral(
        "SELECT B.COD_CLI, B.MES, B.ANO, B.PAGINA, B.VR_PAGO, B.DT_LIQUIDA, C.RAZAOSOC, C.CGC, %1 "
        "FROM COBRANCA B LEFT JOIN CLIENTES C ON C.CODIGO = B.COD_CLI "
        "WHERE COALESCE(B.VR_PAGO, 0) < %2 + 0.05 "
        "ORDER BY B.COD_CLI, B.ANO, B.NMES, B.MES").arg(itens.join(QStringLiteral(", ")), soma.join(QStringLiteral(" + ")));
    // The LEFT JOIN keeps a bill whose client row is missing, with an empty name and CNPJ/CPF.
    return naConexao(m_conexao, [&sql](const QSqlDatabase &db) {
        QSqlQuery query(db);
        prepara(query, sql);
        executa(query, {});
        QList<CobrancaEmAberto> abertas;
        while (query.next()) {
            CobrancaEmAberto aberta;
            aberta.cobranca.codCli = query.value(0).toString();
            aberta.cobranca.mes = query.value(1).toString();
            aberta.cobranca.ano = query.value(2).toString();
            aberta.cobranca.pagina = query.value(3).toString();
            aberta.cobranca.pago = query.value(4).toDouble();
            aberta.liquidadaEm = query.value(5).toDate();
            aberta.razaoSocial = query.value(6).toString();
            aberta.cnpjCpf = query.value(7).toString();
            for (size_t i = 0; i < aberta.cobranca.itens.size(); ++i)
                aberta.cobranca.itens[i] = query.value(8 + int(i)).toDouble();
            // E.g. items of 100.00 and 50.00 with 150.04 paid pass the SQL filter (150.04 <
            // 150.05) and are kept only when aPagar() still comes to some cents; with 150.05 paid
            // the bill never arrives.
            if (EmCentavos(aberta.cobranca.aPagar()) > 0)
                abertas.append(aberta);
        }
        return abertas;
    });
}

QSet<int> BaixaDePagamentos::jaBaixados(const QString &conta, const QList<Lancamento> &creditos) const
{
    // The account's credits taken are few beside a statement's lines: read once, compared here.
    const QSet<QString> tomados = naConexao(m_conexao, [&conta](const QSqlDatabase &db) {
        QSqlQuery query(db);
        prepara(query, QStringLiteral("SELECT FITID, DT_CREDITO, CAST(VR_CREDITO * 100 AS BIGINT) "
                                      "FROM CREDITO_BAIXADO WHERE CONTA = :CONTA"));
        executa(query, {{QStringLiteral("CONTA"), conta}});
        QSet<QString> chaves;
        while (query.next())
            chaves.insert(chaveDoCredito(query.value(0).toString(), query.value(1).toDate(), query.value(2).toLongLong()));
        return chaves;
    });
    QSet<int> baixados;
    for (int i = 0; i < creditos.size(); ++i) {
        // Every index whose credit matches is returned, so two equal lines of a statement are both
        // reported taken.
        if (tomados.contains(chaveDoCredito(creditos[i].id, creditos[i].data, creditos[i].centavos)))
            baixados.insert(i);
    }
    return baixados;
}

BaixaDePagamentos::Resultado BaixaDePagamentos::baixa(const QString &conta, const QList<Baixa> &baixas,
                                                      const QString &usuario)
{
    return naConexao(m_conexao, [&](const QSqlDatabase &db) {
        // Every credit of the batch shares this transaction: an error other than those handled
        // rolls back the whole batch, credits already settled in it included.
        Transacao transacao(db);
        QSqlQuery lembra(db);
        prepara(lembra, QStringLiteral(
            "INSERT INTO CREDITO_BAIXADO (CONTA, FITID, DT_CREDITO, VR_CREDITO, COD_CLI, MES, ANO, "
            "DT_LIQUIDA_ANTES, VR_PAGO_ANTES, USUARIO, BAIXADO_EM) "
            "VALUES (:CONTA, :FITID, :DATA, %1, :COD_CLI, :MES, :ANO, :LIQUIDADA, :PAGO, :USUARIO, "
            "CURRENT_TIMESTAMP)").arg(valorDoCredito));
        // The update matches the bill only as it was read: the liquidation date equal or both
        // null, and paid and every item equal with null taken as 0. A bill changed since matches
        // no row.
        QString ondeComoLida = QStringLiteral(
            "WHERE COD_CLI = :COD_CLI AND MES = :MES AND ANO = :ANO "
            "AND DT_LIQUIDA IS NOT DISTINCT FROM :LIQUIDADA AND COALESCE(VR_PAGO, 0) = :PAGO");
        for (size_t i = 0; i < Cobranca::colunasDosItens.size(); ++i)
            ondeComoLida += QStringLiteral(" AND COALESCE(%1, 0) = :ITEM%2").arg(QLatin1String(Cobranca::colunasDosItens[i])).arg(i);
        QSqlQuery marca(db);
        prepara(marca, QStringLiteral("UPDATE COBRANCA SET DT_LIQUIDA = :DATA, VR_PAGO = :NOVO ") + ondeComoLida);
        QSqlQuery esquece(db);
        prepara(esquece, QStringLiteral("DELETE FROM CREDITO_BAIXADO WHERE CONTA = :CONTA AND FITID = :FITID "
                                        "AND DT_CREDITO = :DATA AND VR_CREDITO = %1").arg(valorDoCredito));

        // A bill that two credits pay is read, for the second, as the first left it.
        QHash<QString, CobrancaEmAberto> escritas;
        Resultado resultado;
        for (const Baixa &baixa : baixas) {
            // A bill settled earlier in this batch is read as written then, so a second credit
            // adds to the first instead of failing the match.
            const CobrancaEmAberto lida = escritas.value(chaveDaCobranca(baixa.cobranca.cobranca), baixa.cobranca);
            const Cobranca &cobranca = lida.cobranca;
            const QVariantMap credito = {
                {QStringLiteral("CONTA"), conta},
                {QStringLiteral("FITID"), baixa.credito.id},
                {QStringLiteral("DATA"), baixa.credito.data},
                {QStringLiteral("CENTAVOS"), baixa.credito.centavos},
            };

            // Remembered first: a credit another user took meanwhile is refused before its bill
            // is touched.
            QVariantMap lembrado = credito;
            lembrado.insert(QStringLiteral("COD_CLI"), cobranca.codCli);
            lembrado.insert(QStringLiteral("MES"), cobranca.mes);
            lembrado.insert(QStringLiteral("ANO"), cobranca.ano);
            lembrado.insert(QStringLiteral("LIQUIDADA"), dataOuNula(lida.liquidadaEm));
            lembrado.insert(QStringLiteral("PAGO"), pagoOuNulo(cobranca.pago));
            lembrado.insert(QStringLiteral("USUARIO"), usuario);
            try {
                executa(lembra, lembrado);
            } catch (const DatasetError &erro) {
                // Only a duplicate record refuses the credit; any other error ends the batch.
                if (erro.cause() != DatasetError::Cause::Duplicate)
                    throw;
                resultado.recusadas.append(baixa);
                continue;
            }

            // PAGO binds the number as read, not pagoOuNulo, since the WHERE compares it with
            // COALESCE(VR_PAGO, 0).
            QVariantMap marcada = {
                {QStringLiteral("DATA"), baixa.credito.data},
                {QStringLiteral("NOVO"), pagoDepois(cobranca.pago, baixa.credito.centavos)},
                {QStringLiteral("COD_CLI"), cobranca.codCli},
                {QStringLiteral("MES"), cobranca.mes},
                {QStringLiteral("ANO"), cobranca.ano},
                {QStringLiteral("LIQUIDADA"), dataOuNula(lida.liquidadaEm)},
                {QStringLiteral("PAGO"), cobranca.pago},
            };
            for (size_t i = 0; i < cobranca.itens.size(); ++i)
                marcada.insert(QStringLiteral("ITEM%1").arg(i), cobranca.itens[i]);
            bool marcou = false;
            try {
                executa(marca, marcada);
                // Exactly one row must change; none means the bill no longer holds what was read.
                marcou = marca.numRowsAffected() == 1;
            } catch (const DatasetError &) {
                // Another user's change of the bill, not yet committed or committed after this
                // transaction began, is a conflict: the bill changed meanwhile.
                if (FirebirdFailure::cause(marca.lastError()) != FirebirdError::Cause::Conflict)
                    throw;
            }
            if (!marcou) {
                // The record inserted above is deleted so the credit stays free to be taken again.
                executa(esquece, credito);
                resultado.recusadas.append(baixa);
                continue;
            }
            // The bill as written, with the credit's date and new amount paid, is what the next
            // credit to the same bill in this batch matches against.
            CobrancaEmAberto escrita = lida;
            escrita.liquidadaEm = baixa.credito.data;
            escrita.cobranca.pago = pagoDepois(cobranca.pago, baixa.credito.centavos);
            escritas.insert(chaveDaCobranca(cobranca), escrita);
            resultado.baixadas.append(baixa);
        }
        for (QSqlQuery *query : {&lembra, &marca, &esquece})
            query->finish();
        transacao.confirma();
        return resultado;
    });
}

QList<BaixaDePagamentos::Registro> BaixaDePagamentos::historico() const
{
    // Credits come back as whole cents, as in jaBaixados. The LEFT JOINs keep a record whose
    // client or bill is gone, with an empty name or page, and the newest records come first.
    return naConexao(m_conexao, [](const QSqlDatabase &db) {
        QSqlQuery query(db);
        prepara(query, QStringLiteral(
            "SELECT K.CONTA, K.FITID, K.DT_CREDITO, CAST(K.VR_CREDITO * 100 AS BIGINT), K.COD_CLI, K.MES, "
            "K.ANO, K.DT_LIQUIDA_ANTES, K.VR_PAGO_ANTES, K.USUARIO, K.BAIXADO_EM, C.RAZAOSOC, B.PAGINA "
            "FROM CREDITO_BAIXADO K "
            "LEFT JOIN CLIENTES C ON C.CODIGO = K.COD_CLI "
            "LEFT JOIN COBRANCA B ON B.COD_CLI = K.COD_CLI AND B.MES = K.MES AND B.ANO = K.ANO "
            "ORDER BY K.BAIXADO_EM DESC, K.DT_CREDITO DESC, K.COD_CLI"));
        executa(query, {});
        QList<Registro> registros;
        while (query.next()) {
            Registro r;
            r.conta = query.value(0).toString();
            r.credito.id = query.value(1).toString();
            r.credito.data = query.value(2).toDate();
            r.credito.centavos = query.value(3).toLongLong();
            r.codCli = query.value(4).toString();
            r.mes = query.value(5).toString();
            r.ano = query.value(6).toString();
            r.liquidadaAntes = query.value(7).toDate();
            r.pagoAntes = query.value(8).toDouble();
            r.usuario = query.value(9).toString();
            r.em = query.value(10).toDateTime();
            r.razaoSocial = query.value(11).toString();
            r.pagina = query.value(12).toString();
            registros.append(r);
        }
        return registros;
    });
}

bool BaixaDePagamentos::desfaz(const Registro &registro)
{
    return naConexao(m_conexao, [&registro](const QSqlDatabase &db) {
        Transacao transacao(db);
        QSqlQuery restaura(db);
        // Restores the bill only while it holds what baixa wrote: the credit's date, and
        // pagoDepois of the amount before. E.g. 10.00 before and 2550 cents need VR_PAGO 35.50; if
        // a later credit settled the same bill, it holds more and this undo is refused until that
        // one is undone.
        prepara(restaura, QStringLiteral(
            "UPDATE COBRANCA SET DT_LIQUIDA = :ANTES, VR_PAGO = :PAGO_ANTES "
            "WHERE COD_CLI = :COD_CLI AND MES = :MES AND ANO = :ANO "
            "AND DT_LIQUIDA = :DATA AND VR_PAGO = :ESCRITO"));
        try {
            executa(restaura, {{QStringLiteral("ANTES"), dataOuNula(registro.liquidadaAntes)},
                               {QStringLiteral("PAGO_ANTES"), pagoOuNulo(registro.pagoAntes)},
                               {QStringLiteral("COD_CLI"), registro.codCli},
                               {QStringLiteral("MES"), registro.mes},
                               {QStringLiteral("ANO"), registro.ano},
                               {QStringLiteral("DATA"), registro.credito.data},
                               {QStringLiteral("ESCRITO"), pagoDepois(registro.pagoAntes, registro.credito.centavos)}});
        } catch (const DatasetError &) {
            // A conflict with another user's change refuses the undo; returning false leaves the
            // transaction to roll back.
            if (FirebirdFailure::cause(restaura.lastError()) != FirebirdError::Cause::Conflict)
                throw;
            return false;
        }
        // Not one row restored means the bill changed since; nothing is committed.
        if (restaura.numRowsAffected() != 1)
            return false;
        QSqlQuery esquece(db);
        prepara(esquece, QStringLiteral("DELETE FROM CREDITO_BAIXADO WHERE CONTA = :CONTA AND FITID = :FITID "
                                        "AND DT_CREDITO = :DATA AND VR_CREDITO = %1").arg(valorDoCredito));
        executa(esquece, {{QStringLiteral("CONTA"), registro.conta},
                          {QStringLiteral("FITID"), registro.credito.id},
                          {QStringLiteral("DATA"), registro.credito.data},
                          {QStringLiteral("CENTAVOS"), registro.credito.centavos}});
        // Returning here rolls back the restore above with the transaction.
        if (esquece.numRowsAffected() != 1)
            return false;  // another user undid it meanwhile
        restaura.finish();
        esquece.finish();
        transacao.confirma();
        return true;
    });
}
