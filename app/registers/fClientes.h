#pragma once

#include "registerform.h"

namespace Ui {
class F_Clientes;
}

// The client register: the companies the office bills each month, kept in CLIENTES through
// TbClientes. Unlike the other registers its fields are bound to the dataset and edit the
// current record directly; only the code is a plain field. Each client points to a fee
// value (ALUGUEL) and carries a billing type from the list beside the program.
class TF_Clientes : public RegisterForm
{
    Q_OBJECT

public:
    explicit TF_Clientes(QWidget *parent = nullptr);
    ~TF_Clientes() override;

    void IgualaEdit() override;
    void LimpaEdit() override;
    void IgualaEditClientes() { IgualaEdit(); }
    // First page, the billing types read again, then what every opening does.
    void PreparaAbertura() override;
    // The billing-type choices from the list beside the program; none without it.
    void CarregaTiposCobranca();

public slots:
    void EditCODIGOExit();
    void DBEditCGCExit();
    void DBEditALUGUELExit();
    void ButLocalizarClick();
    void ButValoresClick();
    void PageControl1Change();
    void DBGrid1CellClick();
    void DBLookupComboBoxALUGUELClick(int item);

protected:
    QString PerguntaExclusao() const override;
    void PreparaInclusao() override;
    void PreparaEdicao() override;
    bool PodeExcluir() override;

private:
    // The fee list shows the value of the client's fee code, whatever moved either dataset.
    // The constructor's parts: the fields bound to the record, the fee chosen by its value,
    // the save's checks in their order.
    void LigaCampos();
    void LigaValorHonorario();
    void AdicionaVerificacoes();
    void MostraValorHonorario();
    // The fee code filled with zeros to its width, as leaving its field does.
    void CompletaCodigoHonorario();

    Ui::F_Clientes *ui;
};

extern TF_Clientes *F_Clientes;
