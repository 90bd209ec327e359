// The register pattern over its three windows: which controls each state leaves to the user;
// and its own duties that no window shows: a window destroyed with an entry pending drops it
// without running any handler of the part already destroyed.
#include "programtest.h"

#include "dataset.h"
#include "fClientes.h"
#include "fHistoric.h"
#include "fMenu.h"
#include "fTabelas.h"
#include "fValores.h"
#include "registerform.h"

#include <QApplication>
#include <QGroupBox>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Set by the window below: its own part destroyed, and one of its handlers run after that.
bool parteDestruida = false;
bool tratadorDepois = false;

// The smallest register window: the six buttons, a code field, an entry group, and a
// handler of its own on the dataset's signals, as the client window has.
class JanelaMinima : public RegisterForm
{
public:
    explicit JanelaMinima(Dataset *dados)
    {
        auto *layout = new QVBoxLayout(this);
        for (const char *nome : {"ButIncluir", "ButGravar", "ButCancelar", "ButEditar", "ButExcluir", "ButFechar"}) {
            auto *botao = new QPushButton(QString::fromLatin1(nome), this);
            botao->setObjectName(QString::fromLatin1(nome));
            layout->addWidget(botao);
        }
        auto *grupo = new QGroupBox(this);
        auto *codigo = new QLineEdit(grupo);
        layout->addWidget(grupo);
        Partes partes;
        partes.dataset = dados;
        partes.campoCodigo = QStringLiteral("CODIGO_HIS");
        partes.codigo = codigo;
        partes.grupoEntrada = grupo;
        partes.primeiroCampo = codigo;
        configura(partes);
        connect(dados, &Dataset::stateChanged, this, &JanelaMinima::acompanha);
        connect(dados, &Dataset::currentChanged, this, &JanelaMinima::acompanha);
    }
    ~JanelaMinima() override { parteDestruida = true; }

    void IgualaEdit() override {}
    void LimpaEdit() override {}
    QString PerguntaExclusao() const override { return {}; }

private:
    void acompanha()
    {
        if (parteDestruida)
            tratadorDepois = true;
    }
};

class RegisterFormTest : public RegisterTest
{
};

} // namespace

TEST_F(RegisterFormTest, AWindowDestroyedWithAnEntryPendingDropsItWithoutItsHandlers)
{
    entra();
    Dataset *dados = F_Tabelas->TbHistoric;
    parteDestruida = tratadorDepois = false;
    auto *janela = new JanelaMinima(dados);
    janela->ButIncluirClick();
    dados->append();
    ASSERT_EQ(dados->state(), Dataset::State::Insert);
    delete janela;  // the program ending: no close first
    EXPECT_TRUE(parteDestruida);
    EXPECT_FALSE(tratadorDepois);
    EXPECT_EQ(dados->state(), Dataset::State::Browse);  // the entry was dropped all the same
}

