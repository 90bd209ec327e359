#include "novacobranca.h"

#include "dataseterror.h"
#include "firebirderror.h"
#include "firebirdfailure.h"
#include "firebirdstatement.h"
#include "numeroderecibo.h"
#include "schema.h"

#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <map>
#include <memory>

namespace {

// The SQL type of a column of COBRANCA, for the statement's parameters.
QString tipo(const FieldDef &campo)
{
    switch (campo.kind) {
    case FieldDef::Kind::Money:
        return QStringLiteral("DOUBLE PRECISION");
    case FieldDef::Kind::Date:
        return QStringLiteral("DATE");
    default:
        return QStringLiteral("VARCHAR(%1)").arg(campo.size);
    }
}

// The text of the whole statement.
QString montaComando(const QList<FieldDef> &campos)
{
    QStringList parametros;
    QStringList colunas;
    QStringList valores;
    for (const FieldDef &campo : campos) {
        parametros.append(QStringLiteral("P_%1 %2 = ?").arg(campo.name, tipo(campo)));
        colunas.append(campo.name);
        valores.append(QStringLiteral(":P_") + campo.name);
    }
    parametros.append(QStringLiteral("CONHECIDO VARCHAR(6) = ?"));

    // The highest bill is the first in receipt-number order, ties taken by the key so that
    // every writer picks the same row. Searched from the highest number this program knows
    // (an index range of a row or two); over the whole table only when none is left there.
    const QString maior = QStringLiteral(
        "SELECT FIRST 1 COD_CLI, MES, ANO, PAGINA FROM COBRANCA %1"
        " ORDER BY PAGINA DESC NULLS LAST, COD_CLI DESC, MES DESC, ANO DESC"
        " INTO :C, :M, :A, :MAIOR;");
    return QStringLiteral("EXECUTE BLOCK (") + parametros.join(QStringLiteral(", "))
        + QStringLiteral(
              ")\nRETURNS (SITUACAO INTEGER, NUMERO VARCHAR(20), VALOR DOUBLE PRECISION)\n"
              "AS\n"
              "DECLARE C VARCHAR(3); DECLARE M VARCHAR(9); DECLARE A VARCHAR(4);\n"
              "DECLARE MAIOR VARCHAR(6); DECLARE X VARCHAR(3); DECLARE N BIGINT;\n"
              "BEGIN\n"
              "  C = NULL;\n")
        + QStringLiteral("  IF (CONHECIDO IS NOT NULL) THEN ")
        + maior.arg(QStringLiteral("WHERE PAGINA >= :CONHECIDO")) + QStringLiteral("\n")
        + QStringLiteral("  IF (C IS NULL) THEN ") + maior.arg(QString()) + QStringLiteral("\n")
        + QStringLiteral(
              // The lock every new bill takes: the highest bill's row, or, with no bill at
              // all, the rows of the clients (a bill needs a client). A writer holding it
              // makes the others wait; they then fail with an update conflict and run again.
              "  IF (C IS NOT NULL) THEN\n"
              "    SELECT COD_CLI FROM COBRANCA WHERE COD_CLI = :C AND MES = :M AND ANO = :A\n"
              "      WITH LOCK INTO :X;\n"
              "  ELSE\n"
              "    FOR SELECT CODIGO FROM CLIENTES WITH LOCK INTO :X DO X = NULL;\n"
              "  SELECT VR_HONO, PAGINA FROM COBRANCA\n"
              "    WHERE COD_CLI = :P_COD_CLI AND MES = :P_MES AND ANO = :P_ANO\n"
              "    INTO :VALOR, :NUMERO;\n"
              "  IF (ROW_COUNT > 0) THEN BEGIN SITUACAO = 1; SUSPEND; EXIT; END\n"
              "  IF (P_PAGINA IS NULL) THEN BEGIN\n"
              "    IF (MAIOR IS NULL OR MAIOR = '') THEN N = 0;\n"
              "    ELSE IF (MAIOR SIMILAR TO '[0-9]+') THEN N = CAST(MAIOR AS BIGINT);\n"
              "    ELSE BEGIN SITUACAO = 2; NUMERO = MAIOR; SUSPEND; EXIT; END\n"
              "    NUMERO = CAST(N + 1 AS VARCHAR(20));\n"
              "    IF (CHAR_LENGTH(NUMERO) < %1) THEN NUMERO = LPAD(NUMERO, %1, '0');\n"
              // A number wider than the column is refused by the database, not cut.
              "    P_PAGINA = NUMERO;\n"
              "  END ELSE NUMERO = P_PAGINA;\n").arg(NumeroDeRecibo::largura)
        + QStringLiteral("  INSERT INTO COBRANCA (") + colunas.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", "))
        + QStringLiteral(");\n  SITUACAO = 0;\n  SUSPEND;\nEND");
}

