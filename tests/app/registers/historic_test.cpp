// The history code window and, through it, the register pattern: states, include, save,
// cancel, edit, delete, the code field, keys, closing and opening again.
#include "programtest.h"

#include "dataset.h"
#include "fFunc.h"
#include "fHistoric.h"
#include "fMenu.h"
#include "fTabelas.h"
#include "recordingplatform.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {

// Fixture for the history window. Its helpers reach the window only through the global F_Historic,
// so each one is usable only after abre() has opened it. gravados() reads HISTORIC with its own
// query, so it shows the rows as stored, whatever order the window displays.
class HistoricTest : public RegisterTest
{
protected:
    // Seeds a row straight into HISTORIC before the window opens. Tests insert codes out of order
    // (07, 41, 12) to show that the window does its own sorting.
    void historico(const QString &codigo, const QString &descricao)
    {
        inserir(QStringLiteral("HISTORIC"), {QStringLiteral("CODIGO_HIS"), QStringLiteral("HISTORICO")},
                {codigo, descricao});
    }

    // Logs in and opens the window through the main window's command.
    TF_Historic *abre()
    {
        // Login must come first. Opening the window is expected to set F_Historic, which is
        // checked here rather than assumed.
        entra();
        menu->Histricos1Click();
        EXPECT_NE(F_Historic, nullptr);
        return F_Historic;
    }

    // Looks up a child control of the open window by object name. w returns a plain QWidget for
    // enabled and focus checks; codigo and descricao cast to QLineEdit to read the text.
    QWidget *w(const char *nome) { return controle(F_Historic, nome); }
    QLineEdit *codigo() { return controle<QLineEdit>(F_Historic, "EditCODIGO_HIS"); }
    QLineEdit *descricao() { return controle<QLineEdit>(F_Historic, "EditHISTORICO"); }
    // The window's dataset is reached through F_Tabelas, so tests can move its cursor or read its
    // index and state without going through the window.
    Dataset *tabela() { return F_Tabelas->TbHistoric; }

    QList<QVariantList> gravados()
    {
        // Sorted by code, so the comparisons with expected lists do not depend on insertion order.
        return linhas(QStringLiteral("SELECT CODIGO_HIS, HISTORICO FROM HISTORIC ORDER BY CODIGO_HIS"));
    }
};

// Builds one expected row in gravados() column order. Decoding as UTF-8 keeps accented text such
// as Autenticação equal to what the query returns.
QVariantList linha(const char *codigo, const char *descricao)
{
    return {QString::fromUtf8(codigo), QString::fromUtf8(descricao)};
}

// An empty table keeps Editar and Excluir disabled until the first save. Return walks from code to
// description to Gravar, and saves only when Gravar already has the focus.
TEST_F(HistoricTest, TabelaVaziaSoLiberaEditarEExcluirDepoisDoPrimeiroRegistro)
{
    abre();
    EXPECT_EQ(TotalRegistros, 0);
    EXPECT_FALSE(w("ButEditar")->isEnabled());
    EXPECT_FALSE(w("ButExcluir")->isEnabled());
    EXPECT_TRUE(w("ButIncluir")->hasFocus());

    clica(w("ButIncluir"));
    EXPECT_EQ(codigo()->text(), "01");  // the first code of an empty table
    EXPECT_TRUE(codigo()->hasFocus());
    tecla(Qt::Key_Return);
    EXPECT_TRUE(descricao()->hasFocus());
    digita(QStringLiteral("Autenticação"));
    tecla(Qt::Key_Return);  // Enter never saves: it moves on to Gravar
    EXPECT_TRUE(w("ButGravar")->hasFocus());
    // Nothing is written yet, which shows that the second Return only moved the focus.
    EXPECT_TRUE(gravados().isEmpty());
    tecla(Qt::Key_Return);  // and there presses it

    // textos() lists the messages shown; an empty list means the save raised no dialog.
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("01", "Autenticação")}));
    EXPECT_EQ(TotalRegistros, 1);
    EXPECT_TRUE(w("ButEditar")->isEnabled());
    EXPECT_TRUE(w("ButExcluir")->isEnabled());
    // After the save the window leaves the entry state and keeps the new record on screen.
    EXPECT_FALSE(F_Historic->EmEntrada());
    EXPECT_EQ(codigo()->text(), "01");
    EXPECT_EQ(descricao()->text(), "Autenticação");
    EXPECT_TRUE(w("ButIncluir")->hasFocus());
}

