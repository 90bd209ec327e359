/*
 * Edits the user table through the shared TbUsuarios dataset. The grid lists names and levels, and
 * a click copies the current row into the fields. Gravar either appends a new user with the typed
 * password or edits the current row, keeping its stored password. m_inclusaoUsuario chooses
 * between the two: FormShow, LimpaUsuario and a successful save or delete set it to true, and
 * showing a row sets it to false. Writes go through postAndApply or removeAndApply followed by
 * refresh. A DatasetError is caught, reported, and on save the pending change is cancelled. After
 * a save the main window reapplies its size preferences.
 */
#include "fUsuarios.h"
#include "ui_fUsuarios.h"

#include "cursorocupado.h"
#include "dataset.h"
#include "dataseterror.h"
#include "fFunc.h"
#include "fMenu.h"
#include "fTabelas.h"
#include "fieldbinder.h"
#include "formkeys.h"
#include "gridtitles.h"
#include "maiusculas.h"
#include "sodigitos.h"

#include <QCompleter>

// Set by the constructor. The destructor clears it only while it still points at the instance
// being destroyed.
TF_Usuarios *F_Usuarios = nullptr;

namespace {

const QString senhaUsuario = QStringLiteral("SENHAUSUARIO");
const QString nomeUsuario = QStringLiteral("NOMEUSUARIO");
const QString nivelUsuario = QStringLiteral("NIVELUSUARIO");
const QString senhaJaCadastrada = QStringLiteral("Senha já cadastrada! Digite outra...");

// The preference boxes and their columns, "S" ticked and "N" unticked.
struct Preferencia {
    const char *coluna;
    // A pointer to a member of the generated form. Evaluating (ui->*p.caixa) lets this one table
    // drive clearing, showing and saving of the boxes in the same order.
    QCheckBox *Ui::F_Usuarios::*caixa;
};
const Preferencia preferencias[] = {
    {"FORM_MAX", &Ui::F_Usuarios::CheckBoxK_FORM_MAX},
    {"FORM_CHILD_MAX", &Ui::F_Usuarios::CheckBoxK_FORM_CHILD_MAX},
    {"FORM_CHILD_AJUST", &Ui::F_Usuarios::CheckBoxK_FORM_CHILD_AJUST},
};

} // namespace

TF_Usuarios::TF_Usuarios(QWidget *parent)
    : JanelaSeparada(parent), ui(new Ui::F_Usuarios), m_usuarios(F_Tabelas->TbUsuarios)
{
    ui->setupUi(this);
    F_Usuarios = this;

    ui->EditaSenha->setValidator(new Maiusculas(ui->EditaSenha));
    ui->EditaNome->setValidator(new Maiusculas(ui->EditaNome));
    // A level typed in small letters stays as typed, and is refused.
    ui->ComboBoxNivel->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // No level is selected at the start, so an untouched combo gives empty text, which
    // ButGravarClick refuses.
    ui->ComboBoxNivel->setCurrentIndex(-1);
    SoDigitos::aplica(ui->EditFORM_ALTURA);
    SoDigitos::aplica(ui->EditFORM_LARGURA);

    // The list shows names and levels only: the password column is never on screen.
    m_binder = new FieldBinder(m_usuarios, this);
    m_binder->bind(ui->DBGridUsuarios);
    // Every column other than the name and the level is hidden by its index in the dataset.
    for (int coluna = 0; coluna < m_usuarios->fieldCount(); ++coluna) {
        const QString nome = m_usuarios->field(coluna).name;
        ui->DBGridUsuarios->setColumnHidden(coluna, nome != nomeUsuario && nome != nivelUsuario);
    }
    // One title per dataset column, left empty except for the two visible ones, so each title's
    // position matches its column index.
    QStringList titulos(m_usuarios->fieldCount());
    titulos[m_usuarios->fieldIndex(nomeUsuario)] = QStringLiteral("Nome do Usuário");
    titulos[m_usuarios->fieldIndex(nivelUsuario)] = QStringLiteral("Nível");
    GridTitles::aplica(ui->DBGridUsuarios, titulos);
    ui->DBGridUsuarios->setColumnWidth(m_usuarios->fieldIndex(nomeUsuario), 200);

    FormKeys::attach(this)->enterAsTab().cancelButton(ui->ButCancelar).helpContext(5);

    connect(ui->DBGridUsuarios, &QAbstractItemView::clicked, this,
            &TF_Usuarios::DBGridUsuariosCellClick);
    connect(ui->ButGravar, &QPushButton::clicked, this, &TF_Usuarios::ButGravarClick);
    connect(ui->ButCancelar, &QPushButton::clicked, this, &TF_Usuarios::ButCancelarClick);
    connect(ui->ButExcluir, &QPushButton::clicked, this, &TF_Usuarios::ButExcluirClick);
    connect(ui->ButFechar, &QPushButton::clicked, this, &TF_Usuarios::ButFecharClick);
    connect(ui->ButFixaMedida, &QPushButton::clicked, this, &TF_Usuarios::ButFixaMedidaClick);
}

