/*
 * Writes the CNAB 240 remessa for the account's bank and the name the bank expects it under. The
 * layout is found by the account's bank. The account's values are built once and feed both
 * headers. Each title then adds its own values to a copy of them for segments P, Q and, when a
 * fine is charged, R, all numbered in one sequence across the lot. The trailers come last, from
 * the same account values plus the counts and the total gathered in the loop.
 */
#include "remessacnab.h"

#include "chavedacobranca.h"
#include "errodecnab.h"
#include "layoutcnab.h"

#include <QHash>
#include <QVariant>

namespace {

using Valores = QHash<QString, QVariant>;

const LayoutCnab &layoutDe(const ContaDeCobranca &conta)
{
    // doBanco gives null for a bank with no layout, and that becomes the error that names the
    // banks served.
    const LayoutCnab *layout = LayoutCnab::doBanco(conta.banco);
    if (!layout)
        throw ErroDeCnab(QStringLiteral("O banco %1 não tem remessa em CNAB 240 no sistema. Os bancos "
                                        "atendidos são: %2.")
                             .arg(conta.banco, LayoutCnab::bancos().join(QStringLiteral(", "))));
    return *layout;
}

QString somenteDigitos(const QString &texto)
{
    QString digitos;
    for (const QChar c : texto) {
        if (c.isDigit())
            digitos.append(c);
    }
    return digitos;
}

// 1 for a CPF, 2 for a CNPJ (of digits or, from 2026, letters and digits).
int tipoDeInscricao(const QString &inscricao)
{
    // Only the length of the text as passed decides: 11 characters give 1, 14 give 2, and any
    // other length gives 0.
    if (inscricao.size() == 11)
        return 1;
    return inscricao.size() == 14 ? 2 : 0;
}

// What every line of the file has of the account and the office.
Valores daConta(const DadosDaRemessa &d, const LayoutCnab &layout)
{
    // lote is always 1 because the file holds a single lot; codigoCarteira falls back to "1" when
    // the layout has no code for the account's carteira.
    return {
        {QStringLiteral("banco"), layout.banco},
        {QStringLiteral("lote"), 1},
        {QStringLiteral("tipoInscricao"), tipoDeInscricao(d.beneficiario.cnpj)},
        {QStringLiteral("inscricao"), d.beneficiario.cnpj},
        {QStringLiteral("convenio"), d.conta.convenio},
        {QStringLiteral("agencia"), d.conta.agencia},
        {QStringLiteral("digitoAgencia"), d.conta.digitoAgencia},
        {QStringLiteral("conta"), d.conta.conta},
        {QStringLiteral("digitoConta"), d.conta.digitoConta},
        {QStringLiteral("carteira"), d.conta.carteira},
        {QStringLiteral("variacaoCarteira"), d.conta.variacaoCarteira},
        {QStringLiteral("codigoCarteira"), layout.codigoDaCarteira.value(d.conta.carteira, QStringLiteral("1"))},
        {QStringLiteral("codigoDeTransmissao"), d.conta.codigoDeTransmissao},
        {QStringLiteral("nomeEmpresa"), d.beneficiario.nome},
        {QStringLiteral("nomeBanco"), layout.nomeDoBanco},
        {QStringLiteral("remessaOuRetorno"), 1},
        {QStringLiteral("dataGeracao"), d.geradaEm.date()},
        {QStringLiteral("horaGeracao"), d.geradaEm.time().toString(QStringLiteral("HHmmss"))},
        {QStringLiteral("numeroRemessa"), d.numero},
    };
}

// v comes by value, so each title starts from a fresh copy of the account's values, and nothing of
// one title carries into the next.
Valores doTitulo(Valores v, const TituloDaRemessa &t, const ContaDeCobranca &conta, const LayoutCnab &layout)
{
    const Boleto &b = t.boleto;
    const QDate diaSeguinte = b.vencimento.addDays(1);
    // Interest and fine both start on diaSeguinte, the day after the due date.
    const qint64 juros = RemessaCnab::jurosPorDia(b.centavos, conta.jurosPercentualAoMes);
    // Only digits are kept: "12345-678" becomes "12345678", which is split into "12345" and "678";
    // a shorter CEP leaves the suffix short or empty.
    const QString cep = somenteDigitos(b.pagador.cep);
    // The pagador's inscrição is upper-cased before its length picks the type.
    const QString inscricao = b.pagador.cnpjCpf.toUpper();
    // With interest, the code is 1 and it starts the day after the due date; without it, the
    // bank's own no-interest code and a null date are written. The fine goes as a percentage times
    // 100, so 2% is written as 200.
    v.insert({
        {QStringLiteral("movimento"), int(b.movimento)},
        {QStringLiteral("nossoNumero"), t.nossoNumero},
        {QStringLiteral("numeroDocumento"), b.numeroDocumento},
        {QStringLiteral("vencimento"), b.vencimento},
        {QStringLiteral("valor"), b.centavos},
        {QStringLiteral("emissao"), b.emissao},
        {QStringLiteral("codigoJuros"), juros > 0 ? QStringLiteral("1") : layout.codigoSemJuros},
        {QStringLiteral("dataJuros"), juros > 0 ? diaSeguinte : QDate()},
        {QStringLiteral("juros"), juros},
        {QStringLiteral("usoEmpresa"), ChaveDaCobranca{b.codCli, b.mes, b.ano}.texto()},
        {QStringLiteral("pagadorTipo"), tipoDeInscricao(inscricao)},
        {QStringLiteral("pagadorInscricao"), inscricao},
        {QStringLiteral("pagadorNome"), b.pagador.nome},
        {QStringLiteral("pagadorEndereco"), b.pagador.endereco},
        {QStringLiteral("pagadorBairro"), b.pagador.bairro},
        {QStringLiteral("cep"), cep.left(5)},
        {QStringLiteral("sufixoCep"), cep.mid(5, 3)},
        {QStringLiteral("pagadorCidade"), b.pagador.cidade},
        {QStringLiteral("pagadorUf"), b.pagador.uf},
        {QStringLiteral("codigoMulta"), 2},
        {QStringLiteral("dataMulta"), diaSeguinte},
        {QStringLiteral("multa"), qRound64(conta.multaPercentual * 100)},
    });
    return v;
}

// The nosso número and the bill's key are what the retorno is matched by: cut, they would
// name another title, so a text longer than its field is refused rather than cut.
void confereIdentificacao(const RegistroCnab &p, const Valores &v)
{
    for (const QString &nome : {QStringLiteral("nossoNumero"), QStringLiteral("usoEmpresa")}) {
        const QString texto = v.value(nome).toString().trimmed();
        // Each identifying value is trimmed and then measured against the width of its field in
        // segment P.
        const CampoCnab *campo = p.campo(nome);
        if (texto.size() > campo->tamanho)
            throw ErroDeCnab(QStringLiteral("O dado \"%1\" (%2) não cabe nas %3 posições que o banco "
                                            "reserva para ele no arquivo.")
                                 .arg(texto, campo->rotulo())
                                 .arg(campo->tamanho));
    }
}

void acrescenta(QByteArray &arquivo, const QString &linha)
{
    // Each line is turned into Latin-1 bytes and ended with CRLF.
    arquivo.append(linha.toLatin1());
    arquivo.append("\r\n");
}

} // namespace