// Codes 07, 41 and 12 are seeded out of order. The proposal is the highest plus one, 42: not count
// plus one (04), and not the last inserted plus one (13).
TEST_F(HistoricTest, ProximoCodigoEhOMaiorMaisUm)
{
    historico("07", "CORREIO");
    historico("41", "TAXA");
    historico("12", "SELOS");
    abre();
    // Ordered by description, Incluir goes back to the code order to find the highest.
    clica(controle(F_Historic, "RadioGroupORDEMDescricao"));
    EXPECT_EQ(codigo()->text(), "07");  // CORREIO comes first by description
    clica(w("ButIncluir"));
    EXPECT_EQ(codigo()->text(), "42");
    EXPECT_EQ(CodigoNovo, "42");
    // Incluir also switches the radio group back to code order and the dataset index to
    // CODIGO_HIS.
    EXPECT_TRUE(controle<QRadioButton>(F_Historic, "RadioGroupORDEMCodigo")->isChecked());
    EXPECT_EQ(tabela()->indexFieldNames(), "CODIGO_HIS");
}

// With 99 taken, highest plus one gives 100, three digits, which the two-character field cannot
// hold. The field is left empty for the user.
TEST_F(HistoricTest, DepoisDe99NaoPropoeCodigoQueNaoCabe)
{
    historico("99", "ULTIMO");
    historico("10", "DEZ");
    abre();
    clica(w("ButIncluir"));
    // CodigoNovo still holds the computed 100 even though it is not shown.
    EXPECT_EQ(CodigoNovo, "100");
    EXPECT_EQ(codigo()->text(), "");  // not "10", which is taken
    EXPECT_TRUE(codigo()->hasFocus());
    EXPECT_TRUE(F_Historic->EmInclusao());
}

// All cases run inside one inclusion, so each failed save must leave the entry open for the next.
// Because the code is checked before the description, the second case (no code, TAXA) still
// reports the code.
TEST_F(HistoricTest, VerificacoesDaGravacaoNaOrdemComMensagemEFoco)
{
    abre();
    struct Caso { const char *codigo; const char *descricao; const char *mensagem; const char *foco; };
    const Caso casos[] = {
        {"", "", "Necessário informar o Código do Histórico!", "EditCODIGO_HIS"},
        {"", "TAXA", "Necessário informar o Código do Histórico!", "EditCODIGO_HIS"},
        {"03", "", "Necessário informar a Descrição do Histórico!", "EditHISTORICO"},
    };
    clica(w("ButIncluir"));
    for (const Caso &c : casos) {
        // Labels any failure with the expected message, so the failing case can be told apart.
        SCOPED_TRACE(c.mensagem);
        codigo()->setText(c.codigo);
        descricao()->setText(c.descricao);
        clica(w("ButGravar"));
        const auto mostradas = caixas();
        ASSERT_EQ(mostradas.size(), 1);
        // Validation messages are Information boxes titled "Informação ANA".
        EXPECT_EQ(mostradas[0].icon, Dialogs::Icon::Information);
        EXPECT_EQ(mostradas[0].title, "Informação ANA");
        EXPECT_EQ(mostradas[0].text, c.mensagem);
        // The focus moves to the field whose check failed, compared by object name.
        EXPECT_EQ(foco()->objectName(), c.foco);
        // The entry stays as typed, in the inclusion state, and nothing is written.
        EXPECT_TRUE(F_Historic->EmInclusao());
        EXPECT_EQ(codigo()->text(), c.codigo);
        EXPECT_EQ(descricao()->text(), c.descricao);
        EXPECT_TRUE(gravados().isEmpty());
    }
}

