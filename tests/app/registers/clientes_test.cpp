// The client register: bound fields, the CNPJ mask and check, the fee code and its list,
// the billing types from the list file, the search, the navigator, the reference check
// before a delete, and the register pattern as this window uses it.
#include "programtest.h"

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
#include <QDir>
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
    // Inserts a client row directly into the database. An empty fee code is written as a null
    // QVariant, so ALUGUEL is NULL rather than an empty string, as it is for a client that never
    // had a fee.
    void cliente(const QString &codigo, const QString &nome, const QString &aluguel = {})
    {
        inserir(QStringLiteral("CLIENTES"),
                {QStringLiteral("CODIGO"), QStringLiteral("RAZAOSOC"), QStringLiteral("ALUGUEL")},
                {codigo, nome, aluguel.isEmpty() ? QVariant() : QVariant(aluguel)});
    }

    // Inserts a fee row. The code is passed already in the four-character form that the window
    // pads short codes to, so a typed "7" can find "0007".
    void valor(const QString &codigo, double honorario)
    {
        inserir(QStringLiteral("VALORES"), {QStringLiteral("CODIGO_HO"), QStringLiteral("VR_HONORA")},
                {codigo, honorario});
    }

    // Inserts a bill for a client. Only the client code, month and year are set, which is enough
    // for the reference check to refuse deleting that client.
    void cobranca(const QString &cliente, const QString &mes, const QString &ano)
    {
        inserir(QStringLiteral("COBRANCA"),
                {QStringLiteral("COD_CLI"), QStringLiteral("MES"), QStringLiteral("ANO")},
                {cliente, mes, ano});
    }

    // Writes the billing-type list file into the test folder, replacing any earlier content. The
    // bytes are written exactly as given so that encodings and line endings can be tested.
    // ASSERT_TRUE in a void helper only returns from the helper when the open fails, and QFile
    // closes the file when it goes out of scope.
    void listaDeTipos(const QByteArray &conteudo)
    {
        QFile arquivo(pasta.filePath(QStringLiteral("tabelatipocobranca.txt")));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        arquivo.write(conteudo);
    }

    // Logs in and opens the window through the main window's command.
    TF_Clientes *abre()
    {
        // Expects the window to exist after the menu command and returns it even if null. The
        // expectation then records the failure instead of aborting the test here.
        entra();
        menu->Clientes2Click();
        EXPECT_NE(F_Clientes, nullptr);
        return F_Clientes;
    }

    // Lookups by object name on the open window. Each call searches again, so they also work after
    // the window has been prepared again.
    QWidget *w(const char *nome) { return controle(F_Clientes, nome); }
    QLineEdit *campo(const char *nome) { return controle<QLineEdit>(F_Clientes, nome); }
    QComboBox *lista(const char *nome) { return controle<QComboBox>(F_Clientes, nome); }
    QLineEdit *codigo() { return campo("EditCODIGO"); }
    QTabWidget *paginas() { return controle<QTabWidget>(F_Clientes, "PageControl1"); }
    // The dataset belongs to the tables module, not to the window. That is why its state and
    // record count can still be checked after the window is closed.
    Dataset *tabela() { return F_Tabelas->TbClientes; }

    // Types into a field as the user does: the field takes the focus (the one it leaves
    // runs its exit), its text is selected and overwritten.
    void escreve(const char *nome, const QString &texto)
    {
        // Focusing first matters: moving the focus runs the exit handler of the field being left,
        // so escreve also triggers the checks a user would trigger.
        QLineEdit *edit = campo(nome);
        edit->setFocus();
        edit->selectAll();
        // Typing an empty string would leave the selected text in place, so Delete is pressed to
        // clear the field instead.
        if (texto.isEmpty())
            tecla(Qt::Key_Delete);
        else
            digita(texto);
    }

    // Collects the item texts of a combo box in display order, for comparison with whole expected
    // lists.
    QStringList itens(const char *nome)
    {
        QStringList textos;
        for (int i = 0; i < lista(nome)->count(); ++i)
            textos.append(lista(nome)->itemText(i));
        return textos;
    }

    // Reads committed rows straight from the database, so it shows only what a save actually wrote
    // and not what the dataset holds in its buffer. The column text is pasted into the SQL as is,
    // which lets callers pass expressions such as COALESCE, and ORDER BY CODIGO keeps row order
    // fixed.
    QList<QVariantList> gravados(const char *colunas = "CODIGO, RAZAOSOC")
    {
        return linhas(QStringLiteral("SELECT %1 FROM CLIENTES ORDER BY CODIGO").arg(QLatin1String(colunas)));
    }
};

// Builds an expected code-and-name row. The UTF-8 decoding lets accented literals compare equal to
// what the database returns.
QVariantList linha(const char *codigo, const char *nome)
{
    return {QString::fromUtf8(codigo), QString::fromUtf8(nome)};
}

