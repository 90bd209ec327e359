/*
 * Builds the report templates for the two fee-receipt layouts and for the billing and client
 * lists. Each template is a set of bands whose elements carry a position in millimetres and a
 * Texto: a function of the Momento being printed that reads its text from the run's records at
 * print time. Each template copies the records once into a shared list, which every element's
 * closure captures, so the template does not depend on the caller's list. Receipts get a QR code
 * when the office has a PIX key; it is built lazily for each record and cached, and the remark
 * texts that share its box are split into alternative elements. The free functions ahead of the
 * templates compose the texts those elements print.
 */
#include "layouts.h"

#include "brcode.h"
#include "camposcobranca.h"
#include "dataset.h"
#include "extenso.h"
#include "fFunc.h"
#include "formatovalor.h"

#include <QSet>
#include <array>
#include <memory>
#include <optional>

namespace Relatorio {

namespace {

// The default amount mask for value fields; the summary's other-charges total uses its own wider
// mask.
const QString formatoValor = QStringLiteral("##,##0.00");
// Shorthands for the fonts and alignments the layouts repeat; the b suffix marks the bold variant
// of a size.
constexpr Fonte f8{8, false};
constexpr Fonte f8b{8, true};
constexpr Fonte f9{9, false};
constexpr Fonte f9b{9, true};
constexpr Fonte f10{10, false};
constexpr Fonte f10b{10, true};
constexpr Fonte f12b{12, true};
constexpr auto esq = Alinhamento::Esquerda;
constexpr auto cen = Alinhamento::Centro;
constexpr auto dir = Alinhamento::Direita;

// The PIX code's square on each receipt, its quiet zone included: two per sheet, left of
// the charge lines; four per sheet, the right end of the remarks box.
const QRectF caixaPix2(12.8, 41.0, 34.0, 34.0);
// The square ends at 75.7 + 21.4 = 97.1 mm, inside the remarks box's right edge at 0.8 + 96.6 =
// 97.4. aoLadoDoPix stops texts 0.5 mm before its left edge.
const QRectF caixaPix4(75.7, 90.2, 21.4, 21.4);

// The records of a run, shared by every element of its template.
using Registros = std::shared_ptr<const QList<Record>>;

// The bills of a run read as values, their columns found once for the run: its records come
// from one view.
class Cobrancas
{
public:
    // The columns are resolved from the first record's dataset only, which assumes every record of
    // the run shares it. An empty run leaves m_campos unset, so de must only be given records of a
    // non-empty run.
    explicit Cobrancas(const QList<Record> &registros)
    {
        if (!registros.isEmpty())
            m_campos.emplace(registros.first().dataset());
    }
    // Reads the bill's values from r through the columns found at construction.
    Cobranca de(const Record &r) const { return m_campos->cobranca(r); }

private:
    std::optional<CamposCobranca> m_campos;
};

double numero(const Record &r, const QString &campo)
{
    return r.value(campo).toDouble();  // null counts as 0
}

// A field of the record being printed, as it is stored.
Texto campo(const Registros &rs, const QString &nome)
{
    // The closure keeps the shared list alive and indexes it with the moment's record number at
    // print time. The value is returned as stored, with no formatting.
    return [rs, nome](const Momento &m) { return rs->at(m.registro).value(nome).toString(); };
}

// An amount field: nothing when null.
Texto valor(const Registros &rs, const QString &nome, const QString &formato = formatoValor)
{
    // A null field prints as empty rather than 0.00, so unused charge lines stay blank. Any other
    // value goes through the mask, formatoValor by default.
    return [rs, nome, formato](const Momento &m) {
        const QVariant v = rs->at(m.registro).value(nome);
        return v.isNull() ? QString() : FormataValor(v.toDouble(), formato);
    };
}

// The same text for every record and page, fixed when the template is built.
Texto fixo(const QString &texto)
{
    return [texto](const Momento &) { return texto; };
}

Elemento dado(const QString &nome, double x, double y, double w, double h, Fonte fonte,
              Alinhamento a, Texto t)
{
    return texto(nome, x, y, w, h, fonte, a, std::move(t));
}

// The eight charge lines of a receipt: code, caption or description, currency, amount.
struct Colunas
{
    double codigo, legenda, moeda, valor;
    std::array<double, 8> topos;
};

// Each row adds up to four elements: the code field (absent on the fee row), the caption or
// description, the office currency, and the amount right-aligned in 17.2 mm. The caption ends 1 mm
// before the currency column. With ppReportRECIBO's columns it runs from 11.1 to 68.0 − 1.0, so it
// is 55.9 mm wide.
void linhasDeCobranca(Banda &b, const Registros &rs, const Escritorio &e, const Colunas &c)
{
    struct Linha {
        const char *codigo;   // none for the fee
        const char *legenda;  // a fixed caption, or the description field
        bool fixa;
        const char *valor;
    };
    // In the last four rows the code is read from HISTORICO1-4 and the description from
    // HISTORICO5-8. The field's name doubles as the element's name. The first four rows print
    // fixed captions padded with dots.
    static const std::array<Linha, 8> linhas{{
        {nullptr, "Honorários ....................................", true, "VR_HONO"},
        {"XEROX_CO", "Xerox Simples ...............................", true, "VR_XEROXCO"},
        {"XEROX_AU", "Xerox Autenticada .........................", true, "VR_XEROXAU"},
        {"RECONHE1", "Reconhecimento de Firma .............", true, "VR_FIRMA"},
        {"HISTORICO1", "HISTORICO5", false, "VR_HISTO1"},
        {"HISTORICO2", "HISTORICO6", false, "VR_HISTO2"},
        {"HISTORICO3", "HISTORICO7", false, "VR_HISTO3"},
        {"HISTORICO4", "HISTORICO8", false, "VR_HISTO4"},
    }};
    // Row i takes its top from topos[i], so the order of topos must follow this table.
    for (int i = 0; i < 8; ++i) {
        const Linha &l = linhas[i];
        const double y = c.topos[i];
        if (l.codigo) {
            const QString nome = QString::fromLatin1(l.codigo);
            b.elementos.append(dado(nome, c.codigo, y, c.legenda - c.codigo, 4.2, f10, esq, campo(rs, nome)));
        }
        // Decoded as UTF-8 because the fixed captions carry accented characters.
        const QString legenda = QString::fromUtf8(l.legenda);
        b.elementos.append(l.fixa ? rotulo(legenda, c.legenda, y, c.moeda - c.legenda - 1.0, 4.2, f10)
                                  : dado(legenda, c.legenda, y, c.moeda - c.legenda - 1.0, 4.2, f10, esq,
                                         campo(rs, legenda)));
        // The currency is repeated on every row and comes from the office, not the record.
        b.elementos.append(dado(QStringLiteral("K_MOEDA"), c.moeda, y, 6.1, 4.2, f10, esq, fixo(e.moeda)));
        const QString nomeValor = QString::fromLatin1(l.valor);
        b.elementos.append(dado(nomeValor, c.valor, y, 17.2, 4.2, f10, dir, valor(rs, nomeValor)));
    }
}

// Where a receipt puts its body: the number, the client, the month it refers to, the eight
// charge lines and their total. Both receipts draw the same body, each at its own places.
struct CorpoDoRecibo
{
    QRectF titulo, pagina;
    Fonte fonteNumero;
    QRectF cliente, razaoSocial;
    QRectF referente, mes, de, ano;
    Fonte fonteMes;
    Colunas colunas;
    double linhaDoTotal;
    QRectF total;  // the caption; the currency and the amount stand in the charge lines' columns
};

// Labels are fixed text. Each campoEm element reads the named field of the current record,
// left-aligned. The total row reuses the charge columns, so its currency and amount line up under
// the eight rows.
void corpoDoRecibo(Banda &b, const Registros &rs, const Escritorio &e, const CorpoDoRecibo &c)
{
    auto &el = b.elementos;
    const auto rotuloEm = [&el](const QString &texto, const QRectF &r, Fonte fonte, Alinhamento a = esq) {
        el.append(rotulo(texto, r.x(), r.y(), r.width(), r.height(), fonte, a));
    };
    const auto campoEm = [&el, &rs](const QString &nome, const QRectF &r, Fonte fonte) {
        el.append(dado(nome, r.x(), r.y(), r.width(), r.height(), fonte, esq, campo(rs, nome)));
    };
    rotuloEm(QStringLiteral("Recibo de Honorários Nº"), c.titulo, c.fonteNumero, cen);
    campoEm(QStringLiteral("PAGINA"), c.pagina, c.fonteNumero);
    rotuloEm(QStringLiteral("Cliente:"), c.cliente, f10);
    campoEm(QStringLiteral("RAZAOSOC"), c.razaoSocial, f10b);
    rotuloEm(QStringLiteral("Referente a:"), c.referente, f10);
    campoEm(QStringLiteral("MES"), c.mes, c.fonteMes);
    rotuloEm(QStringLiteral("de"), c.de, c.fonteMes);
    campoEm(QStringLiteral("ANO"), c.ano, c.fonteMes);
    linhasDeCobranca(b, rs, e, c.colunas);
    // The total's currency and amount take the caption's y, so all three sit on one line.
    const double y = c.total.y();
    // The rule spans from the currency column 24.9 mm to the right. In ppReportRECIBO that is 68.0
    // to 92.9, covering the amount column, which ends at 75.4 + 17.2 = 92.6.
    el.append(linha(c.colunas.moeda, c.linhaDoTotal, 24.9));
    rotuloEm(QStringLiteral("Total"), c.total, f10b);
    el.append(dado(QStringLiteral("K_MOEDA"), c.colunas.moeda, y, 6.1, 4.2, f10b, esq, fixo(e.moeda)));
    el.append(dado(QStringLiteral("VR_TOTAL"), c.colunas.valor, y, 17.2, 4.2, f10b, dir,
                   valor(rs, QStringLiteral("VR_TOTAL"))));
}

// The image is captured by value when the template is built, so every receipt of the run shows the
// same logo. A null image is passed on as it is.
Elemento logotipo(const Escritorio &e, double x, double y, double w, double h)
{
    Elemento logo;
    logo.tipo = Elemento::Tipo::Figura;
    logo.nome = QStringLiteral("K_LOGOTIPO");
    logo.mm = QRectF(x, y, w, h);
    const QImage figura = e.logotipo;
    logo.figura = [figura](const Momento &) { return figura; };
    return logo;
}

const QString paguePix = QStringLiteral("Pague com PIX");

// The PIX code each receipt of a run carries, made once per receipt: empty where there is
// nothing to pay or no key.
Texto codigoPix(const Registros &rs, const Escritorio &e)
{
    // feitos has one slot per record of the run. An unset slot means not yet computed; an empty
    // string means computed with no code. Copies of the returned Texto share the cache through the
    // shared pointers. Without the cache, each element that asks, such as the square, its caption
    // and the texts beside it, would rebuild the payload.
    auto feitos = std::make_shared<QList<std::optional<QString>>>(rs->size());
    auto cobrancas = std::make_shared<const Cobrancas>(*rs);
    return [rs, e, feitos, cobrancas](const Momento &m) {
        // The slot is taken by reference, so the computed value is stored back. m.registro must be
        // within the run.
        std::optional<QString> &feito = (*feitos)[m.registro];
        if (!feito)
            feito = PixDoRecibo(e, cobrancas->de(rs->at(m.registro)));
        return *feito;
    };
}

// The code in its square and its caption, where the receipt has a code.
void pix(Banda &b, const Texto &codigo, const QRectF &caixa, const QRectF &legenda, Fonte fonte, Alinhamento a)
{
    // The square's side is the box's width. The caption is blank for records whose code is empty.
    b.elementos.append(qr(QStringLiteral("PIX"), caixa.x(), caixa.y(), caixa.width(), codigo));
    b.elementos.append(dado(QStringLiteral("PIX_LEGENDA"), legenda.x(), legenda.y(), legenda.width(),
                            legenda.height(), fonte, a, [codigo](const Momento &m) {
                                return codigo(m).isEmpty() ? QString() : paguePix;
                            }));
}

// A text of the four-per-sheet remarks box: as wide as the box lets it on a receipt without
// a code (or with no key, codigo empty), up to the code's square on one with a code
// (condensed there when it must).
void aoLadoDoPix(Banda &b, const Texto &codigo, const QString &nome, double x, double y, double largura,
                 double h, Fonte fonte, Alinhamento a, const Texto &texto)
{
    // An empty Texto means there is no key, so a single full-width element is added.
    if (!codigo) {
        b.elementos.append(dado(nome, x, y, largura, h, fonte, a, texto));
        return;
    }
    // With a code there are two elements at the same spot, and for any record only one of them has
    // text. For the remarks at x 24.9 this gives 75.7 − 0.5 − 24.9 = 50.3 mm instead of 66.1. For
    // the place-and-date line at x 5.0 it gives 70.2 mm instead of 83.6.
    const double larguraAoLado = caixaPix4.left() - 0.5 - x;
    b.elementos.append(dado(nome, x, y, largura, h, fonte, a, [codigo, texto](const Momento &m) {
        return codigo(m).isEmpty() ? texto(m) : QString();
    }));
    b.elementos.append(dado(nome, x, y, larguraAoLado, h, fonte, a, [codigo, texto](const Momento &m) {
        return codigo(m).isEmpty() ? QString() : texto(m);
    }));
}

// The base shared by both receipt templates: the document name and a 13.229 mm footer band.
// Callers fill in the detail band.
Modelo recibo()
{
    Modelo m;
    m.nomeDocumento = QStringLiteral("Recibo de Honorários");
    m.rodape.altura = 13.229;
    return m;
}

// A two-digit day and month and a four-digit year, separated by slashes.
QString hojeTexto(const QDate &hoje)
{
    return hoje.toString(QStringLiteral("dd/MM/yyyy"));
}

// Page header of the lists: office, title, page, date and the heading box.
void cabecalhoDeListagem(Banda &b, const Escritorio &e, const QDate &hoje, const QString &titulo,
                         const QRectF &nome, const QRectF &tituloMm, double xRotulos, double yFolha,
                         double xFolha, double wFolha, double yData, double xData)
{
    // Only the x, y and width of nome and tituloMm are read; the heights are fixed at 4.2 and 3.7
    // mm. The date is fixed when the template is built.
    b.elementos.append(dado(QStringLiteral("K_PROPRIET"), nome.x(), nome.y(), nome.width(), 4.2, f10b, esq,
                            fixo(e.proprietario)));
    b.elementos.append(rotulo(titulo, tituloMm.x(), tituloMm.y(), tituloMm.width(), 3.7, f9));
    b.elementos.append(rotulo(QStringLiteral("Folha:"), xRotulos, yFolha, 7.7, 3.5, f8));
    // The page number comes from the moment, so each page shows its own.
    b.elementos.append(dado(QStringLiteral("Folha"), xFolha, yFolha, wFolha, 3.5, f8, dir,
                            [](const Momento &m) { return QString::number(m.pagina); }));
    b.elementos.append(rotulo(QStringLiteral("Data:"), xRotulos, yData, 6.6, 3.5, f8));
    b.elementos.append(dado(QStringLiteral("Data"), xData, yData, 14.3, 3.5, f8, esq, fixo(hojeTexto(hoje))));
}

} // namespace

// ---- computed texts ----

QString CidadeUf(const Escritorio &e)
{
    // Only the city is trimmed; the state is appended as stored. A city of "Campinas  " with state
    // SP gives "Campinas - SP".
    return e.cidade.trimmed() + QStringLiteral(" - ") + e.estado;
}

QString CidadeUfData(const Escritorio &e, const QDate &hoje)
{
    // This has no spaces around the dash and ends with the date and a full stop, as in
    // "Campinas-SP, dd/MM/yyyy.".
    return e.cidade.trimmed() + QStringLiteral("-") + e.estado + QStringLiteral(", ") + hojeTexto(hoje)
        + QStringLiteral(".");
}

QString EnderecoRecibo(const Escritorio &e)
{
    // Only the address is trimmed; the city, state and CEP are used as stored.
    return e.endereco.trimmed() + QStringLiteral(" - ") + e.cidade + QStringLiteral(" - ") + e.estado
        + QStringLiteral(" - CEP ") + e.cep;
}

QString FoneCnpj(const Escritorio &e)
{
    // The result starts with a space, and the CNPJ is printed as stored, not through CnpjPontuado.
    return QStringLiteral(" Fone(s): ") + e.telefone + QStringLiteral(" - CNPJ ") + e.cnpj;
}

QString ValorExtenso(const Escritorio &e, const Record &r, const QDate &hoje)
{
    // A null VR_TOTAL reads as 0. The first line gives the total both as an amount and in words,
    // for the client and the month. The second line gives the place and the date in words. The two
    // are joined by a newline for the memo element.
    const double total = numero(r, QStringLiteral("VR_TOTAL"));
    const QString frase = QStringLiteral("Recebi de ") + r.value(QStringLiteral("RAZAOSOC")).toString().trimmed()
        + QStringLiteral(" a importância de ") + e.moeda + QLatin1Char(' ')
        + FormataValor(total, QStringLiteral("#,###,##0.00")) + QStringLiteral(" (") + ValorPorExtenso(total)
        + QStringLiteral("), referente a serviços prestados no mês de ") + r.value(QStringLiteral("MES")).toString()
        + QStringLiteral(" de ") + r.value(QStringLiteral("ANO")).toString() + QLatin1Char('.');
    const QString local = e.cidade.trimmed() + QLatin1Char('-') + e.estado + QStringLiteral(", ")
        + DataPorExtenso(hoje) + QLatin1Char('.');
    return frase + QLatin1Char('\n') + local;
}

QString Situacao(const Cobranca &cobranca)
{
    // PAGO is printed only when the bill is paid to the cent; otherwise four spaces stand between
    // the list's parentheses.
    return cobranca.pagoAoCentavo() ? QStringLiteral("PAGO") : QStringLiteral("    ");
}

QString PixDoRecibo(const Escritorio &e, const Cobranca &cobranca)
{
    // With no key there is no code. Otherwise the payload carries the amount still to pay, the
    // office's name and city, and the bill's page number.
    if (e.chavePix.isEmpty())
        return {};
    return BrCode::payload({e.chavePix, cobranca.aPagar(), e.proprietario, e.cidade, cobranca.pagina});
}

QString PixDoRecibo(const Escritorio &e, const Record &r)
{
    // The columns are resolved again for this one record; for a whole run, Cobrancas resolves them
    // once.
    return PixDoRecibo(e, CamposCobranca(r.dataset()).cobranca(r));
}

QList<int> RecibosSemPix(const Escritorio &e, const QList<Record> &cobrancas, const Documento &recibos)
{
    // Returns the positions in cobrancas of bills with something to pay in cents whose receipt got
    // no PIX element. Positions are matched against each Item's registro, so cobrancas must be the
    // list the document was built from.
    QList<int> sem;
    // Without a key no receipt was meant to carry a code, so none is reported.
    if (e.chavePix.isEmpty())
        return sem;
    QSet<int> comCodigo;
    for (const Item &i : recibos.itens(QStringLiteral("PIX")))
        comCodigo.insert(i.registro);
    const Cobrancas valores(cobrancas);
    for (int i = 0; i < cobrancas.size(); ++i) {
        // Amounts are compared in whole cents, as EmCentavos gives them.
        if (EmCentavos(valores.de(cobrancas.at(i)).aPagar()) > 0 && !comCodigo.contains(i))
            sem.append(i);
    }
    return sem;
}

QString CnpjPontuado(const QString &cnpj)
{
    // An empty value stays empty. "12345678000190" becomes "12.345.678/0001-90". A short "1234" is
    // padded to "12.34 .   /    -  ", and anything past 14 characters is dropped.
    if (cnpj.isEmpty())
        return cnpj;
    // The mask's places for 14 characters; a shorter number leaves its places blank.
    const QString c = cnpj.left(14).leftJustified(14, QLatin1Char(' '));
    return c.left(2) + QLatin1Char('.') + c.mid(2, 3) + QLatin1Char('.') + c.mid(5, 3) + QLatin1Char('/')
        + c.mid(8, 4) + QLatin1Char('-') + c.mid(12, 2);
}

// ---- receipts ----

Modelo ppReportRECIBO(const Escritorio &e, const QList<Record> &cobrancas, const QDate &hoje)
{
    // The records are copied once into the shared list, which every closure of this template
    // captures.
    const auto rs = std::make_shared<const QList<Record>>(cobrancas);
    Modelo m = recibo();
    m.colunas = {6.35, 105.039};
    Banda &d = m.detalhe;
    d.altura = 115.623;
    auto &el = d.elementos;
    el.append(retangulo(0.8, 8.7, 96.6, 19.1));
    el.append(dado(QStringLiteral("K_PROPRIET"), 2.6, 10.3, 92.6, 4.0, f9b, cen, fixo(e.proprietario)));
    el.append(logotipo(e, 2.6, 14.6, 14.3, 11.6));
    el.append(dado(QStringLiteral("K_ENDERECO"), 18.0, 14.8, 67.5, 3.7, f8, cen, fixo(e.endereco)));
    el.append(dado(QStringLiteral("K_TEL"), 18.0, 18.3, 67.5, 3.7, f8, cen, fixo(e.telefone)));
    el.append(dado(QStringLiteral("ppLabelCIDADE_UF1"), 18.0, 21.7, 67.5, 3.7, f8, cen, fixo(CidadeUf(e))));
    el.append(retangulo(0.8, 27.5, 96.6, 62.4));
    corpoDoRecibo(d, rs, e,
                  {{22.0, 31.5, 37.6, 4.2}, {60.3, 31.5, 12.7, 4.2}, f10,
                   {5.3, 36.0, 11.6, 4.2}, {17.5, 36.0, 74.3, 4.2},
                   {21.7, 40.5, 18.5, 4.2}, {41.0, 40.5, 14.8, 4.2}, {56.6, 40.5, 3.7, 4.2}, {61.1, 40.5, 9.0, 4.2}, f10,
                   {4.8, 11.1, 68.0, 75.4, {48.9, 52.9, 56.9, 60.9, 64.8, 68.8, 72.8, 76.7}},
                   81.0, {57.9, 81.5, 8.5, 4.2}});
    // The remarks box spans 89.7 to 111.9 mm and holds the place and date, both remark lines and,
    // with a key, the code.
    el.append(retangulo(0.8, 89.7, 96.6, 22.2));
    // The code has the right end of the remarks box to itself, whatever the remarks hold;
    // its caption at the bottom of the box to its left.
    const Texto codigo = e.chavePix.isEmpty() ? Texto() : codigoPix(rs, e);
    // codigo is an empty Texto when there is no key, which makes each aoLadoDoPix add one
    // full-width element and skips the square.
    aoLadoDoPix(d, codigo, QStringLiteral("ppLabelCIDADE_UF_DATA"), 5.0, 93.1, 83.6, 3.7, f10, cen,
                fixo(CidadeUfData(e, hoje)));
    el.append(rotulo(QStringLiteral("Observação:"), 5.0, 97.9, 19.1, 4.2, f10));
    aoLadoDoPix(d, codigo, QStringLiteral("OBS1"), 24.9, 97.9, 66.1, 4.2, f10, esq, campo(rs, QStringLiteral("OBS1")));
    aoLadoDoPix(d, codigo, QStringLiteral("OBS2"), 24.9, 101.9, 66.1, 4.2, f10, esq, campo(rs, QStringLiteral("OBS2")));
    // The caption's box runs from 75.7 − 25.5 = 50.2 to 75.2 mm, right-aligned, so it ends 0.5 mm
    // before the square; at y 107.6 + 3.7 = 111.3 it sits just inside the box's bottom.
    if (codigo)
        pix(d, codigo, caixaPix4, QRectF(caixaPix4.left() - 25.5, 107.6, 25.0, 3.7), f8, dir);
    return m;
}

Modelo ppReportRECIBO2(const Escritorio &e, const QList<Record> &cobrancas, const QDate &hoje)
{
    const auto rs = std::make_shared<const QList<Record>>(cobrancas);
    Modelo m = recibo();
    Banda &d = m.detalhe;
    d.altura = 132.027;
    auto &el = d.elementos;
    el.append(retangulo(8.5, 8.7, 180.4, 19.1));
    el.append(logotipo(e, 10.3, 10.8, 15.3, 15.1));
    el.append(dado(QStringLiteral("K_PROPRIET"), 26.2, 10.8, 142.6, 5.0, f12b, cen, fixo(e.proprietario)));
    el.append(dado(QStringLiteral("ppLabelEND_REC2"), 26.2, 16.4, 142.6, 3.7, f8, cen, fixo(EnderecoRecibo(e))));
    el.append(dado(QStringLiteral("ppLabelCIDADE_UF2"), 26.2, 20.6, 142.6, 3.7, f8, cen, fixo(FoneCnpj(e))));
    el.append(retangulo(8.5, 27.5, 180.4, 57.4));
    corpoDoRecibo(d, rs, e,
                  {{68.8, 29.4, 41.0, 4.2}, {110.9, 29.4, 12.7, 4.2}, f10b,
                   {13.0, 36.0, 11.6, 4.2}, {25.1, 36.0, 104.8, 4.2},
                   {131.5, 36.0, 18.5, 4.2}, {151.6, 36.0, 17.7, 4.2}, {170.4, 36.0, 4.2, 4.2}, {175.7, 36.0, 9.0, 4.2}, f10b,
                   {51.1, 57.4, 114.3, 121.7, {43.1, 47.1, 51.1, 55.0, 59.0, 63.0, 66.9, 70.9}},
                   75.1, {104.2, 75.7, 8.2, 4.2}});
    el.append(retangulo(8.5, 84.7, 180.4, 38.4));
    el.append(rotulo(QStringLiteral("Observação:"), 13.0, 87.3, 19.1, 4.2, f10));
    el.append(dado(QStringLiteral("OBS1"), 32.8, 87.3, 66.1, 4.2, f10, esq, campo(rs, QStringLiteral("OBS1"))));
    el.append(dado(QStringLiteral("OBS2"), 98.7, 87.3, 66.1, 4.2, f10, esq, campo(rs, QStringLiteral("OBS2"))));
    // Built as a text element and then retyped as Memo. Its text holds a newline between the
    // acknowledgement and the place and date.
    Elemento memo = dado(QStringLiteral("ppMemoVR_EXTENSO"), 13.0, 92.3, 170.9, 15.3, f10, esq,
                         [rs, e, hoje](const Momento &mo) { return ValorExtenso(e, rs->at(mo.registro), hoje); });
    memo.tipo = Elemento::Tipo::Memo;
    el.append(memo);
    el.append(linha(41.0, 118.0, 116.4));
    // The code left of the charge lines, under the client's line, its caption below it.
    if (!e.chavePix.isEmpty())
        pix(d, codigoPix(rs, e), caixaPix2, QRectF(caixaPix2.x(), 75.5, caixaPix2.width(), 4.2), f10b, cen);
    return m;
}

// ---- lists ----

Modelo ppReportCOBRANCA(const Escritorio &e, const QList<Record> &cobrancas, const QDate &hoje)
{
    // The shared records and bill columns serve both the detail lines and the summary closures.
    const auto rs = std::make_shared<const QList<Record>>(cobrancas);
    const auto valores = std::make_shared<const Cobrancas>(cobrancas);
    Modelo m;
    m.nomeDocumento = QStringLiteral("Listagem de Cobrança");

    Banda &c = m.cabecalho;
    c.altura = 19.844;
    // The heading rectangles pass a height of 0, since only their position and width are read.
    cabecalhoDeListagem(c, e, hoje, QStringLiteral("Listagem de Cobrança"), QRectF(5.0, 3.2, 149.8, 0),
                        QRectF(5.0, 7.9, 33.3, 0), 171.7, 3.7, 184.2, 9.2, 7.9, 179.1);
    c.elementos.append(retangulo(5.0, 12.7, 189.2, 6.9));
    // All headings sit at one y, each as wide as from its start to the given end.
    auto titulo = [&c](const QString &t, double de, double ate, Alinhamento a) {
        c.elementos.append(rotulo(t, de, 14.3, ate - de, 3.5, f8b, a));
    };
    titulo(QStringLiteral("Cliente"), 6.3, 40.0, esq);
    titulo(QStringLiteral("Mês/Ano"), 80.2, 94.0, esq);
    titulo(QStringLiteral("Nº Recibo"), 95.2, 110.0, esq);
    titulo(QStringLiteral("Honorários"), 110.3, 126.4, dir);
    titulo(QStringLiteral("Outros"), 133.1, 143.2, dir);
    titulo(QStringLiteral("Total"), 152.9, 160.0, dir);
    titulo(QStringLiteral("A Pagar"), 166.7, 177.8, dir);
    titulo(QStringLiteral("Situação"), 180.7, 192.9, cen);

    Banda &d = m.detalhe;
    d.altura = 4.233;
    auto &el = d.elementos;
    const double y = 0.3;
    const double h = 3.5;
    el.append(dado(QStringLiteral("COD_CLI"), 6.3, y, 6.3, h, f8, esq, campo(rs, QStringLiteral("COD_CLI"))));
    el.append(dado(QStringLiteral("RAZAOSOC"), 13.8, y, 58.5, h, f8, esq, campo(rs, QStringLiteral("RAZAOSOC"))));
    el.append(dado(QStringLiteral("MES"), 73.6, y, 12.4, h, f8, dir, campo(rs, QStringLiteral("MES"))));
    el.append(rotulo(QStringLiteral("/"), 85.7, y, 1.0, h, f8));
    el.append(dado(QStringLiteral("ANO"), 86.5, y, 7.1, h, f8, esq, campo(rs, QStringLiteral("ANO"))));
    el.append(dado(QStringLiteral("PAGINA"), 95.2, y, 13.5, h, f8, esq, campo(rs, QStringLiteral("PAGINA"))));
    el.append(dado(QStringLiteral("VR_HONO"), 110.3, y, 15.9, h, f8, dir, valor(rs, QStringLiteral("VR_HONO"))));
    // Other charges are computed from the bill's values rather than read from a stored field.
    el.append(dado(QStringLiteral("ppVariableVR_OUTR"), 127.3, y, 15.9, h, f8, dir, [rs, valores](const Momento &mo) {
        return FormataValor(valores->de(rs->at(mo.registro)).outrasCobrancas(), formatoValor);
    }));
    el.append(dado(QStringLiteral("VR_TOTAL"), 144.2, y, 15.9, h, f8, dir, valor(rs, QStringLiteral("VR_TOTAL"))));
    el.append(dado(QStringLiteral("VR_PAGAR"), 161.9, y, 15.9, h, f8, dir, valor(rs, QStringLiteral("VR_PAGAR"))));
    el.append(rotulo(QStringLiteral("("), 181.2, y, 1.1, h, f8));
    // The status prints between the literal parentheses at 181.2 and 192.4 mm.
    el.append(dado(QStringLiteral("ppLabelSTATUS"), 182.3, y, 10.1, h, f8, cen,
                   [rs, valores](const Momento &mo) { return Situacao(valores->de(rs->at(mo.registro))); }));
    el.append(rotulo(QStringLiteral(")"), 192.4, y, 1.1, h, f8));

    m.rodape.altura = 13.229;

    Banda &s = m.sumario;
    s.altura = 6.35;
    // The sums of the run, made when the summary prints: of the amounts as the lines print
    // them, to the cent, so that a column adds up to its total.
    auto soma = [rs](const QString &campo) {
        // The sum is recomputed on each call, over every record of the run and not just one page.
        // Summing 0.10 and 0.20 as 10 + 20 cents gives exactly 0.30.
        qint64 centavos = 0;
        for (const Record &r : *rs)
            centavos += EmCentavos(numero(r, campo));
        return double(centavos) / 100.0;
    };
    // Wraps a summed field as a Texto that sums and formats at print time.
    auto totalDe = [soma](const QString &campo, const QString &formato) {
        return Texto([soma, campo, formato](const Momento &) { return FormataValor(soma(campo), formato); });
    };
    s.elementos.append(rotulo(QStringLiteral("Listados:"), 6.9, 1.6, 13.5, h, f8b));
    // Counts the records of the whole run.
    s.elementos.append(dado(QStringLiteral("Listados"), 20.9, 1.6, 8.2, h, f8b, dir,
                            [rs](const Momento &) { return QString::number(rs->size()); }));
    s.elementos.append(rotulo(QStringLiteral("Totais ..."), 95.5, 1.6, 12.2, h, f8b, dir));
    s.elementos.append(dado(QStringLiteral("TOT_HONO"), 110.3, 1.6, 15.9, h, f8b, dir,
                            totalDe(QStringLiteral("VR_HONO"), formatoValor)));
    s.elementos.append(dado(QStringLiteral("ppVariableTOT_OUTROS"), 127.3, 1.6, 15.9, h, f8b, dir,
                            [soma](const Momento &) {
                                // The other-charges total is derived from the summed totals and
                                // fees, not summed line by line, and it uses the wider ###,##0.00
                                // mask.
                                return FormataValor(Cobranca::outrasCobrancas(soma(QStringLiteral("VR_TOTAL")),
                                                                              soma(QStringLiteral("VR_HONO"))),
                                                    QStringLiteral("###,##0.00"));
                            }));
    s.elementos.append(dado(QStringLiteral("TOT_TOTAL"), 144.2, 1.6, 15.9, h, f8b, dir,
                            totalDe(QStringLiteral("VR_TOTAL"), formatoValor)));
    s.elementos.append(dado(QStringLiteral("TOT_PAGAR"), 161.9, 1.6, 15.9, h, f8b, dir,
                            totalDe(QStringLiteral("VR_PAGAR"), formatoValor)));
    return m;
}

Modelo ppReportCLIENTES(const Escritorio &e, const QList<Record> &clientes, const QDate &hoje)
{
    const auto rs = std::make_shared<const QList<Record>>(clientes);
    Modelo m;
    m.nomeDocumento = QStringLiteral("Listagem de Clientes");
    // Landscape, with the paper size given in millimetres.
    m.papel = QSizeF(296.863, 210.079);
    m.paisagem = true;

    Banda &c = m.cabecalho;
    c.altura = 18.521;
    cabecalhoDeListagem(c, e, hoje, QStringLiteral("Listagem de Clientes"), QRectF(21.2, 3.4, 160.1, 0),
                        QRectF(21.2, 7.9, 31.2, 0), 240.2, 4.8, 253.5, 7.9, 8.2, 247.1);
    c.elementos.append(retangulo(21.2, 11.9, 240.8, 6.3));
    const QList<std::pair<QString, std::pair<double, double>>> titulos{
        {QStringLiteral("Clientes"), {22.5, 86.8}},      {QStringLiteral("Endereço"), {86.8, 138.1}},
        {QStringLiteral("Nº"), {138.1, 148.7}},          {QStringLiteral("Fone(s)"), {148.7, 180.4}},
        {QStringLiteral("CNPJ"), {180.4, 208.5}},        {QStringLiteral("Inscr.Estadual"), {208.5, 236.5}},
        {QStringLiteral("Tipo Cobrança"), {236.5, 261.4}}};
    // Each heading spans from its start to the next heading's start, matching the detail columns'
    // x positions.
    for (const auto &[t, x] : titulos)
        c.elementos.append(rotulo(t, x.first, 13.2, x.second - x.first, 3.5, f8b));

    Banda &d = m.detalhe;
    d.altura = 3.704;
    const double h = 3.5;
    auto &el = d.elementos;
    el.append(dado(QStringLiteral("CODIGO"), 22.5, 0, 6.3, h, f8, esq, campo(rs, QStringLiteral("CODIGO"))));
    el.append(dado(QStringLiteral("RAZAOSOC"), 29.6, 0, 56.1, h, f8, esq, campo(rs, QStringLiteral("RAZAOSOC"))));
    el.append(dado(QStringLiteral("ENDERECO"), 86.8, 0, 51.1, h, f8, esq, campo(rs, QStringLiteral("ENDERECO"))));
    el.append(dado(QStringLiteral("NUMEND"), 138.4, 0, 9.0, h, f8, esq, campo(rs, QStringLiteral("NUMEND"))));
    el.append(dado(QStringLiteral("TELEFONE"), 148.7, 0, 31.0, h, f8, esq, campo(rs, QStringLiteral("TELEFONE"))));
    // As wide as up to the next column: an alphanumeric CNPJ is wider than a numeric one.
    el.append(dado(QStringLiteral("CGC"), 180.4, 0, 28.1, h, f8, esq, [rs](const Momento &mo) {
        // Punctuated for each record at print time; an empty CGC prints empty.
        return CnpjPontuado(rs->at(mo.registro).value(QStringLiteral("CGC")).toString());
    }));
    el.append(dado(QStringLiteral("INSCEST"), 208.5, 0, 27.0, h, f8, esq, campo(rs, QStringLiteral("INSCEST"))));
    el.append(dado(QStringLiteral("TIPO_COBRANCA"), 236.5, 0, 24.1, h, f8, esq, campo(rs, QStringLiteral("TIPO_COBRANCA"))));

    m.rodape.altura = 6.615;

    Banda &s = m.sumario;
    s.altura = 6.085;
    // Like the billing list's, this count covers the whole run.
    s.elementos.append(rotulo(QStringLiteral("Listados:"), 22.5, 1.6, 11.6, h, f8));
    s.elementos.append(dado(QStringLiteral("Listados"), 34.4, 1.6, 9.5, h, f8b, dir,
                            [rs](const Momento &) { return QString::number(rs->size()); }));
    return m;
}

} // namespace Relatorio
