#pragma once

#include "baixadepagamentos.h"
#include "conciliacao.h"
#include "extratobancario.h"
#include "janelaseparada.h"

#include <QList>
#include <QSet>

namespace Ui {
class F_Conciliacao;
}

// The bank reconciliation: a statement (OFX) read, each credit shown with the bill the
// matching proposes for it, the user's review (a line checked or not, another bill chosen),
// and the checked bills marked paid in one step; the credits taken are listed, each with its
// undoing. A window of its own, made once, that keeps the main window disabled while open.
class TF_Conciliacao : public JanelaSeparada
{
    Q_OBJECT

public:
    explicit TF_Conciliacao(QWidget *mainWindow);
    ~TF_Conciliacao() override;

    // Whether the database has what the reconciliation needs; when not, the user is told to
    // update it and false is returned.
    static bool BaseAtualizada();

public slots:
    void ButAbrirClick();
    void ButEscolherClick();
    void ButConfirmarClick();
    void ButDesfazerClick();
    void ButFecharClick();

protected:
    void FormShow() override;

private:
    // One credit of the statement under review.
    struct Linha
    {
        Lancamento credito;
        Conciliacao::Proposta proposta;
        int cobranca = -1;      // the bill it pays: an index into m_abertas, -1 for none
        bool jaBaixado = false;
        bool marcada = false;
        int baixa = -1;         // a credit taken: its record in m_historico, -1 when not found
    };

    // Reads the statement's file, or tells why it cannot; false when it cannot be taken.
    bool leExtrato(const QString &arquivo);
    // The open bills and the credits taken read again, the credits matched, and the grid
    // filled: after a statement is read and after every marking or undoing.
    void propoe();
    void preencheCreditos();
    void mostraLinha(int linha);
    void mostraResumo();  // how many credits, checked and taken before
    void mostraHistorico();
    void avanca(int etapa);
    // A line checked or unchecked by the user: a partial payment asks first.
    void marcacaoMudou(int linha, bool marcada);
    // The rows of the bills the window wrote, read again in every view of the bills.
    static void releCobrancas(const QList<Cobranca> &cobrancas);
    QString situacao(const Linha &linha) const;
    // "ALFA COMERCIO, Outubro/2026, recibo 000123".
    static QString descricao(const CobrancaEmAberto &aberta);

    Ui::F_Conciliacao *ui;
    BaixaDePagamentos m_baixa;
    ExtratoBancario m_extrato;
    QList<CobrancaEmAberto> m_abertas;
    QList<Linha> m_linhas;
    QList<BaixaDePagamentos::Registro> m_historico;
    QString m_pasta;  // of the last statement chosen
    bool m_preenchendo = false;
};

extern TF_Conciliacao *F_Conciliacao;
