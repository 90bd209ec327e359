#pragma once

#include <QString>
#include <QVariantMap>

// A statement a window runs on its own over the data module's connection, its values bound
// to its ":NAME" placeholders: a reading that tells whether it returns a row, or a change in
// a transaction of its own. It is no view: nothing keeps its text after it ran. A failure
// throws DatasetError with the database's text; a lost connection is marked, so that its
// next use opens it again.
class Comando
{
public:
    Comando(QString conexao, QString sql, QVariantMap valores = {});

    // Whether the statement returns at least one row.
    bool retornaLinha() const;
    // Runs the statement and commits it, or rolls it back when it fails; returns the number
    // of rows it changed.
    int executa() const;

private:
    QString m_conexao;
    QString m_sql;
    QVariantMap m_valores;
};
