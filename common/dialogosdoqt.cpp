#include "dialogosdoqt.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>
#include <QTreeView>
#include <algorithm>

namespace {

// The choosers' list as Qt's file model gives it, but the size and the date of each entry
// written in the default locale (Brazil's) rather than the system's.
class TamanhosEDatas : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *arquivos = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !arquivos)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex origem = mapToSource(index);
        const QLocale brasil;
        if (index.column() == colunaTamanho && !arquivos->isDir(origem))
            return brasil.formattedDataSize(arquivos->size(origem));
        if (index.column() == colunaData)
            return brasil.toString(arquivos->lastModified(origem), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int colunaTamanho = 1;  // QFileSystemModel's columns
    static constexpr int colunaData = 3;
};

QString ComVirgula(QString texto)
{
    return texto.replace(QLatin1Char('.'), QLatin1Char(','));
}

const char *const ajustado = "zorvAjustado";

} // namespace

bool DialogosDoQt::eventFilter(QObject *objeto, QEvent *evento)
{
    // When the dialog shows: a chooser has made its widgets only then.
    if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
        auto *janela = static_cast<QWidget *>(objeto);
        if (auto *seletor = qobject_cast<QFileDialog *>(janela)) {
            ajustaSeletor(seletor);
        } else if (janela->inherits("QPrintPreviewDialog") && !janela->property(ajustado).toBool()) {
            janela->setProperty(ajustado, true);
            ajustaZoom(janela);
        }
    }
    return QObject::eventFilter(objeto, evento);
}

void DialogosDoQt::ajustaSeletor(QFileDialog *seletor)
{
    // Once; a chooser of the desktop's own (not Qt's) takes no model and writes as the
    // desktop does.
    if (!seletor->proxyModel())
        seletor->setProxyModel(new TamanhosEDatas(seletor));
    // The list's size, kind and date as wide as what they show, whatever folder is shown
    // (Qt gives them widths of its own that cut a date or a size in Brazil's form); the
    // name takes the rest of the width.
    auto *lista = seletor->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!lista || lista->header()->count() < 4)
        return;
    QHeaderView *cabecalho = lista->header();
    cabecalho->setStretchLastSection(false);
    cabecalho->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int coluna = 1; coluna < cabecalho->count(); ++coluna)
        cabecalho->setSectionResizeMode(coluna, QHeaderView::ResizeToContents);
}

void DialogosDoQt::ajustaZoom(QWidget *previa)
{
    auto *zoom = previa->findChild<QComboBox *>();
    QWidget *visao = nullptr;
    for (QWidget *filho : previa->findChildren<QWidget *>()) {
        if (filho->inherits("QPrintPreviewWidget")) {
            visao = filho;
            break;
        }
    }
    if (!zoom || !zoom->lineEdit() || !visao)
        return;
    QLineEdit *campo = zoom->lineEdit();

    // The list's zooms; renaming the current one writes it into the field, which keeps the
    // zoom shown.
    const QString atual = campo->text();
    for (int i = 0; i < zoom->count(); ++i)
        zoom->setItemText(i, ComVirgula(zoom->itemText(i)));
    campo->setText(ComVirgula(atual));
    // Qt writes each new zoom with a point ("100.0%"): it is written again with a comma.
    connect(campo, &QLineEdit::textChanged, campo, [campo](const QString &texto) {
        if (!texto.contains(QLatin1Char('.')))
            return;
        const int posicao = campo->cursorPosition();
        campo->setText(ComVirgula(texto));
        campo->setCursorPosition(posicao);
    });

    // Qt reads the zoom typed or chosen with a point only and leaves "150,5%" unread: once
    // it has had its turn, the text is read with a comma and the zoom set, as Qt sets it.
    const auto aplica = [previa, campo, visao] {
        QString texto = campo->text();
        texto.remove(QLatin1Char('%'));
        bool lido = false;
        const double fator = std::clamp(QLocale().toDouble(texto.trimmed(), &lido), 1.0, 1000.0);
        if (!lido)
            return;
        QMetaObject::invokeMethod(visao, "setZoomFactor", Q_ARG(qreal, fator / 100));
        // A zoom of its own: neither "fit width" nor "fit page" stays marked.
        for (const char *nome : {"fitWidthAction", "fitPageAction"}) {
            auto *acao = previa->findChild<QAction *>(QLatin1String(nome));
            if (!acao)
                continue;
            QActionGroup *grupo = acao->actionGroup();
            if (grupo)
                grupo->setExclusive(false);
            acao->setChecked(false);
            if (grupo)
                grupo->setExclusive(true);
        }
        campo->setText(QLocale().toString(fator) + QLatin1Char('%'));
    };
    connect(campo, &QLineEdit::editingFinished, campo, aplica);
    connect(zoom, &QComboBox::currentIndexChanged, campo, aplica);
}
