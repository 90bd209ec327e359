// The fee value window: its register page on the shared pattern, amounts in the Brazilian
// format, and the readjustment of chosen values by a percentage.
#include "programtest.h"

#include "dataset.h"
#include "editvalor.h"
#include "fFunc.h"
#include "fTabelas.h"
#include "fValores.h"
#include "recordingplatform.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QSqlQuery>
#include <QTest>

namespace {

// Fixture for the fee value window. Each accessor looks its control up by object name in F_Valores
// on every call, so it only works once abre() or the menu command has created the window.
class ValoresTest : public RegisterTest
{
protected:
    // Seeds one VALORES row directly in the database, outside the window. Callers pass four-digit
    // codes as strings so the rows sort as the window lists them. This overload shares its name
    // with the argument-less accessor for the amount field below.
    void valor(const QString &codigo, double honorario)
    {
        inserir(QStringLiteral("VALORES"), {QStringLiteral("CODIGO_HO"), QStringLiteral("VR_HONORA")},
                {codigo, honorario});
    }

    // Logs in, then runs the menu handler. EXPECT_NE only records a failure and does not stop the
    // test, so a caller that uses the returned pointer still depends on F_Valores having been set.
    TF_Valores *abre()
    {
        entra();
        menu->Valores1Click();
        EXPECT_NE(F_Valores, nullptr);
        return F_Valores;
    }

    // Untyped lookup, used for the buttons that are only clicked or checked for focus and
    // enablement.
    QWidget *w(const char *nome) { return controle(F_Valores, nome); }
    QLineEdit *codigo() { return controle<QLineEdit>(F_Valores, "EditCODIGO_HO"); }
    EditValor *valor() { return controle<EditValor>(F_Valores, "EditVR_HONORA"); }
    QListWidget *lista() { return controle<QListWidget>(F_Valores, "CheckListBoxVALORES"); }
    QTabWidget *paginas() { return controle<QTabWidget>(F_Valores, "PageControl1"); }
    // The dataset behind the grid. Tests read it to see the current row apart from what the edit
    // fields show.
    Dataset *tabela() { return F_Tabelas->TbValores; }

    // Reads back through SQL, ordered by code, so expectations compare what reached the database
    // and not what the dataset holds. The rows have the same shape that linha() builds.
    QList<QVariantList> gravados()
    {
        return linhas(QStringLiteral("SELECT CODIGO_HO, VR_HONORA FROM VALORES ORDER BY CODIGO_HO"));
    }

    // The readjustment page with the given items marked.
    void marca(const QList<int> &itens)
    {
        // Index 1 is the readjustment page. Items are addressed by position, which follows code
        // order, as itens() shows in ReajusteParaMaisEParaMenos.
        paginas()->setCurrentIndex(1);
        for (int i : itens)
            lista()->item(i)->setCheckState(Qt::Checked);
    }

    // One entry per list item, in list order; true when the item is checked.
    QList<bool> marcados()
    {
        QList<bool> estado;
        for (int i = 0; i < lista()->count(); ++i)
            estado.append(lista()->item(i)->checkState() == Qt::Checked);
        return estado;
    }

    QStringList itens()
    {
        QStringList textos;
        for (int i = 0; i < lista()->count(); ++i)
            textos.append(lista()->item(i)->text());
        return textos;
    }