TF_Usuarios::~TF_Usuarios()
{
    // This keeps a newer window's registration from being erased by an older one that is being
    // destroyed.
    if (F_Usuarios == this)
        F_Usuarios = nullptr;
    delete ui;
}

void TF_Usuarios::FormShow()
{
    // Only the password is cleared here. The other fields keep whatever they last showed.
    ui->EditaSenha->setFocus();
    ui->EditaSenha->clear();
    m_inclusaoUsuario = true;
}

bool TF_Usuarios::FormClose()
{
    CursorOcupado cursor;
    // This discards any append or edit left pending on the shared dataset. Closing is never
    // refused.
    m_usuarios->cancel();
    return true;
}

void TF_Usuarios::LimpaUsuario()
{
    // Back to inclusion, so the next save appends a new user and requires a password.
    m_inclusaoUsuario = true;
    ui->EditaSenha->clear();
    ui->EditaNome->clear();
    ui->ComboBoxNivel->clearEditText();
    ui->EditFORM_ALTURA->clear();
    ui->EditFORM_LARGURA->clear();
    for (const Preferencia &p : preferencias)
        (ui->*p.caixa)->setChecked(false);
}

void TF_Usuarios::MostraUsuario()
{
    // The password is not copied: the field keeps what it held.
    m_inclusaoUsuario = false;
    // A null size column reads as 0 through toInt. The field then shows "0", and a later save
    // writes 0 back rather than leaving the column null.
    ui->EditaNome->setText(m_usuarios->fieldValue(nomeUsuario).toString());
    ui->ComboBoxNivel->setEditText(m_usuarios->fieldValue(nivelUsuario).toString());
    for (const Preferencia &p : preferencias)
        (ui->*p.caixa)->setChecked(m_usuarios->fieldValue(QLatin1String(p.coluna)).toString()
                                   == QLatin1String("S"));
    ui->EditFORM_ALTURA->setText(
        QString::number(m_usuarios->fieldValue(QStringLiteral("FORM_ALTURA")).toInt()));
    ui->EditFORM_LARGURA->setText(
        QString::number(m_usuarios->fieldValue(QStringLiteral("FORM_LARGURA")).toInt()));
}

void TF_Usuarios::DBGridUsuariosCellClick()
{
    // With an empty table nothing is shown and Excluir stays as it was.
    TotalRegistros = m_usuarios->recordCount();
    if (TotalRegistros < 1)
        return;
    ui->ButExcluir->setEnabled(true);
    MostraUsuario();
}

bool TF_Usuarios::LeMedida(QLineEdit *campo, const QString &nome, QVariant *medida)
{
    // An empty field gives an invalid QVariant, which GravaUsuario skips, so the column is not
    // written. For example, "800" gives 800, while "-5" and "40000" are refused with focus on the
    // field.
    const QString texto = campo->text();
    if (texto.isEmpty()) {
        *medida = QVariant();
        return true;
    }
    bool ok = false;
    const int valor = texto.toInt(&ok);
    if (ok && valor >= 0 && valor <= 32767) {
        *medida = valor;
        return true;
    }
    Mensagem(QStringLiteral("A %1 deve ser um número inteiro de 0 a 32767 pixels!").arg(nome), 2);
    campo->setFocus();
    return false;
}

void TF_Usuarios::ButGravarClick()
{
    // The refusal shows the message at level 2 and returns focus to the password. The callers use
    // it with return to leave the slot.
    const auto recusa = [this](const QString &mensagem) {
        Mensagem(mensagem, 2);
        ui->EditaSenha->setFocus();
    };
    const QString senha = ui->EditaSenha->text();
    const QString nome = ui->EditaNome->text();
    const QString nivel = ui->ComboBoxNivel->currentText();
    // The password is required only for a new user. When editing, an empty password means the
    // stored one stays.
    if (m_inclusaoUsuario && senha.isEmpty())
        return recusa(QStringLiteral("Necessário digitar a senha!"));
    if (nome.isEmpty())
        return recusa(QStringLiteral("Necessário digitar o nome do usuário!"));
    // The level must be non-empty and must be found by ExisteNoCombo among the combo's items.
    if (nivel.isEmpty() || !ExisteNoCombo(nivel, ui->ComboBoxNivel))
        return recusa(QStringLiteral("Necessário informar o nível do usuário corretamente!"));
    // The password is the key: looked up without moving the user picked in the list.
    if (!senha.isEmpty()
        && m_usuarios->lookup(senhaUsuario, senha, nomeUsuario).toString() == nome) {
        // The refusal happens only when the typed password already belongs to a user with the same
        // name as the one typed. A password held by a differently named user passes here and fails
        // at the write as a duplicate key.
        ui->EditaSenha->clear();
        return recusa(senhaJaCadastrada);
    }
    QVariant altura;
    QVariant largura;
    // The sizes are read only after the text checks pass. The first bad size stops the save with
    // focus on it.
    if (!LeMedida(ui->EditFORM_ALTURA, QStringLiteral("altura"), &altura)
        || !LeMedida(ui->EditFORM_LARGURA, QStringLiteral("largura"), &largura))
        return;

    // The error is only recorded inside the block, so the cursor object has been destroyed before
    // any message is shown.
    QString falha;
    bool senhaDeOutro = false;
    {
        CursorOcupado cursor;
        try {
            GravaUsuario(altura, largura);
        } catch (const DatasetError &erro) {
            // The half-made append or edit is dropped so the shared dataset does not stay in
            // insert or edit state.
            m_usuarios->cancel();
            falha = erro.message();
            // The password is the table's key: one another user holds is a duplicate key.
            senhaDeOutro = erro.cause() == DatasetError::Cause::Duplicate;
        }
    }
    if (!falha.isEmpty()) {
        // The database's text then names the password, so it is not shown.
        if (senhaDeOutro)
            return recusa(senhaJaCadastrada);
        Mensagem(QStringLiteral("O usuário não foi gravado!\n") + falha, 1);
        ui->EditaSenha->setFocus();
        return;
    }
    // Only a successful save clears the fields and returns to inclusion. After a failure the typed
    // values stay for correction.
    LimpaUsuario();
    ui->EditaSenha->setFocus();
    // Changing one's own preferences takes effect at once.
    if (F_Menu)
        F_Menu->AjustaMDIForm();
}

