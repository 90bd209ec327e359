#include "registerform.h"

#include "cursorocupado.h"
#include "dataset.h"
#include "dataseterror.h"
#include "fFunc.h"
#include "fMenu.h"
#include "fTabelas.h"
#include "fieldbinder.h"
#include "formkeys.h"
#include "gridtitles.h"
#include "saidadecampo.h"
#include "sodigitos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

RegisterForm::RegisterForm(QWidget *parent) : QWidget(parent)
{
    // Freed when closed; the next opening creates it anew.
    setAttribute(Qt::WA_DeleteOnClose);
}

RegisterForm::~RegisterForm()
{
    m_fechando = true;
    suspendeSaidas();
    if (!m_dataset)
        return;
    // The derived window is gone already: none of its handlers, nor those of its parts, may
    // run for what the dataset tells from here on.
    QObject::disconnect(m_dataset, nullptr, this, nullptr);
    for (QObject *parte : findChildren<QObject *>())
        QObject::disconnect(m_dataset, nullptr, parte, nullptr);
    // A window destroyed without closing (the program ending) leaves nothing pending.
    if (EmEntrada())
        m_dataset->cancel();
}

void RegisterForm::configura(const Partes &partes)
{
    m_partes = partes;
    m_dataset = partes.dataset;
    const auto botao = [this](QAbstractButton *&b, const char *nome) {
        if (!b)
            b = findChild<QAbstractButton *>(QString::fromLatin1(nome));
        Q_ASSERT_X(b, "RegisterForm::configura", nome);
    };
    botao(m_partes.incluir, "ButIncluir");
    botao(m_partes.gravar, "ButGravar");
    botao(m_partes.cancelar, "ButCancelar");
    botao(m_partes.editar, "ButEditar");
    botao(m_partes.excluir, "ButExcluir");
    botao(m_partes.fechar, "ButFechar");

    connect(m_partes.incluir, &QAbstractButton::clicked, this, &RegisterForm::ButIncluirClick);
    connect(m_partes.gravar, &QAbstractButton::clicked, this, &RegisterForm::ButGravarClick);
    connect(m_partes.cancelar, &QAbstractButton::clicked, this, &RegisterForm::ButCancelarClick);
    connect(m_partes.editar, &QAbstractButton::clicked, this, &RegisterForm::ButEditarClick);
    connect(m_partes.excluir, &QAbstractButton::clicked, this, &RegisterForm::ButExcluirClick);
    connect(m_partes.fechar, &QAbstractButton::clicked, this, &RegisterForm::ButFecharClick);

    // In the browse state the entry fields always show the current record, however it moved.
    connect(m_dataset, &Dataset::currentChanged, this, &RegisterForm::AcompanhaRegistro);

    if (partes.grade) {
        m_binder = new FieldBinder(m_dataset, this);
        m_binder->bind(partes.grade);
        if (!partes.titulos.isEmpty())
            GridTitles::aplica(partes.grade, partes.titulos);
    }

    // A code filled with zeros is made of digits.
    if (m_partes.larguraCodigo > 0)
        SoDigitos::aplica(m_partes.codigo);

    m_teclas = FormKeys::attach(this);
    m_teclas->enterAsTab().cancelButton(m_partes.cancelar).calculator();
    if (partes.contextoAjuda >= 0)
        m_teclas->helpContext(partes.contextoAjuda);

    // The design state.
    partes.grupoEntrada->setEnabled(false);
    m_partes.gravar->setEnabled(false);
    DesabilitaCodigo();
}

void RegisterForm::adicionaVerificacao(std::function<bool()> falta, const QString &mensagem,
                                       QWidget *campo, std::function<void()> depois)
{
    m_verificacoes.append({std::move(falta), mensagem, campo, std::move(depois)});
}

void RegisterForm::defineNavegador(const std::array<QAbstractButton *, 4> &botoes,
                                   std::function<void()> depois)
{
    auto *navegador = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i)
        navegador->addButton(botoes[i], i);
    connect(navegador, &QButtonGroup::idClicked, this, [this, depois = std::move(depois)](int botao) {
        Dataset *dados = dataset();
        switch (botao) {
        case 0: dados->first(); break;
        case 1: dados->prior(); break;
        case 2: dados->next(); break;
        case 3: dados->last(); break;
        }
        depois();
    });
}

void RegisterForm::defineOrdenacao(QGroupBox *seletor, const QStringList &campos)
{
    m_ordenacao = new QButtonGroup(seletor);
    const QList<QRadioButton *> itens = seletor->findChildren<QRadioButton *>();
    for (int i = 0; i < itens.size(); ++i)
        m_ordenacao->addButton(itens[i], i);
    m_camposOrdenacao = campos;
    m_partes.dependentes.append(seletor);
    connect(m_ordenacao, &QButtonGroup::idClicked, this, &RegisterForm::RadioGroupORDEMClick);
}

