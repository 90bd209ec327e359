#pragma once

#include <QIdentityProxyModel>
#include <QStringList>

class QTableView;

// Column titles of one grid in place of the field labels of its dataset. Only the grid's
// header reads them, through this proxy of the grid's own model, so the grid keeps the
// dataset as its model and stays bound to it as before.
class GridTitles : public QIdentityProxyModel
{
    Q_OBJECT

public:
    // Call after the grid has its model.
    static void aplica(QTableView *grade, const QStringList &titulos);
    // Each column as wide as its field's shown width or its title, whichever is wider, and
    // rows one line high. Call after the grid has its model (a Dataset).
    static void dimensiona(QTableView *grade);

    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    GridTitles(const QStringList &titulos, QObject *parent);

    QStringList m_titulos;
};
