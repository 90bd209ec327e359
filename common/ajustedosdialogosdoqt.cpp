#include "ajustedosdialogosdoqt.h"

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
#include <QScreen>
#include <QSplitter>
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

bool AjusteDosDialogosDoQt::eventFilter(QObject *objeto, QEvent *evento)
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

void AjusteDosDialogosDoQt::ajustaSeletor(QFileDialog *seletor)
{
    // Shown again: the folder shown may need more width.
    if (seletor->proxyModel()) {
        alargaSeletor(seletor);
        return;
    }
    // Once; a chooser of the desktop's own (not Qt's) has no list of its own below and
    // writes as the desktop does.
    seletor->setProxyModel(new TamanhosEDatas(seletor));
    auto *lista = seletor->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!lista || lista->header()->count() < 4)
        return;
    // The list's size, kind and date as wide as what they show (Qt gives them widths of its
    // own, which cut a date or a size written as Brazil writes them); the name takes the rest.
    QHeaderView *cabecalho = lista->header();
    cabecalho->setStretchLastSection(false);
    cabecalho->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int coluna = 1; coluna < cabecalho->count(); ++coluna)
        cabecalho->setSectionResizeMode(coluna, QHeaderView::ResizeToContents);
    // Each folder listed, at the start or when the user goes to another one: once its rows
    // are in the list and laid out.
    const auto depois = [seletor] {
        QMetaObject::invokeMethod(seletor, [seletor] { alargaSeletor(seletor); }, Qt::QueuedConnection);
    };
    connect(lista->model(), &QAbstractItemModel::rowsInserted, seletor, depois);
    if (const auto *arquivos = qobject_cast<QFileSystemModel *>(seletor->proxyModel()->sourceModel()))
        connect(arquivos, &QFileSystemModel::rootPathChanged, seletor, depois);
    alargaSeletor(seletor);
}

void AjusteDosDialogosDoQt::alargaSeletor(QFileDialog *seletor)
{
    const auto *lista = seletor->findChild<QTreeView *>(QStringLiteral("treeView"));
    const auto *lugares = seletor->findChild<QAbstractItemView *>(QStringLiteral("sidebar"));
    auto *divisor = seletor->findChild<QSplitter *>(QStringLiteral("splitter"));
    if (!lista || !lugares || !divisor || divisor->count() != 2)
        return;
    // What the list, every column as wide as what it shows, and the places beside it lack
    // to show whole.
    const auto *vista = static_cast<const QAbstractItemView *>(lista);
    int colunas = 0;
    for (int coluna = 0; coluna < lista->header()->count(); ++coluna)
        colunas += std::max(vista->sizeHintForColumn(coluna), lista->header()->sectionSizeHint(coluna));
    const int faltaNomes = colunas - lista->viewport()->width();
    const int faltaLugares = lugares->sizeHintForColumn(0) + 2 * lugares->frameWidth() - lugares->width();
    const int falta = std::max(faltaNomes, 0) + std::max(faltaLugares, 0);
    if (falta <= 0)
        return;
    // Wider by that, as far as its screen allows, and inside it.
    const QRect area = seletor->screen()->availableGeometry();
    const int moldura = seletor->frameGeometry().width() - seletor->width();
    const int largura = std::min(seletor->width() + falta, area.width() - moldura);
    if (largura <= seletor->width())
        return;
    QList<int> partes = divisor->sizes();
    partes[0] += std::max(faltaLugares, 0);
    partes[1] += largura - seletor->width() - std::max(faltaLugares, 0);
    seletor->resize(largura, seletor->height());
    divisor->setSizes(partes);
    const int direita = seletor->x() + largura + moldura;
    if (direita > area.right() + 1)
        seletor->move(std::max(area.left(), seletor->x() - (direita - area.right() - 1)), seletor->y());
}

void AjusteDosDialogosDoQt::ajustaZoom(QWidget *previa)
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
