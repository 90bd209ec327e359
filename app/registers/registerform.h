#pragma once

#include "dataset.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <array>
#include <functional>

class FieldBinder;
class FormKeys;
class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QTabWidget;
class QTableView;
class SaidaDeCampo;

// What every register window shares: a list of a table's records, a group of entry fields,
// the column of buttons (Incluir, Gravar, Cancelar, Editar, Excluir, Fechar), and the browse
// and entry states with the routines that move between them. A window derives from it,
// builds its form, hands its parts to configura() and supplies what is its own: how the
// current record reaches its fields and back, its checks in order, its delete question.
//
// Whether the code field is enabled is the inclusion flag: on while a new record is
// entered, off while an existing one is edited or the window browses. Every save and
// delete is written at once; when the database refuses one, the user is told why and the
// entry stays as typed. Exceptions: a code another user saved meanwhile is told as the
// window's own duplicate code; a save over another user's change of the same fields is
// refused, the window then showing the record as stored; a record another user deleted is
// told so and leaves the window. Editar begins from the record as stored now.
class RegisterForm : public QWidget
{
    Q_OBJECT

public:
    struct Partes {
        Dataset *dataset = nullptr;
        QString campoCodigo;              // the code column, also the order of the openers
        QString ordemCodigo;              // that order when the key has more columns
        QList<QWidget *> chave;           // further key fields, on and painted with the code
        int larguraCodigo = 0;            // codes of digits filled with zeros to it and
                                          // proposed by BuscaCodigo; 0: kept as typed,
                                          // none proposed
        QLineEdit *codigo = nullptr;      // the plain code field, bound to nothing
        QWidget *grupoEntrada = nullptr;  // the entry group, off outside the entry state
        QWidget *primeiroCampo = nullptr; // the focus at Editar
        // The six buttons; left empty, they are the window's ButIncluir, ButGravar,
        // ButCancelar (also Esc), ButEditar, ButExcluir and ButFechar.
        QAbstractButton *incluir = nullptr;
        QAbstractButton *gravar = nullptr;
        QAbstractButton *cancelar = nullptr;
        QAbstractButton *editar = nullptr;
        QAbstractButton *excluir = nullptr;
        QAbstractButton *fechar = nullptr;
        QTableView *grade = nullptr;      // the list, shown from the dataset
        QStringList titulos;              // the list's column titles; empty: field labels
        QList<QWidget *> dependentes;     // further controls that change the current record
        int contextoAjuda = -1;           // F1
    };

    ~RegisterForm() override;

    Dataset *dataset() const { return m_dataset; }

    // ---- the routines of the pattern ----
    virtual void IgualaEdit() = 0;  // the current record into the plain entry fields
    virtual void LimpaEdit() = 0;   // the plain entry fields emptied
    void HabilitaConsulta();
    void HabilitaEdicao();
    void HabilitaCodigo();
    void DesabilitaCodigo();
    void IncluiRegistro();
    // Writes the entry at once. Throws DatasetError when the database refuses it; the
    // entry and the entry state are then as they were, unless another user changed the
    // record (cause Changed: the entry is dropped, the record read again). False when the
    // database already holds the new record: nothing is written.
    bool GravaRegistro();
    void CancelaRegistro();

    bool EmEntrada() const;   // a new or changed record is pending
    bool EmInclusao() const;  // the code field is enabled

    // What the main window's command does each time it opens the window: code order,
    // TotalRegistros, Editar and Excluir only with records, first record, IgualaEdit,
    // the window in front, focus on Incluir.
    virtual void PreparaAbertura();
    // The window shown in front of the others.
    void TrazParaFrente();
    // A window made an inner window of the main window (a top-level one without it).
    static void AdicionaAoMenu(RegisterForm *janela);

public slots:
    void ButIncluirClick();
    void ButGravarClick();
    void ButCancelarClick();
    void ButEditarClick();
    void ButExcluirClick();
    void ButFecharClick();
    void RadioGroupORDEMClick(int item);

protected:
    explicit RegisterForm(QWidget *parent = nullptr);