FormKeys &RegisterForm::defineListagem(QTabWidget *paginas, QWidget *cadastro, QWidget *listagem,
                                       std::function<void()> mostra)
{
    FormKeys &teclasDaLista = *FormKeys::attach(listagem);
    teclasDaLista.cancelButton(m_partes.cancelar).calculator();
    if (m_partes.contextoAjuda >= 0)
        teclasDaLista.helpContext(m_partes.contextoAjuda);
    for (const int enter : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        teclasDaLista.onKey(enter, [paginas, cadastro, mostra] {
            paginas->setCurrentWidget(cadastro);
            mostra();
        });
    }
    return teclasDaLista;
}

int RegisterForm::ordenacao() const
{
    return m_ordenacao ? m_ordenacao->checkedId() : -1;
}

void RegisterForm::MarcaOrdenacao(int item)
{
    if (!m_ordenacao)
        return;
    m_ordenacao->button(item)->setChecked(true);
    m_dataset->setIndexFieldNames(m_camposOrdenacao.at(item));
}

void RegisterForm::aoSairDe(QWidget *campo, std::function<void()> acao)
{
    m_saidas.append(SaidaDeCampo::instala(this, campo, [this, acao = std::move(acao)] {
        m_saindo = true;
        protege(acao);
        m_saindo = false;
    }));
}

void RegisterForm::aoEntrarEm(QWidget *campo, std::function<void()> acao)
{
    m_entradas.insert(campo, std::move(acao));
    campo->installEventFilter(this);
}

FormKeys &RegisterForm::teclas() const
{
    return *m_teclas;
}

// ---- states ----

bool RegisterForm::EmEntrada() const
{
    return !m_partes.grupoEntrada->testAttribute(Qt::WA_ForceDisabled);
}

bool RegisterForm::EmInclusao() const
{
    return !m_partes.codigo->testAttribute(Qt::WA_ForceDisabled);
}

void RegisterForm::HabilitaConsulta()
{
    TotalRegistros = m_dataset->recordCount();
    m_partes.grupoEntrada->setEnabled(false);
    m_partes.gravar->setEnabled(false);
    m_partes.incluir->setEnabled(true);
    const bool temRegistros = TotalRegistros >= 1;
    m_partes.editar->setEnabled(temRegistros);
    m_partes.excluir->setEnabled(temRegistros);
    for (QWidget *controle : std::as_const(m_partes.dependentes))
        controle->setEnabled(temRegistros);
    EstadoConsulta();
}

void RegisterForm::HabilitaEdicao()
{
    m_partes.grupoEntrada->setEnabled(true);
    m_partes.gravar->setEnabled(true);
    m_partes.incluir->setEnabled(false);
    m_partes.editar->setEnabled(false);
    m_partes.excluir->setEnabled(false);
    for (QWidget *controle : std::as_const(m_partes.dependentes))
        controle->setEnabled(false);
    EstadoEdicao();
}

void RegisterForm::pintaCodigo(bool habilitado)
{
    // Window colour while a code may be typed, menu colour otherwise.
    QList<QWidget *> campos = m_partes.chave;
    campos.prepend(m_partes.codigo);
    for (QWidget *campo : std::as_const(campos)) {
        campo->setEnabled(habilitado);
        QPalette paleta = campo->palette();
        paleta.setColor(QPalette::Base, QApplication::palette().color(habilitado ? QPalette::Base
                                                                                 : QPalette::Window));
        campo->setPalette(paleta);
    }
}

void RegisterForm::HabilitaCodigo()
{
    pintaCodigo(true);
}

void RegisterForm::DesabilitaCodigo()
{
    pintaCodigo(false);
}

void RegisterForm::AcompanhaRegistro()
{
    if (!m_fechando && !EmEntrada())
        IgualaEdit();
}

// ---- include, save, cancel, edit, delete ----

QString RegisterForm::ordemCodigo() const
{
    return m_partes.ordemCodigo.isEmpty() ? m_partes.campoCodigo : m_partes.ordemCodigo;
}

void RegisterForm::IncluiRegistro()
{
    m_dataset->setIndexFieldNames(ordemCodigo());
    HabilitaEdicao();
    HabilitaCodigo();
    LimpaEdit();
    m_partes.codigo->setFocus();
    PreparaInclusao();
}

