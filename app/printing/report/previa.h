#pragma once

#include "paginas.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

class QAction;
class QPrintPreviewWidget;

namespace Relatorio {

// The preview of a laid-out report: opened maximised at 100 %, its own print button going
// through the print dialog, and "Salvar PDF" writing the report to a file the user chooses.
class Previa : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    explicit Previa(Documento documento, QWidget *parent = nullptr);

    QAction *acaoSalvarPdf() const { return m_salvarPdf; }
    QPrintPreviewWidget *visao() const;

public slots:
    void SalvarPdf();

private:
    Documento m_documento;
    QAction *m_salvarPdf;
};

} // namespace Relatorio