TEST_F(ClientesTest, IncluiComEnterDeCampoEmCampoEGravaComoDigitado)
{
    // Fee 0007 exists, so typing "7" in the fee field later resolves to a real fee with a shown
    // value.
    valor("0007", 350);
    // Two types in the list file, so typing "T" in the type combo selects TRIMESTRAL.
    listaDeTipos("MENSAL\nTRIMESTRAL\n");
    abre();
    // With no records, Editar and Excluir start disabled and Incluir has the focus.
    EXPECT_EQ(TotalRegistros, 0);
    EXPECT_FALSE(w("ButEditar")->isEnabled());
    EXPECT_FALSE(w("ButExcluir")->isEnabled());
    EXPECT_TRUE(w("ButIncluir")->hasFocus());

    // Incluir puts the dataset into Insert and moves the focus to the code field, so typing can
    // start at once.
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
    digita(QStringLiteral("Jardim São Luís"));
    tecla(Qt::Key_Return);
    // After the district the focus lands on the CEP field, which confirms the Enter order through
    // the address fields.
    EXPECT_EQ(foco()->objectName(), "DBEditCEP");
    digita(QStringLiteral("01310-100"));  // the hyphen typed or not, the CEP is its digits
    tecla(Qt::Key_Return);
    digita(QStringLiteral("são paulo"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco()->objectName(), "DBComboBoxESTADO");
    digita(QStringLiteral("SP"));
    tecla(Qt::Key_Return);
    digita(QStringLiteral("(11) 3333-4444"));
    tecla(Qt::Key_Return);
    digita(QStringLiteral("financeiro@joao.com.br"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco()->objectName(), "DBEditCGC");
    // Fourteen digits typed into the CNPJ field show through its mask as 11.222.333/0001-81. Only
    // the digits are stored, as the saved row below shows.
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
    // A one-digit fee code is padded with zeros to "0007" when the field is left. The lookup then
    // shows that fee's value formatted with a comma decimal separator, "350,00".
    digita(QStringLiteral("7"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(campo("DBEditALUGUEL")->text(), "0007");
    EXPECT_EQ(lista("DBLookupComboBoxALUGUEL")->currentText(), "350,00");
    EXPECT_EQ(foco()->objectName(), "DBLookupComboBoxALUGUEL");
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco()->objectName(), "DBEditDIA_VENCIMENTO");
    digita(QStringLiteral("31"));
    tecla(Qt::Key_Return);  // Enter never saves: it moves on to Gravar
    EXPECT_EQ(foco()->objectName(), "ButGravar");
    // Until Gravar is pressed, nothing reaches the database and no message box has been shown.
    EXPECT_TRUE(gravados().isEmpty());
    EXPECT_TRUE(textos().isEmpty());
    tecla(Qt::Key_Return);  // and there presses it

    EXPECT_TRUE(textos().isEmpty());
    // The stored row shows the rules field by field. The code, name and town are upper-cased. The
    // address, number, district, e-mail and state registration are kept as typed. The CEP and CNPJ
    // are kept as digits only, 01310-100 becoming 01310100. The due day is stored as the integer
    // 31.
    EXPECT_EQ(gravados("CODIGO, RAZAOSOC, ENDERECO, NUMEND, CIDADE, ESTADO, TELEFONE, INSCEST, CGC, "
                       "CEI, ALUGUEL, TIPO_COBRANCA, BAIRRO, CEP, EMAIL, DIA_VENCIMENTO"),
              QList<QVariantList>({{"D'A", QStringLiteral("JOÃO D'ÁVILA & \"CIA\""),
                                    QStringLiteral("Rua São João, nº 5"), "12-B",
                                    QStringLiteral("SÃO PAULO"), "SP", "(11) 3333-4444",
                                    "110.042.490.1", "11222333000181", "123456789012", "0007",
                                    "TRIMESTRAL", QStringLiteral("Jardim São Luís"), "01310100",
                                    "financeiro@joao.com.br", 31}}));
    // After a successful save the window leaves entry mode, the dataset is back in Browse, the
    // total is 1, and Editar and Excluir become enabled.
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
    // One save attempt per case: the values for the six checked fields, the single expected
    // message and the field that must get the focus afterwards.
    struct Caso {
        const char *codigo, *nome, *aluguel, *cep, *email, *dia;
        const char *mensagem;
        const char *foco;
    };
    const char *cepErrado = "O CEP está incorreto! Informe os 8 dígitos, com ou sem o hífen (ex.: 01310-100).";
    const char *emailErrado = "O E-mail está incorreto! Informe um endereço como nome@empresa.com.br, com um só @ e sem espaços.";
    const char *diaErrado = "O Dia de Vencimento deve ser um dia do mês, de 1 a 31!";
    // Each row fixes the failure of the row before it, so the rows walk through the checks in
    // their order: code, name, fee, CEP, e-mail, due day. The fee is refused when empty and for
    // "2", since only fee 0001 exists. The CEP "0131010" has seven digits. The e-mails lack a dot
    // after the @, contain a space, or have a doubled @. The days 32 and 0 fall outside 1 to 31.
    const Caso casos[] = {
        {"", "", "", "", "", "", "Necessário informar o Código do Cliente!", "EditCODIGO"},
        {"", "ALFA", "0001", "", "", "", "Necessário informar o Código do Cliente!", "EditCODIGO"},
        {"AAA", "", "0001", "", "", "", "Necessário informar o Nome do Cliente!", "DBEditRAZAOSOC"},
        {"AAA", "ALFA", "", "", "", "", "Valor de Honorário inexistente na tabela! Consulte-a.", "DBLookupComboBoxALUGUEL"},
        {"AAA", "ALFA", "2", "", "", "", "Valor de Honorário inexistente na tabela! Consulte-a.", "DBLookupComboBoxALUGUEL"},
        {"AAA", "ALFA", "1", "0131010", "", "", cepErrado, "DBEditCEP"},
        {"AAA", "ALFA", "1", "01310100", "joao@empresa", "", emailErrado, "DBEditEMAIL"},
        {"AAA", "ALFA", "1", "01310100", "joao @empresa.com", "", emailErrado, "DBEditEMAIL"},
        {"AAA", "ALFA", "1", "01310100", "joao@@empresa.com", "", emailErrado, "DBEditEMAIL"},
        {"AAA", "ALFA", "1", "01310100", "joao@empresa.com", "32", diaErrado, "DBEditDIA_VENCIMENTO"},
        {"AAA", "ALFA", "1", "01310100", "joao@empresa.com", "0", diaErrado, "DBEditDIA_VENCIMENTO"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        escreve("EditCODIGO", QString::fromUtf8(c.codigo));
        escreve("DBEditRAZAOSOC", QString::fromUtf8(c.nome));
        escreve("DBEditALUGUEL", QString::fromUtf8(c.aluguel));
        escreve("DBEditCEP", QString::fromUtf8(c.cep));
        escreve("DBEditEMAIL", QString::fromUtf8(c.email));
        escreve("DBEditDIA_VENCIMENTO", QString::fromUtf8(c.dia));
        // Clicking the button object directly moves no focus, so no field exit runs. Every check
        // in the table must therefore be made by the save itself.
        controle<QPushButton>(F_Clientes, "ButGravar")->click();  // Alt+G: no field is left
        const auto mostradas = caixas();
        // Each case expects exactly one box: the first failing check stops the save before any
        // later check can report.
        ASSERT_EQ(mostradas.size(), 1);
        EXPECT_EQ(mostradas[0].icon, Dialogs::Icon::Information);
        EXPECT_EQ(mostradas[0].title, "Informação ANA");
        EXPECT_EQ(mostradas[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(foco()->objectName(), c.foco);
        // The entry stays as typed, in the inclusion state, and nothing is written.
        EXPECT_TRUE(F_Clientes->EmInclusao());
        EXPECT_EQ(tabela()->state(), Dataset::State::Insert);
        EXPECT_EQ(codigo()->text(), c.codigo);
        EXPECT_EQ(campo("DBEditRAZAOSOC")->text(), c.nome);
        // The CEP field may display a hyphen, so it is removed before comparing with the digits
        // given in the case.
        EXPECT_EQ(campo("DBEditCEP")->text().remove(QLatin1Char('-')), c.cep);
        EXPECT_EQ(campo("DBEditEMAIL")->text(), QString::fromUtf8(c.email));
        EXPECT_EQ(campo("DBEditDIA_VENCIMENTO")->text(), c.dia);
        EXPECT_TRUE(gravados().isEmpty());
    }

    // Saved without leaving the fee field, a short code is filled all the same.
    escreve("DBEditALUGUEL", QStringLiteral("2"));
    // An empty due day is accepted and is saved as NULL, as the last check of this test confirms.
    escreve("DBEditDIA_VENCIMENTO", QString());
    controle<QPushButton>(F_Clientes, "ButGravar")->click();
    ASSERT_EQ(caixas().size(), 1);
    EXPECT_EQ(campo("DBEditALUGUEL")->text(), "0002");  // filled, and still no such fee
    escreve("DBEditALUGUEL", QStringLiteral("1"));
    controle<QPushButton>(F_Clientes, "ButGravar")->click();
    EXPECT_TRUE(textos().isEmpty());
    // This save is expected to pass every check, so the row appears with the fee code padded to
    // 0001.
    const QList<QVariantList> gravado = gravados("CODIGO, RAZAOSOC, ALUGUEL, CEP, EMAIL, DIA_VENCIMENTO");
    ASSERT_EQ(gravado.size(), 1);
    // Only the first five columns are compared here; the due day is checked separately because it
    // must be null rather than any value.
    EXPECT_EQ(gravado[0].mid(0, 5), QVariantList({"AAA", "ALFA", "0001", "01310100", "joao@empresa.com"}));
    EXPECT_TRUE(gravado[0][5].isNull());  // the day emptied: none
}

// A database made before the scripts of the payer's data and the due day: their fields are
// not shown, and a client is saved as before.
TEST_F(ClientesTest, BaseSemAsColunasNovasNaoAsMostraEGravaComoAntes)
{
    // Drops the four newer columns to imitate an older database. banco.execute returns an error
    // text, which is empty on success.
    for (const char *coluna : {"DIA_VENCIMENTO", "CEP", "BAIRRO", "EMAIL"}) {
        const QString erro = banco.execute(QStringLiteral("ALTER TABLE CLIENTES DROP %1").arg(QLatin1String(coluna)));
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    }
    valor("0001", 100);
    abre();
    // Both the edit and its label must be hidden for each dropped column, so no field is left
    // bound to a column that does not exist.
    for (const char *nome : {"DBEditDIA_VENCIMENTO", "LabelDIA_VENCIMENTO", "DBEditCEP", "LabelCEP",
                             "DBEditBAIRRO", "LabelBAIRRO", "DBEditEMAIL", "LabelEMAIL"})
        EXPECT_FALSE(w(nome)->isVisible()) << nome;
    clica(w("ButIncluir"));
    escreve("EditCODIGO", QStringLiteral("AAA"));
    escreve("DBEditRAZAOSOC", QStringLiteral("ALFA"));
    escreve("DBEditALUGUEL", QStringLiteral("1"));
    controle<QPushButton>(F_Clientes, "ButGravar")->click();
    EXPECT_TRUE(textos().isEmpty());
    // The save writes only the columns that exist, and the fee code is still padded as usual.
    EXPECT_EQ(gravados("CODIGO, RAZAOSOC, ALUGUEL"), QList<QVariantList>({{"AAA", "ALFA", "0001"}}));
}

TEST_F(ClientesTest, CodigoHonorarioCompletadoComZerosEListaPorValor)
{
    // Two fees and a client using 0012, so the lookup opens on the current client's fee value.
    valor("0007", 350);
    valor("0012", 1234.5);
    cliente("AAA", "ALFA", "0012");
    abre();
    auto *honorarios = lista("DBLookupComboBoxALUGUEL");
    // The lookup lists fee values, not codes, formatted with a dot for thousands and a comma for
    // decimals: 1234.5 shows as "1.234,50".
    EXPECT_EQ(itens("DBLookupComboBoxALUGUEL"), QStringList({"350,00", "1.234,50"}));
    EXPECT_EQ(honorarios->currentText(), "1.234,50");  // the current client's fee

    clica(w("ButEditar"));
    escreve("DBEditALUGUEL", QStringLiteral("7"));
    // Tab leaves the field. The code is then padded, written into the dataset's ALUGUEL field and
    // matched in the lookup, which moves to "350,00".
    tecla(Qt::Key_Tab);
    EXPECT_EQ(campo("DBEditALUGUEL")->text(), "0007");
    EXPECT_EQ(tabela()->fieldValue("ALUGUEL").toString(), "0007");
    EXPECT_EQ(honorarios->currentText(), "350,00");

    // Chosen by its value, the fee puts its code into the field.
    EXPECT_TRUE(honorarios->hasFocus());
    // Down moves from 350,00 to 1.234,50, and the code of that fee, 0012, is written back into the
    // code field.
    tecla(Qt::Key_Down);
    EXPECT_EQ(campo("DBEditALUGUEL")->text(), "0012");

    // A code with no fee value shows no value.
    escreve("DBEditALUGUEL", QStringLiteral("9"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(campo("DBEditALUGUEL")->text(), "0009");
    EXPECT_EQ(honorarios->currentIndex(), -1);

    // "12" is padded when saved, and the lookup follows the saved code back to "1.234,50".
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
    // One CNPJ entry per case: the typed text, the masked display with "_" for empty positions,
    // the value stored in the dataset, and whether leaving the field passes the check.
    struct Caso { const char *digitado; const char *mostrado; const char *guardado; bool certo; };
    // Letters are accepted in the first twelve positions and are upper-cased. The last two
    // positions take digits only, so "AB" there is dropped and the stored value is twelve
    // characters long. A partial or empty entry fails the check, and fourteen zeros pass it.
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
        // The check runs when the field is left. An invalid number shows one message and keeps the
        // focus on the CNPJ field; a valid one moves on to the state registration.
        tecla(Qt::Key_Tab);
        if (c.certo) {
            EXPECT_TRUE(textos().isEmpty());
            EXPECT_EQ(foco()->objectName(), "DBEditINSCEST");
        } else {
            EXPECT_EQ(textos(), QStringList({"O Nº do CNPJ está incorreto!"}));
            EXPECT_EQ(foco()->objectName(), "DBEditCGC");
        }
    }
    // The alphanumeric CNPJ is saved without its mask and shown with the mask again after the
    // save.
    escreve("DBEditCGC", QStringLiteral("12ABC34501DE35"));
    escreve("DBEditRAZAOSOC", QStringLiteral("ALFA"));
    escreve("DBEditALUGUEL", QStringLiteral("1"));
    clica(w("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(gravados("CODIGO, CGC"), QList<QVariantList>({{"AAA", "12ABC34501DE35"}}));
    EXPECT_EQ(campo("DBEditCGC")->displayText(), "12.ABC.345/01DE-35");
}

TEST_F(ClientesTest, CodigoJaExistenteRecomecaAInclusao)
{
    cliente("AAA", "ALFA");
    abre();
    clica(w("ButIncluir"));
    // The code field turns typed letters into capitals, so "aaa" collides with the existing AAA.
    digita("aaa");  // the same code in small letters
    EXPECT_EQ(codigo()->text(), "AAA");
    // Leaving a code that already exists shows the message, clears the code and the typed fields,
    // and keeps the inclusion going with the focus on the code.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(textos(), QStringList({"Registro já existente!"}));
    EXPECT_TRUE(F_Clientes->EmInclusao());
    EXPECT_EQ(tabela()->state(), Dataset::State::Insert);
    EXPECT_EQ(codigo()->text(), "");
    EXPECT_TRUE(codigo()->hasFocus());
    EXPECT_EQ(campo("DBEditRAZAOSOC")->text(), "");

    // A free code goes on with the record begun at Incluir, and what was typed into it stays
    // when the user comes back to change the code.
    digita("bbb");
    tecla(Qt::Key_Tab);
    EXPECT_TRUE(textos().isEmpty());
    digita("BETA");
    // Changing the code of a record already started leaves the typed name in place; the new code
    // is checked again when the field is left.
    escreve("EditCODIGO", QStringLiteral("bbc"));
    tecla(Qt::Key_Tab);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(campo("DBEditRAZAOSOC")->text(), "BETA");
    // Leaving an empty code checks nothing.
    escreve("EditCODIGO", QString());
    tecla(Qt::Key_Tab);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(campo("DBEditRAZAOSOC")->text(), "BETA");
    escreve("EditCODIGO", QStringLiteral("bbc"));
    tecla(Qt::Key_Tab);
    // Leaving the code field writes nothing; the typed name exists only in the dataset's buffer
    // until saved.
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("AAA", "ALFA")}));
    EXPECT_EQ(tabela()->fieldValue("RAZAOSOC").toString(), "BETA");
}

TEST_F(ClientesTest, ProcuraPeloNomeOuPeloCodigoNaOrdemEmVigor)
{
    cliente("AAA", "ZETA LTDA");
    cliente("BBB", "ALFA SA");
    cliente("CCC", "MEIO E CIA");
    cliente("DDD", "MEIA LUA");
    abre();
    auto &dialogos = ScriptedDialogs::instance();
    // Choosing the name order sorts the dataset by RAZAOSOC and moves to the first record in that
    // order, so BBB with ALFA SA is shown.
    clica(controle(F_Clientes, "RadioGroupORDEMNome"));
    EXPECT_EQ(tabela()->indexFieldNames(), "RAZAOSOC");
    EXPECT_EQ(codigo()->text(), "BBB");  // ALFA SA comes first by name

    // One search per case: the order to use, the scripted answer (nullopt cancels the input box),
    // the prompt expected for that order, and the code expected afterwards.
    struct Caso { const char *ordem; std::optional<QString> resposta; const char *pergunta; const char *codigo; };
    // The search lands on the first record at or after the answer in the current order. "mei"
    // finds MEIA LUA, which sorts before MEIO E CIA. "ZZ", after every name, ends on the last
    // record, and a cancelled search leaves the record unchanged.
    const Caso casos[] = {
        {"RadioGroupORDEMNome", QStringLiteral("MEIO"), "Nome do Cliente:", "CCC"},
        {"RadioGroupORDEMNome", QStringLiteral("mei"), "Nome do Cliente:", "DDD"},  // MEIA before MEIO
        {"RadioGroupORDEMNome", std::nullopt, "Nome do Cliente:", "DDD"},           // cancelled: stays
        {"RadioGroupORDEMNome", QStringLiteral("ZZ"), "Nome do Cliente:", "AAA"},   // after all: the last
        {"RadioGroupORDEMCodigo", QStringLiteral("C"), "Código do Cliente:", "CCC"},
        {"RadioGroupORDEMCodigo", QStringLiteral("bbb"), "Código do Cliente:", "BBB"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.resposta.value_or(QStringLiteral("(cancelado)")).toStdString());
        auto *ordem = controle<QRadioButton>(F_Clientes, c.ordem);
        // The radio button is clicked only when it is not already checked, so each case switches
        // the order only when needed.
        if (!ordem->isChecked())
            clica(ordem);
        // RespostaDaPesquisa is preset to a value no case uses, so the check below proves the
        // window stored this search's answer, or an empty string on cancel.
        RespostaDaPesquisa = QStringLiteral("ABC123");
        dialogos.answerInput(c.resposta);
        clica(w("ButLocalizar"));
        const auto mostradas = caixas();
        ASSERT_EQ(mostradas.size(), 1);
        EXPECT_EQ(mostradas[0].kind, ScriptedDialogs::Kind::Input);
        EXPECT_EQ(mostradas[0].title, "Informe");
        EXPECT_EQ(mostradas[0].text, c.pergunta);
        // The stored answer is kept as typed, in small letters too, even though the search still
        // matches the capitalised names and codes.
        EXPECT_EQ(RespostaDaPesquisa, c.resposta.value_or(QString()));  // the answer, as typed
        EXPECT_EQ(codigo()->text(), c.codigo);
        EXPECT_EQ(tabela()->fieldValue("CODIGO").toString(), c.codigo);
    }
}

TEST_F(ClientesTest, ExclusaoRecusadaEnquantoHouverCobranca)
{
    cliente("AAA", "ALFA");
    cliente("BBB", "BETA");
    cobranca("AAA", QStringLiteral("Março"), "2021");
    abre();
    // A client with a bill of any month stays, without a question.
    clica(w("ButExcluir"));
    const auto mostradas = caixas();
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_EQ(mostradas[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(mostradas[0].text,
              "Exclusão não permitida no momento pois existe registro de cobrança para o cliente!");
    EXPECT_TRUE(w("ButIncluir")->hasFocus());
    EXPECT_EQ(codigo()->text(), "AAA");
    EXPECT_EQ(gravados().size(), 2);

    // One without bills goes after the confirmation, whose default is Não.
    controle<QToolButton>(F_Clientes, "DBNavegadorProximo")->click();
    EXPECT_EQ(codigo()->text(), "BBB");
    // The scripted answer "no" leaves the row and the current record unchanged; the question's
    // default button is Não.
    ScriptedDialogs::instance().answerQuestion(false);
    clica(w("ButExcluir"));
    auto perguntas = caixas();
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_EQ(perguntas[0].kind, ScriptedDialogs::Kind::Question);
    EXPECT_EQ(perguntas[0].title, "Atenção ANA");
    EXPECT_EQ(perguntas[0].text, "Confirma a exclusão do cliente BETA?");
    EXPECT_FALSE(perguntas[0].defaultYes);
    EXPECT_EQ(gravados().size(), 2);
    EXPECT_EQ(codigo()->text(), "BBB");

    // With "yes" the row is deleted, the total drops to 1 and the window shows AAA.
    ScriptedDialogs::instance().answerQuestion(true);
    clica(w("ButExcluir"));
    EXPECT_EQ(textos(), QStringList({"Confirma a exclusão do cliente BETA?"}));
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("AAA", "ALFA")}));
    EXPECT_EQ(TotalRegistros, 1);
    EXPECT_EQ(codigo()->text(), "AAA");
    EXPECT_TRUE(w("ButIncluir")->hasFocus());
    // The bill belongs to AAA and is left untouched by deleting BBB.
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM COBRANCA"), QList<QVariantList>({{1}}));
}

TEST_F(ClientesTest, EscDescartaInclusaoEEdicaoEditarGrava)
{
    valor("0001", 100);
    cliente("AAA", "ALFA", "0001");
    cliente("BBB", "BETA", "0001");
    abre();
    // The window is on the last record, BBB, when Incluir starts. Esc then returns to the first
    // record, AAA, not to the record it left.
    controle<QToolButton>(F_Clientes, "DBNavegadorUltimo")->click();
    clica(w("ButIncluir"));
    digita("CCC");
    escreve("DBEditRAZAOSOC", QStringLiteral("GAMA"));
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(F_Clientes->EmEntrada());
    EXPECT_EQ(tabela()->state(), Dataset::State::Browse);
    EXPECT_EQ(tabela()->recordCount(), 2);
    EXPECT_EQ(codigo()->text(), "AAA");
    EXPECT_EQ(campo("DBEditRAZAOSOC")->text(), "ALFA");
    EXPECT_TRUE(w("ButIncluir")->hasFocus());

    controle<QToolButton>(F_Clientes, "DBNavegadorUltimo")->click();
    // Editar focuses the name field rather than the code.
    clica(w("ButEditar"));
    EXPECT_TRUE(campo("DBEditRAZAOSOC")->hasFocus());
    EXPECT_EQ(codigo()->text(), "BBB");
    // No selectAll here, so the typed text is added to the name; Esc discards it and the database
    // keeps BETA.
    digita(QStringLiteral("beta ção"));
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(F_Clientes->EmEntrada());
    EXPECT_EQ(tabela()->state(), Dataset::State::Browse);
    EXPECT_EQ(codigo()->text(), "AAA");  // back on the first record
    EXPECT_EQ(campo("DBEditRAZAOSOC")->text(), "ALFA");
    EXPECT_TRUE(w("ButIncluir")->hasFocus());
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("AAA", "ALFA"), linha("BBB", "BETA")}));

    controle<QToolButton>(F_Clientes, "DBNavegadorProximo")->click();
    clica(w("ButEditar"));
    // Selecting all makes the typed text replace the name instead of being added to it.
    campo("DBEditRAZAOSOC")->selectAll();
    digita(QStringLiteral("beta ção"));
    escreve("DBEditCIDADE", QStringLiteral("Maceió"));
    clica(w("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    // COALESCE shows AAA's null city as "-". The edited name and town are saved in capitals.
    EXPECT_EQ(gravados("CODIGO, RAZAOSOC, COALESCE(CIDADE, '-')"),
              QList<QVariantList>({{"AAA", "ALFA", "-"}, {"BBB", QStringLiteral("BETA ÇÃO"), QStringLiteral("MACEIÓ")}}));
    EXPECT_EQ(codigo()->text(), "BBB");
    EXPECT_FALSE(F_Clientes->EmEntrada());
}

TEST_F(ClientesTest, PaginaDeListagem)
{
    cliente("AAA", "ALFA");
    cliente("BBB", "BETA");
    cliente("CCC", "GAMA");
    abre();
    auto *grade = controle<QTableView>(F_Clientes, "DBGrid1");
    // Enter on the list goes back to the register page with the chosen client.
    paginas()->setCurrentIndex(1);
    grade->setFocus();
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Return);
    EXPECT_EQ(paginas()->currentIndex(), 0);
    EXPECT_EQ(codigo()->text(), "BBB");
    // So does a click on a cell.
    paginas()->setCurrentIndex(1);
    // Row 2, column 1 is the name cell of CCC in code order; clicking its centre selects CCC and
    // returns to the register page.
    const QModelIndex celula = grade->model()->index(2, 1);
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
    EXPECT_EQ(paginas()->currentIndex(), 0);
    EXPECT_EQ(codigo()->text(), "CCC");
    EXPECT_EQ(campo("DBEditRAZAOSOC")->text(), "GAMA");

    // Leaving the register page during an inclusion drops the new record, whichever field
    // had the focus, without checking it.
    clica(w("ButIncluir"));
    digita("DDD");
    escreve("DBEditRAZAOSOC", QStringLiteral("DELTA"));
    // The focus sits on the empty CNPJ field, whose exit would normally check it; the page change
    // must drop the record without that check or any message.
    campo("DBEditCGC")->setFocus();
    paginas()->setCurrentIndex(1);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_FALSE(F_Clientes->EmEntrada());
    EXPECT_EQ(tabela()->state(), Dataset::State::Browse);
    EXPECT_EQ(tabela()->recordCount(), 3);
    EXPECT_EQ(gravados().size(), 3);
    paginas()->setCurrentIndex(0);
    EXPECT_EQ(codigo()->text(), "AAA");
    EXPECT_FALSE(w("ButGravar")->isEnabled());

    // The list shows every column of the clients, titled by their labels.
    auto *cabecalho = grade->horizontalHeader();
    QStringList titulos;
    for (int i = 0; i < cabecalho->count(); ++i)
        titulos.append(cabecalho->model()->headerData(i, Qt::Horizontal).toString());
    EXPECT_EQ(titulos, QStringList({"Código", "Razão Social", "Endereço", "Nº", "Município", "UF",
                                    "Telefone", "Inscr.Estadual", "CNPJ", "CEI", "Cód.Hon.",
                                    "Tipo de Cobrança", "Dia Venc.", "CEP", "Bairro", "E-mail",
                                    "Vlr.Honorário"}));
    // The grid cannot be edited, so changes go only through the register page.
    EXPECT_EQ(grade->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(ClientesTest, NavegadorMoveEOsCamposAcompanham)
{
    cliente("AAA", "ALFA");
    cliente("BBB", "BETA");
    cliente("CCC", "GAMA");
    abre();
    struct Passo { const char *botao; const char *codigo; };
    // The Anterior step on the first record stays on AAA, which shows the navigator stops at the
    // ends instead of wrapping.
    const Passo passos[] = {{"DBNavegadorUltimo", "CCC"}, {"DBNavegadorAnterior", "BBB"},
                            {"DBNavegadorAnterior", "AAA"}, {"DBNavegadorAnterior", "AAA"},
                            {"DBNavegadorProximo", "BBB"}, {"DBNavegadorPrimeiro", "AAA"}};
    for (const Passo &p : passos) {
        SCOPED_TRACE(p.botao);
        clica(controle(F_Clientes, p.botao));
        EXPECT_EQ(codigo()->text(), p.codigo);
        EXPECT_EQ(tabela()->fieldValue("CODIGO").toString(), p.codigo);
    }
    EXPECT_EQ(controle(F_Clientes, "DBNavegador")->toolTip(), "Movimenta os registros no formulário");
    EXPECT_EQ(controle(F_Clientes, "DBNavegadorPrimeiro")->toolTip(), "Primeiro Registro");
    EXPECT_EQ(controle(F_Clientes, "DBNavegadorAnterior")->toolTip(), "Registro Anterior");
    EXPECT_EQ(controle(F_Clientes, "DBNavegadorProximo")->toolTip(), "Próximo Registro");
    EXPECT_EQ(controle(F_Clientes, "DBNavegadorUltimo")->toolTip(), "Último Registro");
}

TEST_F(ClientesTest, CamposMostramOValorComoGuardadoEMaiusculasSoNoQueSeDigita)
{
    // Rows written by another program, in small letters where this window types capitals.
    valor("0001", 100);
    // A lower-case code and mixed-case name are stored as they are, to see how the fields show
    // text not typed through this window.
    cliente("aaa", "Alfa Comércio Ltda", "0001");
    cliente("BBB", "BETA", "0001");
    abre();
    const auto mostra = [this](const char *codigoEsperado, const char *nomeEsperado) {
        EXPECT_EQ(codigo()->text(), codigoEsperado);
        EXPECT_EQ(campo("DBEditRAZAOSOC")->text(), QString::fromUtf8(nomeEsperado));
    };
    // The dataset is moved directly, so the fields must follow a move that does not come from the
    // navigator.
    tabela()->last();
    mostra("aaa", "Alfa Comércio Ltda");  // codes order as stored text: small letters last
    clica(w("DBNavegadorPrimeiro"));
    mostra("BBB", "BETA");
    clica(w("DBNavegadorUltimo"));
    mostra("aaa", "Alfa Comércio Ltda");

    // What is typed turns into capitals.
    clica(w("ButEditar"));
    QLineEdit *nome = campo("DBEditRAZAOSOC");
    nome->setFocus();
    // end(false) puts the cursor at the end without selecting, so the typed " me" is added after
    // the stored name.
    nome->end(false);
    digita(" me");
    // Typing makes the whole field capitals, the stored part included, not only the new letters.
    EXPECT_EQ(nome->text(), QStringLiteral("ALFA COMÉRCIO LTDA ME"));
    clica(w("ButGravar"));
    EXPECT_EQ(textos(), QStringList());
    // In the stored-text order, "BBB" comes before "aaa"; the lower-case code itself is saved
    // unchanged.
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("BBB", "BETA"), linha("aaa", "ALFA COMÉRCIO LTDA ME")}));
}

TEST_F(ClientesTest, TiposDeCobrancaDoArquivoComESemMarcaDeOrdem)
{
    cliente("AAA", "ALFA");
    // Only the login runs here; the window is opened inside the loop so that each case reads its
    // own file.
    entra();
    struct Caso { const char *nome; std::optional<QByteArray> conteudo; QStringList tipos; };
    // Each case names an encoding or layout. The UTF-16 literal is given with its length because
    // it contains zero bytes, which the plain constructor would stop at. An empty line in the
    // middle is kept as an empty item, and a missing or empty file gives no items.
    const Caso casos[] = {
        {"UTF-8 com marca", QByteArray("\xEF\xBB\xBFMensal\r\nCobrança anual\r\n"),
         {"Mensal", QStringLiteral("Cobrança anual")}},
        {"UTF-8 sem marca", QByteArray("Mensal\nCobrança anual"), {"Mensal", QStringLiteral("Cobrança anual")}},
        {"Windows-1252", QByteArray("Mensal\r\nCobran\xE7" "a anual\r\n"), {"Mensal", QStringLiteral("Cobrança anual")}},
        {"UTF-16 com marca", QByteArray("\xFF\xFEM\0e\0n\0s\0a\0l\0\r\0\n\0", 18), {"Mensal"}},
        {"vazio", QByteArray(), {}},
        {"linha vazia no meio", QByteArray("A\n\nB\n"), {"A", "", "B"}},
        {"sem o arquivo", std::nullopt, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The file is removed before each case so the "no file" case really has none, and other
        // cases do not see leftovers.
        QFile::remove(pasta.filePath(QStringLiteral("tabelatipocobranca.txt")));
        if (c.conteudo)
            listaDeTipos(*c.conteudo);
        menu->Clientes2Click();  // each opening reads the list again
        EXPECT_EQ(itens("DBComboBoxTIPO_COBRANCA"), c.tipos);
    }
    // None of these cases, the missing file included, shows a message.
    EXPECT_TRUE(textos().isEmpty());

    // A list that is there but cannot be read is told, not taken for an empty one.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("tabelatipocobranca.txt")));
    menu->Clientes2Click();
    const QStringList mensagens = textos();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith("Não foi possível ler o arquivo ")) << mensagens[0].toStdString();
    EXPECT_TRUE(itens("DBComboBoxTIPO_COBRANCA").isEmpty());
}

TEST_F(ClientesTest, GravacaoRecusadaDizOMotivoEMantemODigitado)
{
    valor("0001", 100);
    abre();
    clica(w("ButIncluir"));
    digita("NOV");
    escreve("DBEditRAZAOSOC", QStringLiteral("NOVA"));
    escreve("DBEditALUGUEL", QStringLiteral("1"));
    // Another user takes the code meanwhile.
    cliente("NOV", "DO OUTRO");
    clica(w("ButGravar"));
    auto mostradas = caixas();
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_EQ(mostradas[0].icon, Dialogs::Icon::Information);
    // The refused save names the reason, puts the focus on the code, and keeps the inclusion and
    // every typed value, including the padded fee code.
    EXPECT_EQ(mostradas[0].text, "Registro já existente!");
    EXPECT_EQ(foco(), codigo());
    EXPECT_TRUE(F_Clientes->EmInclusao());
    EXPECT_EQ(tabela()->state(), Dataset::State::Insert);
    EXPECT_EQ(codigo()->text(), "NOV");
    EXPECT_EQ(campo("DBEditRAZAOSOC")->text(), "NOVA");
    EXPECT_EQ(campo("DBEditALUGUEL")->text(), "0001");

    // A character the database's character set cannot hold is refused with its reason too.
    escreve("EditCODIGO", QStringLiteral("NV2"));
    // The new address holds characters the database character set cannot store, so the write fails
    // after the checks pass.
    escreve("DBEditENDERECO", QStringLiteral("Łódź"));
    clica(w("ButGravar"));
    mostradas = caixas();
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_TRUE(mostradas[0].text.startsWith("O registro não foi gravado!\nO texto contém um caractere "
                                             "que o banco de dados não aceita."))
        << mostradas[0].text.toStdString();
    // The refused text stays in the field and nothing new reaches the database.
    EXPECT_EQ(campo("DBEditENDERECO")->text(), QStringLiteral("Łódź"));
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("NOV", "DO OUTRO")}));

    // With a storable address the same entry saves, and the window leaves entry mode.
    escreve("DBEditENDERECO", QStringLiteral("Lodz"));
    clica(w("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(gravados("CODIGO, RAZAOSOC, COALESCE(ENDERECO, '-')"),
              QList<QVariantList>({{"NOV", "DO OUTRO", "-"}, {"NV2", "NOVA", "Lodz"}}));
    EXPECT_FALSE(F_Clientes->EmEntrada());
}