    // Iniciar with a percentage, answering the question.
    void reajusta(const QString &percentual, bool paraMais, bool resposta = true)
    {
        // The percentage goes in as text, so the window's own parsing applies (decimal comma,
        // rejected formats).
        auto *perc = controle<QLineEdit>(F_Valores, "EditPERC");
        perc->setText(percentual);
        auto *sentido = controle<QCheckBox>(F_Valores, "CheckBoxMAIS_MENOS");
        // Clicked only when the box is in the wrong state, because a click flips it. Calling this
        // with paraMais false while the box is checked leaves it unchecked.
        if (sentido->isChecked() != paraMais)
            clica(sentido);
        // Queued before the click because the confirmation question is asked inside BitBtn1's
        // handler. Passing false answers No.
        ScriptedDialogs::instance().answerQuestion(resposta);
        clica(w("BitBtn1"));
    }
};

// Expected row in gravados() form: the code as QString and the amount as double.
QVariantList linha(const char *codigo, double honorario)
{
    return {QString::fromLatin1(codigo), honorario};
}

TEST_F(ValoresTest, AbrePeloComandoDoMenuNaPrimeiraPagina)
{
    // Seeded out of order: the window must still open on the lowest code, 0001.
    valor("0002", 150);
    valor("0001", 99.9);
    entra();
    QAction *comando = menu->findChild<QAction *>(QStringLiteral("Valores1"));
    ASSERT_TRUE(comando);
    EXPECT_TRUE(comando->isEnabled());
    comando->trigger();
    ASSERT_TRUE(F_Valores);
    EXPECT_EQ(menu->mdiArea()->activeSubWindow()->widget(), F_Valores);
    EXPECT_EQ(F_Valores->windowTitle(), "Valores de Honorários");
    EXPECT_EQ(paginas()->currentIndex(), 0);
    EXPECT_EQ(TotalRegistros, 2);
    EXPECT_EQ(codigo()->text(), "0001");
    // A positive amount is shown with a blank in the sign's place, as against "- 12,50" for a
    // negative one in IncluiComValorEmReais.
    EXPECT_EQ(valor()->text(), " 99,90");
    EXPECT_TRUE(w("ButIncluir")->hasFocus());
    auto *cabecalho = controle<QTableView>(F_Valores, "DBGridValores")->horizontalHeader();
    EXPECT_EQ(cabecalho->model()->headerData(0, Qt::Horizontal).toString(), "Cód.");
    EXPECT_EQ(cabecalho->model()->headerData(1, Qt::Horizontal).toString(), "Valor");

    tecla(Qt::Key_F1);
    // F1 in this window asks the platform for help context 12.
    EXPECT_EQ(RecordingPlatform::instance().takeCalls(), QStringList({"help 12"}));

    // Opened again from the other page, it comes back to the first one.
    paginas()->setCurrentIndex(1);
    // Triggering the command again reuses the same window: still one subwindow, back on page 0 and
    // on the first record.
    comando->trigger();
    EXPECT_EQ(paginas()->currentIndex(), 0);
    EXPECT_EQ(menu->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(codigo()->text(), "0001");
}

TEST_F(ValoresTest, IncluiComValorEmReais)
{
    abre();
    // With no records there is nothing to edit. An inclusion on an empty table proposes 0001.
    EXPECT_FALSE(w("ButEditar")->isEnabled());
    clica(w("ButIncluir"));
    EXPECT_EQ(codigo()->text(), "0001");
    tecla(Qt::Key_Return);
    EXPECT_TRUE(valor()->hasFocus());
    // A point as thousands separator and a single decimal digit are both accepted. The value reads
    // 1234.5.
    digita("1.234,5");
    tecla(Qt::Key_Return);
    EXPECT_EQ(valor()->text(), " 1.234,50");  // shown formatted once left
    EXPECT_DOUBLE_EQ(valor()->valor(), 1234.5);
    clica(w("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("0001", 1234.5)}));
    EXPECT_EQ(codigo()->text(), "0001");
    EXPECT_EQ(valor()->text(), " 1.234,50");
    EXPECT_TRUE(w("ButEditar")->isEnabled());

    // Letters are not taken; a negative amount is.
    clica(w("ButIncluir"));
    valor()->setFocus();
    // The x is refused and the minus kept. While the field has focus the text stays as typed,
    // unformatted.
    digita("-x12,5");
    EXPECT_EQ(valor()->text(), "-12,5");
    clica(w("ButGravar"));
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("0001", 1234.5), linha("0002", -12.5)}));
    // Once saved, a negative amount is formatted with a blank between the sign and the digits.
    EXPECT_EQ(valor()->text(), "- 12,50");
}

TEST_F(ValoresTest, CodigoComQuatroDigitosEProximoDepoisDe0041)
{
    valor("0041", 100);
    valor("0007", 50);
    abre();
    clica(w("ButIncluir"));
    // The proposed code is the highest existing one plus one (0041 gives 0042). The gap below 0007
    // is not filled.
    EXPECT_EQ(codigo()->text(), "0042");

    codigo()->clear();
    digita("12");
    tecla(Qt::Key_Tab);
    // A short code is padded with zeros to four digits on leaving the field, and focus moves on.
    EXPECT_EQ(codigo()->text(), "0012");
    EXPECT_TRUE(valor()->hasFocus());

    codigo()->setFocus();
    codigo()->clear();
    digita("7");
    tecla(Qt::Key_Tab);
    EXPECT_EQ(codigo()->text(), "0007");
    // "7" pads to 0007, which already exists. The message comes as the field is left, and focus
    // stays on the code.
    EXPECT_EQ(textos(), QStringList({"Registro já existente!"}));
    EXPECT_TRUE(codigo()->hasFocus());
}

TEST_F(ValoresTest, CodigoSoAceitaDigitosEAsInclusoesSeguintesContinuam)
{
    valor("0001", 100);
    abre();
    clica(w("ButIncluir"));
    codigo()->clear();
    digita("a2b");
    EXPECT_EQ(codigo()->text(), "2");
    // Each refused key beeps once: "a2b" keeps only "2" and beeps twice.
    EXPECT_EQ(RecordingPlatform::instance().takeCalls(), QStringList({"beep", "beep"}));
    // insert() goes around key events, so the refusal must work on the text itself and not only on
    // keystrokes.
    codigo()->insert("x");  // as a paste does
    EXPECT_EQ(codigo()->text(), "2");
    // Tab pads "2" to 0002. Focus is then on the amount, where "50" is typed.
    tecla(Qt::Key_Tab);
    digita("50");
    clica(w("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("0001", 100), linha("0002", 50)}));

    // The next inclusion proposes the next code.
    clica(w("ButIncluir"));
    EXPECT_TRUE(textos().isEmpty());
    // The proposal follows the code just saved, so 0003 after 0001 and 0002.
    EXPECT_EQ(codigo()->text(), "0003");
}

TEST_F(ValoresTest, VerificacoesDaGravacaoNaOrdemComMensagemEFoco)
{
    abre();
    struct Caso { const char *codigo; const char *valor; const char *mensagem; const char *foco; };
    // Checked in order: a missing code is reported first even when the amount is also missing.
    // Zero in either spelling counts as no amount.
    const Caso casos[] = {
        {"", "", "Necessário informar o Código do Valor!", "EditCODIGO_HO"},
        {"", "150", "Necessário informar o Código do Valor!", "EditCODIGO_HO"},
        {"0003", "", "Necessário informar o Valor!", "EditVR_HONORA"},
        {"0003", "0", "Necessário informar o Valor!", "EditVR_HONORA"},  // zero is no amount
        {"0003", "0,00", "Necessário informar o Valor!", "EditVR_HONORA"},
    };
    // One inclusion serves every case. Each refused save must keep the window in inclusion, keep
    // the typed code and write nothing.
    clica(w("ButIncluir"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + "/" + c.valor);
        codigo()->setText(c.codigo);
        valor()->setFocus();
        valor()->clear();
        digita(c.valor);
        clica(w("ButGravar"));
        const auto mostradas = caixas();
        ASSERT_EQ(mostradas.size(), 1);
        EXPECT_EQ(mostradas[0].title, "Informação ANA");
        EXPECT_EQ(mostradas[0].text, c.mensagem);
        // Focus goes to the field the message names.
        EXPECT_EQ(foco()->objectName(), c.foco);
        EXPECT_TRUE(F_Valores->EmInclusao());
        EXPECT_EQ(codigo()->text(), c.codigo);
        EXPECT_TRUE(gravados().isEmpty());
    }
}

TEST_F(ValoresTest, EditarGravaNoRegistroEscolhidoMesmoDepoisDeTrocarDePagina)
{
    valor("0001", 150);
    valor("0002", 200);
    valor("0003", 300);
    abre();
    clica(w("ButEditar"));
    EXPECT_TRUE(valor()->hasFocus());
    EXPECT_FALSE(codigo()->isEnabled());
    // While editing, the field shows the plain number without the leading blank of the display
    // format.
    EXPECT_EQ(valor()->text(), "150,00");  // typed in: the plain number
    // A look at the other page moves the list to its last record meanwhile.
    paginas()->setCurrentIndex(1);
    paginas()->setCurrentIndex(0);
    // The page switch moved the dataset to 0003 while the fields still show 0001. The save below
    // must still land on 0001, the record being edited, and leave 0003 at 300.
    EXPECT_EQ(tabela()->fieldValue("CODIGO_HO").toString(), "0003");
    EXPECT_EQ(codigo()->text(), "0001");
    valor()->setFocus();
    valor()->selectAll();
    digita("175");
    clica(w("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("0001", 175), linha("0002", 200), linha("0003", 300)}));
    EXPECT_EQ(codigo()->text(), "0001");
}

TEST_F(ValoresTest, ExcluirPerguntaPeloValorComNaoPreSelecionado)
{
    valor("0001", 150);
    valor("0002", 1500);
    abre();
    // Moves to the 1500 record, so the question must name the record the dataset is on.
    tabela()->last();
    ScriptedDialogs::instance().answerQuestion(false);
    clica(w("ButExcluir"));
    const auto perguntas = caixas();
    ASSERT_EQ(perguntas.size(), 1);
    // The question shows the amount without a thousands separator, unlike the field.
    EXPECT_EQ(perguntas[0].text, "Confirma a exclusão do Valor 1500,00?");
    // No is the preselected answer. Answering No deletes nothing.
    EXPECT_FALSE(perguntas[0].defaultYes);
    EXPECT_EQ(gravados().size(), 2);

    ScriptedDialogs::instance().answerQuestion(true);
    clica(w("ButExcluir"));
    // Consumes the boxes of the confirmed deletion; only the result is checked after this.
    textos();
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("0001", 150)}));
    EXPECT_EQ(codigo()->text(), "0001");
    // After deleting, the window shows the remaining record and focus returns to Incluir.
    EXPECT_TRUE(w("ButIncluir")->hasFocus());
}

TEST_F(ValoresTest, GravacaoRecusadaDizOMotivoEMantemODigitado)
{
    valor("0001", 150);
    abre();
    clica(w("ButIncluir"));
    valor()->setFocus();
    digita("250");
    // The proposed code 0002 is taken behind the window's back after the proposal, so only the
    // database can refuse the save.
    inserir(QStringLiteral("VALORES"), {QStringLiteral("CODIGO_HO"), QStringLiteral("VR_HONORA")},
            {QStringLiteral("0002"), 999.0});
    clica(w("ButGravar"));
    // Told as the code's own check tells it, not in the database's words.
    const auto mostradas = caixas();
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_EQ(mostradas[0].title, "Informação ANA");
    // The refusal shows the same message as the duplicate-code check on leaving the field. The
    // typed code and amount stay, and the other row's 999 is untouched.
    EXPECT_EQ(mostradas[0].text, "Registro já existente!");
    EXPECT_EQ(foco(), codigo());
    EXPECT_TRUE(F_Valores->EmInclusao());
    EXPECT_EQ(codigo()->text(), "0002");
    EXPECT_DOUBLE_EQ(valor()->valor(), 250);
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("0001", 150), linha("0002", 999)}));
}