// The positions of the columns the write reads, in the table's order.
struct Colunas
{
    int codCli = -1;
    int mes = -1;
    int ano = -1;
    int pagina = -1;
};

const Colunas &colunas()
{
    static const Colunas c = [] {
        Colunas r;
        const QList<FieldDef> campos = Schema::fields(QStringLiteral("COBRANCA"));
        for (int i = 0; i < campos.size(); ++i) {
            const QString &n = campos.at(i).name;
            int *posicao = n == QLatin1String("COD_CLI") ? &r.codCli
                : n == QLatin1String("MES")              ? &r.mes
                : n == QLatin1String("ANO")              ? &r.ano
                : n == QLatin1String("PAGINA")           ? &r.pagina
                                                         : nullptr;
            if (posicao)
                *posicao = i;
        }
        return r;
    }();
    return c;
}

} // namespace

NovaCobranca::NovaCobranca(const QSqlDatabase &conexao, QList<FieldDef> campos)
    : m_conexao(conexao),
      m_campos(campos.isEmpty() ? Schema::fields(QStringLiteral("COBRANCA")) : std::move(campos))
{
}

ReciboNaoNumerico::ReciboNaoNumerico(const QString &maior)
    : DatasetError(NumeroDeRecibo::naoNumerico(maior)), maior(maior)
{
}

QVariantList NovaCobranca::gravaNova(const QVariantList &valores, const QString &maiorConhecido)
{
    const Resultado r = grava(valores, maiorConhecido);
    switch (r.situacao) {
    case Situacao::Existente:
        throw CobrancaExistente(r.valor);
    case Situacao::NaoNumerica:
        throw ReciboNaoNumerico(r.numero);
    case Situacao::Gravada:
        break;
    }
    QVariantList gravada = valores;
    gravada[colunas().pagina] = r.numero;
    return gravada;
}

NovaCobranca::Resultado NovaCobranca::grava(QVariantList valores, const QString &maiorConhecido)
{
    if (const std::optional<Resultado> r = gravaConhecido(valores, maiorConhecido))
        return *r;
    return gravaBloco(std::move(valores), maiorConhecido);
}

