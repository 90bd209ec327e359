#pragma once

#include <QHash>
#include <QMainWindow>
#include <QMargins>
#include <functional>
#include <optional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class HelpWindow;
class TAboutBox;

namespace Ui {
class F_Menu;
}

// The main window: an MDI frame with the menu, the toolbar, the hint line and the status bar.
// It opens and closes the database, applies the user's window-size preferences and opens
// every other window.
class TF_Menu : public QMainWindow
{
    Q_OBJECT

public:
    explicit TF_Menu(QWidget *parent = nullptr);
    ~TF_Menu() override;

    // Connects from Kelvanor.ini and opens the seven tables; on failure tells the user why
    // and ends the program (result false). progresso hears each table and the rows read.
    bool AbreBancoDeDados(
        const std::function<void(const QString &tabela, int linhasLidas)> &progresso = {});
    void FechaBancoDeDados();
    void CarregaDadosFormMenu();
    void AjustaMDIForm();
    void AjustaMDIChild();
    void AjustaMDIChildMax();
    void FechaTodasAsJanelas();
    // Ends the program when asked from outside (the desktop session ends): the program's
    // other windows close by their own rules, then this one as by its frame. False while one
    // of them keeps an action under way (the tables opening, a backup, an issuance run).
    bool EncerraAPedido();

    QMdiArea *mdiArea() const;
    // Adds an inner window to the frame and applies the user's preferences to every one.
    QMdiSubWindow *AdicionaJanela(QWidget *janela);
    // An inner window moved back inside the work area where it would overflow it.
    void MantemNaArea(QMdiSubWindow *janela);
    // Shows an inner window (or a top-level one) in front, its frame the active one.
    static void TrazParaFrente(QWidget *janela);
    // A top-level window placed in the middle of the screen's free area.
    static void CentraNaTela(QWidget *janela);

    // The windows that later parts of the program bring register how they open; until then
    // their commands stay disabled.
    enum class Janela { Clientes, Cobranca, Historicos, Valores, Imprimir, Emissao, Conciliacao,
                        Parametros, Usuarios, Backup };
    void registraAbridor(Janela janela, std::function<void()> abridor);
    // Opens a window as its menu command does (through its registered opener).
    void abre(Janela janela);

    static QString MensagemBancoIndisponivel();

public slots:
    void Clientes2Click();
    void Cobrana1Click();
    void Histricos1Click();
    void Valores1Click();
    void Emisso1Click();
    void ConciliacaoBancaria1Click();
    void Imprimir1Click();
    void Calculadora1Click();
    void CpiadeSegurana1Click();
    void UsurioseSenhas1Click();
    void ParmetrosdoSistema1Click();
    void C1Click();
    void V1Click();
    void ButFechaJanelasClick();
    void ContedodoAjuda1Click();
    void TpicosdoAjuda1Click();
    void Sobreosistema1Click();
    void Sair1Click();
    void Image1Click();
    void Image2Click();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ExibeDica(const QString &dica);
    void abreSeparada(Janela janela);
    void atualizaAbridores();
    void preencheMenuJanelas();
    // The logged-in user's row of PSWZORV, found by name.
    bool preferenciasDoUsuario() const;
    QVariant preferencia(const char *campo) const;
    void abrePagina(const QUrl &url);
    // Sizes the window to the user's outer size (or its own size inside the frame), bounded
    // by the screen's free area, and centres it there.
    void encaixaNaTela();
    QMargins moldura() const;

    Ui::F_Menu *ui;
    QLabel *m_painelUsuario;
    QLabel *m_painelTeclas;
    QLabel *m_painelBase;
    QHash<Janela, std::function<void()>> m_abridores;
    // What the last normal-state sizing asked for: the outer sizes the user stored (absent:
    // the inside size kept), and the frame it allowed for. A window manager frames the window
    // only after it is shown, so the sizing is done again once the frame is known.
    bool m_encaixa = false;
    std::optional<int> m_larguraExterna;
    std::optional<int> m_alturaExterna;
    QSize m_tamanhoInterno;
    QMargins m_molduraAplicada;
};

extern TF_Menu *F_Menu;
