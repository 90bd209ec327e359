#pragma once

#include "filtrodecobrancas.h"
#include "record.h"
#include "report/paginas.h"
#include "report/saida.h"
#include "servicoderelatorios.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

class Dataset;
class QButtonGroup;
class SaidaDeCampo;
class QTableView;

namespace Ui {
class F_Imprimir;
}

// The print window: chooses the bills or clients to print, lets the user mark some of
// them, and runs the receipts (four or two a sheet), the billing list or the client list
// to the preview or the printer through the report service (ServicoDeRelatorios).
class TF_Imprimir : public QWidget
{
    Q_OBJECT

public:
    // The three data pipelines, each with its own list of marked records.
    enum class Pipeline { Recibo, Cobranca, Clientes };

    explicit TF_Imprimir(QWidget *parent = nullptr);
    ~TF_Imprimir() override;

    // The print window, created as an inner window of the main window when it is not open.
    // Creating it does not re-read the billing query: PreparaAbertura does.
    static TF_Imprimir *Instancia();

    // What the main window's command does each time it opens the window: the billing
    // query re-opened in the chosen order, its amount formats, its first row, the window in
    // front on the receipt page.
    void PreparaAbertura();
    void TrazParaFrente();
    // Re-opens the billing query: ordering 0 by client code, 1 by client name, then year
    // and month number; any other value unordered.
    void OpenTabelaCobranca(int ordenacao);
    // The window's own list of bills (the billing query) and the filter it applies; no other
    // window reads or changes them.
    Dataset *QrCobranca() const { return m_cobrancas; }
    const FiltroDeCobrancas &Filtro() const { return m_filtro; }

    // ---- the reports ----
    // The pages a run would print now, laid out by the report service over the rows of
    // the report's dataset as its filter leaves them (only the marked ones, in click order,
    // when its pipeline has marks); nothing is printed and no mark cleared.
    // relatorio: 0 ppReportRECIBO, 1 ppReportRECIBO2, 2 ppReportCOBRANCA, 3 ppReportCLIENTES.
    Relatorio::Documento Paginas(int relatorio) const;

    // ---- marks ----
    void Marca(Pipeline pipeline, int linha);  // a row of the pipeline's dataset view
    int Marcados(Pipeline pipeline) const;

public slots:
    void RadioGroupORDENACAOClick(int item);
    void ComboBoxMESRECIBOExit();
    void ButFiltrarClick();
    void ButCancelarRECIBOClick();
    void DBGridCOBRANCACellClick(const QModelIndex &indice);
    void ButImprimirRECIBOClick();
    void ButVisualizarRECIBOClick();
    void TabSheetCLIENTESShow();
    void RadioGroupORDEMClick(int item);
    void ComboBoxTIPO_COBRANCADropDown();
    void ComboBoxTIPO_COBRANCAClick();
    void ComboBoxTIPO_COBRANCAExit();
    void DBGridCLIENTESCellClick(const QModelIndex &indice);
    void ButImprimirCLIENTESClick();
    void ButVisualizarCLIENTESClick();
    void BitBtn4Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void executaOpcao(Relatorio::Dispositivo dispositivo);
    void executa(ServicoDeRelatorios::Tipo tipo, Relatorio::Dispositivo dispositivo);
    QList<Record> registros(Pipeline pipeline) const;
    Dataset *dados(Pipeline pipeline) const;
    static QString chave(const Dataset &dados, int linha);
    void releCobranca();

    Ui::F_Imprimir *ui;
    FiltroDeCobrancas m_filtro;
    Dataset *m_cobrancas = nullptr;
    QButtonGroup *m_opcao;
    QButtonGroup *m_ordenacao;
    QButtonGroup *m_ordem;
    // Marked records by key, in click order, a record clicked twice listed twice.
    QHash<Pipeline, QStringList> m_marcas;
    QList<SaidaDeCampo *> m_saidas;
};

// The print window while it is open; null otherwise.
extern TF_Imprimir *F_Imprimir;
