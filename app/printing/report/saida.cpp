#include "saida.h"

#include "desenho.h"
#include "previa.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace Relatorio {

namespace {
Saida *instalada = nullptr;
} // namespace

Saida &Saida::atual()
{
    static SaidaQt qt;
    return instalada ? *instalada : qt;
}

void Saida::instala(Saida *saida)
{
    instalada = saida;
}

bool SaidaQt::envia(const Documento &documento, Dispositivo dispositivo)
{
    QWidget *janela = QApplication::activeWindow();
    if (dispositivo == Dispositivo::Tela) {
        Previa previa(documento, janela);
        previa.exec();
        return true;
    }
    QPrinter impressora(QPrinter::HighResolution);
    preparaImpressora(impressora, documento);
    QPrintDialog dialogo(&impressora, janela);
    dialogo.setWindowTitle(QStringLiteral("Imprimir ") + documento.nome);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    return desenha(documento, impressora);
}

bool SaidaGravada::envia(const Documento &documento, Dispositivo dispositivo)
{
    envios.append({documento, dispositivo});
    return !(dispositivo == Dispositivo::Impressora && cancelaImpressora);
}

} // namespace Relatorio
