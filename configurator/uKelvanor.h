#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class ConnectionSettings;
class FirebirdConnection;

namespace Ui {
class TfrmKelvanor;
}

// The configurator's single window: edits the connection settings, writes Kelvanor.ini,
// generates the database and runs the marked SQL script files against it.
class TfrmKelvanor : public QWidget
{
    Q_OBJECT

public:
    // programDirectory holds Kelvanor.ini and is where the database directory and the
    // script directory ("sql") start; by default the directory of the executable.
    explicit TfrmKelvanor(const QString &programDirectory = QCoreApplication::applicationDirPath(),
                          QWidget *parent = nullptr);
    ~TfrmKelvanor() override;

    // True once the program has ended: saved, ran scripts, or the window was closed.
    bool encerrado() const { return m_encerrado; }

    // Scales every status-line pause (whole seconds, rounded); 0 leaves one pass of events.
    // Only tests change it.
    static void setPauseFactor(double factor);

public slots:
    // The program is asked to end from outside (the desktop session ends): a script run
    // stops after the script under way.
    void Interrompe();

signals:
    void statusMostrado(const QString &texto);  // each text the status line shows
    void programaEncerrado();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void ButGravarClick();
    void ButCriarClick();
    void ButSQLClick();
    void ButCancelarClick();
    void ButCloseClick();
    void ButPATHClick();
    void ButDirectoryEdit1Click();
    void EditBASEDropDown();
    void EditBASEExit();
    void Image2Click();
    void DirectoryEdit1Change();
    void CheckBox1Click();
    void CheckBoxBANCO_LOCALClick();

private:
    void FormShow();
    bool ValidaCampos();
    bool GravaArquivoIni();
    bool CarregaArquivoIni();
    void CarregaDadosIni();
    void CarregaBases(const QString &diretorio);
    void CarregaScripts(const QString &diretorio);
    void LimpaCampos();
    bool VerificaDiretorio();
    // Drops the existing database so that a new one can take its place; false, with the
    // reason told, when it stays.
    bool SubstituiBase();
    void CriaBancoDeDados();
    bool ConectaBancoDeDados();
    void ExecutaScripts();

    ConnectionSettings ConfiguracaoDosCampos() const;
    QString ArquivoIni() const;
    void MostraStatus(const QString &texto, int segundos);
    void Pausa(int segundos);
    // While an action runs no other may start and the fields stay as they are.
    void setOcupado(bool ocupado);
    void EncerraPrograma();

    std::unique_ptr<Ui::TfrmKelvanor> ui;
    QString m_diretorioPrograma;
    QStringList m_linhasIni;  // the settings lines as loaded or as last written
    std::unique_ptr<FirebirdConnection> m_conexao;  // open only during a script run
    bool m_ocupado = false;
    bool m_encerrando = false;
    bool m_encerrado = false;
    bool m_mostrada = false;
    bool m_interrompido = false;
    QPointer<QWidget> m_focoAntes;  // where the focus was when the action started

    static double s_pauseFactor;
};
