// The register pattern's own duties that no window shows: a window destroyed with an entry
// pending drops it without running any handler of the part already destroyed.
#include "programtest.h"

#include "dataset.h"
#include "fTabelas.h"
#include "registerform.h"

#include <QGroupBox>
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