QByteArray RemessaCnab::escreve(const DadosDaRemessa &d)
{
    const LayoutCnab &layout = layoutDe(d.conta);
    // The layout is fetched first, so an unserved bank is reported before an empty list of titles.
    if (d.titulos.isEmpty())
        throw ErroDeCnab(QStringLiteral("A remessa não tem títulos: não há o que enviar ao banco."));

    Valores conta = daConta(d, layout);
    QByteArray arquivo;
    acrescenta(arquivo, layout.headerDeArquivo.escreve(conta));
    acrescenta(arquivo, layout.headerDeLote.escreve(conta));

    // The fine is taken in hundredths of a percent, so a rate under 0.005% rounds to zero and no
    // title gets a segment R.
    const bool comMulta = qRound64(d.conta.multaPercentual * 100) > 0;
    int sequencial = 0;
    qint64 total = 0;
    for (const TituloDaRemessa &t : d.titulos) {
        Valores v = doTitulo(conta, t, d.conta, layout);
        confereIdentificacao(layout.segmentoP, v);
        // Every segment line takes the next number of one counter that runs through the lot: with
        // three titles and a fine, P, Q and R take 1 to 9.
        v.insert(QStringLiteral("sequencial"), ++sequencial);
        acrescenta(arquivo, layout.segmentoP.escreve(v));
        v.insert(QStringLiteral("sequencial"), ++sequencial);
        acrescenta(arquivo, layout.segmentoQ.escreve(v));
        if (comMulta) {
            v.insert(QStringLiteral("sequencial"), ++sequencial);
            acrescenta(arquivo, layout.segmentoR.escreve(v));
        }
        total += t.boleto.centavos;
    }

    // The lot counts its header and trailer; the file, its own two lines as well.
    conta.insert(QStringLiteral("quantidadeRegistros"), sequencial + 2);
    conta.insert(QStringLiteral("quantidadeTitulos"), d.titulos.size());
    conta.insert(QStringLiteral("valorTitulos"), total);
    conta.insert(QStringLiteral("quantidadeLotes"), 1);
    // With 9 segment lines, the lot trailer writes 11 and the file trailer writes 13.
    conta.insert(QStringLiteral("quantidadeRegistrosArquivo"), sequencial + 4);
    acrescenta(arquivo, layout.trailerDeLote.escreve(conta));
    acrescenta(arquivo, layout.trailerDeArquivo.escreve(conta));
    return arquivo;
}

QString RemessaCnab::nomeDoArquivo(const DadosDaRemessa &d)
{
    const LayoutCnab &layout = layoutDe(d.conta);
    const QDate dia = d.geradaEm.date();
    // Months 1 to 9 give their own digit, and months 10, 11 and 12 give O, N and D, picked by the
    // month's index.
    static const QString kMeses = QStringLiteral("123456789OND");
    QString nome = layout.nomeDoArquivo;
    nome.replace(QStringLiteral("{DD}"), dia.toString(QStringLiteral("dd")));
    nome.replace(QStringLiteral("{MM}"), dia.toString(QStringLiteral("MM")));
    nome.replace(QStringLiteral("{M}"), kMeses.mid(dia.month() - 1, 1));
    // Only the last two digits are used: 123 gives "23" and 7 gives "07".
    nome.replace(QStringLiteral("{SEQ2}"), QString::number(d.numero % 100).rightJustified(2, u'0'));
    // "12-345678" keeps its digits "12345678" and then its last five, "45678"; "123" is padded to
    // "00123".
    nome.replace(QStringLiteral("{CONV5}"), somenteDigitos(d.conta.convenio).right(5).rightJustified(5, u'0'));
    return nome;
}

qint64 RemessaCnab::jurosPorDia(qint64 centavos, double percentualAoMes)
{
    // Dividing by 3000 is ÷100 for the percent and ÷30 for the days: 10000 cents at 2% a month
    // gives 10000 × 2 ÷ 3000 = 6.67, rounded to 7 cents a day.
    return qRound64(double(centavos) * percentualAoMes / 3000.0);
}
