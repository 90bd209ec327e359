/*
 * Adds a copy button right after a given widget. The button is enabled while codigo() yields a
 * code, and atualiza reruns on every row or state change of the bills dataset. Clicking recomputes
 * the code, puts it on the clipboard and shows a tooltip below the button for three seconds.
 */
#include "copiapix.h"

#include "dataset.h"
#include "fTabelas.h"
#include "report/escritorio.h"
#include "report/layouts.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolTip>

namespace {

// The box layout, at any depth under the widget's parent, that holds the widget.
QBoxLayout *layoutDe(QWidget *widget, QLayout *em)
{
    // A depth-first search through nested layouts. It returns null when no box layout under em
    // holds the widget.
    if (!em)
        return nullptr;
    if (auto *caixa = qobject_cast<QBoxLayout *>(em); caixa && caixa->indexOf(widget) >= 0)
        return caixa;
    for (int i = 0; i < em->count(); ++i) {
        if (QBoxLayout *achado = layoutDe(widget, em->itemAt(i)->layout()))
            return achado;
    }
    return nullptr;
}

} // namespace

// The object is a QObject child of vizinho, so it lives as long as that widget does.
CopiaPix::CopiaPix(Dataset *cobrancas, QWidget *vizinho)
    : QObject(vizinho), m_cobrancas(cobrancas), m_campos(*cobrancas), m_botao(new QPushButton(QStringLiteral("Copiar PI&X")))
{
    m_botao->setObjectName(QStringLiteral("ButCopiarPix"));
    const QString dica = QStringLiteral("Copia o código PIX copia e cola do valor a pagar (Alt+X)");
    m_botao->setToolTip(dica);
    m_botao->setStatusTip(dica);
    m_botao->setFocusPolicy(Qt::TabFocus);
    // vizinho must have a parent widget. If no box layout holds vizinho, the button is created but
    // never placed.
    if (QBoxLayout *linha = layoutDe(vizinho, vizinho->parentWidget()->layout()))
        linha->insertWidget(linha->indexOf(vizinho) + 1, m_botao);
    connect(m_botao, &QPushButton::clicked, this, &CopiaPix::copia);
    connect(m_cobrancas, &Dataset::currentChanged, this, &CopiaPix::atualiza);
    connect(m_cobrancas, &Dataset::stateChanged, this, &CopiaPix::atualiza);
    atualiza();
}

QString CopiaPix::codigo() const
{
    // The code is empty in three cases: the office has no PIX key, the dataset is inserting or
    // editing rather than browsing, or there is no current row.
    if (!F_Tabelas->TemChavePix() || m_cobrancas->state() != Dataset::State::Browse || m_cobrancas->currentRow() < 0)
        return {};
    // The letterhead's logo is not read for the code.
    return Relatorio::PixDoRecibo(Relatorio::Escritorio::semLogotipo(*F_Tabelas->TbParametros),
                                  m_campos.cobranca(m_cobrancas->record(m_cobrancas->currentRow())));
}

void CopiaPix::copia()
{
    // The code is computed again at the click rather than relying on the button having been
    // enabled.
    const QString texto = codigo();
    if (texto.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(texto);
    // A note over the window for a few seconds: the row of buttons keeps its room.
    QToolTip::showText(m_botao->mapToGlobal(QPoint(0, m_botao->height())), aviso, m_botao, {}, 3000);
}

void CopiaPix::atualiza()
{
    m_botao->setEnabled(!codigo().isEmpty());
}
