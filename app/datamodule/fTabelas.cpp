#include "fTabelas.h"

#include "camposcobranca.h"
#include "comando.h"
#include "connectionrecovery.h"
#include "dataseterror.h"
#include "fFunc.h"
#include "honorariodocliente.h"
#include "novacobranca.h"
#include "openconnection.h"
#include "schema.h"

#include <QScopeGuard>
#include <QSqlRecord>

TF_Tabelas *F_Tabelas = nullptr;

namespace {

// Seconds a reconnection awaits the server's answer.
const int esperaReconexao = 5;

FieldDef calculado(const QString &nome, const QString &rotulo)
{
    FieldDef f = Schema::money(nome, rotulo);
    f.displayWidth = 12;
    return f;
}

} // namespace

TF_Tabelas::TF_Tabelas(QObject *parent)
    : QObject(parent),
      TbClientes(novo(QStringLiteral("TbClientes"))),
      TbCobranca(novo(QStringLiteral("TbCobranca"))),
      TbPesqCobranca(novo(QStringLiteral("TbPesqCobranca"))),
      TbHistoric(novo(QStringLiteral("TbHistoric"))),
      TbUsuarios(novo(QStringLiteral("TbUsuarios"))),
      TbValores(novo(QStringLiteral("TbValores"))),
      TbParametros(novo(QStringLiteral("TbParametros")))
{
    static int instancias = 0;
    m_nomeDaConexao = QStringLiteral("FDConexao-%1").arg(++instancias);
    for (Dataset *d : findChildren<Dataset *>())
        d->setConnectionName(m_nomeDaConexao);

    TbUsuarios->setTable(QStringLiteral("PSWZORV"), Schema::fields(QStringLiteral("PSWZORV")));
    TbUsuarios->setIndexFieldNames(QStringLiteral("SENHAUSUARIO"));

    TbHistoric->setTable(QStringLiteral("HISTORIC"), Schema::fields(QStringLiteral("HISTORIC")));
    TbHistoric->setIndexFieldNames(QStringLiteral("CODIGO_HIS"));

    TbParametros->setTable(QStringLiteral("PARA_SIS"), Schema::fields(QStringLiteral("PARA_SIS")));

    TbValores->setTable(QStringLiteral("VALORES"), Schema::fields(QStringLiteral("VALORES")));
    TbValores->setIndexFieldNames(QStringLiteral("CODIGO_HO"));

    DefineClientes(Schema::fields(QStringLiteral("CLIENTES")));
    DefineCobranca(Schema::fields(QStringLiteral("COBRANCA")));
    connect(TbCobranca, &QAbstractItemModel::modelReset, this, [this] { m_maiorReciboConhecido = false; });

    F_Tabelas = this;
}

void TF_Tabelas::DefineClientes(const QList<FieldDef> &campos)
{
    TbClientes->setTable(QStringLiteral("CLIENTES"), campos);
    TbClientes->setIndexFieldNames(QStringLiteral("CODIGO"));
    HonorarioDoCliente::defineCampo(*TbClientes, TbValores);
}

void TF_Tabelas::DefineCobranca(const QList<FieldDef> &campos)
{
    TbCobranca->setTable(QStringLiteral("COBRANCA"), campos);
    TbCobranca->setIndexFieldNames(QStringLiteral("COD_CLI;MES;ANO"));
    CobrancaCalcFields(TbCobranca, TbClientes);
    // A new bill, from any window, takes its receipt number and the test for a bill of the
    // same key from the database at its write, under the lock every new bill takes.
    TbCobranca->setInsertWriter([this](const QVariantList &valores) { return GravaNovaCobranca(valores); });

    TbPesqCobranca->setTable(QStringLiteral("COBRANCA"), Schema::plain(campos));
    TbPesqCobranca->setIndexFieldNames(QStringLiteral("COD_CLI;MES;ANO"));
    // The search view shows the bills' own rows: read once, held once, and what the billing
    // window writes is there at once.
    TbPesqCobranca->setSource(TbCobranca);
}

QList<FieldDef> TF_Tabelas::CamposDoBanco(const QString &tabela) const
{
    QList<FieldDef> campos = Schema::fields(tabela);
    const QSqlRecord colunas = FDConexao().record(tabela);
    for (const FieldDef &campo : Schema::optional(tabela)) {
        if (colunas.contains(campo.name))
            campos.append(campo);
    }
    return campos;
}

