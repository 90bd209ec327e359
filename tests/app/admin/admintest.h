#pragma once

#include "programtest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTableView>
#include <QTest>
#include <functional>
#include <ostream>

// Readable failures of texts and values.
inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}
inline void PrintTo(const QVariant &valor, std::ostream *os)
{
    *os << (valor.isNull() ? std::string("NULL") : valor.toString().toStdString());
}

// The administration windows' tests: GERENTE ("Gerencial", GER123) and OPERADOR
// ("Funcional", FUN123) are registered; entraGerente() logs in as the manager.
class AdminTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        cadastraUsuarios();
    }

    void cadastraUsuarios()
    {
        const QStringList colunas = {QStringLiteral("SENHAUSUARIO"), QStringLiteral("NOMEUSUARIO"),
                                     QStringLiteral("NIVELUSUARIO")};
        inserir(QStringLiteral("PSWZORV"), colunas,
                {QStringLiteral("GER123"), QStringLiteral("GERENTE"), QStringLiteral("Gerencial")});
        inserir(QStringLiteral("PSWZORV"), colunas,
                {QStringLiteral("FUN123"), QStringLiteral("OPERADOR"), QStringLiteral("Funcional")});
    }

    // The rows of a statement as texts, values joined by "|", a null as NULL.
    QStringList tabela(const QString &sql)
    {
        QStringList resultado;
        for (const QVariantList &linha : linhas(sql)) {
            QStringList valores;
            for (const QVariant &valor : linha)
                valores << (valor.isNull() ? QStringLiteral("NULL") : valor.toString());
            resultado << valores.join(QLatin1Char('|'));
        }
        return resultado;
    }

    void entraGerente() { entra(QStringLiteral("GERENTE"), QStringLiteral("GER123")); }

    // Opens a window through the main window's command and makes it the active one.
    template <typename Janela>
    Janela *abre(void (TF_Menu::*comando)(), Janela *const &instancia)
    {
        (menu.get()->*comando)();
        EXPECT_NE(instancia, nullptr);
        if (!instancia)
            return nullptr;
        EXPECT_TRUE(instancia->isVisible());
        QApplication::setActiveWindow(instancia);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(instancia));
        return instancia;
    }

    // Lets the program run until the condition holds; false when it did not within ms.
    static bool esperaAte(const std::function<bool()> &condicao, int ms = 120000)
    {
        QDeadlineTimer prazo(ms);
        while (!condicao()) {
            if (prazo.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return true;
    }

    // Clicks the row of a grid that shows texto in column coluna.
    static void clicaLinha(QTableView *grade, int coluna, const QString &texto)
    {
        const auto *modelo = grade->model();
        for (int linha = 0; linha < modelo->rowCount(); ++linha) {
            const QModelIndex celula = modelo->index(linha, coluna);
            if (celula.data().toString() == texto) {
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                                  grade->visualRect(celula).center());
                return;
            }
        }
        ADD_FAILURE() << "no row " << texto.toStdString();
    }
};
