/*
 * Shows a laid-out Documento in Qt's print preview. The constructor prepares the dialog's own
 * printer for the document. Whenever the preview or its print button asks for pages through
 * paintRequested, the document is drawn again. A "Salvar PDF" action added to the toolbar writes
 * the same document to a file.
 */
#include "previa.h"

#include "desenho.h"
#include "dialogs.h"
#include "fFunc.h"

#include <QAction>
#include <QDir>
#include <QPrintPreviewWidget>
#include <QToolBar>

namespace Relatorio {

Previa::Previa(Documento documento, QWidget *parent)
    : QPrintPreviewDialog(parent), m_documento(std::move(documento))
{
    // The dialog works on the printer it was made with: prepare that one.
    QPrinter *impressora = printer();
    // Done before any paintRequested, so the first preview already uses the prepared printer.
    preparaImpressora(*impressora, m_documento);
    setWindowTitle(m_documento.nome);
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *p) {
                // paintRequested has no return value, so a failed drawing is reported to the user
                // in a message.
                if (!imprime(m_documento, *p))
                    Mensagem(falhaAoImprimir(*p), 1);
            });

    m_salvarPdf = new QAction(QStringLiteral("Salvar PDF"), this);
    m_salvarPdf->setObjectName(QStringLiteral("acaoSalvarPdf"));
    m_salvarPdf->setToolTip(QStringLiteral("Grava o relatório em um arquivo PDF"));
    connect(m_salvarPdf, &QAction::triggered, this, &Previa::SalvarPdf);
    // If the dialog has no toolbar, the action is not shown but stays reachable through
    // acaoSalvarPdf.
    if (auto *barra = findChild<QToolBar *>()) {
        barra->addSeparator();
        barra->addAction(m_salvarPdf);
    }

    setWindowState(windowState() | Qt::WindowMaximized);
    if (QPrintPreviewWidget *v = visao()) {
        v->setZoomMode(QPrintPreviewWidget::CustomZoom);
        v->setZoomFactor(1.0);
    }
}

QPrintPreviewWidget *Previa::visao() const
{
    return findChild<QPrintPreviewWidget *>();
}

void Previa::SalvarPdf()
{
    QString arquivo = Dialogs::current().saveFileName(
        QStringLiteral("Salvar PDF"), QDir::home().filePath(m_documento.nome + QStringLiteral(".pdf")),
        QStringLiteral("Documento PDF (*.pdf)"));
    if (arquivo.isEmpty())
        return;
    // The name is compared without regard to case, so "relatorio.PDF" gets no second extension.
    if (!arquivo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".pdf");
    if (!gravaPdf(m_documento, arquivo))
        Mensagem(falhaAoGravar(arquivo), 1);
}

} // namespace Relatorio