// Leaving the code field pads it to two digits and checks for a duplicate. 7 becomes 07 and
// passes; 5 becomes 05, collides with SELOS, shows the message and keeps the focus in the code
// field.
TEST_F(HistoricTest, CodigoPreenchidoComZerosEJaExistente)
{
    historico("05", "SELOS");
    abre();
    clica(w("ButIncluir"));
    codigo()->clear();
    digita("7");
    // Leaving the field with Tab triggers the padding and the duplicate check.
    tecla(Qt::Key_Tab);
    EXPECT_EQ(codigo()->text(), "07");
    EXPECT_TRUE(descricao()->hasFocus());
    EXPECT_TRUE(textos().isEmpty());

    codigo()->setFocus();
    codigo()->clear();
    digita("5");
    // Return behaves like Tab here, but after a duplicate the focus stays in the code field.
    tecla(Qt::Key_Return);
    EXPECT_EQ(codigo()->text(), "05");
    EXPECT_EQ(textos(), QStringList({"Registro já existente!"}));
    EXPECT_TRUE(codigo()->hasFocus());

    // Leaving an empty code checks nothing.
    codigo()->clear();
    tecla(Qt::Key_Tab);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_TRUE(descricao()->hasFocus());
}

// The code field takes digits only, at most two. Each rejected key beeps through the platform
// layer, which RecordingPlatform records. The length limit drops the third digit with no beep.
TEST_F(HistoricTest, CodigoSoAceitaDigitos)
{
    abre();
    clica(w("ButIncluir"));
    codigo()->clear();
    digita("a");
    EXPECT_EQ(codigo()->text(), "");
    // Each check expects only the beep since the previous take, so taking the calls empties the
    // record.
    EXPECT_EQ(RecordingPlatform::instance().takeCalls(), QStringList({"beep"}));
    digita("4");
    digita("-");
    EXPECT_EQ(codigo()->text(), "4");
    EXPECT_EQ(RecordingPlatform::instance().takeCalls(), QStringList({"beep"}));
    tecla(Qt::Key_Backspace);
    EXPECT_EQ(codigo()->text(), "");
    digita("123");
    EXPECT_EQ(codigo()->text(), "12");  // two characters at most
    EXPECT_TRUE(RecordingPlatform::instance().takeCalls().isEmpty());
}

// The description field's limit matches the column. Typing 35 characters keeps the first 23, and
// the save stores exactly those.
TEST_F(HistoricTest, DescricaoCabeNaColunaSemCorteSilencioso)
{
    abre();
    clica(w("ButIncluir"));
    descricao()->setFocus();
    digita(QStringLiteral("RECONHECIMENTO DE FIRMA EM CARTÓRIO"));
    EXPECT_EQ(descricao()->text(), QStringLiteral("RECONHECIMENTO DE FIRMA"));  // 23 characters
    // No code is typed: for an empty table Incluir proposes 01, which is what gets stored.
    clica(w("ButGravar"));
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("01", "RECONHECIMENTO DE FIRMA")}));
}

// Rows are seeded 02 then 01, and the cursor is on 02 before Incluir. Esc returns to the first
// record in code order (01), not to the record that was current before the entry.
TEST_F(HistoricTest, EscCancelaAInclusaoEVoltaAoPrimeiroRegistro)
{
    historico("02", "TAXA");
    historico("01", "XEROX");
    abre();
    clica(controle<QTableView>(F_Historic, "DBGridHistorico"));
    tabela()->last();
    EXPECT_EQ(codigo()->text(), "02");  // the fields follow the list
    clica(w("ButIncluir"));
    descricao()->setFocus();
    digita("NOVO");
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(F_Historic->EmEntrada());
    EXPECT_EQ(codigo()->text(), "01");
    EXPECT_EQ(descricao()->text(), "XEROX");
    EXPECT_TRUE(w("ButIncluir")->hasFocus());
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("01", "XEROX"), linha("02", "TAXA")}));
}

