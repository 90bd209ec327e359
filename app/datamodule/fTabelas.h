#pragma once

#include "connectionsettings.h"
#include "dataset.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <functional>

// The data module: the program's one database connection (FDConexao) and the table
// datasets the windows share, with the bill amounts, the views of the bills a window makes
// for itself, the next-code routine and the reference test before a client is deleted.
// The office logo is not loaded here: the parameters window shows it from its record
// (CarregarImagemDoRegistroCorrente, in the interface layer).
class TF_Tabelas : public QObject
{
    Q_OBJECT

public:
    explicit TF_Tabelas(QObject *parent = nullptr);
    ~TF_Tabelas() override;

    // ---- connection ----
    // Replaces the connection's parameters with those of the settings file (read by name).
    // Throws SettingsFileError.
    void CarregaParametros(const QString &arquivo);
    void setParametros(const ConnectionSettings &parametros) { m_parametros = parametros; }
    const ConnectionSettings &Parametros() const { return m_parametros; }
    // Connects with the parameters (a no-op when connected). Throws FirebirdError.
    void Conecta();
    // Closes every dataset and the connection.
    void Desconecta();
    bool Conectado() const;
    QSqlDatabase FDConexao() const;
    QString nomeDaConexao() const { return m_nomeDaConexao; }

    // Told the table being opened (its name in Portuguese, "cobranças") with no rows, then
    // again every 1,000 rows read, with the rows read so far.
    using ProgressoAbertura = std::function<void(const QString &tabela, int linhasLidas)>;

    // Opens the seven tables in their order (those already open stay as they are), and
    // closes them in the same order. Throws DatasetError.
    void AbreTabelas(const ProgressoAbertura &progresso = {});
    void FechaTabelas();
    // Whether the database has the office's PIX key (K_CHAVE_PIX), found when the
    // parameters are opened; without it nothing of PIX is offered.
    bool TemChavePix() const { return TbParametros->fieldIndex(QStringLiteral("K_CHAVE_PIX")) >= 0; }
    // The stored columns of the bills as TbCobranca reads and writes them: those of every
    // database, then those of the later scripts that this one has (VENCIMENTO).
    QList<FieldDef> CamposDaCobranca() const;

    // ---- datasets ----
    Dataset *const TbClientes;
    Dataset *const TbCobranca;
    Dataset *const TbPesqCobranca;
    Dataset *const TbHistoric;
    Dataset *const TbUsuarios;
    Dataset *const TbValores;
    Dataset *const TbParametros;

    // A view of the bills of a window's own (owned by dono), closed: the rows of the
    // statement the window gives it, with every column of the bills, the client's name
    // looked up in TbClientes and the two calculated amounts; its record count is the whole
    // result. No other window reads or changes it.
    Dataset *ConsultaDeCobrancas(const QString &nome, QObject *dono) const;

    // Keeps only the clients of a billing type; an empty type shows them all again.
    void FiltraTipoCobranca(const QString &tipo);

    // ---- routines ----
    // True when the statement, run with its bound values as a statement of its own, returns
    // no row. When it cannot run: an information message and false.
    bool VerificaIntegridadeRef(const QString &nExpressao, const QVariantMap &nParametros = {});
    // One more than nCampo of the last row of nTabela (in its order and filter), filled with
    // zeros to nTamanho, left in CodigoNovo. Throws DatasetError for a code that is not a
    // whole number.
    void BuscaCodigo(Dataset *nTabela, const QString &nCampo, int nTamanho);

private:
    Dataset *novo(const QString &nome);
    // The columns of a table this database has: every database's, then the later scripts'
    // found in it (Schema::optional).
    QList<FieldDef> CamposDoBanco(const QString &tabela) const;
    // The clients' and the bills' datasets over those columns, with their orders, lookups,
    // calculated fields and the bills' write.
    void DefineClientes(const QList<FieldDef> &campos);
    void DefineCobranca(const QList<FieldDef> &campos);
    QVariantList GravaNovaCobranca(const QVariantList &valores);
    static void CobrancaCalcFields(Dataset *cobranca, Dataset *clientes);

    ConnectionSettings m_parametros;
    QString m_nomeDaConexao;
    // The highest receipt number among the bills held, where a new bill's write searches the
    // highest stored one from; found again after the bills are read.
    QString m_maiorRecibo;
    bool m_maiorReciboConhecido = false;
};

// The data module of the program; null until it is created and after it is destroyed.
extern TF_Tabelas *F_Tabelas;
