#pragma once

#include "cobrancaemaberto.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QTableWidget;

// The choice of the bill a credit pays, among the open bills: those that fit it first (the
// matching's candidates, then those whose amount to pay is the credit's), then the others by
// client; a text typed narrows the list to the clients whose name or code holds it.
class EscolhaDeCobranca : public QDialog
{
    Q_OBJECT

public:
    // credito describes the credit for the user; primeiras are indexes into abertas shown
    // first; atual is the bill chosen now (-1 for none).
    EscolhaDeCobranca(const QString &credito, const QList<CobrancaEmAberto> &abertas,
                      const QList<int> &primeiras, int atual, QWidget *parent = nullptr);

    // The bill chosen, an index into the open bills; -1 when none.
    int escolhida() const;

private:
    void filtra(const QString &texto);

    const QList<CobrancaEmAberto> &m_abertas;
    QLineEdit *m_procura;
    QTableWidget *m_grade;
};