QList<FieldDef> TF_Tabelas::CamposDaCobranca() const
{
    QList<FieldDef> campos;
    for (int i = 0; i < TbCobranca->storedFieldCount(); ++i)
        campos.append(TbCobranca->field(i));
    return campos;
}

namespace {

QStringList nomes(const QList<FieldDef> &campos)
{
    QStringList n;
    for (const FieldDef &campo : campos)
        n.append(campo.name);
    return n;
}

QStringList nomesGravados(const Dataset &dados)
{
    QStringList n;
    for (int i = 0; i < dados.storedFieldCount(); ++i)
        n.append(dados.field(i).name);
    return n;
}

} // namespace

TF_Tabelas::~TF_Tabelas()
{
    Desconecta();
    if (F_Tabelas == this)
        F_Tabelas = nullptr;
}

Dataset *TF_Tabelas::novo(const QString &nome)
{
    return new Dataset(nome, this);
}

Dataset *TF_Tabelas::ConsultaDeCobrancas(const QString &nome, QObject *dono) const
{
    auto *consulta = new Dataset(nome, dono);
    consulta->setConnectionName(m_nomeDaConexao);
    consulta->setQuery(Schema::fields(QStringLiteral("COBRANCA")));
    consulta->setCountsWholeResult(true);
    CobrancaCalcFields(consulta, TbClientes);
    return consulta;
}

void TF_Tabelas::CobrancaCalcFields(Dataset *cobranca, Dataset *clientes)
{
    FieldDef razao;
    razao.name = QStringLiteral("RAZAOSOC");
    razao.size = 29;
    razao.label = QStringLiteral("Razão Social do Cliente");
    cobranca->addLookupField(razao, QStringLiteral("COD_CLI"), clientes, QStringLiteral("CODIGO"),
                             QStringLiteral("RAZAOSOC"));

    const CamposCobranca c(*cobranca);
    cobranca->addCalculatedField(calculado(QStringLiteral("VR_TOTAL"), QStringLiteral("Vlr. Total")),
                                 [c](const Record &r) { return c.valores(r).total(); });
    cobranca->addCalculatedField(calculado(QStringLiteral("VR_PAGAR"), QStringLiteral("Vlr. Pagar")),
                                 [c](const Record &r) { return c.valores(r).aPagar(); });
}

// ---- connection ----

void TF_Tabelas::CarregaParametros(const QString &arquivo)
{
    m_parametros = ConnectionSettings::readByName(arquivo);
}

void TF_Tabelas::Conecta()
{
    if (Conectado())
        return;
    openConnection(m_parametros, m_nomeDaConexao);
    // A server that went away and came back: the next use of the connection opens it again,
    // waiting a few seconds at most for the server's answer while the windows paint. The
    // rows held stay; what was prepared on the old connection is dropped.
    ConnectionRecovery::setReopen(m_nomeDaConexao, [this] {
        NovaCobranca::esquece(m_nomeDaConexao);
        reopenConnection(m_parametros, m_nomeDaConexao, esperaReconexao);
    });
}

void TF_Tabelas::Desconecta()
{
    FechaTabelas();
    ConnectionRecovery::forget(m_nomeDaConexao);
    if (!QSqlDatabase::contains(m_nomeDaConexao))
        return;
    NovaCobranca::esquece(m_nomeDaConexao);
    QSqlDatabase::database(m_nomeDaConexao, false).close();
    QSqlDatabase::removeDatabase(m_nomeDaConexao);
}

bool TF_Tabelas::Conectado() const
{
    return QSqlDatabase::contains(m_nomeDaConexao)
        && QSqlDatabase::database(m_nomeDaConexao, false).isOpen();
}

QSqlDatabase TF_Tabelas::FDConexao() const
{
    return QSqlDatabase::database(m_nomeDaConexao, false);
}

