#pragma once

#include <QElapsedTimer>
#include <QWidget>

namespace Ui {
class F_Senha;
}

// The login window: checks that the settings file exists, opens the database at each Ok and
// admits a user by name and password within three attempts.
class TF_Senha : public QWidget
{
    Q_OBJECT

public:
    explicit TF_Senha(QWidget *parent = nullptr);
    ~TF_Senha() override;

    // False (after telling the user and ending the program) when Kelvanor.ini is missing.
    bool VerificaArquivoIni();
    static QString StringContador(int NumCont);

    int TentativasLogin = 1;
    // While the tables open, the window is repainted at most this often (milliseconds):
    // often enough to look alive, seldom enough to cost nothing measurable.
    int IntervaloRepintura = 50;

public slots:
    void ButOKClick();
    void ButCancelaClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool AbreBancoDeDados();
    void MostraAbertura(const QString &texto);
    void Admite();
    Ui::F_Senha *ui;
    bool m_abrindo = false;
    QElapsedTimer m_repintura;
};

extern TF_Senha *F_Senha;
