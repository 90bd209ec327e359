// Qt's own texts in Portuguese, Brazil's formats in Qt's own widgets, passwords shown as
// asterisks, the program's icon and boxes as wide as their titles, on the real Qt dialogs.
#include "desktopdialogs.h"
#include "interface.h"

#include <QAbstractFileIconProvider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Collects the texts of a menu's actions, skipping separators and cutting each text at its first
// tab, so an entry like "&Copiar\tCtrl+C" becomes "&Copiar".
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
    // Each test calls PreparaInterface first and checks its effects only through Qt widgets built
    // after that call.
    PreparaInterface(QStringLiteral(":/icones/zorv.png"));

    QFileDialog chooser(nullptr, QStringLiteral("Selecionar"));
    // Without the native dialog, the chooser is made of Qt widgets, so its button box and the
    // translated texts can be found.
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
    // createStandardContextMenu hands the menu to the caller, and unique_ptr deletes it at the end
    // of the test.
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
    // QIcon has no equality operator, so both icons are rendered at 32 pixels and compared as
    // images.
    EXPECT_EQ(icone.pixmap(32).toImage(), QIcon(":/icones/zorv.png").pixmap(32).toImage());
}

TEST(Interface, FormatosDoBrasilNosWidgetsDoQt)
{
    PreparaInterface(QStringLiteral(":/icones/zorv.png"));
    // The default QLocale must be Brazilian Portuguese; the spin box below then shows a decimal
    // comma and no group separator.
    EXPECT_EQ(QLocale(), QLocale(QLocale::Portuguese, QLocale::Brazil));
    QDoubleSpinBox valor;
    valor.setRange(0, 100000);
    valor.setValue(1234.5);
    EXPECT_EQ(valor.text(), "1234,50");

    // A file of 1.5 KiB changed on 13 December 2026 at 08:15, as a chooser lists it.
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath("recibo.txt"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QByteArray(1536, 'x'));
    arquivo.flush();
    // The time is set after the data is flushed, because writing the data afterwards would change
    // the modification time again.
    ASSERT_TRUE(arquivo.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(8, 15)),
                                    QFileDevice::FileModificationTime));
    arquivo.close();
    QFileDialog seletor(nullptr, QStringLiteral("Selecionar"), pasta.path());
    seletor.setViewMode(QFileDialog::Detail);
    seletor.show();
    auto *lista = seletor.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_TRUE(lista);
    QModelIndex recibo;
    // The chooser's model fills its rows in the background, so this polls for up to 5000 ms until
    // recibo.txt shows up. Columns 1 to 3 then hold its size, kind and date.
    QTest::qWaitFor([&] {
        const QAbstractItemModel *modelo = lista->model();
        for (int linha = 0; linha < modelo->rowCount(lista->rootIndex()); ++linha) {
            const QModelIndex item = modelo->index(linha, 0, lista->rootIndex());
            if (item.data().toString() == "recibo.txt")
                recibo = item;
        }
        return recibo.isValid();
    }, 5000);
    ASSERT_TRUE(recibo.isValid());
    // 1536 bytes divided by 1024 gives 1.5, shown as "1,50 KiB".
    EXPECT_EQ(recibo.siblingAtColumn(1).data().toString(), "1,50 KiB");
    EXPECT_EQ(recibo.siblingAtColumn(2).data().toString(), "Documento de Texto");
    EXPECT_EQ(recibo.siblingAtColumn(3).data().toString(), "13/12/2026 08:15");
}

