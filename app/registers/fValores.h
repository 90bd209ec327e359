#pragma once

#include "registerform.h"

namespace Ui {
class F_Valores;
}

// The fee values: the monthly fee amounts under four-digit codes, kept in VALORES through
// TbValores, and their readjustment by a percentage across chosen values.
class TF_Valores : public RegisterForm
{
    Q_OBJECT

public:
    explicit TF_Valores(QWidget *parent = nullptr);
    ~TF_Valores() override;

    void IgualaEdit() override;
    void LimpaEdit() override;
    void PreparaAbertura() override;
    // The check list again from the table, in code order, every item unmarked.
    void CarregaListaValores();

public slots:
    void EditCODIGO_HOExit();
    void PageControl1Change();
    void CheckBoxMAIS_MENOSClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

protected:
    QString PerguntaExclusao() const override;
    void GravaCampos() override;
    void EstadoConsulta() override;
    void EstadoEdicao() override;

private:
    void reajusta();

    Ui::F_Valores *ui;
};

extern TF_Valores *F_Valores;
