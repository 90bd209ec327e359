/*
 * Puts a proxy between a grid's header and its model, so the header shows given titles while the
 * grid still displays the dataset. It also sizes each column from its field's declared width or
 * its header title, and reapplies those sizes after every model reset.
 */
#include "gridtitles.h"

#include "dataset.h"

#include <QHeaderView>
#include <QTableView>

GridTitles::GridTitles(const QStringList &titulos, QObject *parent)
    : QIdentityProxyModel(parent), m_titulos(titulos)
{
}

void GridTitles::aplica(QTableView *grade, const QStringList &titulos)
{
    // The proxy is parented to the grid, so it is freed with the grid.
    auto *titulosDaGrade = new GridTitles(titulos, grade);
    titulosDaGrade->setSourceModel(grade->model());
    grade->horizontalHeader()->setModel(titulosDaGrade);
}

QVariant GridTitles::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections past the list fall back to the model's labels: with two titles and three columns,
    // column 2 keeps its field label.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_titulos.size())
        return m_titulos.at(section);
    return QIdentityProxyModel::headerData(section, orientation, role);
}

namespace {

void larguras(QTableView *grade, const Dataset *dados)
{
    const QFontMetrics letras = grade->fontMetrics();
    const int margem = 2 * letras.averageCharWidth() + 4;
    for (int c = 0; c < dados->fieldCount(); ++c) {
        const FieldDef &campo = dados->field(c);
        // The width in characters is displayWidth, else size. Dates take 10, and money without a
        // width takes 12.
        int caracteres = campo.displayWidth > 0 ? campo.displayWidth : campo.size;
        if (campo.kind == FieldDef::Kind::Date)
            caracteres = 10;
        else if (campo.kind == FieldDef::Kind::Money && caracteres == 0)
            caracteres = 12;
        const int texto = letras.horizontalAdvance(QLatin1Char('0')) * qMax(caracteres, 2);
        // Reads the header's current model, so titles from aplica count only if applied first.
        const int titulo = grade->horizontalHeader()->fontMetrics().horizontalAdvance(
            grade->horizontalHeader()->model()->headerData(c, Qt::Horizontal).toString());
        grade->setColumnWidth(c, qMax(texto, titulo) + margem);
    }
    grade->verticalHeader()->setDefaultSectionSize(letras.height() + 6);
}

} // namespace

void GridTitles::dimensiona(QTableView *grade)
{
    // A grid whose model is not a Dataset is left unsized.
    auto *dados = qobject_cast<const Dataset *>(grade->model());
    if (!dados)
        return;
    larguras(grade, dados);
    // A model reset gives the header its default sizes back.
    connect(dados, &QAbstractItemModel::modelReset, grade, [grade, dados] { larguras(grade, dados); });
}