// Ordered by description, grid row 1 is MOTOBOY, code 03. Editar re-sorts by code, which moves the
// rows. The dataset cursor must still sit on 03 so the save updates that record, not whatever is
// now at row 1 (02).
TEST_F(HistoricTest, EditarGravaNoRegistroEscolhidoMesmoComAListaReordenada)
{
    historico("01", "XEROX");
    historico("02", "AUTENTICACAO");
    historico("03", "MOTOBOY");
    abre();
    clica(controle(F_Historic, "RadioGroupORDEMDescricao"));
    auto *grade = controle<QTableView>(F_Historic, "DBGridHistorico");
    // By description: AUTENTICACAO, MOTOBOY, XEROX; the user picks MOTOBOY in the list.
    grade->setCurrentIndex(grade->model()->index(1, 0));
    EXPECT_EQ(codigo()->text(), "03");
    clica(w("ButEditar"));
    EXPECT_TRUE(controle<QRadioButton>(F_Historic, "RadioGroupORDEMCodigo")->isChecked());
    EXPECT_EQ(tabela()->indexFieldNames(), "CODIGO_HIS");
    EXPECT_EQ(tabela()->fieldValue("CODIGO_HIS").toString(), "03");
    EXPECT_TRUE(descricao()->hasFocus());
    // Selecting all makes the typing replace the old description rather than append to it.
    descricao()->selectAll();
    digita(QStringLiteral("MOTOBOY ÀS PRESSAS"));
    clica(w("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("01", "XEROX"), linha("02", "AUTENTICACAO"),
                                               linha("03", "MOTOBOY ÀS PRESSAS")}));
    EXPECT_EQ(codigo()->text(), "03");
    EXPECT_TRUE(w("ButIncluir")->hasFocus());
}

// Excluir asks a yes/no question with No preselected. No keeps both rows and the cursor; Yes
// deletes and moves to the remaining record. Deleting the last one empties the fields and disables
// Editar and Excluir.
TEST_F(HistoricTest, ExcluirPerguntaComNaoPreSelecionado)
{
    historico("01", "XEROX");
    historico("02", "TAXA");
    abre();
    tabela()->last();
    // The answer is scripted before the click because the question is asked during it.
    ScriptedDialogs::instance().answerQuestion(false);
    clica(w("ButExcluir"));
    auto perguntas = caixas();
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_EQ(perguntas[0].kind, ScriptedDialogs::Kind::Question);
    EXPECT_EQ(perguntas[0].title, "Atenção ANA");
    // The question names the record by its description, TAXA, not by its code.
    EXPECT_EQ(perguntas[0].text, "Confirma a exclusão do Histórico TAXA?");
    EXPECT_FALSE(perguntas[0].defaultYes);
    EXPECT_EQ(gravados().size(), 2);
    EXPECT_EQ(codigo()->text(), "02");
    EXPECT_TRUE(w("ButIncluir")->hasFocus());

    ScriptedDialogs::instance().answerQuestion(true);
    clica(w("ButExcluir"));
    EXPECT_EQ(textos(), QStringList({"Confirma a exclusão do Histórico TAXA?"}));
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("01", "XEROX")}));
    EXPECT_EQ(codigo()->text(), "01");
    EXPECT_EQ(TotalRegistros, 1);

    ScriptedDialogs::instance().answerQuestion(true);
    clica(w("ButExcluir"));
    // The question's text is read and ignored; only the table and the buttons are checked after
    // the last deletion.
    textos();
    EXPECT_TRUE(gravados().isEmpty());
    EXPECT_EQ(codigo()->text(), "");
    EXPECT_FALSE(w("ButEditar")->isEnabled());
    EXPECT_FALSE(w("ButExcluir")->isEnabled());
}