// The four states a user meets in every register window (browsing, including, an inclusion
// cancelled, editing) and, for each window, which of its controls are enabled in each. The
// code field's being enabled is the window's inclusion flag; it has the window colour when a
// code may be typed and the menu colour otherwise.
TEST_F(RegisterFormTest, EstadosDosControles)
{
    enum { Consulta, Inclusao, Cancelada, Edicao };
    const char *nomesDosEstados[] = {"consulta", "inclusão", "cancelada", "edição"};
    struct Janela {
        const char *nome;
        std::function<void()> prepara;  // one row, then the window open
        std::function<RegisterForm *()> janela;
        const char *codigo;
        int teclaDeCancelar;  // 0: the Cancelar button
        QList<const char *> controles;
        QList<QList<bool>> ligados;  // by state, in the order of the controls
        // What else the window shows in a state.
        std::function<void(RegisterForm *, int estado)> confere;
    };
    const Janela janelas[] = {
        {"históricos",
         [this] {
             inserir("HISTORIC", {"CODIGO_HIS", "HISTORICO"}, {"01", "XEROX"});
             entra();
             menu->Histricos1Click();
         },
         [] { return F_Historic; }, "EditCODIGO_HIS", 0,
         {"EditCODIGO_HIS", "EditHISTORICO", "ButGravar", "ButIncluir", "ButEditar", "ButExcluir", "ButCancelar",
          "ButFechar", "DBGridHistorico", "RadioGroupORDEM"},
         {{false, false, false, true, true, true, true, true, true, true},
          {true, true, true, false, false, false, true, true, false, false},
          {false, false, false, true, true, true, true, true, true, true},
          {false, true, true, false, false, false, true, true, false, false}},
         {}},
        {"valores",
         [this] {
             inserir("VALORES", {"CODIGO_HO", "VR_HONORA"}, {"0001", 1234.5});
             entra();
             menu->Valores1Click();
         },
         [] { return F_Valores; }, "EditCODIGO_HO", Qt::Key_Escape,
         {"EditCODIGO_HO", "EditVR_HONORA", "ButGravar", "ButIncluir", "ButEditar", "ButExcluir", "ButCancelar",
          "ButFechar", "DBGridValores"},
         {{false, false, false, true, true, true, true, true, true},
          {true, true, true, false, false, false, true, true, false},
          {false, false, false, true, true, true, true, true, true},
          {false, true, true, false, false, false, true, true, false}},
         // The list shows the amount formatted while browsing, as typed while an entry is open.
         [](RegisterForm *janela, int estado) {
             auto *grade = controle<QTableView>(janela, "DBGridValores");
             const bool entrada = estado == Inclusao || estado == Edicao;
             EXPECT_EQ(grade->model()->index(0, 1).data().toString(), entrada ? "1234,50" : "1.234,50");
         }},
        {"clientes",
         [this] {
             inserir("CLIENTES", {"CODIGO", "RAZAOSOC", "ALUGUEL"}, {"AAA", "ALFA", QVariant()});
             entra();
             menu->Clientes2Click();
         },
         [] { return F_Clientes; }, "EditCODIGO", 0,
         {"EditCODIGO", "DBEditRAZAOSOC", "DBEditCGC", "DBEditCEP", "DBEditBAIRRO", "DBEditEMAIL",
          "DBEditDIA_VENCIMENTO", "DBLookupComboBoxALUGUEL", "ButValores", "ButGravar", "ButIncluir", "ButEditar",
          "ButExcluir", "ButLocalizar", "DBNavegador", "RadioGroupORDEM", "ButCancelar", "ButFechar"},
         {{false, false, false, false, false, false, false, false, false, false, true, true, true, true, true, true, true, true},
          {true, true, true, true, true, true, true, true, true, true, false, false, false, false, false, false, true, true},
          {false, false, false, false, false, false, false, false, false, false, true, true, true, true, true, true, true, true},
          {false, true, true, true, true, true, true, true, true, true, false, false, false, false, false, false, true, true}},
         // The record is put into edit at Editar, the name field first.
         [](RegisterForm *janela, int estado) {
             if (estado != Edicao)
                 return;
             EXPECT_EQ(F_Tabelas->TbClientes->state(), Dataset::State::Edit);
             EXPECT_TRUE(controle(janela, "DBEditRAZAOSOC")->hasFocus());
             EXPECT_EQ(controle<QLineEdit>(janela, "EditCODIGO")->text(), "AAA");
         }},
    };
    for (const Janela &j : janelas) {
        SCOPED_TRACE(j.nome);
        TearDown();  // each window in a program of its own, on the same database
        ProgramTest::SetUp();
        j.prepara();
        RegisterForm *janela = j.janela();
        ASSERT_NE(janela, nullptr);
        const QList<std::function<void()>> entra = {
            [] {},
            [janela] { clica(controle(janela, "ButIncluir")); },
            [janela, &j] {
                if (j.teclaDeCancelar)
                    tecla(j.teclaDeCancelar);
                else
                    clica(controle(janela, "ButCancelar"));
            },
            [janela] { clica(controle(janela, "ButEditar")); },
        };
        for (int estado = Consulta; estado <= Edicao; ++estado) {
            SCOPED_TRACE(nomesDosEstados[estado]);
            entra[estado]();
            for (int i = 0; i < j.controles.size(); ++i)
                EXPECT_EQ(controle(janela, j.controles[i])->isEnabled(), j.ligados[estado][i]) << j.controles[i];
            const bool incluindo = j.ligados[estado][0];
            EXPECT_EQ(janela->EmInclusao(), incluindo);
            EXPECT_EQ(controle<QLineEdit>(janela, j.codigo)->palette().color(QPalette::Base),
                      QApplication::palette().color(incluindo ? QPalette::Base : QPalette::Window));
            if (j.confere)
                j.confere(janela, estado);
        }
    }
}
