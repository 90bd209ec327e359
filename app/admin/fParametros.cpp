/*
 * Window for editing the parameters row of F_Tabelas->TbParametros. Most line edits are tied to
 * their columns through FieldBinder. The backup folder, the logo and the PIX key are written by
 * hand. ButEditarClick puts the row in edit. ButGravarClick puts it in edit again, writes the logo
 * chosen earlier (read again from disk), the folder (null when blank) and the validated PIX key,
 * checks the due day, and posts. A failed step leaves the row unposted, and a DatasetError is
 * shown only after the busy cursor is gone. Closing cancels whatever edit is pending. K_CHAVE_PIX
 * and K_DIA_VENCIMENTO are used only when the database has them.
 */
#include "fParametros.h"
#include "ui_fParametros.h"

#include "chavepix.h"
#include "cursorocupado.h"
#include "dataset.h"
#include "dataseterror.h"
#include "dialogs.h"
#include "fFunc.h"
#include "fMenu.h"
#include "fTabelas.h"
#include "fieldbinder.h"
#include "formkeys.h"
#include "imagembitmap.h"
#include "imagemdoregistro.h"
#include "maiusculas.h"
#include "sodigitos.h"
#include "vencimento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Set by the constructor, and cleared by the destructor only while it still points at this window.
TF_Parametros *F_Parametros = nullptr;

namespace {
// Column names used outside the binder, by the logo, backup-folder, PIX and due-day code.
const QString logotipo = QStringLiteral("K_LOGOTIPO");
const QString dirBackup = QStringLiteral("K_DIR_BACKUP");
const QString chavePix = QStringLiteral("K_CHAVE_PIX");
const QString diaVencimento = QStringLiteral("K_DIA_VENCIMENTO");
} // namespace

TF_Parametros::TF_Parametros(QWidget *parent)
    : JanelaSeparada(parent), ui(new Ui::F_Parametros), m_parametros(F_Tabelas->TbParametros)
{
    ui->setupUi(this);
    F_Parametros = this;

    // The validators belong to their fields, which delete them along with themselves.
    ui->EditK_PROPRIET->setValidator(new Maiusculas(ui->EditK_PROPRIET));
    ui->EditK_CIDADE->setValidator(new Maiusculas(ui->EditK_CIDADE));

    // Bound fields take their length limits from the columns.
    m_binder = new FieldBinder(m_parametros, this);
    // Each pair ties a line edit to its column, and the binder takes the field's length limit from
    // that column.
    const struct { QLineEdit *campo; const char *coluna; } campos[] = {
        {ui->EditK_PROPRIET, "K_PROPRIET"}, {ui->EditK_ENDERECO, "K_ENDERECO"},
        {ui->EditK_CIDADE, "K_CIDADE"},     {ui->EditK_CEP, "K_CEP"},
        {ui->EditK_TEL, "K_TEL"},           {ui->EditK_CGC_CPF, "K_CGC_CPF"},
        {ui->EditK_MOEDA, "K_MOEDA"},       {ui->EditK_MOED_SIN, "K_MOED_SIN"},
        {ui->EditK_MOED_PLU, "K_MOED_PLU"},
    };
    for (const auto &c : campos)
        m_binder->bind(c.campo, QLatin1String(c.coluna));
    m_binder->bind(ui->DBComboBoxEstado, QStringLiteral("K_ESTADO"));
    PreparaChavePix();
    // The digit-only filter is applied only when the column exists and the field was bound.
    if (m_binder->bindIfPresent(ui->EditK_DIA_VENCIMENTO, diaVencimento, ui->LabelK_DIA_VENCIMENTO))
        SoDigitos::aplica(ui->EditK_DIA_VENCIMENTO);

    FormKeys::attach(this)->enterAsTab().helpContext(6).calculator();

    connect(ui->ButEditar, &QPushButton::clicked, this, &TF_Parametros::ButEditarClick);
    connect(ui->ButLogo, &QPushButton::clicked, this, &TF_Parametros::ButLogoClick);
    connect(ui->ButGravar, &QPushButton::clicked, this, &TF_Parametros::ButGravarClick);
    connect(ui->ButExcluir, &QPushButton::clicked, this, &TF_Parametros::ButExcluirClick);
    connect(ui->ButFechar, &QPushButton::clicked, this, &TF_Parametros::ButFecharClick);
    connect(ui->ButK_DIR_BACKUP, &QToolButton::clicked, this, [this] {
        const QString escolhido = Dialogs::current().existingDirectory(
            QStringLiteral("Selecionar diretório"), ui->EditK_DIR_BACKUP->text());
        if (!escolhido.isEmpty())
            ui->EditK_DIR_BACKUP->setText(QDir::toNativeSeparators(escolhido));
    });
}