void RegisterForm::PreparaInclusao()
{
    // The new record is appended only when it is saved.
    if (m_partes.larguraCodigo <= 0)
        return;
    F_Tabelas->BuscaCodigo(m_dataset, m_partes.campoCodigo, m_partes.larguraCodigo);
    // After the highest code of the width ("99") the next one does not fit: rather than
    // cut it into another code, nothing is proposed and the user types a free one.
    if (CodigoNovo.size() <= m_partes.codigo->maxLength())
        m_partes.codigo->setText(CodigoNovo);
}

QString RegisterForm::codigoDigitado() const
{
    const QString codigo = m_partes.codigo->text();
    if (m_partes.larguraCodigo <= 0 || codigo.isEmpty())
        return codigo;
    return CompletaZerosEsquerda(m_partes.larguraCodigo, codigo);
}

bool RegisterForm::GravaRegistro()
{
    const bool inclusao = EmInclusao();
    if (m_dataset->state() == Dataset::State::Browse) {
        if (inclusao) {
            m_dataset->append();
        } else {
            // The record Editar took, even if the list was moved meanwhile.
            if (!m_dataset->locate(m_partes.campoCodigo, m_chaveEmEdicao))
                throw DatasetError(QStringLiteral("O registro em edição não existe mais."));
            m_dataset->edit();
        }
    }
    if (inclusao) {
        // A code saved without leaving its field is filled as leaving it would have.
        m_partes.codigo->setText(codigoDigitado());
        m_dataset->setFieldValue(m_partes.campoCodigo, m_partes.codigo->text());
    }
    GravaCampos();
    return AplicaRegistro();
}

bool RegisterForm::AplicaRegistro()
{
    try {
        m_dataset->postAndApply();
    } catch (const DatasetError &erro) {
        // A code another user saved since it was checked: told as the code's check tells it.
        if (erro.cause() == DatasetError::Cause::Duplicate && EmInclusao())
            return false;
        throw;
    }
    return true;
}

void RegisterForm::RegistroExistente()
{
    Mensagem(QStringLiteral("Registro já existente!"), 2);
    m_partes.codigo->setFocus();
}

void RegisterForm::CancelaRegistro()
{
    m_dataset->cancel();
    LimpaEdit();
    m_dataset->first();
    HabilitaConsulta();
    DesabilitaCodigo();
    // Only where Incluir can be seen: not from another page of the window.
    if (m_partes.incluir->isVisibleTo(this))
        m_partes.incluir->setFocus();
    IgualaEdit();
}

void RegisterForm::ButIncluirClick()
{
    protege([this] { IncluiRegistro(); });
}

void RegisterForm::ButGravarClick()
{
    protege([this] {
        TerminaDigitacao();
        for (const Verificacao &verificacao : std::as_const(m_verificacoes)) {
            if (verificacao.falta()) {
                Mensagem(verificacao.mensagem, 2);
                if (verificacao.depois)
                    verificacao.depois();
                else
                    verificacao.campo->setFocus();
                return;
            }
        }
        QString recusa;
        bool outroUsuario = false;
        bool gravado = false;
        const bool edicao = !EmInclusao();
        {
            CursorOcupado cursor;
            try {
                gravado = GravaRegistro();
            } catch (const DatasetError &erro) {
                recusa = erro.message();
                outroUsuario = erro.cause() == DatasetError::Cause::Changed
                    || erro.cause() == DatasetError::Cause::Deleted;
            }
        }
        if (outroUsuario) {
            // Another user changed or deleted what was edited: nothing was written, the
            // entry is dropped and the window browses the record as the database now holds
            // it, or its neighbour.
            Mensagem(recusa, 1);
        } else if (!recusa.isEmpty()) {
            // Nothing was written; the entry stays on the screen to be corrected.
            Mensagem(QStringLiteral("O registro não foi gravado!\n") + recusa, 1);
            return;
        } else if (!gravado) {
            RegistroExistente();
            return;
        }
        HabilitaConsulta();
        DesabilitaCodigo();
        IgualaEdit();
        m_partes.incluir->setFocus();
        // Another user's change of other fields, kept beside this one, is shown too.
        if (gravado && edicao)
            ReleRegistro();
    });
}

bool RegisterForm::ReleRegistro()
{
    try {
        m_dataset->rereadCurrent();
    } catch (const DatasetError &erro) {
        if (erro.cause() != DatasetError::Cause::Deleted)
            throw;
        Mensagem(erro.message(), 2);
        IgualaEdit();
        HabilitaConsulta();
        m_partes.incluir->setFocus();
        return false;
    }
    return true;
}

