#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include "janelaseparada.h"

namespace Ui {
class F_Emissao;
}

// The general issuance and deletion of one month's bills, for every client at once: a
// window of its own, made once and kept with what it showed, that keeps the main window
// disabled while it is open. An issuance writes each new bill on its own, with the next
// receipt number and the test for an existing bill read from the database at the write;
// between two clients the window takes the user's input, so that a run can be stopped.
class Dataset;

class TF_Emissao : public JanelaSeparada
{
    Q_OBJECT

public:
    explicit TF_Emissao(QWidget *mainWindow);
    ~TF_Emissao() override;

    bool EmissaoAtiva() const { return m_emissaoAtiva; }
    int TotalOcorrencias() const { return m_totalOcorrencias; }

    void LimpaEmissao();
    void SelecionaCobrancasExclusao();
    void ExcluiCobrancasMes();

public slots:
    void ButEmitirClick();
    void ButCancelarClick();
    void ButExcluirClick();
    void ButFecharClick();
    void CheckBoxPAGASClick();
    void ComboBoxMESExit();

protected:
    void FormShow() override;
    bool FormClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One client of the walk, the row of TbClientes: its bill, or its line among the
    // occurrences when it has one. False when the write failed and the run must stop.
    bool EmiteCobrancaCliente(int cliente);
    // The listing and the deletion select the same bills: the month and year, only the
    // paid ones while the box is ticked; every value bound.
    QString selecao(const QString &inicio) const;
    QVariantMap parametros() const;
    // The clients and the fee values read again as a run starts, the bills after it, in
    // every view over them.
    static void releClientes();
    static void releCobrancas();
    void ocorrencia(const QString &linha);
    bool faltaMesOuAno(const QString &finalidade, int tipoMesIncorreto);

    Ui::F_Emissao *ui;
    bool m_emissaoAtiva = false;
    int m_totalOcorrencias = 0;
    QString m_mes;           // of the run under way
    QString m_ano;
    // The run's bills are written through a view of its own over the bills' rows, so that
    // each is in every window at once, whatever the billing window is doing.
    Dataset *m_novas = nullptr;
    // The bills a deletion lists before it deletes them.
    Dataset *m_selecionadas = nullptr;
};

extern TF_Emissao *F_Emissao;
