#pragma once

#include "registerform.h"

namespace Ui {
class F_Historic;
}

// The history codes: the two-digit codes and short descriptions of the extra charge items
// a bill can carry, kept in HISTORIC through TbHistoric.
class TF_Historic : public RegisterForm
{
    Q_OBJECT

public:
    explicit TF_Historic(QWidget *parent = nullptr);
    ~TF_Historic() override;

    void IgualaEdit() override;
    void LimpaEdit() override;

public slots:
    void EditCODIGO_HISExit();

protected:
    QString PerguntaExclusao() const override;
    void GravaCampos() override;
    void EstadoEdicao() override;

private:
    Ui::F_Historic *ui;
};

extern TF_Historic *F_Historic;
