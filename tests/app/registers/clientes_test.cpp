// The client register: bound fields, the CNPJ mask and check, the fee code and its list,
// the billing types from the list file, the search, the navigator, the reference check
// before a delete, and the register pattern as this window uses it.
#include "registertest.h"

#include "dataset.h"
#include "fClientes.h"
#include "fFunc.h"
#include "fMenu.h"
#include "fTabelas.h"
#include "fValores.h"
#include "recordingplatform.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

class ClientesTest : public RegisterTest
{
protected:
    void cliente(const QString &codigo, const QString &nome, const QString &aluguel = {})
    {
        inserir(QStringLiteral("CLIENTES"),
                {QStringLiteral("CODIGO"), QStringLiteral("RAZAOSOC"), QStringLiteral("ALUGUEL")},
                {codigo, nome, aluguel.isEmpty() ? QVariant() : QVariant(aluguel)});
    }

    void valor(const QString &codigo, double honorario)
    {
        inserir(QStringLiteral("VALORES"), {QStringLiteral("CODIGO_HO"), QStringLiteral("VR_HONORA")},
                {codigo, honorario});
    }

    void cobranca(const QString &cliente, const QString &mes, const QString &ano)
    {
        inserir(QStringLiteral("COBRANCA"),
                {QStringLiteral("COD_CLI"), QStringLiteral("MES"), QStringLiteral("ANO")},
                {cliente, mes, ano});
    }

    void listaDeTipos(const QByteArray &conteudo)
    {
        QFile arquivo(pasta.filePath(QStringLiteral("tabelatipocobranca.txt")));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(conteudo);
    }

    // Logs in and opens the window through the main window's command.
    TF_Clientes *abre()
    {
        entra();
        menu->Clientes2Click();
        EXPECT_NE(F_Clientes, nullptr);
        return F_Clientes;
    }

    QWidget *w(const char *nome) { return controle(F_Clientes, nome); }
    QLineEdit *campo(const char *nome) { return controle<QLineEdit>(F_Clientes, nome); }
    QComboBox *lista(const char *nome) { return controle<QComboBox>(F_Clientes, nome); }
    QLineEdit *codigo() { return campo("EditCODIGO"); }
    QTabWidget *paginas() { return controle<QTabWidget>(F_Clientes, "PageControl1"); }
    Dataset *tabela() { return F_Tabelas->TbClientes; }

    // Types into a field as the user does: the field takes the focus (the one it leaves
    // runs its exit), its text is selected and overwritten.
    void escreve(const char *nome, const QString &texto)
    {
        QLineEdit *edit = campo(nome);
        edit->setFocus();
        edit->selectAll();
        if (texto.isEmpty())
            tecla(Qt::Key_Delete);
        else
            digita(texto);
    }

    QStringList itens(const char *nome)
    {
        QStringList textos;
        for (int i = 0; i < lista(nome)->count(); ++i)
            textos.append(lista(nome)->itemText(i));
        return textos;
    }

    QList<QVariantList> gravados(const char *colunas = "CODIGO, RAZAOSOC")
    {
        return linhas(QStringLiteral("SELECT %1 FROM CLIENTES ORDER BY CODIGO").arg(QLatin1String(colunas)));
    }
};

QVariantList linha(const char *codigo, const char *nome)
{
    return {QString::fromUtf8(codigo), QString::fromUtf8(nome)};
}