TEST(Interface, SeletorMostraCadaColunaInteira)
{
    PreparaInterface(QStringLiteral(":/icones/zorv.png"));
    // A backup of 117 KiB with the long name the program gives it, in a chooser as it opens.
    QTemporaryDir pasta;
    QFile arquivo(pasta.filePath("BackupBasedeDados20261213081500.bck"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(QByteArray(120000, 'x'));
    arquivo.close();
    // Removing the saved dialog state from Qt's settings makes the chooser open with Qt's default
    // column widths, not widths left over from an earlier run.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));  // Qt's own widths
    QFileDialog seletor(nullptr, QStringLiteral("Selecionar"), pasta.path());
    seletor.setOption(QFileDialog::DontUseNativeDialog);
    seletor.setViewMode(QFileDialog::Detail);
    seletor.show();
    auto *lista = seletor.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *lugares = seletor.findChild<QAbstractItemView *>(QStringLiteral("sidebar"));
    ASSERT_TRUE(lista && lugares);
    // sizeHintForColumn is called through the QAbstractItemView pointer, where it is public.
    const QAbstractItemView *vista = lista;
    // The check holds once the single file is listed, the name column is as wide as its hint, and
    // the header fits inside the viewport.
    const auto inteira = [&] {
        return lista->model()->rowCount(lista->rootIndex()) == 1
            && lista->columnWidth(0) >= vista->sizeHintForColumn(0)
            && lista->header()->length() <= lista->viewport()->width();
    };
    EXPECT_TRUE(QTest::qWaitFor(inteira, 5000));
    const QModelIndex backup = lista->model()->index(0, 0, lista->rootIndex());
    // 120000 bytes divided by 1024 gives 117.1875, shown rounded as "117,19 KiB".
    EXPECT_EQ(backup.siblingAtColumn(1).data().toString(), "117,19 KiB");
    // Every column as wide as its text at least, none of them out of sight, and the places
    // beside the list whole too.
    for (int coluna = 0; coluna <= 3; ++coluna) {
        SCOPED_TRACE(coluna);
        EXPECT_GE(lista->columnWidth(coluna), vista->sizeHintForColumn(coluna));
        // Each column must be strictly wider than its cell's text, so no text in the row is cut
        // short.
        EXPECT_GT(lista->columnWidth(coluna),
                  lista->fontMetrics().horizontalAdvance(backup.siblingAtColumn(coluna).data().toString()));
    }
    EXPECT_LE(lista->header()->length(), lista->viewport()->width());
    EXPECT_LE(lugares->sizeHintForColumn(0), lugares->viewport()->width());
}

TEST(Interface, ZoomDaPreviaComVirgula)
{
    PreparaInterface(QStringLiteral(":/icones/zorv.png"));
    QPrinter impressora;
    QPrintPreviewDialog previa(&impressora);
    QObject::connect(&previa, &QPrintPreviewDialog::paintRequested, [](QPrinter *p) {
        QPainter pintor(p);
        pintor.drawText(100, 100, QStringLiteral("Recibo"));
    });
    auto *visao = previa.findChild<QPrintPreviewWidget *>();
    ASSERT_TRUE(visao);
    // As the program opens it: at 100 %.
    visao->setZoomMode(QPrintPreviewWidget::CustomZoom);
    visao->setZoomFactor(1.0);
    previa.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&previa));
    auto *zoom = previa.findChild<QComboBox *>();
    ASSERT_TRUE(zoom && zoom->lineEdit());
    // The zoom box shows one decimal with a comma, both in its edit field and in its list, whose
    // first entry is 12,5 %.
    EXPECT_EQ(zoom->lineEdit()->text(), "100,0%");
    EXPECT_EQ(zoom->itemText(0), "12,5%");

    // A zoom typed as a Brazilian types it is read; the page is no longer fitted.
    previa.findChild<QAction *>(QStringLiteral("fitWidthAction"))->trigger();
    // Fitting the width sets a computed zoom; exactly one comma in the field shows that this value
    // is also written the Brazilian way.
    EXPECT_EQ(zoom->lineEdit()->text().count(','), 1) << zoom->lineEdit()->text().toStdString();
    zoom->lineEdit()->selectAll();
    QTest::keyClicks(zoom->lineEdit(), "150,5");
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    // The typed "150,5" is read as 150.5 % and turned into a factor of 1.505, which then unchecks
    // fit-width.
    EXPECT_DOUBLE_EQ(visao->zoomFactor(), 1.505);
    EXPECT_EQ(zoom->lineEdit()->text(), "150,5%");
    EXPECT_FALSE(previa.findChild<QAction *>(QStringLiteral("fitWidthAction"))->isChecked());
    // So is the list's 12,5 %.
    zoom->setCurrentIndex(3);
    zoom->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(visao->zoomFactor(), 0.125);
}

TEST(Interface, SenhaPedidaMostraUmAsteriscoPorCaractere)
{
    PreparaInterface(QStringLiteral(":/icones/zorv.png"));
    DesktopDialogs dialogs;
    QString mostrado;
    // The timer fires inside inputText's modal loop: it types six characters, records what the
    // field displays, then rejects the box.
    QTimer::singleShot(0, [&] {
        auto *pedido = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(pedido);
        auto *campo = pedido->findChild<QLineEdit *>();
        QTest::keyClicks(campo, "abc123");
        mostrado = campo->displayText();
        pedido->reject();
    });
    // The last argument asks for a password entry, which the test expects to mask, one asterisk
    // for each character typed.
    dialogs.inputText(QStringLiteral("Informe"), QStringLiteral("Senha:"), {}, true);
    EXPECT_EQ(mostrado, "******");
}

TEST(Interface, CaixasDeixamOTituloInteiro)
{
    // A short message under a long title: the user's name is part of every box's title.
    const QString titulo = QStringLiteral("Informação ADMINISTRADOR DO ESCRITÓRIO");
    DesktopDialogs dialogs;
    for (const bool pergunta : {false, true}) {
        SCOPED_TRACE(pergunta ? "pergunta" : "mensagem");
        int largura = 0;
        int barra = 0;
        QFont negrito;
        // Width, font and title-bar height are read while the box is still open, inside its own
        // modal loop.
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
