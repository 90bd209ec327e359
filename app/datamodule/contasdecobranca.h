#pragma once

#include "contadecobranca.h"

#include <QList>
#include <QString>

// The office's collection accounts as stored (table CONTA_COBRANCA): their list, the saving of
// one (new or changed) and its removal. The accounts are checked before they get here
// (VerificacaoDaConta); every statement binds its values.
class ContasDeCobranca
{
public:
    // Over the named connection (the data module's).
    explicit ContasDeCobranca(QString conexao);

    // The accounts, by bank, agency and account. Throws DatasetError.
    QList<ContaDeCobranca> lista() const;
    // Inserts the account when its id is 0, changes the row of its id otherwise; returns the
    // row's id. Throws DatasetError (nothing written), also when the row is gone.
    int grava(const ContaDeCobranca &conta);
    // Removes the account's row. Throws DatasetError.
    void exclui(int id);

private:
    QString m_conexao;
};