TEST_F(ValoresTest, ReajusteParaMaisEParaMenos)
{
    valor("0001", 150);
    valor("0002", 150);
    valor("0003", 300);
    abre();
    marca({0});
    // Items read "code - amount", with the amount in comma format and no thousands separator.
    EXPECT_EQ(itens(), QStringList({"0001 - 150,00", "0002 - 150,00", "0003 - 300,00"}));
    reajusta("10", true);
    const auto perguntas = caixas();
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_EQ(perguntas[0].text, "O percentual para reajuste é de 10%. Confirma o processo?");
    EXPECT_FALSE(perguntas[0].defaultYes);
    // 150 + 10 % = 165, only for the marked 0001. The second 150 stays because it is unmarked.
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("0001", 165), linha("0002", 150), linha("0003", 300)}));
    auto *barra = controle<QProgressBar>(F_Valores, "ProgressBar1");
    // The bar counts every list item (3), not only the marked ones, and ends full.
    EXPECT_EQ(barra->maximum(), 3);
    EXPECT_EQ(barra->value(), 3);
    // The list shows the new amounts, every item unmarked; the fields follow the list.
    EXPECT_EQ(itens(), QStringList({"0001 - 165,00", "0002 - 150,00", "0003 - 300,00"}));
    EXPECT_EQ(marcados(), QList<bool>({false, false, false}));
    // After the run the fields show the last record, 0003.
    EXPECT_EQ(codigo()->text(), "0003");

    marca({1});
    reajusta("10", false);
    EXPECT_EQ(controle<QCheckBox>(F_Valores, "CheckBoxMAIS_MENOS")->text(), "Reajustar para menos.");
    textos();
    // 10 % down on 150 gives 135. The box label follows the direction it is set to.
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("0001", 165), linha("0002", 135), linha("0003", 300)}));

    // The percentage is read with a decimal comma.
    marca({2});
    reajusta("2,75", true);
    EXPECT_EQ(textos(), QStringList({"O percentual para reajuste é de 2,75%. Confirma o processo?"}));
    // 300 × 1.0275 = 308.25, so "2,75" is read as 2.75.
    EXPECT_DOUBLE_EQ(gravados()[2][1].toDouble(), 308.25);
    EXPECT_EQ(controle<QCheckBox>(F_Valores, "CheckBoxMAIS_MENOS")->text(), "Reajustar para mais.");
}