namespace {

// The common case in two statements prepared once per connection and run, for each bill, in
// a transaction of its own through the client's calls (Qt's driver would prepare them again
// in every transaction): the lock on the highest bill this program knows, an update that
// changes nothing and that every new bill's write takes, then the bill, inserted only when
// its key is free and no higher number is stored.
const QString comandoTrava = QStringLiteral("UPDATE COBRANCA SET PAGINA = PAGINA WHERE PAGINA = ?");

QString comandoInsere(const QList<FieldDef> &campos)
{
    QStringList colunas;
    QStringList valores;
    for (const FieldDef &campo : campos) {
        colunas.append(campo.name);
        valores.append(QStringLiteral("CAST(? AS %1)").arg(tipo(campo)));
    }
    return QStringLiteral("INSERT INTO COBRANCA (%1) SELECT %2 FROM RDB$DATABASE"
                          " WHERE NOT EXISTS (SELECT 1 FROM COBRANCA WHERE COD_CLI = ? AND MES = ? AND ANO = ?)"
                          " AND NOT EXISTS (SELECT 1 FROM COBRANCA WHERE PAGINA > ?)")
        .arg(colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")));
}

struct Comandos
{
    std::unique_ptr<FirebirdStatement> trava;
    std::unique_ptr<FirebirdStatement> insere;
    int colunas = 0;  // the columns insere writes
};

// The statements kept prepared, per connection name.
struct Preparados
{
    QMutex trava;
    std::map<QString, Comandos> porConexao;
};

Preparados &preparados()
{
    static Preparados p;
    return p;
}

} // namespace

void NovaCobranca::esquece(const QString &nomeDaConexao)
{
    Preparados &p = preparados();
    QMutexLocker travado(&p.trava);
    p.porConexao.erase(nomeDaConexao);
}

std::optional<NovaCobranca::Resultado> NovaCobranca::gravaConhecido(const QVariantList &valores,
                                                                    const QString &maiorConhecido)
{
    // Only after a known number: with none, or one that is no number, the whole statement
    // decides.
    if (maiorConhecido.isEmpty() || !NumeroDeRecibo::valor(maiorConhecido))
        return std::nullopt;
    const Colunas &c = colunas();
    QString proximo = valores.at(c.pagina).toString();
    if (valores.at(c.pagina).isNull()) {
        proximo = *NumeroDeRecibo::proximo(maiorConhecido);
        if (proximo.size() > NumeroDeRecibo::largura)
            return std::nullopt;
    }
    QVariantList linha = valores;
    linha[c.pagina] = proximo;
    linha << valores.at(c.codCli) << valores.at(c.mes) << valores.at(c.ano) << maiorConhecido;

    const QString nome = m_conexao.connectionName();
    try {
        Comandos *comandos = nullptr;
        {
            QMutexLocker travado(&preparados().trava);
            comandos = &preparados().porConexao[nome];
        }
        FirebirdTransaction transacao(m_conexao);
        // Prepared on this attachment once; again after the connection was opened anew.
        // And again for a table of other columns (a database opened anew, of other scripts).
        if (!comandos->trava || !comandos->insere || !comandos->trava->belongsTo(m_conexao)
            || comandos->colunas != m_campos.size()) {
            comandos->trava = std::make_unique<FirebirdStatement>(transacao, comandoTrava);
            comandos->insere = std::make_unique<FirebirdStatement>(transacao, comandoInsere(m_campos));
            comandos->colunas = int(m_campos.size());
        }
        // The known bill still there, no higher number and the key free: the bill is
        // written. Otherwise nothing is (rolled back) and the whole statement decides.
        if (comandos->trava->execute(transacao, {maiorConhecido}) == 0
            || comandos->insere->execute(transacao, linha) != 1)
            return std::nullopt;
        transacao.commit();
    } catch (const FirebirdError &erro) {
        // Another user's write held the lock, or the connection failed: the whole statement
        // runs again, waits its turn, and tells the error when there is one.
        if (erro.cause() != FirebirdError::Cause::Conflict)
            esquece(nome);
        return std::nullopt;
    }
    Resultado r;
    r.numero = proximo;
    return r;
}

NovaCobranca::Resultado NovaCobranca::gravaBloco(QVariantList valores, const QString &maiorConhecido)
{
    valores.append(maiorConhecido.isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                            : QVariant(maiorConhecido));
    // An update conflict means that another user's write held the lock and has committed:
    // the statement runs again and sees it. There is no limit to the tries: each conflict is
    // a bill of someone else's written, so they end when the others leave a turn, and a run
    // that merely came second must not stop (on the embedded engine, quicker than the
    // network, a write can lose its turn to dozens of bills in a row).
    const QString comando = montaComando(m_campos);
    for (;;) {
        // A statement of its own each time: a prepared one would not run again after the
        // transaction of a failed try.
        QSqlQuery query(m_conexao);
        if (!query.prepare(comando))
            throw databaseError(query.lastError());
        for (int i = 0; i < valores.size(); ++i)
            query.bindValue(i, valores.at(i));
        // The block runs as its row is fetched: its errors come from either step.
        const bool lida = query.exec() && query.next();
        if (!lida || query.lastError().isValid()) {
            const QSqlError erro = query.lastError();
            query.finish();
            if (FirebirdFailure::cause(erro) == FirebirdError::Cause::Conflict)
                continue;
            throw databaseError(erro);
        }
        Resultado resultado;
        resultado.situacao = Situacao(query.value(0).toInt());
        resultado.numero = query.value(1).toString();
        resultado.valor = query.value(2);
        query.finish();
        return resultado;
    }
}