TEST_F(ClientesTest, FecharDuranteAInclusaoNaoGravaNada)
{
    cliente("AAA", "ALFA");
    abre();
    clica(w("ButIncluir"));
    digita("BBB");
    escreve("DBEditRAZAOSOC", QStringLiteral("PERDIDO"));
    // Closing during an inclusion discards the entry. After processaExclusoes the window pointer
    // is expected to be null.
    clica(w("ButFechar"));
    processaExclusoes();
    EXPECT_EQ(F_Clientes, nullptr);
    EXPECT_TRUE(textos().isEmpty());
    // The shared dataset is left in Browse with only the original record, and no message was shown
    // on closing.
    EXPECT_EQ(tabela()->state(), Dataset::State::Browse);
    EXPECT_EQ(tabela()->recordCount(), 1);
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("AAA", "ALFA")}));
}

TEST_F(ClientesTest, AbrePeloComandoDoMenuComOsTextosDaJanela)
{
    cliente("BBB", "BETA");
    cliente("AAA", "ALFA");
    listaDeTipos("MENSAL\n");
    entra();
    // The window is opened through the menu action itself, not by calling the handler, so the
    // action's enabled state and wiring are covered too.
    QAction *comando = menu->findChild<QAction *>(QStringLiteral("Clientes2"));
    ASSERT_TRUE(comando);
    EXPECT_TRUE(comando->isEnabled());
    EXPECT_TRUE(menu->findChild<QAction *>(QStringLiteral("actButClientes"))->isEnabled());
    comando->trigger();
    ASSERT_TRUE(F_Clientes);
    // One MDI subwindow holds the client window, and it is the active one.
    EXPECT_EQ(menu->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(menu->mdiArea()->activeSubWindow()->widget(), F_Clientes);
    EXPECT_EQ(F_Clientes->windowTitle(), "Clientes");
    EXPECT_EQ(paginas()->currentIndex(), 0);
    EXPECT_EQ(paginas()->tabText(0), "&Cadastro");
    EXPECT_EQ(paginas()->tabText(1), "&Listagem");
    // The window opens in code order on the first record. AAA is shown although BBB was inserted
    // first.
    EXPECT_EQ(tabela()->indexFieldNames(), "CODIGO");
    EXPECT_EQ(TotalRegistros, 2);
    EXPECT_EQ(codigo()->text(), "AAA");
    EXPECT_EQ(campo("DBEditRAZAOSOC")->text(), "ALFA");
    EXPECT_TRUE(w("ButIncluir")->hasFocus());
    EXPECT_EQ(itens("DBComboBoxTIPO_COBRANCA"), QStringList({"MENSAL"}));
    EXPECT_EQ(lista("DBComboBoxTIPO_COBRANCA")->currentIndex(), -1);  // ALFA has no type
    // The state list has 27 entries starting with "AC" and cannot be edited, so only listed values
    // can be chosen.
    EXPECT_EQ(itens("DBComboBoxESTADO").size(), 27);
    EXPECT_EQ(itens("DBComboBoxESTADO").first(), "AC");
    EXPECT_FALSE(lista("DBComboBoxESTADO")->isEditable());

    // Opened again while browsing: prepared again, in code order on the first record.
    TF_Clientes *janela = F_Clientes;
    clica(controle(F_Clientes, "RadioGroupORDEMNome"));
    clica(controle(F_Clientes, "DBNavegadorUltimo"));
    paginas()->setCurrentIndex(1);
    comando->trigger();
    EXPECT_EQ(F_Clientes, janela);
    EXPECT_EQ(paginas()->currentIndex(), 0);
    EXPECT_TRUE(controle<QRadioButton>(F_Clientes, "RadioGroupORDEMCodigo")->isChecked());
    EXPECT_EQ(codigo()->text(), "AAA");

    struct Texto { const char *controle; const char *dica; };
    // The tooltips are compared exactly, including the trailing spaces some of them have.
    const Texto dicas[] = {
        {"ButIncluir", "Prepara formulário para inclusão de dados"},
        {"ButGravar", "Grava os dados digitados"},
        {"ButCancelar", "Cancela os dados digitados "},
        {"ButEditar", "Edita o registro selecionado "},
        {"ButExcluir", "Exclui o registro selecionado "},
        {"ButLocalizar", "Localiza registro de acordo com a ordenação"},
        {"ButFechar", "Fecha o formulário"},
        {"ButValores", "Acessa formulário de Valores de Honorários"},
        {"RadioGroupORDEM", "Ordena a exibição dos dados no formulário"},
    };
    for (const Texto &t : dicas)
        EXPECT_EQ(w(t.controle)->toolTip(), t.dica) << t.controle;
    EXPECT_EQ(controle<QPushButton>(F_Clientes, "ButLocalizar")->text(), "&Procurar");
    EXPECT_EQ(controle<QGroupBox>(F_Clientes, "RadioGroupORDEM")->title(), " Ordenação ");

    // F1 and F5 reach the platform layer, which records them as the help request with its number
    // and the calculator.
    tecla(Qt::Key_F1);
    tecla(Qt::Key_F5);
    EXPECT_EQ(RecordingPlatform::instance().takeCalls(), QStringList({"help 10", "calculator"}));
}

TEST_F(ClientesTest, BotaoDeValoresAbreAJanelaDeValoresComoEsta)
{
    valor("0001", 100);
    valor("0002", 200);
    abre();
    clica(w("ButIncluir"));
    // Valores is opened during an inclusion; the client's dataset stays in Insert while the fee
    // window is in front.
    clica(w("ButValores"));
    ASSERT_TRUE(F_Valores);
    TF_Valores *valores = F_Valores;
    EXPECT_EQ(menu->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(menu->mdiArea()->activeSubWindow()->widget(), F_Valores);
    // Not the preparation of the main window's command: empty fields, first page.
    EXPECT_EQ(controle<QLineEdit>(F_Valores, "EditCODIGO_HO")->text(), "");
    EXPECT_EQ(controle<QTabWidget>(F_Valores, "PageControl1")->currentIndex(), 0);
    // The client's entry waits meanwhile.
    EXPECT_TRUE(F_Clientes->EmInclusao());
    EXPECT_EQ(tabela()->state(), Dataset::State::Insert);

    // Open already: brought forward, the same window.
    menu->mdiArea()->setActiveSubWindow(menu->mdiArea()->subWindowList().first());
    clica(w("ButValores"));
    EXPECT_EQ(F_Valores, valores);
    EXPECT_EQ(menu->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(menu->mdiArea()->activeSubWindow()->widget(), F_Valores);
}

} // namespace