TEST_F(ClientesTest, EstadosDosControles)
{
    cliente("AAA", "ALFA");
    abre();
    // Which controls the user can use in each state; the code field's being enabled is the
    // window's inclusion flag.
    const char *controles[] = {"EditCODIGO", "DBEditRAZAOSOC", "DBEditCGC", "DBLookupComboBoxALUGUEL",
                               "ButValores", "ButGravar", "ButIncluir", "ButEditar", "ButExcluir",
                               "ButLocalizar", "DBNavegador", "RadioGroupORDEM", "ButCancelar",
                               "ButFechar"};
    struct Estado { const char *nome; std::function<void()> entra; QList<bool> ligados; };
    const Estado estados[] = {
        {"consulta", [] {},
         {false, false, false, false, false, false, true, true, true, true, true, true, true, true}},
        {"inclusão", [this] { clica(w("ButIncluir")); },
         {true, true, true, true, true, true, false, false, false, false, false, false, true, true}},
        {"cancelada", [this] { clica(w("ButCancelar")); },
         {false, false, false, false, false, false, true, true, true, true, true, true, true, true}},
        {"edição", [this] { clica(w("ButEditar")); },
         {false, true, true, true, true, true, false, false, false, false, false, false, true, true}},
    };
    for (const Estado &estado : estados) {
        SCOPED_TRACE(estado.nome);
        estado.entra();
        for (int i = 0; i < int(std::size(controles)); ++i)
            EXPECT_EQ(w(controles[i])->isEnabled(), estado.ligados[i]) << controles[i];
        EXPECT_EQ(F_Clientes->EmInclusao(), estado.ligados[0]);
        EXPECT_EQ(codigo()->palette().color(QPalette::Base),
                  QApplication::palette().color(estado.ligados[0] ? QPalette::Base : QPalette::Window));
    }
    // The record is begun at Incluir and put into edit at Editar.
    EXPECT_EQ(tabela()->state(), Dataset::State::Edit);
    EXPECT_TRUE(campo("DBEditRAZAOSOC")->hasFocus());
    EXPECT_EQ(codigo()->text(), "AAA");
}