void TF_Tabelas::AbreTabelas(const ProgressoAbertura &progresso)
{
    const auto abre = [&progresso](Dataset *tabela, const QString &nome) {
        if (tabela->isActive())
            return;
        if (progresso) {
            progresso(nome, 0);
            tabela->setReadProgress([&progresso, nome](int linhas) { progresso(nome, linhas); });
        }
        // The reporting lives no longer than this opening.
        const auto semProgresso = qScopeGuard([tabela] { tabela->setReadProgress({}); });
        tabela->open();
    };
    // The columns of the later scripts are read only from a database that has them; the
    // datasets are made over them again only when they differ from the database's, before
    // either is read.
    if (!TbClientes->isActive() && !TbCobranca->isActive() && !TbPesqCobranca->isActive()) {
        const QList<FieldDef> clientes = CamposDoBanco(QStringLiteral("CLIENTES"));
        if (nomes(clientes) != nomesGravados(*TbClientes))
            DefineClientes(clientes);
        const QList<FieldDef> cobranca = CamposDoBanco(QStringLiteral("COBRANCA"));
        if (nomes(cobranca) != nomesGravados(*TbCobranca))
            DefineCobranca(cobranca);
    }
    abre(TbClientes, QStringLiteral("clientes"));
    abre(TbCobranca, QStringLiteral("cobranças"));
    TbPesqCobranca->open();  // a view over the rows just read: it only orders them
    abre(TbHistoric, QStringLiteral("históricos"));
    abre(TbUsuarios, QStringLiteral("usuários"));
    abre(TbValores, QStringLiteral("valores de honorários"));
    if (!TbParametros->isActive())
        TbParametros->setTable(QStringLiteral("PARA_SIS"), CamposDoBanco(QStringLiteral("PARA_SIS")));
    abre(TbParametros, QStringLiteral("parâmetros do sistema"));
}

void TF_Tabelas::FechaTabelas()
{
    for (Dataset *d : {TbClientes, TbCobranca, TbPesqCobranca, TbHistoric, TbUsuarios, TbValores,
                       TbParametros})
        d->close();
}

QVariantList TF_Tabelas::GravaNovaCobranca(const QVariantList &valores)
{
    const int pagina = TbCobranca->fieldIndex(QStringLiteral("PAGINA"));
    if (!m_maiorReciboConhecido) {
        // One pass over the bills held (the search view shows them all), no order built.
        m_maiorRecibo.clear();
        for (int linha = 0; linha < TbPesqCobranca->rowCount(); ++linha)
            m_maiorRecibo = std::max(m_maiorRecibo, TbPesqCobranca->value(linha, pagina).toString());
        m_maiorReciboConhecido = true;
    }
    const QVariantList gravada = NovaCobranca(FDConexao(), CamposDaCobranca()).gravaNova(valores, m_maiorRecibo);
    m_maiorRecibo = std::max(m_maiorRecibo, gravada.at(pagina).toString());
    return gravada;
}

// ---- clients ----

void TF_Tabelas::FiltraTipoCobranca(const QString &tipo)
{
    if (tipo.isEmpty()) {
        TbClientes->setFilter({});
    } else {
        const int campo = TbClientes->fieldIndex(QStringLiteral("TIPO_COBRANCA"));
        TbClientes->setFilter([campo, tipo] {
            return Dataset::RowFilter([campo, tipo](const Record &r) { return r.text(campo) == tipo; });
        });
    }
    TbClientes->refilter();
}

// ---- routines ----

bool TF_Tabelas::VerificaIntegridadeRef(const QString &nExpressao, const QVariantMap &nParametros)
{
    try {
        return !Comando(m_nomeDaConexao, nExpressao, nParametros).retornaLinha();
    } catch (const DatasetError &) {
        Mensagem(QStringLiteral("Verificação de integridade referencial indisponível no momento!"), 2);
        return false;
    }
}

void TF_Tabelas::BuscaCodigo(Dataset *nTabela, const QString &nCampo, int nTamanho)
{
    // The last stored row of the order is read where it stands: no row is scanned. While a
    // row is being entered the table does not move, and the entry's own code is no stored
    // code: the row is read from the view, not from the entry.
    nTabela->last();
    QString codigo;
    if (!nTabela->isEmpty())
        codigo = nTabela->value(nTabela->rowCount() - 1, nTabela->fieldIndex(nCampo)).toString();
    if (codigo.isEmpty())
        codigo = QStringLiteral("0");
    const int numero = Dataset::toFieldValue(FieldDef::Kind::Integer, codigo).toInt();
    CodigoNovo = CompletaZerosEsquerda(nTamanho, QString::number(numero + 1));
}
