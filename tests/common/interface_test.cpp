// Qt's own texts in Portuguese, the program's icon and boxes as wide as their titles, on
// the real Qt dialogs.
#include "interface.h"
#include "qtdialogs.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

QStringList textos(const QList<QAction *> &acoes)
{
    QStringList lista;
    for (const QAction *acao : acoes) {
        if (!acao->isSeparator())
            lista.append(acao->text().section(QLatin1Char('\t'), 0, 0));  // the shortcut aside
    }
    return lista;
}

} // namespace

TEST(Interface, TextosDoQtEmPortuguesEIconeDoPrograma)
{
    PreparaInterface(QStringLiteral(":/icones/zorv.png"));

    QFileDialog chooser(nullptr, QStringLiteral("Selecionar"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    auto *botoes = chooser.findChild<QDialogButtonBox *>();
    ASSERT_TRUE(botoes);
    QStringList escolha;
    for (const QAbstractButton *botao : botoes->buttons())
        escolha.append(botao->text());
    QMessageBox caixa(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"),
                      QMessageBox::Cancel | QMessageBox::Save);
    QLineEdit campo;
    std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());

    EXPECT_EQ(escolha, QStringList({"&Abrir", "Cancelar"}));
    EXPECT_EQ(caixa.button(QMessageBox::Cancel)->text(), "Cancelar");
    EXPECT_EQ(caixa.button(QMessageBox::Save)->text(), "Salvar");
    EXPECT_EQ(textos(menu->actions()), QStringList({"&Desfazer", "&Refazer", "Recor&tar", "&Copiar",
                                                    "C&olar", "Excluir", "Selecionar tudo"}));
    // The kind of a folder in the choosers' lists, which Qt's translation lacks.
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), "Pasta");

    const QIcon icone = QApplication::windowIcon();
    EXPECT_FALSE(icone.isNull());
    EXPECT_EQ(icone.pixmap(32).toImage(), QIcon(":/icones/zorv.png").pixmap(32).toImage());
}

TEST(Interface, CaixasDeixamOTituloInteiro)
{
    // A short message under a long title: the user's name is part of every box's title.
    const QString titulo = QStringLiteral("Informação ADMINISTRADOR DO ESCRITÓRIO");
    QtDialogs dialogs;
    for (const bool pergunta : {false, true}) {
        SCOPED_TRACE(pergunta ? "pergunta" : "mensagem");
        int largura = 0;
        int barra = 0;
        QFont negrito;
        QTimer::singleShot(0, [&] {
            auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(caixa);
            largura = caixa->width();
            negrito = caixa->font();
            barra = caixa->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, caixa);
            caixa->reject();
        });
        if (pergunta)
            dialogs.question(titulo, QStringLiteral("Ok?"), false);
        else
            dialogs.message(Dialogs::Icon::Information, titulo, QStringLiteral("Ok!"));
        negrito.setBold(true);
        // The title in bold, with room for the icon and three buttons of a title bar.
        EXPECT_GE(largura, QFontMetrics(negrito).horizontalAdvance(titulo) + 4 * barra);
    }
}
