// The system parameters window.
#include "admintest.h"

#include "dataset.h"
#include "fFunc.h"
#include "fParametros.h"
#include "fTabelas.h"
#include "imagembitmap.h"
#include "recordingplatform.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Fixture for the parameters window, built on AdminTest. Every helper looks a control up by its
// object name on F_Parametros, so the names used in these tests must match the window's own.
class ParametrosTest : public AdminTest
{
protected:
    // Opens the window through the menu's own handler, the path a user takes, and returns it for
    // checks on the open window.
    TF_Parametros *abreParametros()
    {
        return abre(&TF_Menu::ParmetrosdoSistema1Click, F_Parametros);
    }
    QPushButton *botao(const char *nome) { return controle<QPushButton>(F_Parametros, nome); }
    QLineEdit *campo(const char *nome) { return controle<QLineEdit>(F_Parametros, nome); }
    // A logo counts as shown when the label holds a non-null pixmap. A refused file or a window
    // opened without a stored logo leaves the label empty.
    bool temLogotipo() { return !controle<QLabel>(F_Parametros, "ImageK_LOGOTIPO")->pixmap().isNull(); }

    // A small picture saved in the format given, beside the test's files.
    QString figura(const char *nome, const char *formato, Qt::GlobalColor cor = Qt::darkBlue)
    {
        // An 8 by 4 picture is enough for the later size check: a stored bitmap must decode back
        // to exactly this size. The fill gives every pixel the same colour, so any pixel sampled
        // can be compared.
        QImage imagem(8, 4, QImage::Format_RGB32);
        imagem.fill(cor);
        const QString arquivo = pasta.filePath(QString::fromLatin1(nome));
        // A failed save is recorded as a test failure, but the path is still returned, so the
        // caller goes on and fails on its own checks.
        EXPECT_TRUE(imagem.save(arquivo, formato));
        return arquivo;
    }
    // Reads a whole file, so the bytes stored in the database can be compared with the file byte
    // for byte. A failed open is recorded as a test failure.
    static QByteArray conteudo(const QString &arquivo)
    {
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    void escolheLogotipo(const QString &arquivo)
    {
        // The scripted answer is queued before the click, because the button's open-file dialog
        // takes it while the click is being handled.
        ScriptedDialogs::instance().answerFile(arquivo);
        clica(botao("ButLogo"));
        // Takes every dialog recorded so far. The first must be the file chooser with this exact
        // title. The rest are put back below, so the test can still read them through textos().
        const auto caixas = ScriptedDialogs::instance().takeBoxes();
        // An ASSERT inside this void helper only leaves the helper. The calling test goes on
        // running.
        ASSERT_FALSE(caixas.isEmpty());
        EXPECT_EQ(caixas[0].kind, ScriptedDialogs::Kind::OpenFile);
        EXPECT_EQ(caixas[0].title, "Selecionar arquivo imagem");
        // What the window said after the choice stays for the test to take.
        for (qsizetype i = 1; i < caixas.size(); ++i)
            ScriptedDialogs::instance().message(caixas[i].icon, caixas[i].title, caixas[i].text);
    }
};

// Starts from an empty PARA_SIS. Editing and saving insert the one row, and the window closes on
// its own after the save.
TEST_F(ParametrosTest, TabelaVaziaEditarEGravarCriamALinha)
{
    entraGerente();
    // While no parameters row exists, the main window shows the placeholder company name.
    EXPECT_EQ(menu->windowTitle(), "NOME DA SUA EMPRESA");
    abreParametros();
    EXPECT_EQ(F_Parametros->windowTitle(), "Parâmetros do Sistema");
    // The window is modal over the menu: the menu stays disabled while it is open and is enabled
    // again when it closes (see the checks after the save).
    EXPECT_FALSE(menu->isEnabled());
    // With no row there is nothing to delete or save, and focus starts on Editar.
    EXPECT_FALSE(botao("ButExcluir")->isEnabled());
    EXPECT_FALSE(botao("ButGravar")->isEnabled());
    EXPECT_EQ(foco(), botao("ButEditar"));

    clica(botao("ButEditar"));
    EXPECT_TRUE(botao("ButGravar")->isEnabled());
    EXPECT_EQ(foco(), campo("EditK_PROPRIET"));
    // Typed in lowercase with accents, stored in uppercase with the accents kept, as the expected
    // row below shows.
    digita("escritório são josé");
    campo("EditK_CIDADE")->setFocus();
    digita("curitiba");
    auto *estado = controle<QComboBox>(F_Parametros, "DBComboBoxEstado");
    // Twenty-seven entries, one for each Brazilian federative unit.
    ASSERT_EQ(estado->count(), 27);
    estado->setCurrentIndex(estado->findText("PR"));
    // Setting the index alone does not emit activated, which Qt sends only for user picks.
    // Emitting it here runs the window's handler as a real choice would.
    emit estado->activated(estado->currentIndex());
    campo("EditK_MOEDA")->setFocus();
    digita("R$");

    clica(botao("ButGravar"));  // pauses a second, then closes
    // A successful save shows no messages.
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_FALSE(F_Parametros->isVisible());
    EXPECT_TRUE(menu->isEnabled());
    // No backup folder typed: none stored, so that the backup proposes its own.
    EXPECT_EQ(tabela("SELECT K_PROPRIET, K_CIDADE, K_ESTADO, K_MOEDA, K_LOGOTIPO, K_DIR_BACKUP FROM PARA_SIS"),
              QStringList{"ESCRITÓRIO SÃO JOSÉ|CURITIBA|PR|R$|NULL|NULL"});
    // The menu title and the global NomeEmpresa follow the saved owner at once, without reopening.
    EXPECT_EQ(menu->windowTitle(), "ESCRITÓRIO SÃO JOSÉ");
    EXPECT_EQ(NomeEmpresa, "ESCRITÓRIO SÃO JOSÉ");

    // Once a row exists, reopening enables Excluir and loads the stored values into the fields.
    abreParametros();
    EXPECT_TRUE(botao("ButExcluir")->isEnabled());
    EXPECT_EQ(campo("EditK_CIDADE")->text(), "CURITIBA");
}

// Choosing a logo only loads it on screen. The file is read and stored on the next save, even when
// that save happens in a later opening of the window.
TEST_F(ParametrosTest, LogotipoEscolhidoEFechadoEGravadoNaProximaGravacaoComOsBytesDoArquivo)
{
    // The row starts with an earlier bitmap, so the test can tell that closing without saving left
    // it in place.
    const QByteArray anterior = conteudo(figura("anterior.bmp", "BMP"));
    inserir(QStringLiteral("PARA_SIS"), {QStringLiteral("K_PROPRIET"), QStringLiteral("K_LOGOTIPO")},
            {QStringLiteral("ESCRITÓRIO"), anterior});
    // Dark red against the default dark blue, so the two files' bytes differ.
    const QString bmp = figura("logo.bmp", "BMP", Qt::darkRed);
    entraGerente();
    abreParametros();
    escolheLogotipo(bmp);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_TRUE(temLogotipo());
    // Fechar does not save, so the row still holds the earlier bytes.
    clica(botao("ButFechar"));
    EXPECT_EQ(linhas("SELECT K_LOGOTIPO FROM PARA_SIS"), QList<QVariantList>({{anterior}}));

    // Another opening, another change: the logo chosen before is read again and stored.
    abreParametros();
    // The file chosen in the previous opening is still remembered here. Saving stores that file's
    // bytes unchanged, because it is already a BMP.
    clica(botao("ButEditar"));
    campo("EditK_TEL")->setFocus();
    digita("(41) 3000-0000");
    clica(botao("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(linhas("SELECT K_LOGOTIPO, K_TEL FROM PARA_SIS"),
              QList<QVariantList>({{conteudo(bmp), "(41) 3000-0000"}}));

    // The stored bitmap is what the window shows when it opens.
    abreParametros();
    EXPECT_TRUE(temLogotipo());
    // The dataset's field holds the same bytes that were read from the file.
    EXPECT_EQ(F_Tabelas->TbParametros->fieldValue("K_LOGOTIPO").toByteArray(), conteudo(bmp));
}

TEST_F(ParametrosTest, LogotipoPngOuJpegGravadoComoBitmapOQueNaoEImagemOuNaoPodeMaisSerLidoRecusado)
{
    const QString png = figura("logo.png", "PNG");
    const QString jpeg = figura("logo.jpg", "JPEG");
    const QString bmp = figura("logo.bmp", "BMP");
    // A file with text content, which no image reader accepts.
    const QString texto = pasta.filePath("logo.txt");
    QFile arquivoTexto(texto);
    ASSERT_TRUE(arquivoTexto.open(QIODevice::WriteOnly));
    arquivoTexto.write("não é imagem");
    arquivoTexto.close();
    entraGerente();
    abreParametros();
    EXPECT_TRUE(controle<QLabel>(F_Parametros, "LabelTamanhoLogotipo")->text().contains(QStringLiteral("170\u00a0x\u00a0140\u00a0pixels")));

    escolheLogotipo(texto);
    // The refusal names the chosen path. Afterwards the preview stays empty and no logo path is
    // kept.
    EXPECT_EQ(textos(), QStringList{QStringLiteral("O arquivo \"%1\" não é uma imagem BMP, PNG ou JPEG! "
                                                   "Escolha um desses arquivos para o logotipo.")
                                        .arg(texto)});
    EXPECT_FALSE(temLogotipo());
    EXPECT_TRUE(F_Parametros->ArquivoLogotipo().isEmpty());

    // A PNG or a JPEG is stored as a bitmap of the same picture.
    for (const QString &arquivo : {png, jpeg}) {
        // Names the file in any failure inside the loop.
        SCOPED_TRACE(arquivo.toStdString());
        // Reopens the window on each pass, because the previous pass's save closed it.
        abreParametros();
        escolheLogotipo(arquivo);
        EXPECT_TRUE(textos().isEmpty());
        EXPECT_TRUE(temLogotipo());
        // Editar then Gravar, with nothing else changed, is enough to store the chosen logo.
        clica(botao("ButEditar"));
        clica(botao("ButGravar"));
        EXPECT_TRUE(textos().isEmpty());
        const QList<QVariantList> gravado = linhas("SELECT K_LOGOTIPO FROM PARA_SIS");
        ASSERT_EQ(gravado.size(), 1);
        const QByteArray bytes = gravado[0][0].toByteArray();
        // "BM" is the BMP file signature. A PNG or a JPEG is converted to a bitmap, not stored as
        // it was given.
        EXPECT_TRUE(bytes.startsWith("BM"));
        const QImage guardada = ImagemBitmap(bytes);
        EXPECT_EQ(guardada.size(), QSize(8, 4));
        // Only the PNG pixel is compared, because JPEG is lossy and its colours may shift.
        if (arquivo == png) {
            EXPECT_EQ(guardada.pixel(3, 2), QImage(png).pixel(3, 2));
        }
    }

    abreParametros();
    escolheLogotipo(bmp);
    EXPECT_TRUE(temLogotipo());
    // Deleting the file after it was chosen makes the read at save time fail.
    ASSERT_TRUE(QFile::remove(bmp));
    clica(botao("ButEditar"));
    // The field is cleared before typing, so the owner is exactly ESCRITÓRIO.
    campo("EditK_PROPRIET")->clear();
    digita("ESCRITÓRIO");
    clica(botao("ButGravar"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Não foi possível ler o arquivo do logotipo \"%1\"! "
                                                   "Verifique se ele ainda existe e pode ser aberto.")
                                        .arg(bmp)});
    // A failed read abandons the save: the window stays open, the dataset stays in Edit and the
    // typed text is kept.
    EXPECT_TRUE(F_Parametros->isVisible());
    EXPECT_EQ(F_Tabelas->TbParametros->state(), Dataset::State::Edit);
    EXPECT_EQ(campo("EditK_PROPRIET")->text(), "ESCRITÓRIO");
    // The row written by the earlier PNG and JPEG passes still has no owner, which shows that
    // nothing from this save reached the table.
    EXPECT_EQ(tabela("SELECT K_PROPRIET FROM PARA_SIS"), QStringList{"NULL"});
}

// Deleting asks first, with No as the default answer. Only a Yes removes the row.
TEST_F(ParametrosTest, ExclusaoPerguntaEMantemALegenda)
{
    inserir(QStringLiteral("PARA_SIS"), {QStringLiteral("K_PROPRIET")}, {QStringLiteral("ESCRITÓRIO")});
    entraGerente();
    abreParametros();
    // The answer is queued before the click that raises the question.
    ScriptedDialogs::instance().answerQuestion(false);
    clica(botao("ButExcluir"));
    // Exactly one dialog, the question itself, and the No keeps the row.
    const auto caixas = ProgramTest::caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].text, "Confirma a exclusão dos dados do formulário?");
    EXPECT_FALSE(caixas[0].defaultYes);
    EXPECT_EQ(linhas("SELECT K_PROPRIET FROM PARA_SIS").size(), 1);

    ScriptedDialogs::instance().answerQuestion(true);
    clica(botao("ButExcluir"));
    // Still a single dialog: after the Yes no further message follows the deletion.
    EXPECT_EQ(ProgramTest::caixas().size(), 1);
    EXPECT_TRUE(linhas("SELECT * FROM PARA_SIS").isEmpty());
    // After deleting, the window stays open with nothing to delete. The menu title keeps the old
    // owner.
    EXPECT_FALSE(botao("ButExcluir")->isEnabled());
    EXPECT_TRUE(F_Parametros->isVisible());
    EXPECT_EQ(menu->windowTitle(), "ESCRITÓRIO");

    // F1 asks the platform for help topic 6. The recording platform logs the call instead of
    // opening any help.
    tecla(Qt::Key_F1);
    EXPECT_EQ(RecordingPlatform::instance().takeCalls(), QStringList{"help 6"});
}

} // namespace