// The proposed code 02 is taken by another insert before Gravar. The refusal is shown as
// Information; the inclusion stays open with what was typed, and the focus goes to the code field.
TEST_F(HistoricTest, GravacaoRecusadaDizOMotivoEMantemODigitado)
{
    historico("01", "XEROX");
    abre();
    clica(w("ButIncluir"));
    EXPECT_EQ(codigo()->text(), "02");
    descricao()->setFocus();
    digita("TAXA");
    // Another user takes the code meanwhile.
    inserir(QStringLiteral("HISTORIC"), {QStringLiteral("CODIGO_HIS"), QStringLiteral("HISTORICO")},
            {QStringLiteral("02"), QStringLiteral("DO OUTRO")});
    clica(w("ButGravar"));
    const auto mostradas = caixas();
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_EQ(mostradas[0].icon, Dialogs::Icon::Information);
    EXPECT_EQ(mostradas[0].text, "Registro já existente!");
    EXPECT_EQ(foco(), codigo());
    EXPECT_TRUE(F_Historic->EmInclusao());
    EXPECT_EQ(codigo()->text(), "02");
    EXPECT_EQ(descricao()->text(), "TAXA");
    // The other user's row is left as it was, and no second 02 exists.
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("01", "XEROX"), linha("02", "DO OUTRO")}));

    // The user picks another code and saves again at once, as Alt+G does, without
    // leaving the field: the code is filled all the same.
    codigo()->setFocus();
    // "3" is set without leaving the field, so the padding done on exit never runs. Gravar itself
    // must pad it to 03 before writing.
    codigo()->setText("3");
    // QPushButton::click emits the click without taking focus, so the code field never loses the
    // focus, as with the Alt+G shortcut.
    controle<QPushButton>(F_Historic, "ButGravar")->click();
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("01", "XEROX"), linha("02", "DO OUTRO"),
                                               linha("03", "TAXA")}));
    EXPECT_FALSE(F_Historic->EmEntrada());
    EXPECT_EQ(tabela()->state(), Dataset::State::Browse);
}