TEST_F(ValoresTest, ReajusteSemMarcadosOuRecusadoNaoMudaNada)
{
    valor("0001", 150);
    valor("0002", 200);
    abre();
    const auto antes = gravados();
    paginas()->setCurrentIndex(1);
    // With nothing marked the run still asks and goes through both items (bar value 2) without
    // writing.
    reajusta("10", true);  // nothing marked: asked, run to the end, nothing written
    EXPECT_EQ(textos().size(), 1);
    EXPECT_EQ(controle<QProgressBar>(F_Valores, "ProgressBar1")->value(), 2);
    EXPECT_EQ(gravados(), antes);

    marca({0, 1});
    // Answering No writes nothing and, unlike a completed run, leaves the marks in place.
    reajusta("10", true, false);  // Não
    EXPECT_EQ(textos().size(), 1);
    EXPECT_EQ(gravados(), antes);
    EXPECT_EQ(marcados(), QList<bool>({true, true}));
}

TEST_F(ValoresTest, VerificacoesDoReajuste)
{
    valor("0001", 150);
    abre();
    marca({0});
    auto *perc = controle<QLineEdit>(F_Valores, "EditPERC");
    // An empty percentage is refused before the question and focus goes to it.
    perc->clear();
    clica(w("BitBtn1"));
    EXPECT_EQ(textos(), QStringList({"Necessário informar o percentual para reajuste!"}));
    EXPECT_TRUE(perc->hasFocus());

    // A decimal comma only: a point is no thousands separator here, and a blank is no 0 %.
    // Each stops the run with the conversion message before the question.
    for (const char *texto : {"dez", "1.000", "10.5", " ", "10%"}) {
        SCOPED_TRACE(texto);
        perc->setText(texto);
        clica(w("BitBtn1"));
        const auto erro = caixas();
        ASSERT_EQ(erro.size(), 1);
        // Each rejected text shows an error-icon box quoting it, writes nothing and keeps the
        // marks.
        EXPECT_EQ(erro[0].icon, Dialogs::Icon::Error);
        EXPECT_EQ(erro[0].text, QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
        EXPECT_EQ(gravados(), QList<QVariantList>({linha("0001", 150)}));
        EXPECT_EQ(marcados(), QList<bool>({true}));
    }
}

TEST_F(ValoresTest, ReajusteGravaCadaValorArredondadoAoCentavo)
{
    valor("0001", 385);
    valor("0002", 33.33);
    valor("0003", 257);
    abre();
    // 394.625 and 34.16325: half a cent goes up, less than half down.
    marca({0, 1});
    // 385 × 1.025 and 33.33 × 1.025 give the two values the comment above names. 257 is unmarked
    // and stays.
    reajusta("2,5", true);
    textos();
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("0001", 394.63), linha("0002", 34.16), linha("0003", 257)}));
    // 276.275 is held just below its half cent in a double: it still goes up, as it reads.
    marca({2});
    reajusta("7,5", true);
    textos();
    // Compared for exact equality with the literal 276.28: 257 × 1.075 must round up and not land
    // a cent low.
    EXPECT_EQ(gravados()[2][1].toDouble(), 276.28);
    // The list is rebuilt with the rounded amounts.
    EXPECT_EQ(itens(), QStringList({"0001 - 394,63", "0002 - 34,16", "0003 - 276,28"}));
}

