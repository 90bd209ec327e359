// The billing window's "Copiar PIX": the current bill's copy-and-paste code on the clipboard,
// offered only where there is something to pay and a key.
#include "billingtest.h"

#include "brcode.h"
#include "fCobranca.h"
#include "fTabelas.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

class CopiaPixTest : public BillingTest
{
protected:
    void escritorio(const QVariant &chave)
    {
        inserir(QStringLiteral("PARA_SIS"), {"K_PROPRIET", "K_CIDADE", "K_CHAVE_PIX"},
                {"ESCRITÓRIO SÃO JOSÉ", "SÃO JOSÉ DOS CAMPOS", chave});
    }

    QPushButton *abre()
    {
        entra();
        menu->Cobrana1Click();
        EXPECT_NE(F_Cobranca, nullptr);
        QApplication::setActiveWindow(F_Cobranca);
        return controle<QPushButton>(F_Cobranca, "ButCopiarPix");
    }

    void proximo() { clica(controle<QToolButton>(F_Cobranca, "DBNavegadorProximo")); }
};

TEST_F(CopiaPixTest, CopiesTheCodeOfWhatIsLeftToPayAndSaysSo)
{
    escritorio("fulano@exemplo.com.br");
    // In the key order "Fevereiro" comes before "Janeiro".
    conta("ALF", "Fevereiro", "2024", {{"PAGINA", "000011"}, {"VR_HONO", 350.0}, {"VR_PAGO", 350.0}});
    conta("ALF", "Janeiro", "2024", {{"PAGINA", "000010"}, {"VR_HONO", 350.0}, {"VR_HISTO1", 0.5}, {"VR_PAGO", 100.0}});
    QPushButton *botao = abre();
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->text().remove('&'), "Copiar PIX");
    EXPECT_FALSE(botao->isEnabled());  // paid

    proximo();
    ASSERT_TRUE(botao->isEnabled());
    QGuiApplication::clipboard()->clear();
    clica(botao);
    const QString esperado =
        BrCode::payload({"fulano@exemplo.com.br", 250.5, "ESCRITORIO SAO JOSE", "SAO JOSE DOS CA", "000010"});
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), esperado);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Código PIX copiado.");

    // Under Alt+X as well.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(controle<QWidget>(F_Cobranca, "ButIncluir"), Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), esperado);

    // Not while the bill is being edited: the code would not be the stored one.
    clica(controle<QPushButton>(F_Cobranca, "ButEditar"));
    EXPECT_FALSE(botao->isEnabled());
    clica(controle<QPushButton>(F_Cobranca, "ButCancelar"));
    EXPECT_FALSE(botao->isEnabled());  // back on the first bill, the paid one
    proximo();
    EXPECT_TRUE(botao->isEnabled());
}

TEST_F(CopiaPixTest, NoKeyNoCode)
{
    escritorio(QVariant());
    conta("ALF", "Janeiro", "2024", {{"PAGINA", "000010"}, {"VR_HONO", 350.0}});
    QPushButton *botao = abre();
    ASSERT_NE(botao, nullptr);
    EXPECT_FALSE(botao->isEnabled());
}

} // namespace