// Throws a DatasetError both for database failures and when no row is current during an edit.
// ButGravarClick handles both the same way. The checkboxes are always written as "S" or "N". A
// size is written only when LeMedida produced a value.
void TF_Usuarios::GravaUsuario(const QVariant &altura, const QVariant &largura)
{
    if (m_inclusaoUsuario) {
        m_usuarios->append();
        m_usuarios->setFieldValue(senhaUsuario, ui->EditaSenha->text());
    } else {
        if (m_usuarios->currentRow() < 0)
            throw DatasetError(QStringLiteral("Nenhum usuário está selecionado na lista."));
        m_usuarios->edit();  // the stored password stays
    }
    m_usuarios->setFieldValue(nomeUsuario, ui->EditaNome->text());
    m_usuarios->setFieldValue(nivelUsuario, ui->ComboBoxNivel->currentText());
    for (const Preferencia &p : preferencias)
        m_usuarios->setFieldValue(QLatin1String(p.coluna),
                                  (ui->*p.caixa)->isChecked() ? QStringLiteral("S")
                                                              : QStringLiteral("N"));
    // On an append, an empty size leaves the new row's column as the dataset creates it.
    if (altura.isValid())
        m_usuarios->setFieldValue(QStringLiteral("FORM_ALTURA"), altura);
    if (largura.isValid())
        m_usuarios->setFieldValue(QStringLiteral("FORM_LARGURA"), largura);
    m_usuarios->postAndApply();
    m_usuarios->refresh();
}

void TF_Usuarios::ButExcluirClick()
{
    // Confirmation is asked only when a row is current. Declining or having no row still falls
    // through to the button reset below.
    if (m_usuarios->currentRow() >= 0
        && Confirma(QStringLiteral("Confirma a exclusão do usuário ")
                        + m_usuarios->fieldValue(nomeUsuario).toString()
                        + QStringLiteral(" do aplicativo?"),
                    2)) {
        QString falha;
        {
            CursorOcupado cursor;
            try {
                m_usuarios->removeAndApply();
                m_usuarios->refresh();
            } catch (const DatasetError &erro) {
                falha = erro.message();
            }
        }
        // The fields are cleared only when the delete succeeded. A failure keeps them and reports
        // the database text.
        if (falha.isEmpty())
            LimpaUsuario();
        else
            Mensagem(QStringLiteral("O usuário não foi excluído!\n") + falha, 1);
    }
    // Whatever the outcome, Excluir needs a new grid click to be enabled again.
    ui->ButExcluir->setEnabled(false);
    ui->ButGravar->setEnabled(true);
    ui->EditaSenha->setFocus();
}

void TF_Usuarios::ButCancelarClick()
{
    ui->ButExcluir->setEnabled(false);
    ui->ButGravar->setEnabled(true);
    LimpaUsuario();
    ui->EditaSenha->setFocus();
}

void TF_Usuarios::ButFecharClick()
{
    close();
}

void TF_Usuarios::ButFixaMedidaClick()
{
    // The main window's outer size, frame included, as the preferences store it.
    if (!F_Menu)
        return;
    // The frame size is only copied into the fields. It is stored when Gravar is next pressed, as
    // the height and the width of the main window's frame.
    const QRect moldura = F_Menu->frameGeometry();
    ui->EditFORM_ALTURA->setText(QString::number(moldura.height()));
    ui->EditFORM_LARGURA->setText(QString::number(moldura.width()));
}