TEST_F(ValoresTest, ReajusteNumaTabelaVazia)
{
    abre();
    paginas()->setCurrentIndex(1);
    controle<QLineEdit>(F_Valores, "EditPERC")->setText("10");
    clica(w("BitBtn1"));
    // With an empty table the run stops with this message, with no question, and focus returns to
    // the percentage.
    EXPECT_EQ(textos(), QStringList({"A tabela de valores de honorários não possui registros para o processo!"}));
    EXPECT_TRUE(controle(F_Valores, "EditPERC")->hasFocus());
}

TEST_F(ValoresTest, MarcarInverteETrocarDePaginaDesmarca)
{
    valor("0001", 150);
    valor("0002", 200);
    valor("0003", 300);
    abre();
    marca({0, 2});
    // BitBtn3 inverts every item: {marked, unmarked, marked} becomes {unmarked, marked, unmarked},
    // and a second click undoes it.
    clica(w("BitBtn3"));
    EXPECT_EQ(marcados(), QList<bool>({false, true, false}));
    clica(w("BitBtn3"));
    EXPECT_EQ(marcados(), QList<bool>({true, false, true}));
    paginas()->setCurrentIndex(0);
    paginas()->setCurrentIndex(1);
    // Leaving the page and coming back clears every mark but keeps all three items.
    EXPECT_EQ(marcados(), QList<bool>({false, false, false}));
    EXPECT_EQ(lista()->count(), 3);
}

