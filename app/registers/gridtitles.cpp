#include "gridtitles.h"

#include "dataset.h"
#include "fieldbinder.h"

#include <QHeaderView>
#include <QTableView>

GridTitles::GridTitles(const QStringList &titulos, QObject *parent)
    : QIdentityProxyModel(parent), m_titulos(titulos)
{
}

void GridTitles::aplica(QTableView *grade, const QStringList &titulos)
{
    auto *titulosDaGrade = new GridTitles(titulos, grade);
    titulosDaGrade->setSourceModel(grade->model());
    grade->horizontalHeader()->setModel(titulosDaGrade);
    FieldBinder::sizeColumns(grade);
}

QVariant GridTitles::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_titulos.size())
        return m_titulos.at(section);
    return QIdentityProxyModel::headerData(section, orientation, role);
}