TEST_F(ClientesTest, IncluiComEnterDeCampoEmCampoEGravaComoDigitado)
{
    valor("0007", 350);
    listaDeTipos("MENSAL\nTRIMESTRAL\n");
    abre();
    EXPECT_EQ(TotalRegistros, 0);
    EXPECT_FALSE(w("ButEditar")->isEnabled());
    EXPECT_FALSE(w("ButExcluir")->isEnabled());
    EXPECT_TRUE(w("ButIncluir")->hasFocus());

    clica(w("ButIncluir"));
    EXPECT_EQ(tabela()->state(), Dataset::State::Insert);
    EXPECT_TRUE(codigo()->hasFocus());
    // Each field in turn, Enter moving on as Tab does; quotes and accents as typed, the
    // code, the name and the town in capitals.
    digita(QStringLiteral("d'a"));
    tecla(Qt::Key_Return);
    digita(QStringLiteral("joão d'ávila & \"cia\""));
    tecla(Qt::Key_Return);
    digita(QStringLiteral("Rua São João, nº 5"));
    tecla(Qt::Key_Return);
    digita(QStringLiteral("12-B"));
    tecla(Qt::Key_Return);
    digita(QStringLiteral("são paulo"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco()->objectName(), "DBComboBoxESTADO");
    digita(QStringLiteral("SP"));
    tecla(Qt::Key_Return);
    digita(QStringLiteral("(11) 3333-4444"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco()->objectName(), "DBEditCGC");
    digita(QStringLiteral("11222333000181"));
    EXPECT_EQ(campo("DBEditCGC")->displayText(), "11.222.333/0001-81");
    tecla(Qt::Key_Return);
    digita(QStringLiteral("110.042.490.1"));
    tecla(Qt::Key_Return);
    digita(QStringLiteral("123456789012"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco()->objectName(), "DBComboBoxTIPO_COBRANCA");
    digita(QStringLiteral("T"));
    tecla(Qt::Key_Return);
    digita(QStringLiteral("7"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(campo("DBEditALUGUEL")->text(), "0007");
    EXPECT_EQ(lista("DBLookupComboBoxALUGUEL")->currentText(), "350,00");
    EXPECT_EQ(foco()->objectName(), "DBLookupComboBoxALUGUEL");
    tecla(Qt::Key_Return);  // Enter never saves: it moves on to Gravar
    EXPECT_EQ(foco()->objectName(), "ButGravar");
    EXPECT_TRUE(gravados().isEmpty());
    EXPECT_TRUE(textos().isEmpty());
    tecla(Qt::Key_Return);  // and there presses it

    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(gravados("CODIGO, RAZAOSOC, ENDERECO, NUMEND, CIDADE, ESTADO, TELEFONE, INSCEST, CGC, "
                       "CEI, ALUGUEL, TIPO_COBRANCA"),
              QList<QVariantList>({{"D'A", QStringLiteral("JOÃO D'ÁVILA & \"CIA\""),
                                    QStringLiteral("Rua São João, nº 5"), "12-B",
                                    QStringLiteral("SÃO PAULO"), "SP", "(11) 3333-4444",
                                    "110.042.490.1", "11222333000181", "123456789012", "0007",
                                    "TRIMESTRAL"}}));
    EXPECT_FALSE(F_Clientes->EmEntrada());
    EXPECT_EQ(tabela()->state(), Dataset::State::Browse);
    EXPECT_EQ(TotalRegistros, 1);
    EXPECT_TRUE(w("ButEditar")->isEnabled());
    EXPECT_TRUE(w("ButExcluir")->isEnabled());
    EXPECT_EQ(codigo()->text(), "D'A");
    EXPECT_EQ(campo("DBEditRAZAOSOC")->text(), QStringLiteral("JOÃO D'ÁVILA & \"CIA\""));
    EXPECT_TRUE(w("ButIncluir")->hasFocus());
}

TEST_F(ClientesTest, VerificacoesDaGravacaoNaOrdemComMensagemEFoco)
{
    valor("0001", 100);
    abre();
    clica(w("ButIncluir"));
    struct Caso { const char *codigo; const char *nome; const char *aluguel; const char *mensagem; const char *foco; };
    const Caso casos[] = {
        {"", "", "", "Necessário informar o Código do Cliente!", "EditCODIGO"},
        {"", "ALFA", "0001", "Necessário informar o Código do Cliente!", "EditCODIGO"},
        {"AAA", "", "0001", "Necessário informar o Nome do Cliente!", "DBEditRAZAOSOC"},
        {"AAA", "ALFA", "", "Valor de Honorário inexistente na tabela! Consulte-a.", "DBLookupComboBoxALUGUEL"},
        {"AAA", "ALFA", "2", "Valor de Honorário inexistente na tabela! Consulte-a.", "DBLookupComboBoxALUGUEL"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        escreve("EditCODIGO", QString::fromUtf8(c.codigo));
        escreve("DBEditRAZAOSOC", QString::fromUtf8(c.nome));
        escreve("DBEditALUGUEL", QString::fromUtf8(c.aluguel));
        controle<QPushButton>(F_Clientes, "ButGravar")->click();  // Alt+G: no field is left
        const auto mostradas = caixas();
        ASSERT_EQ(mostradas.size(), 1);
        EXPECT_EQ(mostradas[0].icon, Dialogs::Icon::Information);
        EXPECT_EQ(mostradas[0].title, "Informação ANA");
        EXPECT_EQ(mostradas[0].text, c.mensagem);
        EXPECT_EQ(foco()->objectName(), c.foco);
        // The entry stays as typed, in the inclusion state, and nothing is written.
        EXPECT_TRUE(F_Clientes->EmInclusao());
        EXPECT_EQ(tabela()->state(), Dataset::State::Insert);
        EXPECT_EQ(codigo()->text(), c.codigo);
        EXPECT_EQ(campo("DBEditRAZAOSOC")->text(), c.nome);
        EXPECT_TRUE(gravados().isEmpty());
    }
    EXPECT_EQ(campo("DBEditALUGUEL")->text(), "0002");  // filled, and still no such fee

    // Saved without leaving the fee field, a short code is filled all the same.
    escreve("DBEditALUGUEL", QStringLiteral("1"));
    controle<QPushButton>(F_Clientes, "ButGravar")->click();
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(gravados("CODIGO, RAZAOSOC, ALUGUEL"), QList<QVariantList>({{"AAA", "ALFA", "0001"}}));
}

TEST_F(ClientesTest, CodigoHonorarioCompletadoComZerosEListaPorValor)
{
    valor("0007", 350);
    valor("0012", 1234.5);
    cliente("AAA", "ALFA", "0012");
    abre();
    auto *honorarios = lista("DBLookupComboBoxALUGUEL");
    EXPECT_EQ(itens("DBLookupComboBoxALUGUEL"), QStringList({"350,00", "1.234,50"}));
    EXPECT_EQ(honorarios->currentText(), "1.234,50");  // the current client's fee

    clica(w("ButEditar"));
    escreve("DBEditALUGUEL", QStringLiteral("7"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(campo("DBEditALUGUEL")->text(), "0007");
    EXPECT_EQ(tabela()->fieldValue("ALUGUEL").toString(), "0007");
    EXPECT_EQ(honorarios->currentText(), "350,00");

    // Chosen by its value, the fee puts its code into the field.
    EXPECT_TRUE(honorarios->hasFocus());
    tecla(Qt::Key_Down);
    EXPECT_EQ(campo("DBEditALUGUEL")->text(), "0012");

    // A code with no fee value shows no value.
    escreve("DBEditALUGUEL", QStringLiteral("9"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(campo("DBEditALUGUEL")->text(), "0009");
    EXPECT_EQ(honorarios->currentIndex(), -1);

    escreve("DBEditALUGUEL", QStringLiteral("12"));
    clica(w("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(gravados("CODIGO, ALUGUEL"), QList<QVariantList>({{"AAA", "0012"}}));
    EXPECT_EQ(honorarios->currentText(), "1.234,50");
}

TEST_F(ClientesTest, CnpjNumericoAlfanumericoEErrado)
{
    valor("0001", 100);
    abre();
    clica(w("ButIncluir"));
    digita("AAA");
    struct Caso { const char *digitado; const char *mostrado; const char *guardado; bool certo; };
    const Caso casos[] = {
        {"11222333000181", "11.222.333/0001-81", "11222333000181", true},
        {"11222333000182", "11.222.333/0001-82", "11222333000182", false},  // check digit
        {"12abc34501de35", "12.ABC.345/01DE-35", "12ABC34501DE35", true},  // typed in small letters
        {"12ABC34501DE36", "12.ABC.345/01DE-36", "12ABC34501DE36", false},
        {"12ABC34501DEAB", "12.ABC.345/01DE-__", "12ABC34501DE", false},   // letters not in the check digits
        {"1122", "11.22_.___/____-__", "1122", false},
        {"", "__.___.___/____-__", "", false},
        {"00000000000000", "00.000.000/0000-00", "00000000000000", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        escreve("DBEditCGC", QString::fromUtf8(c.digitado));
        EXPECT_EQ(campo("DBEditCGC")->displayText(), c.mostrado);
        EXPECT_EQ(tabela()->fieldValue("CGC").toString(), c.guardado);
        tecla(Qt::Key_Tab);
        if (c.certo) {
            EXPECT_TRUE(textos().isEmpty());
            EXPECT_EQ(foco()->objectName(), "DBEditINSCEST");
        } else {
            EXPECT_EQ(textos(), QStringList({"O Nº do CNPJ está incorreto!"}));
            EXPECT_EQ(foco()->objectName(), "DBEditCGC");
        }
    }
    escreve("DBEditCGC", QStringLiteral("12ABC34501DE35"));
    escreve("DBEditRAZAOSOC", QStringLiteral("ALFA"));
    escreve("DBEditALUGUEL", QStringLiteral("1"));
    clica(w("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(gravados("CODIGO, CGC"), QList<QVariantList>({{"AAA", "12ABC34501DE35"}}));
    EXPECT_EQ(campo("DBEditCGC")->displayText(), "12.ABC.345/01DE-35");
}

} // namespace