    // Connects the parts and puts the window in its design state: entry group, Gravar and
    // the code field off. Call once, after the form is built.
    void configura(const Partes &partes);
    // A save check, run in the order added: when falta() holds, its information message,
    // the focus on campo, and nothing is written.
    // With depois, that runs after the message instead of the focus move.
    void adicionaVerificacao(std::function<bool()> falta, const QString &mensagem, QWidget *campo,
                             std::function<void()> depois = {});
    // The ordering selector: a group box of radio buttons, item i ordering by campos[i]
    // (item 0 is the code). It changes the current record, so it follows Editar/Excluir.
    void defineOrdenacao(QGroupBox *seletor, const QStringList &campos);
    // The record navigator: its four buttons move to the first, prior, next and last record,
    // then depois shows the record reached.
    void defineNavegador(const std::array<QAbstractButton *, 4> &botoes, std::function<void()> depois);
    // The list page beside the entry page: on it Esc, F1 and F5 act as on the window, and
    // Enter goes back to the entry page, where mostra shows the record chosen. Returns the
    // page's keys, for the window to add its own.
    FormKeys &defineListagem(QTabWidget *paginas, QWidget *cadastro, QWidget *listagem,
                             std::function<void()> mostra);
    int ordenacao() const;
    // Selects an item and orders by it, keeping the current record.
    void MarcaOrdenacao(int item);
    // Runs acao when the focus leaves campo for another control of this window (the exit
    // event), after the field has handled its own leaving.
    void aoSairDe(QWidget *campo, std::function<void()> acao);
    // Runs acao when the focus reaches campo from another control of this window (the enter
    // event); not when it comes back from a box or from an exit that returned it there.
    void aoEntrarEm(QWidget *campo, std::function<void()> acao);
    // The exit of a code field that is zero-filled: filled, then "Registro já existente!"
    // and the focus back when the code is taken, else the focus on proximo.
    void SaidaDoCodigo(QWidget *proximo);
    bool CodigoExiste(const QString &codigo) const;
    // Runs a handler; a database or conversion error it raises is shown as an error message.
    void protege(const std::function<void()> &acao);
    FormKeys &teclas() const;  // Enter as Tab, Esc, F1, F5 are set; windows add their own
    const Partes &partes() const { return m_partes; }

    // ---- what a window adds to the routines ----
    virtual QString PerguntaExclusao() const = 0;  // the confirmation before a delete
    virtual void GravaCampos() {}                  // plain entry fields into the record
    // The write of the entry, once its fields are in the record: post, apply, commit.
    // False when the database already holds the new record (nothing written).
    virtual bool AplicaRegistro();
    // Told when the save finds the new record already stored.
    virtual void RegistroExistente();
    virtual void PreparaInclusao();                // default: propose the next code
    virtual void PreparaEdicao() {}
    virtual bool PodeExcluir() { return true; }    // tells the user itself when not
    virtual void EstadoConsulta() {}
    virtual void EstadoEdicao() {}

    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Verificacao {
        std::function<bool()> falta;
        QString mensagem;
        QWidget *campo;
        std::function<void()> depois;
    };

    void AcompanhaRegistro();
    // The current record read again from the database. False when another user deleted it:
    // told, and the window browses the record that took its place.
    bool ReleRegistro();
    void TerminaDigitacao();
    void suspendeSaidas();  // the window closing: leaving a field runs nothing more
    void pintaCodigo(bool habilitado);
    QString ordemCodigo() const;
    QString codigoDigitado() const;

    Partes m_partes;
    QPointer<Dataset> m_dataset;
    FieldBinder *m_binder = nullptr;
    FormKeys *m_teclas = nullptr;
    QList<Verificacao> m_verificacoes;
    QButtonGroup *m_ordenacao = nullptr;
    QStringList m_camposOrdenacao;
    QList<QPointer<SaidaDeCampo>> m_saidas;
    QHash<QObject *, std::function<void()>> m_entradas;
    bool m_saindo = false;  // an exit action is running
    QVariant m_chaveEmEdicao;  // the record Editar took, whatever moves the list meanwhile
    bool m_fechando = false;
};
