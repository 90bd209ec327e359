/*
 * Lays out each boleto as one A4 page of millimetre-placed items: the payer's receipt above a
 * dashed cut line, and the compensation slip below it with its barcode and, when there is one, a
 * PIX code. Boletos walks the list and asks CodigoDeBarras for the barcode digits and
 * BancoDeCobranca for the bank, skipping a boleto when either is missing. Otherwise it hands a
 * Folha bound to a new page to reciboDoPagador and then fichaDeCompensacao. Folha stamps every
 * item with the boleto's index in the input list, so a skipped boleto leaves a gap in that
 * numbering rather than shifting the later ones.
 */
#include "boletos.h"

#include "bancodecobranca.h"
#include "brcode.h"
#include "codigodebarras.h"
#include "formatovalor.h"
#include "intercalado2de5.h"
#include "layouts.h"
#include "linhadigitavel.h"
#include "montagem.h"

#include <algorithm>

namespace Relatorio {

namespace {

// The page: A4 with 10 mm margins, the right column of the slip 48 mm wide.
constexpr double esquerda = 10.0;
// The right margin line: 210 mm of paper less 10 mm, so the right column runs from 152 to 200.
constexpr double direita = 200.0;
constexpr double colunaDireita = 152.0;
// Height of every ordinary box: a 2.4 mm caption band at 0.4 mm and a 4.2 mm value band at 3.6 mm
// fit inside it.
constexpr double linhaAltura = 9.0;

// The barcode as the banks print it: a narrow element of 0.254 mm and wide ones three
// times it make the 44 digits 102.9 mm long, 13 mm high, 5 mm blank on either side.
constexpr double modulo = 0.254;
// Wide elements are razao narrow modules wide: 3 × 0.254 = 0.762 mm.
constexpr int razao = 3;
constexpr double alturaDasBarras = 13.0;
constexpr double silencio = 5.0;

// Caption size is 5.5 pt, values 9 pt, with the bold one used for the due date and the amount.
const Fonte rotuloFonte{5.5, false};
const Fonte valorFonte{9, false};
const Fonte valorNegrito{9, true};

// An invalid date gives an empty string, which Folha::texto drops, so the box shows only its
// caption.
QString data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Cents become reais before formatting: 123456 becomes 1234.56, then FormataValor applies the
// pattern.
QString valor(qint64 centavos)
{
    return FormataValor(double(centavos) / 100.0, QStringLiteral("#,###,##0.00"));
}

QString percentual(double p)
{
    return FormataValor(p, QStringLiteral("#,##0.00")) + QLatin1Char('%');
}

// One boleto's page as items, each marked with the boleto's place in the run.
class Folha
{
public:
    // The page is held by reference: Boletos builds the Folha on d.paginas.last() and finishes
    // with it before the next append, which could move the pages.
    Folha(Pagina &pagina, int registro) : m_pagina(pagina), m_registro(registro) {}

    // One line of text, condensed into its box when it is wider.
    void texto(const QString &nome, const QRectF &mm, const Fonte &fonte, const QString &t,
               Alinhamento alinhamento = Alinhamento::Esquerda)
    {
        // Empty text adds no item at all.
        if (t.isEmpty())
            return;
        Item i = item(Elemento::Tipo::Texto, nome, mm);
        i.texto = t;
        i.alinhamento = alinhamento;
        // Medidas::ajusta gives the font and horizontal scale that fit the text into the width.
        const Medidas::Ajuste ajuste = Medidas::ajusta(fonte, t, mm.width());
        const double menor = ajuste.fonte.pontos / fonte.pontos;
        // When the font was shrunk, the top moves down by the ascent the smaller font lost, which
        // keeps the baseline in place. For example, 9 pt cut to 6 pt gives menor 0.667, and the
        // top drops by a third of the 9 pt ascent.
        if (menor < 1.0)
            i.mm.setTop(i.mm.top() + Medidas::ascendente(fonte) * (1.0 - menor));
        i.fonte = ajuste.fonte;
        i.escala = ajuste.escala;
        m_pagina.itens.append(std::move(i));
    }

