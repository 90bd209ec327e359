/*
 * The end flag and the folder override are file-level state shared by the static members; reinicia
 * clears the flag for another start in the same process.
 */
#include "programa.h"

#include "fTabelas.h"

#include <QApplication>
#include <QWidget>

namespace {
bool fim = false;
QString diretorioDefinido;
}

void Programa::encerra()
{
    // Set first, so encerrado() is already true while the windows hide and the connection is
    // released.
    fim = true;
    for (QWidget *janela : QApplication::topLevelWidgets())
        janela->hide();
    if (F_Tabelas)
        F_Tabelas->Desconecta();
    QCoreApplication::exit(0);
}

bool Programa::encerrado()
{
    return fim;
}

void Programa::reinicia()
{
    fim = false;
}

QString Programa::diretorio()
{
    // An empty override means none, so defineDiretorio with an empty string returns to the
    // executable's folder.
    return diretorioDefinido.isEmpty() ? QCoreApplication::applicationDirPath() : diretorioDefinido;
}

void Programa::defineDiretorio(const QString &diretorio)
{
    diretorioDefinido = diretorio;
}

QString Programa::arquivoIni()
{
    return diretorio() + QStringLiteral("/Kelvanor.ini");
}