// Four ways of closing during an entry, each on a fresh window. Each must discard the typed
// PERDIDO without a question, destroy the window, clear F_Historic and leave the dataset in
// Browse.
TEST_F(HistoricTest, FecharDuranteAEntradaNaoGravaNada)
{
    historico("01", "XEROX");
    abre();
    struct Caso { const char *nome; const char *botao; std::function<void()> fecha; };
    const Caso casos[] = {
        {"inclusão, Fechar", "ButIncluir", [this] { clica(w("ButFechar")); }},
        {"edição, Fechar", "ButEditar", [this] { clica(w("ButFechar")); }},
        {"inclusão, Fechar todas", "ButIncluir", [this] { menu->ButFechaJanelasClick(); }},
        {"edição, moldura", "ButEditar", [this] { menu->mdiArea()->subWindowList().first()->close(); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each earlier case destroyed the window, so it is opened again; the first case uses the
        // window from abre.
        if (!F_Historic)
            menu->Histricos1Click();
        clica(w(c.botao));
        descricao()->setFocus();
        descricao()->setText("PERDIDO");
        c.fecha();
        EXPECT_TRUE(textos().isEmpty());
        // F_Historic is checked only after processaExclusoes runs, so the window's destruction has
        // been carried out.
        processaExclusoes();
        EXPECT_EQ(F_Historic, nullptr);
        EXPECT_TRUE(menu->mdiArea()->subWindowList().isEmpty());
        EXPECT_EQ(tabela()->state(), Dataset::State::Browse);
        EXPECT_EQ(gravados(), QList<QVariantList>({linha("01", "XEROX")}));
    }
}

// Reopening with an inclusion pending keeps the same window and its entry (proposed 03, PENDENTE).
// Reopening while browsing instead resets to code order, the first row and the focus on Incluir.
TEST_F(HistoricTest, ReabrirComEntradaPendenteSoTrazAJanelaParaAFrente)
{
    historico("01", "XEROX");
    historico("02", "TAXA");
    abre();
    TF_Historic *janela = F_Historic;
    clica(w("ButIncluir"));
    descricao()->setFocus();
    digita("PENDENTE");
    menu->Histricos1Click();
    EXPECT_EQ(F_Historic, janela);
    EXPECT_TRUE(janela->EmInclusao());
    EXPECT_EQ(codigo()->text(), "03");
    EXPECT_EQ(descricao()->text(), "PENDENTE");
    // Reopening created no second subwindow.
    EXPECT_EQ(menu->mdiArea()->subWindowList().size(), 1);

    // Browsing, it is prepared again: code order, first record, focus on Incluir.
    clica(w("ButCancelar"));
    clica(controle(F_Historic, "RadioGroupORDEMDescricao"));
    tabela()->last();
    EXPECT_EQ(codigo()->text(), "01");  // XEROX, last by description
    // The focus is put on the grid, so focus on Incluir afterwards can only come from the
    // reopening.
    controle(F_Historic, "DBGridHistorico")->setFocus();
    menu->Histricos1Click();
    EXPECT_EQ(F_Historic, janela);
    EXPECT_EQ(tabela()->indexFieldNames(), "CODIGO_HIS");
    EXPECT_TRUE(controle<QRadioButton>(F_Historic, "RadioGroupORDEMCodigo")->isChecked());
    EXPECT_EQ(tabela()->currentRow(), 0);
    EXPECT_EQ(codigo()->text(), "01");
    EXPECT_TRUE(w("ButIncluir")->hasFocus());
}

// Opening through the QAction found by object name shows that the menu command is wired to the
// window. It also checks the window's captions, headers and tooltips.
TEST_F(HistoricTest, AbrePeloComandoDoMenuComOsTextosDaJanela)
{
    historico("01", "XEROX");
    entra();
    QAction *comando = menu->findChild<QAction *>(QStringLiteral("Histricos1"));
    ASSERT_TRUE(comando);
    EXPECT_TRUE(comando->isEnabled());
    // trigger fires the action the way a menu click would.
    comando->trigger();
    ASSERT_TRUE(F_Historic);
    EXPECT_EQ(menu->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(menu->mdiArea()->activeSubWindow()->widget(), F_Historic);
    EXPECT_EQ(F_Historic->windowTitle(), "Históricos");
    EXPECT_EQ(TotalRegistros, 1);
    EXPECT_EQ(codigo()->text(), "01");
    EXPECT_EQ(descricao()->text(), "XEROX");
    EXPECT_TRUE(w("ButIncluir")->hasFocus());

    auto *cabecalho = controle<QTableView>(F_Historic, "DBGridHistorico")->horizontalHeader();
    EXPECT_EQ(cabecalho->model()->headerData(0, Qt::Horizontal).toString(), "Cód.");
    EXPECT_EQ(cabecalho->model()->headerData(1, Qt::Horizontal).toString(), "Descrição do Histórico");
    // The grid shows only two columns: code and description.
    EXPECT_EQ(cabecalho->count(), 2);
    EXPECT_EQ(controle<QGroupBox>(F_Historic, "GroupBox2")->title(), " Cadastra ");
    EXPECT_EQ(controle<QGroupBox>(F_Historic, "RadioGroupORDEM")->toolTip(),
              "Altera a exibição da ordenação dos dados");
    EXPECT_EQ(controle<QPushButton>(F_Historic, "ButCancelar")->toolTip(),
              "Cancela os dados digitados ou o registro selecionado para excluir ou editar");
}

// Four rows are seeded, and each step changes the table behind the window's back. Editar reloads
// the stored row. A row found gone at Editar or Excluir warns once and moves to the next. A row
// deleted during an edit makes Gravar fail with an Error box and drop the entry.
TEST_F(HistoricTest, OQueOutroUsuarioAlterouOuExcluiuEVisto)
{
    for (const char *codigo : {"01", "02", "03", "04"})
        historico(QString::fromLatin1(codigo), QStringLiteral("HISTORICO ") + QString::fromLatin1(codigo));
    abre();
    // outro runs SQL through its own QSqlQuery, outside the window's dataset, so the window learns
    // of the change only when it next reads.
    const auto outro = [this](const QString &sql) { QSqlQuery(banco.open()).exec(sql); };
    // Returns the single message's text, with " (ícone)" appended when the icon differs, so a
    // wrong icon shows up as a text mismatch. value(0) gives an empty entry when nothing was
    // shown, instead of indexing out of range.
    const auto aviso = [](Dialogs::Icon icone) {
        const auto mostradas = caixas();
        EXPECT_EQ(mostradas.size(), 1);
        return mostradas.value(0).text + (mostradas.value(0).icon == icone ? QString() : QStringLiteral(" (ícone)"));
    };
    const QString excluido = QStringLiteral("Este registro foi excluído por outro usuário.");

    // Editar begins from the record as stored now.
    outro(QStringLiteral("UPDATE HISTORIC SET HISTORICO = 'CORREIO' WHERE CODIGO_HIS = '01'"));
    clica(w("ButEditar"));
    EXPECT_EQ(descricao()->text(), QStringLiteral("CORREIO"));
    clica(w("ButCancelar"));

    // A record found gone by Editar leaves the list; the window browses the next one.
    outro(QStringLiteral("DELETE FROM HISTORIC WHERE CODIGO_HIS = '01'"));
    clica(w("ButEditar"));
    EXPECT_EQ(aviso(Dialogs::Icon::Information), excluido);
    EXPECT_FALSE(F_Historic->EmEntrada());
    // Only 02, 03 and 04 remain after 01 dropped out of the list.
    EXPECT_EQ(tabela()->recordCount(), 3);
    EXPECT_EQ(codigo()->text(), QStringLiteral("02"));

    // Excluir of a record deleted meanwhile says so, once.
    outro(QStringLiteral("DELETE FROM HISTORIC WHERE CODIGO_HIS = '02'"));
    ScriptedDialogs::instance().answerQuestion(true);
    clica(w("ButExcluir"));
    // One question and then one warning: the missing record is reported only once.
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Confirma a exclusão do Histórico HISTORICO 02?"), excluido}));
    EXPECT_EQ(tabela()->recordCount(), 2);
    EXPECT_EQ(codigo()->text(), QStringLiteral("03"));

    // A save of a record deleted during its entry: the entry goes with it.
    clica(w("ButEditar"));
    descricao()->setText(QStringLiteral("TAXA"));
    outro(QStringLiteral("DELETE FROM HISTORIC WHERE CODIGO_HIS = '03'"));
    clica(w("ButGravar"));
    EXPECT_EQ(aviso(Dialogs::Icon::Error), excluido);
    EXPECT_FALSE(F_Historic->EmEntrada());
    // 01, 02 and 03 are all gone, so only 04 is left and it is the record being browsed.
    EXPECT_EQ(tabela()->recordCount(), 1);
    EXPECT_EQ(codigo()->text(), QStringLiteral("04"));
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("04", "HISTORICO 04")}));
}

TEST_F(HistoricTest, TeclasDeAjudaECalculadora)
{
    abre();
    tecla(Qt::Key_F1);
    tecla(Qt::Key_F5);
    // The platform calls are recorded rather than performed, in the order the keys were pressed.
    EXPECT_EQ(RecordingPlatform::instance().takeCalls(), QStringList({"help 11", "calculator"}));
}

} // namespace

// In the main window, Alt+I presses "&Incluir" rather than opening the menu "&Imprimir",
// and Alt+C presses "&Cancelar" rather than opening "&Cadastro".
TEST_F(HistoricTest, LetrasDosBotoesAntesDasDoMenu)
{
    historico("01", "XEROX");
    abre();
    // The shortcut is sent to the focused widget, as a real key press would arrive.
    QTest::keyClick(foco(), Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(F_Historic->EmEntrada());
    EXPECT_EQ(codigo()->text(), "02");
    QTest::keyClick(foco(), Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(F_Historic->EmEntrada());
    EXPECT_EQ(codigo()->text(), "01");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // no menu opened
    EXPECT_EQ(gravados(), QList<QVariantList>({linha("01", "XEROX")}));
}
