#pragma once

#include "camposcobranca.h"

#include <QObject>

class Dataset;
class QPushButton;
class QWidget;

// The "Copiar PIX" button of the billing window: copies the PIX copy-and-paste code of the
// current bill (its amount to pay) to the clipboard and says so for a moment under it.
// Enabled only while the window browses a bill that has something to pay and the office
// has a PIX key.
class CopiaPix : public QObject
{
    Q_OBJECT

public:
    // Placed right after vizinho, in the layout that holds it.
    CopiaPix(Dataset *cobrancas, QWidget *vizinho);

    QPushButton *botao() const { return m_botao; }
    static inline const QString aviso = QStringLiteral("Código PIX copiado.");
    // The code of the current bill; empty when there is none to copy.
    QString codigo() const;
    void copia();
    void atualiza();

private:
    Dataset *m_cobrancas;
    const CamposCobranca m_campos;
    QPushButton *m_botao;
};