TF_Parametros::~TF_Parametros()
{
    if (F_Parametros == this)
        F_Parametros = nullptr;
    delete ui;
}

void TF_Parametros::FormShow()
{
    // With no row there is nothing to delete. Only a successful save turns the button back on.
    if (m_parametros->recordCount() < 1)
        ui->ButExcluir->setEnabled(false);
    m_binder->show();
    MostraLogotipo();
    // Not bound: a null value shows as an empty field, and ButGravarClick turns an empty field
    // back into null.
    ui->EditK_DIR_BACKUP->setText(m_parametros->fieldValue(dirBackup).toString());
    ui->ButEditar->setFocus();
}

void TF_Parametros::MostraLogotipo()
{
    try {
        // A logo the window cannot show clears the image and is reported, while the rest of the
        // form stays usable.
        CarregarImagemDoRegistroCorrente(m_parametros, logotipo, ui->ImageK_LOGOTIPO);
    } catch (const Erro &erro) {
        ui->ImageK_LOGOTIPO->clear();
        Mensagem(QStringLiteral("O logotipo gravado não pôde ser mostrado!\n") + erro.message(), 1);
    }
}

bool TF_Parametros::FormClose()
{
    CursorOcupado cursor;
    // Discards any edit not yet posted. The window always closes.
    m_parametros->cancel();
    return true;
}

void TF_Parametros::ButEditarClick()
{
    try {
        m_parametros->edit();  // an empty table starts its row
    } catch (const DatasetError &erro) {
        Mensagem(erro.message(), 1);
        return;
    }
    ui->EditK_PROPRIET->setFocus();
    ui->ButGravar->setEnabled(true);
}

// Two different messages: the file cannot be opened, or it is not an image BitmapDoArquivo
// accepts. *bytes changes only on success.
bool TF_Parametros::LeLogotipo(const QString &arquivo, QByteArray *bytes)
{
    const QString nome = QDir::toNativeSeparators(arquivo);
    QFile arquivoLogo(arquivo);
    if (!arquivoLogo.open(QIODevice::ReadOnly)) {
        Mensagem(QStringLiteral("Não foi possível ler o arquivo do logotipo \"%1\"! Verifique se "
                                "ele ainda existe e pode ser aberto.")
                     .arg(nome),
                 1);
        return false;
    }
    try {
        *bytes = BitmapDoArquivo(arquivoLogo.readAll());
    } catch (const Erro &) {
        Mensagem(QStringLiteral("O arquivo \"%1\" não é uma imagem BMP, PNG ou JPEG! Escolha um "
                                "desses arquivos para o logotipo.")
                     .arg(nome),
                 1);
        return false;
    }
    return true;
}

void TF_Parametros::PreparaChavePix()
{
    // Without the column the field is never bound, and GravaChavePix writes nothing.
    if (F_Tabelas->TemChavePix()) {
        m_binder->bind(ui->EditK_CHAVE_PIX, chavePix);
        return;
    }
    // A database made before the key's column: the field stays off and says how to add it.
    ui->EditK_CHAVE_PIX->setEnabled(false);
    ui->LabelSemChavePix->setVisible(true);
}

bool TF_Parametros::GravaChavePix()
{
    if (!F_Tabelas->TemChavePix())
        return true;
    const QString digitada = ui->EditK_CHAVE_PIX->text().trimmed();
    // A blank key is stored as null, not as an empty string.
    if (digitada.isEmpty()) {
        m_parametros->setFieldValue(chavePix, QVariant());
        return true;
    }
    const ChavePix chave(digitada);
    // An invalid key stops the save. The row stays in edit with nothing posted.
    if (!chave.valida()) {
        Mensagem(QStringLiteral("Chave PIX não aceita! ") + chave.problema()
                     + QStringLiteral("\nNada foi gravado: corrija a chave ou deixe o campo em branco."),
                 1);
        ui->EditK_CHAVE_PIX->setFocus();
        return false;
    }
    // The value stored is chave.texto(), not the text as typed.
    m_parametros->setFieldValue(chavePix, chave.texto());
    return true;
}