    // A box of the slip: its outline, its caption on top and its value under it.
    void campo(const QString &nome, const QRectF &mm, const QString &rotulo, const QString &conteudo,
               Alinhamento alinhamento = Alinhamento::Esquerda, const Fonte &fonte = valorFonte)
    {
        caixa(mm);
        // Values and captions are inset 1 mm from each side of the outline.
        const QRectF dentro = mm.adjusted(1.0, 0, -1.0, 0);
        texto(nome + QStringLiteral("_ROTULO"), QRectF(dentro.left(), mm.top() + 0.4, dentro.width(), 2.4),
              rotuloFonte, rotulo);
        texto(nome, QRectF(dentro.left(), mm.top() + 3.6, dentro.width(), 4.2), fonte, conteudo, alinhamento);
    }

    // Thickness is in points, since desenhaPagina converts it with dpi/72; a zero-width box draws
    // as a vertical rule, as in cabecalho.
    void caixa(const QRectF &mm, double espessura = 0.5)
    {
        Item i = item(Elemento::Tipo::Retangulo, QStringLiteral("CAIXA"), mm);
        i.espessura = espessura;
        m_pagina.itens.append(std::move(i));
    }

    // A zero-height box from x1 to x2; desenhaPagina strokes its top edge.
    void linha(double x1, double x2, double y, double espessura)
    {
        Item i = item(Elemento::Tipo::Linha, QStringLiteral("LINHA"), QRectF(x1, y, x2 - x1, 0));
        i.espessura = espessura;
        m_pagina.itens.append(std::move(i));
    }

    // A solid bar with no text; the barcode loop adds one for each bar element.
    void barra(const QString &nome, const QRectF &mm) { m_pagina.itens.append(item(Elemento::Tipo::Barra, nome, mm)); }

    void qr(const QString &nome, const QRectF &mm, const QString &codigo)
    {
        Item i = item(Elemento::Tipo::Qr, nome, mm);
        i.texto = codigo;
        // Qr::de builds the code to fit the box; an empty result adds no item.
        i.qr = Qr::de(codigo, mm);
        if (!i.qr.vazio())
            m_pagina.itens.append(std::move(i));
    }

private:
    // Every item carries m_registro, the boleto's place in the list that Boletos was given.
    Item item(Elemento::Tipo tipo, const QString &nome, const QRectF &mm) const
    {
        Item i;
        i.tipo = tipo;
        i.nome = nome;
        i.registro = m_registro;
        i.mm = mm;
        return i;
    }