void RegisterForm::TerminaDigitacao()
{
    // A list field left shows its completion ("jan" becomes "Janeiro"); a button pressed by
    // its letter leaves the focus where it is, so the checks would read what was typed while
    // the field shows the completed text. The field ends its editing first, as leaving it would.
    QWidget *foco = QApplication::focusWidget();
    auto *lista = qobject_cast<QComboBox *>(foco);
    if (!lista && foco)
        lista = qobject_cast<QComboBox *>(foco->parentWidget());
    if (lista && lista->lineEdit() && isAncestorOf(lista))
        emit lista->lineEdit()->editingFinished();
}

void RegisterForm::ButCancelarClick()
{
    protege([this] { CancelaRegistro(); });
}

void RegisterForm::ButEditarClick()
{
    protege([this] {
        // The entry begins from the record as stored now.
        if (!ReleRegistro())
            return;
        m_chaveEmEdicao = m_dataset->fieldValue(m_partes.campoCodigo);
        HabilitaEdicao();
        DesabilitaCodigo();
        PreparaEdicao();
        m_partes.primeiroCampo->setFocus();
    });
}

void RegisterForm::ButExcluirClick()
{
    protege([this] {
        if (!PodeExcluir()) {
            m_partes.incluir->setFocus();
            return;
        }
        if (Confirma(PerguntaExclusao(), 2)) {
            QString recusa;
            bool excluido = false;
            {
                CursorOcupado cursor;
                try {
                    m_dataset->removeAndApply();
                } catch (const DatasetError &erro) {
                    recusa = erro.message();
                    excluido = erro.cause() == DatasetError::Cause::Deleted;
                }
            }
            if (excluido)
                Mensagem(recusa, 2);  // another user deleted it already: it is gone
            else if (!recusa.isEmpty())
                Mensagem(QStringLiteral("O registro não foi excluído!\n") + recusa, 1);
        }
        IgualaEdit();
        HabilitaConsulta();
        m_partes.incluir->setFocus();
    });
}

void RegisterForm::ButFecharClick()
{
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget()))
        moldura->close();
    else
        close();
}

void RegisterForm::RadioGroupORDEMClick(int item)
{
    protege([this, item] {
        m_dataset->setIndexFieldNames(m_camposOrdenacao.at(item));
        m_dataset->first();
        IgualaEdit();
    });
}

// ---- the code field ----

bool RegisterForm::CodigoExiste(const QString &codigo) const
{
    // Looked up without moving the current record.
    return !m_dataset->lookup(m_partes.campoCodigo, codigo, m_partes.campoCodigo).isNull();
}

void RegisterForm::SaidaDoCodigo(QWidget *proximo)
{
    if (m_partes.codigo->text().isEmpty())
        return;
    m_partes.codigo->setText(codigoDigitado());
    if (CodigoExiste(m_partes.codigo->text())) {
        Mensagem(QStringLiteral("Registro já existente!"), 2);
        m_partes.codigo->setFocus();
    } else {
        proximo->setFocus();
    }
}

// ---- opening and closing ----

void RegisterForm::PreparaAbertura()
{
    if (m_ordenacao)
        MarcaOrdenacao(0);
    m_dataset->setIndexFieldNames(ordemCodigo());
    TotalRegistros = m_dataset->recordCount();
    m_partes.editar->setEnabled(TotalRegistros > 0);
    m_partes.excluir->setEnabled(TotalRegistros > 0);
    m_dataset->first();
    IgualaEdit();
    TrazParaFrente();
    m_partes.incluir->setFocus();
}

void RegisterForm::TrazParaFrente()
{
    TF_Menu::TrazParaFrente(this);
}

void RegisterForm::AdicionaAoMenu(RegisterForm *janela)
{
    if (F_Menu)
        F_Menu->AdicionaJanela(janela);
}

void RegisterForm::closeEvent(QCloseEvent *event)
{
    CursorOcupado cursor;
    m_fechando = true;
    suspendeSaidas();
    // A pending entry is dropped without a question; nothing of it is written.
    if (m_dataset && EmEntrada())
        m_dataset->cancel();
    event->accept();
}

bool RegisterForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && m_entradas.contains(watched) && !m_fechando
        && !m_saindo) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            protege(m_entradas.value(watched));
        return QWidget::eventFilter(watched, event);
    }
    return QWidget::eventFilter(watched, event);
}

void RegisterForm::suspendeSaidas()
{
    for (const QPointer<SaidaDeCampo> &saida : std::as_const(m_saidas)) {
        if (saida)
            saida->suspende(true);
    }
}

void RegisterForm::protege(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const DatasetError &erro) {
        Mensagem(erro.message(), 1);
    } catch (const std::exception &erro) {
        Mensagem(QString::fromUtf8(erro.what()), 1);
    }
}