bool TF_Parametros::VerificaDiaVencimento()
{
    // Without the column there is nothing to check, and the save goes on.
    if (m_parametros->fieldIndex(diaVencimento) < 0
        || Vencimento::diaValido(m_parametros->fieldValue(diaVencimento)))
        return true;
    Mensagem(Vencimento::mensagemDiaInvalido(), 1);
    ui->EditK_DIA_VENCIMENTO->setFocus();
    return false;
}

void TF_Parametros::ButLogoClick()
{
    const QString arquivo = Dialogs::current().openFileName(
        QStringLiteral("Selecionar arquivo imagem"),
        m_arquivoLogotipo.isEmpty() ? QString() : QFileInfo(m_arquivoLogotipo).path(),
        QStringLiteral("Imagens (*.bmp *.png *.jpg *.jpeg *.BMP *.PNG *.JPG *.JPEG)"));
    if (arquivo.isEmpty())
        return;
    QByteArray bytes;
    if (!LeLogotipo(arquivo, &bytes))
        return;
    // The row is not touched until the next save.
    m_arquivoLogotipo = arquivo;
    MostraFiguraInteira(ImagemBitmap(bytes), ui->ImageK_LOGOTIPO);
}

void TF_Parametros::ButGravarClick()
{
    QString falha;
    {
        CursorOcupado cursor;
        // The busy cursor lives only in this block, and the error message is shown after the
        // block, so the cursor is back to normal by then.
        try {
            // Puts the row in edit even when ButEditarClick was never clicked.
            m_parametros->edit();
            if (!m_arquivoLogotipo.isEmpty()) {
                // The file is read again: it may have changed since it was chosen. When it
                // cannot be used the row stays in edit and nothing is written.
                QByteArray bytes;
                if (!LeLogotipo(m_arquivoLogotipo, &bytes))
                    return;
                m_parametros->setFieldValue(logotipo, bytes);
            }
            // An empty folder is no folder: null, so that the backup proposes its own.
            const QString pasta = ui->EditK_DIR_BACKUP->text();
            m_parametros->setFieldValue(dirBackup, pasta.trimmed().isEmpty() ? QVariant() : QVariant(pasta));
            // The PIX key and the due day are checked last, after the other fields are set. A
            // failure returns before postAndApply, so nothing reaches the database.
            if (!GravaChavePix() || !VerificaDiaVencimento())
                return;
            m_parametros->postAndApply();
        } catch (const DatasetError &erro) {
            falha = erro.message();
        }
    }
    if (!falha.isEmpty()) {
        Mensagem(QStringLiteral("Os parâmetros não foram gravados!\n") + falha, 1);
        return;
    }
    ui->ButExcluir->setEnabled(true);
    ui->ButGravar->setEnabled(false);
    // The menu window title shows the owner's name as it was just saved.
    NomeEmpresa = m_parametros->fieldValue(QStringLiteral("K_PROPRIET")).toString();
    if (F_Menu)
        F_Menu->setWindowTitle(NomeEmpresa);
    Espera(1);
    close();
}

void TF_Parametros::ButExcluirClick()
{
    if (!Confirma(QStringLiteral("Confirma a exclusão dos dados do formulário?"), 2))
        return;
    QString falha;
    {
        CursorOcupado cursor;
        try {
            // After the delete, refresh reloads the table so the form reflects the removal.
            m_parametros->removeAndApply();
            m_parametros->refresh();
        } catch (const DatasetError &erro) {
            falha = erro.message();
        }
    }
    if (!falha.isEmpty()) {
        Mensagem(QStringLiteral("Os parâmetros não foram excluídos!\n") + falha, 1);
        return;
    }
    // Nothing is left to delete until a row is saved again.
    ui->ButExcluir->setEnabled(false);
}

void TF_Parametros::ButFecharClick()
{
    close();
}