TEST_F(ValoresTest, ReajusteInterrompidoGuardaOQueJaGravou)
{
    valor("0001", 100);
    valor("0002", 100);
    valor("0003", 100);
    abre();
    marca({0, 1, 2});
    // Another user removes the second value meanwhile: its write finds no record.
    QSqlDatabase outro = banco.open();
    QSqlQuery remove(outro);
    ASSERT_TRUE(remove.exec("DELETE FROM VALORES WHERE CODIGO_HO = '0002'"));
    outro.commit();
    reajusta("10", true);
    const QStringList mostradas = textos();
    // Two texts: the confirmation question, then the interruption message.
    ASSERT_EQ(mostradas.size(), 2);
    EXPECT_TRUE(mostradas[1].startsWith("O reajuste foi interrompido!\n")) << mostradas[1].toStdString();
    // 0001 became 110. The run stopped at the missing 0002, so 0003 keeps its 100 although it was
    // marked.
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("0001", 110), linha("0003", 100)}));
    // After the interruption the dataset is back in Browse, with no write left pending.
    EXPECT_EQ(tabela()->state(), Dataset::State::Browse);
    EXPECT_EQ(marcados(), QList<bool>({false, false}));  // the value deleted left the list
    EXPECT_EQ(itens().first(), "0001 - 110,00");
}

} // namespace
