/*
 * Builds a dialog that lists open bills in a table. The indexes in primeiras come first, in their
 * given order, then every other index in abertas order. Each row's first cell stores its index
 * into abertas under Qt::UserRole, so reordering and hiding rows never lose the link. The search
 * field hides the rows whose client text does not contain the trimmed text, ignoring case.
 * escolhida returns the stored index of the current row only when that row is visible.
 */
#include "escolhadecobranca.h"

#include "formatovalor.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Colunas is the column count, 4. It sizes both the table and the per-row text array.
enum Coluna { Cliente, MesAno, Recibo, APagar, Colunas };
} // namespace

EscolhaDeCobranca::EscolhaDeCobranca(const QString &credito, const QList<CobrancaEmAberto> &abertas,
                                     const QList<int> &primeiras, int atual, QWidget *parent)
    : QDialog(parent), m_abertas(abertas)
{
    setObjectName(QStringLiteral("F_EscolhaDeCobranca"));
    setWindowTitle(QStringLiteral("Escolher cobrança"));
    auto *corpo = new QVBoxLayout(this);
    auto *rotulo = new QLabel(QStringLiteral("Cobrança paga pelo crédito %1:").arg(credito), this);
    rotulo->setObjectName(QStringLiteral("LabelCREDITO"));
    corpo->addWidget(rotulo);
    m_procura = new QLineEdit(this);
    m_procura->setObjectName(QStringLiteral("EditPROCURA"));
    m_procura->setPlaceholderText(QStringLiteral("Procurar cliente pelo nome ou código"));
    m_procura->setClearButtonEnabled(true);
    corpo->addWidget(m_procura);

    m_grade = new QTableWidget(0, Colunas, this);
    m_grade->setObjectName(QStringLiteral("GridCOBRANCAS"));
    m_grade->setHorizontalHeaderLabels({QStringLiteral("Cliente"), QStringLiteral("Mês/Ano"),
                                        QStringLiteral("Nº Recibo"), QStringLiteral("A pagar")});
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setWordWrap(false);
    m_grade->verticalHeader()->hide();
    corpo->addWidget(m_grade);

    // For example, with five open bills and primeiras {3, 1}, ordem becomes {3, 1, 0, 2, 4}.
    QList<int> ordem = primeiras;
    const QSet<int> antes(primeiras.cbegin(), primeiras.cend());
    for (int i = 0; i < abertas.size(); ++i) {
        if (!antes.contains(i))
            ordem.append(i);
    }
    m_grade->setRowCount(int(ordem.size()));
    for (int linha = 0; linha < ordem.size(); ++linha) {
        const CobrancaEmAberto &aberta = abertas[ordem[linha]];
        const QString textos[Colunas] = {
            aberta.cobranca.codCli + QStringLiteral(" - ") + aberta.razaoSocial,
            aberta.cobranca.mes + QLatin1Char('/') + aberta.cobranca.ano,
            aberta.cobranca.pagina,
            FormataValor(aberta.cobranca.aPagar(), QStringLiteral("#,###,##0.00")),
        };
        for (int c = 0; c < Colunas; ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            // The index into abertas is stored only in the Cliente cell. escolhida reads it from
            // there.
            if (c == 0)
                item->setData(Qt::UserRole, ordem[linha]);
            if (c == APagar)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grade->setItem(linha, c, item);
        }
        // atual is -1 when there is no choice, and -1 never matches an index.
        if (ordem[linha] == atual)
            m_grade->selectRow(linha);
    }
    m_grade->resizeColumnsToContents();
    m_grade->horizontalHeader()->setSectionResizeMode(Cliente, QHeaderView::Stretch);
    // When atual is not listed, the first row is selected. An empty list leaves no selection, so
    // escolhida returns -1.
    if (m_grade->currentRow() < 0 && m_grade->rowCount() > 0)
        m_grade->selectRow(0);

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botoes->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Escolher"));
    botoes->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ButEscolher"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    corpo->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click accepts with the clicked row already current.
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    connect(m_procura, &QLineEdit::textChanged, this, &EscolhaDeCobranca::filtra);
    resize(640, 400);
}

int EscolhaDeCobranca::escolhida() const
{
    const int linha = m_grade->currentRow();
    // A current row hidden by the filter counts as no choice.
    if (linha < 0 || m_grade->isRowHidden(linha))
        return -1;
    return m_grade->item(linha, Cliente)->data(Qt::UserRole).toInt();
}

void EscolhaDeCobranca::filtra(const QString &texto)
{
    const QString procura = texto.trimmed();
    int primeira = -1;
    for (int linha = 0; linha < m_grade->rowCount(); ++linha) {
        // The match runs on the "code - name" text, so either part matches. For example, "abc"
        // matches the row "001 - ABC LTDA".
        const bool mostra = procura.isEmpty() || m_grade->item(linha, Cliente)->text().contains(procura, Qt::CaseInsensitive);
        m_grade->setRowHidden(linha, !mostra);
        if (mostra && primeira < 0)
            primeira = linha;
    }
    // A selection that is still visible is kept. Otherwise the first visible row is selected, or,
    // when nothing matches, the current cell is cleared so escolhida gives -1.
    if (m_grade->currentRow() < 0 || m_grade->isRowHidden(m_grade->currentRow())) {
        if (primeira >= 0)
            m_grade->selectRow(primeira);
        else
            m_grade->setCurrentCell(-1, -1);
    }
}
