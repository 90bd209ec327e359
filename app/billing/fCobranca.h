#pragma once

#include "cobranca.h"
#include "registerform.h"
#include "verificacoesdecobranca.h"

#include <QDate>

namespace Ui {
class F_Cobranca;
}

// The billing entry window: the monthly bills of COBRANCA one by one, through TbCobranca.
// It follows the register pattern with a key of three plain fields (client code, month,
// year) that are enabled only while a new bill is entered; the other fields are bound to
// the bill. A new bill is written with the receipt number and the test for an existing bill
// read from the database at the write, so that two users never take the same number.
class TF_Cobranca : public RegisterForm
{
    Q_OBJECT

public:
    explicit TF_Cobranca(QWidget *parent = nullptr);
    ~TF_Cobranca() override;

    void IgualaEdit() override;
    void LimpaEdit() override;
    void IgualaEditCobranca() { IgualaEdit(); }
    void HabilitaMascarasCobranca();
    void DesabilitaMascarasCobranca();
    // First page, key order on its first item, then what every opening does.
    void PreparaAbertura() override;

public slots:
    void LocalizaCobranca();
    void ButImprimirClick();
    void ButClientesClick();
    void ButHistoricosClick();
    void ButDataPagamentoClick();
    void ButValorPagamentoClick();
    void EditCOD_CLIExit();
    void ComboBoxRAZAOSOCDropDown();
    void ComboBoxRAZAOSOCClick(int item);
    void ComboBoxMESEnter();
    void ComboBoxMESExit();
    void EditANOExit();
    void DBEditPAGINAEnter();
    void DBEditPAGINAExit();
    void DBEditVR_HONOEnter();
    void DBEditVENCIMENTOEnter();
    void DBEditHISTORICOExit(int item);
    void CarregaHistoricos(int item);
    void DBGrid1CellClick();

protected:
    QString PerguntaExclusao() const override;
    void GravaCampos() override;
    bool AplicaRegistro() override;
    void RegistroExistente() override;
    void PreparaInclusao() override;
    void PreparaEdicao() override;
    void EstadoConsulta() override;
    void EstadoEdicao() override;

private:
    void preparaCampos();
    void adicionaVerificacoes();
    // The month typed, in any case, as the month table writes it.
    QString mesDigitado() const;
    // The key and the receipt number as the entry holds them.
    Cobranca cobrancaDigitada() const;
    void ligaEventos();
    // The current bill, by the key in the plain fields, read into the window's own query.
    void SelecionaReciboCobranca();
    // The receipt of the bill that query holds, two or four to a sheet, on the screen.
    void ImprimeReciboCobranca(bool doisPorFolha);
    // What the save's checks look up: the clients and the bills held.
    static VerificacoesDeCobranca::ClienteExiste clienteExiste();
    static VerificacoesDeCobranca::CobrancaExiste cobrancaExiste();
    // A check of the save run again as a field of the key is left: when the bill fails it,
    // its message, then the focus back on campo, or for a bill stored already a fresh entry.
    // False when it failed.
    bool verificaAoSair(const VerificacoesDeCobranca::Verificacao &verificacao, QWidget *campo);
    // The entry dropped and a fresh one begun.
    void RecomecaInclusao();
    // The button that copies the current bill's PIX code, beside the receipt's.
    void CriaCopiarPix();
    void defineMascara(const QString &formato);
    // The due date of the bill typed, from the client's due day or the office's.
    QDate vencimentoProposto() const;

    Ui::F_Cobranca *ui;
    QString m_paginaProposta;  // the number Incluir proposed; taken afresh at the write
    Dataset *m_recibo = nullptr;  // the receipt's bill, read by its key
    bool m_temVencimento = false;  // the database has the bills' due date
};

extern TF_Cobranca *F_Cobranca;