    Pagina &m_pagina;
    int m_registro;
};

// The bank's name, its code and, on the right, what the part is: the head of both parts.
void cabecalho(Folha &p, double y, const QString &banco, const QString &codigo, const QString &aDireita,
               const QString &nomeADireita, const Fonte &fonteADireita)
{
    // The bank name is kept within 58 mm, left of the first rule at 70 mm.
    p.texto(QStringLiteral("BANCO"), QRectF(esquerda, y + 3.5, 58.0, 5.0), Fonte{11, true}, banco);
    // Two 1 pt vertical rules, at 70 and 92 mm, frame the 22 mm bank-code box.
    p.caixa(QRectF(70.0, y + 1.0, 0.0, 9.0), 1.0);
    p.texto(QStringLiteral("CODIGO_BANCO"), QRectF(70.0, y + 2.5, 22.0, 6.0), Fonte{14, true}, codigo,
            Alinhamento::Centro);
    p.caixa(QRectF(92.0, y + 1.0, 0.0, 9.0), 1.0);
    p.texto(nomeADireita, QRectF(94.0, y + 3.5, direita - 94.0, 5.0), fonteADireita, aDireita, Alinhamento::Direita);
    // A 1.5 pt line closes the head 10 mm below y, which is where the first row of boxes starts.
    p.linha(esquerda, direita, y + 10.0, 1.5);
}

// The agency with its digit, then the agreement code or, without one, the account with its digit,
// and the post in front when there is one. For example, agency 1234-5 with account 6789-0 gives
// "1234-5 / 6789-0".
QString agenciaECodigo(const ContaDeCobranca &conta)
{
    QString agencia = conta.agencia;
    if (!conta.digitoAgencia.isEmpty())
        agencia += QLatin1Char('-') + conta.digitoAgencia;
    QString codigo = conta.convenio;
    if (codigo.isEmpty()) {
        codigo = conta.conta;
        if (!conta.digitoConta.isEmpty())
            codigo += QLatin1Char('-') + conta.digitoConta;
    }
    if (!conta.posto.isEmpty())
        codigo = conta.posto + QLatin1Char('.') + codigo;
    return agencia + QStringLiteral(" / ") + codigo;
}

// The portfolio with its variation after a slash, such as "17/019"; without a variation, the
// portfolio alone.
QString carteira(const ContaDeCobranca &conta)
{
    return conta.variacaoCarteira.isEmpty() ? conta.carteira
                                            : conta.carteira + QLatin1Char('/') + conta.variacaoCarteira;
}

QString beneficiarioComCnpj(const Beneficiario &b)
{
    return b.cnpj.isEmpty() ? b.nome : b.nome + QStringLiteral(" - CNPJ: ") + CpfCnpjPontuado(b.cnpj);
}

// Exactly 11 characters is labelled CPF; any other non-empty length is labelled CNPJ.
QString pagadorComDocumento(const Pagador &p)
{
    if (p.cnpjCpf.isEmpty())
        return p.nome;
    return p.nome + (p.cnpjCpf.size() == 11 ? QStringLiteral(" - CPF: ") : QStringLiteral(" - CNPJ: "))
        + CpfCnpjPontuado(p.cnpjCpf);
}

// District, city/UF and postcode, each left out when it is empty, joined by " - ". An 8-character
// postcode is split 5-3 ("CEP 13010-000"); any other length prints as it is.
QString cidadeUfCep(const Pagador &p)
{
    QStringList partes;
    if (!p.bairro.isEmpty())
        partes.append(p.bairro);
    QString cidade = p.cidade;
    if (!p.uf.isEmpty())
        cidade += (cidade.isEmpty() ? QString() : QStringLiteral("/")) + p.uf;
    if (!cidade.isEmpty())
        partes.append(cidade);
    if (p.cep.size() == 8)
        partes.append(QStringLiteral("CEP ") + p.cep.left(5) + QLatin1Char('-') + p.cep.mid(5));
    else if (!p.cep.isEmpty())
        partes.append(QStringLiteral("CEP ") + p.cep);
    return partes.join(QStringLiteral(" - "));
}

// The head runs from 10 to 20 mm, the three box rows from 20 to 47 mm, and the authentication note
// sits just below them.
void reciboDoPagador(Folha &p, const BoletoImpresso &b, const QString &banco, const QString &nossoNumero,
                     const QDate &hoje)
{
    const double y0 = 10.0;
    cabecalho(p, y0, banco, CodigoDoBancoComDigito(b.conta.banco), QStringLiteral("Recibo do Pagador"),
              QStringLiteral("RECIBO_TITULO"), Fonte{10, true});
    double y = y0 + 10.0;
    const QString r = QStringLiteral("RECIBO_");
    p.campo(r + QStringLiteral("BENEFICIARIO"), QRectF(esquerda, y, 100.0, linhaAltura), QStringLiteral("Beneficiário"),
            beneficiarioComCnpj(b.beneficiario));
    p.campo(r + QStringLiteral("AGENCIA_CODIGO"), QRectF(110.0, y, 42.0, linhaAltura),
            QStringLiteral("Agência/Código do beneficiário"), agenciaECodigo(b.conta));
    p.campo(r + QStringLiteral("VENCIMENTO"), QRectF(colunaDireita, y, direita - colunaDireita, linhaAltura),
            QStringLiteral("Vencimento"), data(b.boleto.vencimento), Alinhamento::Direita, valorNegrito);
    y += linhaAltura;
    p.campo(r + QStringLiteral("PAGADOR"), QRectF(esquerda, y, 100.0, linhaAltura), QStringLiteral("Pagador"),
            pagadorComDocumento(b.boleto.pagador));
    p.campo(r + QStringLiteral("NOSSO_NUMERO"), QRectF(110.0, y, 42.0, linhaAltura), QStringLiteral("Nosso número"),
            nossoNumero);
    p.campo(r + QStringLiteral("VALOR"), QRectF(colunaDireita, y, direita - colunaDireita, linhaAltura),
            QStringLiteral("(=) Valor do documento"), valor(b.boleto.centavos), Alinhamento::Direita, valorNegrito);
    y += linhaAltura;
    p.campo(r + QStringLiteral("NUMERO_DOCUMENTO"), QRectF(esquerda, y, 40.0, linhaAltura),
            QStringLiteral("Nº do documento"), b.boleto.numeroDocumento);
    p.campo(r + QStringLiteral("DATA_DOCUMENTO"), QRectF(50.0, y, 30.0, linhaAltura),
            QStringLiteral("Data do documento"), data(b.boleto.emissao));
    p.campo(r + QStringLiteral("DATA_PROCESSAMENTO"), QRectF(80.0, y, 30.0, linhaAltura),
            QStringLiteral("Data do processamento"), data(hoje));
    p.campo(r + QStringLiteral("CARTEIRA"), QRectF(110.0, y, 42.0, linhaAltura), QStringLiteral("Carteira"),
            carteira(b.conta));
    p.campo(r + QStringLiteral("ESPECIE"), QRectF(colunaDireita, y, direita - colunaDireita, linhaAltura),
            QStringLiteral("Espécie"), QStringLiteral("R$"), Alinhamento::Direita);
    y += linhaAltura;
    p.texto(QStringLiteral("RECIBO_AUTENTICACAO"), QRectF(110.0, y + 0.8, direita - 110.0, 3.0), Fonte{7, false},
            QStringLiteral("Autenticação mecânica"), Alinhamento::Direita);

    // The cut line, dashed.
    const double corte = 64.0;
    p.texto(QStringLiteral("CORTE"), QRectF(110.0, corte - 3.5, direita - 110.0, 3.0), Fonte{6, false},
            QStringLiteral("Corte na linha pontilhada"), Alinhamento::Direita);
    // Dashes 1.5 mm long every 3 mm; the last one is cut at the right margin by std::min.
    for (double x = esquerda; x < direita; x += 3.0)
        p.linha(x, std::min(x + 1.5, direita), corte, 0.5);
}

// The fine and interest sentence comes first, then the account's lines, then the boleto's own;
// each line is trimmed and blank ones are dropped.
QStringList instrucoes(const BoletoImpresso &b)
{
    QStringList linhas;
    const QString multaEJuros = InstrucaoDeMultaEJuros(b.conta);
    if (!multaEJuros.isEmpty())
        linhas.append(multaEJuros);
    for (const QString &l : b.conta.instrucoes + b.instrucoes) {
        if (!l.trimmed().isEmpty())
            linhas.append(l.trimmed());
    }
    return linhas;
}

void fichaDeCompensacao(Folha &p, const Escritorio &e, const BoletoImpresso &b, const QString &banco,
                        const QString &nossoNumero, const QString &codigo, const QDate &hoje)
{
    // The slip starts 6 mm below the cut line at 64 mm, and its head shows the digitable line in
    // place of a title.
    const double y0 = 70.0;
    cabecalho(p, y0, banco, CodigoDoBancoComDigito(b.conta.banco), LinhaDigitavel::formatada(codigo),
              QStringLiteral("LINHA_DIGITAVEL"), Fonte{10, true});
    const double largo = direita - colunaDireita;
    double y = y0 + 10.0;
    p.campo(QStringLiteral("LOCAL_PAGAMENTO"), QRectF(esquerda, y, colunaDireita - esquerda, linhaAltura),
            QStringLiteral("Local de pagamento"), QStringLiteral("Pagável em qualquer banco até o vencimento."));
    p.campo(QStringLiteral("VENCIMENTO"), QRectF(colunaDireita, y, largo, linhaAltura), QStringLiteral("Vencimento"),
            data(b.boleto.vencimento), Alinhamento::Direita, valorNegrito);
    y += linhaAltura;
    p.campo(QStringLiteral("BENEFICIARIO"), QRectF(esquerda, y, colunaDireita - esquerda, linhaAltura),
            QStringLiteral("Beneficiário"), beneficiarioComCnpj(b.beneficiario));
    p.campo(QStringLiteral("AGENCIA_CODIGO"), QRectF(colunaDireita, y, largo, linhaAltura),
            QStringLiteral("Agência/Código do beneficiário"), agenciaECodigo(b.conta), Alinhamento::Direita);
    y += linhaAltura;
    p.campo(QStringLiteral("DATA_DOCUMENTO"), QRectF(esquerda, y, 30.0, linhaAltura),
            QStringLiteral("Data do documento"), data(b.boleto.emissao));
    p.campo(QStringLiteral("NUMERO_DOCUMENTO"), QRectF(40.0, y, 35.0, linhaAltura), QStringLiteral("Nº do documento"),
            b.boleto.numeroDocumento);
    p.campo(QStringLiteral("ESPECIE_DOC"), QRectF(75.0, y, 20.0, linhaAltura), QStringLiteral("Espécie doc."),
            QStringLiteral("DS"), Alinhamento::Centro);
    p.campo(QStringLiteral("ACEITE"), QRectF(95.0, y, 15.0, linhaAltura), QStringLiteral("Aceite"),
            QStringLiteral("N"), Alinhamento::Centro);
    p.campo(QStringLiteral("DATA_PROCESSAMENTO"), QRectF(110.0, y, colunaDireita - 110.0, linhaAltura),
            QStringLiteral("Data do processamento"), data(hoje));
    p.campo(QStringLiteral("NOSSO_NUMERO"), QRectF(colunaDireita, y, largo, linhaAltura), QStringLiteral("Nosso número"),
            nossoNumero, Alinhamento::Direita);
    y += linhaAltura;
    p.campo(QStringLiteral("USO_BANCO"), QRectF(esquerda, y, 30.0, linhaAltura), QStringLiteral("Uso do banco"), QString());
    p.campo(QStringLiteral("CARTEIRA"), QRectF(40.0, y, 35.0, linhaAltura), QStringLiteral("Carteira"), carteira(b.conta),
            Alinhamento::Centro);
    p.campo(QStringLiteral("ESPECIE"), QRectF(75.0, y, 20.0, linhaAltura), QStringLiteral("Espécie"),
            QStringLiteral("R$"), Alinhamento::Centro);
    p.campo(QStringLiteral("QUANTIDADE"), QRectF(95.0, y, 15.0, linhaAltura), QStringLiteral("Quantidade"), QString());
    p.campo(QStringLiteral("VALOR_MOEDA"), QRectF(110.0, y, colunaDireita - 110.0, linhaAltura), QStringLiteral("Valor"),
            QString());
    p.campo(QStringLiteral("VALOR"), QRectF(colunaDireita, y, largo, linhaAltura),
            QStringLiteral("(=) Valor do documento"), valor(b.boleto.centavos), Alinhamento::Direita, valorNegrito);
    y += linhaAltura;

    // The instructions beside the boxes the bank's cashier fills in.
    const double alturaInstrucoes = 40.0;
    const QRectF caixaInstrucoes(esquerda, y, colunaDireita - esquerda, alturaInstrucoes);
    p.campo(QStringLiteral("INSTRUCOES"), caixaInstrucoes,
            QStringLiteral("Instruções (texto de responsabilidade do beneficiário)"), QString());
    // Instruction lines wrap to the box width less its 1 mm insets.
    const double larguraInstrucoes = caixaInstrucoes.width() - 2.0;
    double yl = y + 3.6;
    const double entrelinha = Medidas::entrelinha(valorFonte);
    for (const QString &instrucao : instrucoes(b)) {
        for (const QString &l : Medidas::quebra(valorFonte, instrucao, larguraInstrucoes)) {
            // A line that would pass the box bottom is dropped. The break ends only this
            // instruction, but yl no longer grows, so every later line fails the same test and
            // nothing overflows the 40 mm box.
            if (yl + entrelinha > y + alturaInstrucoes)
                break;
            p.texto(QStringLiteral("INSTRUCAO"), QRectF(esquerda + 1.0, yl, larguraInstrucoes, entrelinha), valorFonte, l);
            yl += entrelinha;
        }
    }
    const QStringList aDireita{QStringLiteral("(-) Desconto / Abatimento"), QStringLiteral("(-) Outras deduções"),
                               QStringLiteral("(+) Mora / Multa"), QStringLiteral("(+) Outros acréscimos"),
                               QStringLiteral("(=) Valor cobrado")};
    // Five boxes share the instructions' height: 40 / 5 = 8 mm each.
    const double alturaADireita = alturaInstrucoes / double(aDireita.size());
    for (qsizetype i = 0; i < aDireita.size(); ++i)
        p.campo(QStringLiteral("CAIXA_DIREITA"), QRectF(colunaDireita, y + i * alturaADireita, largo, alturaADireita),
                aDireita.at(i), QString());
    y += alturaInstrucoes;

    // The payer: name and number, street, district and town.
    const Pagador &pagador = b.boleto.pagador;
    const QRectF caixaPagador(esquerda, y, direita - esquerda, 18.0);
    // An 18 mm box: the caption and name in the usual bands, the street at 7.8 mm and the district
    // line at 12 mm.
    p.campo(QStringLiteral("PAGADOR"), QRectF(esquerda, y, direita - esquerda, 18.0), QStringLiteral("Pagador"),
            pagadorComDocumento(pagador));
    p.texto(QStringLiteral("PAGADOR_ENDERECO"), QRectF(esquerda + 1.0, y + 7.8, caixaPagador.width() - 2.0, 4.2),
            valorFonte, pagador.endereco);
    p.texto(QStringLiteral("PAGADOR_CIDADE"), QRectF(esquerda + 1.0, y + 12.0, caixaPagador.width() - 2.0, 4.2),
            valorFonte, cidadeUfCep(pagador));
    y += 18.0;
    p.texto(QStringLiteral("AUTENTICACAO"), QRectF(100.0, y + 0.8, direita - 100.0, 3.0), Fonte{7, false},
            QStringLiteral("Autenticação mecânica - Ficha de Compensação"), Alinhamento::Direita);

    // The barcode under the slip, its quiet zones inside the page's margin line.
    const double yBarras = y + 5.0;
    // The bars start 5 mm inside the left margin, which leaves the quiet zone blank.
    double x = esquerda + silencio;
    bool barra = true;
    // Widths come in narrow modules and alternate bar, space, bar, starting with a bar; only bars
    // become items, while spaces just advance x.
    for (int largura : Intercalado2de5::larguras(codigo, razao)) {
        const double w = largura * modulo;
        if (barra)
            p.barra(QStringLiteral("BARRAS"), QRectF(x, yBarras, w, alturaDasBarras));
        x += w;
        barra = !barra;
    }

    // The PIX code sits in the right column, a 36 mm square at x 160, with its caption in the 4 mm
    // above it.
    const QString pix = PixDoBoleto(e, b.boleto);
    if (!pix.isEmpty()) {
        const QRectF caixaQr(160.0, yBarras + 4.0, 36.0, 36.0);
        p.texto(QStringLiteral("PIX_LEGENDA"), QRectF(caixaQr.left(), yBarras, caixaQr.width(), 4.2), valorNegrito,
                QStringLiteral("Pague com PIX"), Alinhamento::Centro);
        p.qr(QStringLiteral("PIX"), caixaQr, pix);
    }
}

} // namespace

// Examples: "001" sums 1×4 = 4, giving 11 − 4 = 7, so "001-7"; "748" sums 8×2 + 4×3 + 7×4 = 56, 56
// % 11 = 1, 11 − 1 = 10, so "748-X"; "104" sums 12, so 10 again, printed as 0.
QString CodigoDoBancoComDigito(const QString &banco)
{
    // Modulo 11 over the three digits, weights 2 to 4 from the right, 11 less the remainder:
    // 11 prints as 0 at every bank, 10 as 0 at the Caixa (104-0) and as X at Sicredi (748-X).
    int soma = 0;
    int peso = 2;
    for (qsizetype i = banco.size() - 1; i >= 0; --i) {
        // A code with any non-digit comes back unchanged, with no digit.
        if (!banco.at(i).isDigit())
            return banco;
        soma += banco.at(i).digitValue() * peso++;
    }
    const int resto = 11 - soma % 11;
    QChar digito = QLatin1Char(char('0' + resto % 10));
    // A remainder of 0 makes resto 11, and 11 % 10 would print 1, so 11 is set to 0 explicitly.
    if (resto == 11)
        digito = QLatin1Char('0');
    else if (resto == 10)
        digito = banco == QLatin1String("748") ? QLatin1Char('X') : QLatin1Char('0');
    return banco + QLatin1Char('-') + digito;
}

QString InstrucaoDeMultaEJuros(const ContaDeCobranca &conta)
{
    // A rate counts only when EmCentavos of it is above zero; the two parts are joined by " e "
    // when both apply.
    const bool multa = EmCentavos(conta.multaPercentual) > 0;
    const bool juros = EmCentavos(conta.jurosPercentualAoMes) > 0;
    if (!multa && !juros)
        return QString();
    QString texto = QStringLiteral("Após o vencimento, ");
    if (multa)
        texto += QStringLiteral("multa de ") + percentual(conta.multaPercentual);
    if (multa && juros)
        texto += QStringLiteral(" e ");
    if (juros)
        texto += QStringLiteral("juros de ") + percentual(conta.jurosPercentualAoMes) + QStringLiteral(" ao mês");
    return texto + QLatin1Char('.');
}

// Eleven characters print as 123.456.789-09; any other length goes to CnpjPontuado.
QString CpfCnpjPontuado(const QString &numero)
{
    if (numero.size() == 11)
        return numero.left(3) + QLatin1Char('.') + numero.mid(3, 3) + QLatin1Char('.') + numero.mid(6, 3)
            + QLatin1Char('-') + numero.mid(9);
    return CnpjPontuado(numero);
}

QString PixDoBoleto(const Escritorio &e, const Boleto &boleto)
{
    if (e.chavePix.isEmpty())
        return QString();
    // The amount goes in reais, cents divided by 100, with the office's owner and city as the
    // receiver.
    return BrCode::payload({e.chavePix, double(boleto.centavos) / 100.0, e.proprietario, e.cidade,
                            boleto.numeroDocumento});
}

Documento Boletos(const Escritorio &e, const QList<BoletoImpresso> &boletos, const QDate &hoje)
{
    Documento d;
    d.nome = QStringLiteral("Boletos");
    // A4 in millimetres.
    d.papel = QSizeF(210.0, 297.0);
    for (qsizetype i = 0; i < boletos.size(); ++i) {
        const BoletoImpresso &b = boletos.at(i);
        const QString codigo = CodigoDeBarras::doBoleto(b.conta, b.boleto);
        const BancoDeCobranca *banco = BancoDeCobranca::doCodigo(b.conta.banco);
        // Without barcode digits or a known bank, the boleto gets no page, though its index is
        // still used up.
        if (codigo.isEmpty() || !banco)
            continue;
        // The printed form of the bank's nosso número, computed with the issue year.
        const QString nossoNumero = banco->nossoNumero(b.conta, b.boleto.nossoNumero, b.boleto.emissao.year()).impresso;
        d.paginas.append(Pagina());
        // The Folha is made right after the append, so it points to the page just added.
        Folha p(d.paginas.last(), int(i));
        reciboDoPagador(p, b, banco->nome, nossoNumero, hoje);
        fichaDeCompensacao(p, e, b, banco->nome, nossoNumero, codigo, hoje);
    }
    return d;
}

} // namespace Relatorio