namespace {

// The PIX key is checked on save. A valid key is stored with its punctuation removed, and an
// emptied key is stored as NULL.
TEST_F(ParametrosTest, ChavePixConferidaGravadaComoOCodigoALevaEVaziaSemChave)
{
    entraGerente();
    abreParametros();
    clica(botao("ButEditar"));
    QLineEdit *chave = campo("EditK_CHAVE_PIX");
    EXPECT_TRUE(chave->isEnabled());
    EXPECT_FALSE(chave->toolTip().isEmpty());
    EXPECT_EQ(chave->maxLength(), 77);
    // With the column present, the notice about a missing PIX column stays hidden.
    EXPECT_FALSE(controle<QLabel>(F_Parametros, "LabelSemChavePix")->isVisible());
    campo("EditK_PROPRIET")->setFocus();
    digita("escritório silva");

    // A wrong check digit: refused with its reason, nothing written, the window stays.
    chave->setFocus();
    // A CPF-shaped key whose last check digit is wrong.
    digita("123.456.789-08");
    clica(botao("ButGravar"));
    const auto recusa = caixas();
    ASSERT_EQ(recusa.size(), 1);
    // The refusal starts with a fixed prefix and names the kind of key it was checked as.
    EXPECT_TRUE(recusa[0].text.startsWith("Chave PIX não aceita!")) << recusa[0].text.toStdString();
    EXPECT_TRUE(recusa[0].text.contains("CPF")) << recusa[0].text.toStdString();
    EXPECT_TRUE(F_Parametros->isVisible());
    // Focus goes back to the key for correction, and no row was inserted.
    EXPECT_EQ(foco(), chave);
    EXPECT_TRUE(tabela("SELECT K_PROPRIET FROM PARA_SIS").isEmpty());

    chave->clear();
    // The same CPF with the right digit. It is stored as its digits only.
    digita("123.456.789-09");
    clica(botao("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(tabela("SELECT K_PROPRIET, K_CHAVE_PIX FROM PARA_SIS"),
              QStringList{"ESCRITÓRIO SILVA|12345678909"});

    // Emptied: no PIX.
    abreParametros();
    clica(botao("ButEditar"));
    // Emptying the field stores NULL, not an empty string.
    campo("EditK_CHAVE_PIX")->clear();
    clica(botao("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(tabela("SELECT K_PROPRIET, K_CHAVE_PIX FROM PARA_SIS"), QStringList{"ESCRITÓRIO SILVA|NULL"});
}

// The due day is accepted from 1 to 31, or left empty. Zero and 32 are refused with a message, and
// the window stays open.
TEST_F(ParametrosTest, DiaDeVencimentoDoEscritorioDe1A31OuNenhum)
{
    entraGerente();
    const struct {
        const char *digitado;
        bool aceito;
        const char *gravado;
    } casos[] = {{"32", false, ""}, {"0", false, ""}, {"31", true, "31"}, {"1", true, "1"}, {"", true, "NULL"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        // Reopens on each case: an accepted save closes the window, and a refused one is closed at
        // the end of the loop.
        abreParametros();
        clica(botao("ButEditar"));
        campo("EditK_PROPRIET")->setFocus();
        // selectAll makes the typing replace whatever an earlier case left in the field.
        campo("EditK_PROPRIET")->selectAll();
        digita("escritório silva");
        QLineEdit *dia = campo("EditK_DIA_VENCIMENTO");
        dia->setFocus();
        dia->selectAll();
        // The empty case presses Delete on the selection, which clears the field.
        if (*c.digitado)
            digita(c.digitado);
        else
            tecla(Qt::Key_Delete);
        clica(botao("ButGravar"));
        if (c.aceito) {
            EXPECT_TRUE(textos().isEmpty());
            EXPECT_EQ(tabela("SELECT K_DIA_VENCIMENTO FROM PARA_SIS"), QStringList{c.gravado});
            continue;
        }
        // Refused with its message, the window open with what was typed, nothing written.
        EXPECT_EQ(textos(), QStringList{"O Dia de Vencimento deve ser um dia do mês, de 1 a 31!"});
        EXPECT_TRUE(F_Parametros->isVisible());
        EXPECT_EQ(foco(), dia);
        EXPECT_EQ(dia->text(), c.digitado);
        // Only non-null days are looked for. The refused cases run before any accepted one, so no
        // day should have been written yet.
        EXPECT_TRUE(tabela("SELECT K_DIA_VENCIMENTO FROM PARA_SIS WHERE K_DIA_VENCIMENTO IS NOT NULL").isEmpty());
        // Closed directly, because a refused save leaves the window open.
        F_Parametros->close();
    }
}

// Drops both newer columns. The window then hides or disables what needs them, and saving the rest
// still works.
TEST_F(ParametrosTest, BaseSemAColunaDaChaveFuncionaComoAntesEDizComoAcrescentaLa)
{
    for (const char *coluna : {"K_CHAVE_PIX", "K_DIA_VENCIMENTO"}) {
        // execute returns the error text, which is empty on success.
        const QString erro = banco.execute(QStringLiteral("ALTER TABLE PARA_SIS DROP %1").arg(QLatin1String(coluna)));
        ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    }
    entraGerente();
    // TemChavePix reports whether the table has the key column.
    EXPECT_FALSE(F_Tabelas->TemChavePix());
    abreParametros();
    // Nor is the office's due day, of a later script, shown.
    EXPECT_FALSE(campo("EditK_DIA_VENCIMENTO")->isVisible());
    EXPECT_FALSE(controle<QLabel>(F_Parametros, "LabelK_DIA_VENCIMENTO")->isVisible());
    // The key field is disabled, and a notice says how to add the column. The test checks only a
    // word the notice must contain.
    EXPECT_FALSE(campo("EditK_CHAVE_PIX")->isEnabled());
    auto *aviso = controle<QLabel>(F_Parametros, "LabelSemChavePix");
    EXPECT_TRUE(aviso->isVisible());
    EXPECT_TRUE(aviso->text().contains("Kelvanor")) << aviso->text().toStdString();

    clica(botao("ButEditar"));
    // No field is focused first: as the first test shows, Editar puts focus on the owner field.
    digita("escritório silva");
    clica(botao("ButGravar"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(tabela("SELECT K_PROPRIET FROM PARA_SIS"), QStringList{"ESCRITÓRIO SILVA"});
}

} // namespace
