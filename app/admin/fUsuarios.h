#pragma once

#include "janelaseparada.h"

class Dataset;
class FieldBinder;
class QLineEdit;

namespace Ui {
class F_Usuarios;
}

// The users and passwords: who may log in, with which password and access level, and how
// the program's windows are sized for each user, kept in PSWZORV through TbUsuarios. Only a
// "Gerencial" user reaches it.
class TF_Usuarios : public JanelaSeparada
{
    Q_OBJECT

public:
    explicit TF_Usuarios(QWidget *parent = nullptr);
    ~TF_Usuarios() override;

    bool InclusaoUsuario() const { return m_inclusaoUsuario; }

public slots:
    void DBGridUsuariosCellClick();
    void ButGravarClick();
    void ButCancelarClick();
    void ButExcluirClick();
    void ButFecharClick();
    void ButFixaMedidaClick();

protected:
    void FormShow() override;
    bool FormClose() override;

private:
    void LimpaUsuario();
    void MostraUsuario();
    // The size typed in campo (null when empty), or a message and false when it is not a
    // whole number that the column can hold.
    bool LeMedida(QLineEdit *campo, const QString &nome, QVariant *medida);
    void GravaUsuario(const QVariant &altura, const QVariant &largura);

    Ui::F_Usuarios *ui;
    Dataset *m_usuarios;
    FieldBinder *m_binder;
    bool m_inclusaoUsuario = true;
};

extern TF_Usuarios *F_Usuarios;
