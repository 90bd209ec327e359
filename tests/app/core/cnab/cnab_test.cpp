// The CNAB 240 tables of every bank, the remessa read back at the positions the layouts give
// (stated here apart from the tables, so a wrong table fails), and retornos built by hand at
// the manuals' positions.
#include "errodecnab.h"
#include "layoutcnab.h"
#include "remessacnab.h"
#include "retornocnab.h"

#include <QFile>
#include <gtest/gtest.h>

// Texts shown as texts when a comparison fails.
inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace {

// ---- the accounts of the five banks, and what each bank does its own way ----------------

struct Banco
{
    // One row per bank: the account's fields as literals, then where and how each bank's CNAB 240
    // lines place them. The positions are counted from 1, as em reads them.
    const char *codigo;
    const char *agencia, *digitoAgencia, *conta, *digitoConta, *convenio, *carteira;
    // nossoNumeroNaLinha is this value as the P segment must carry it, padded to
    // nossoNumeroTamanho.
    const char *nossoNumero;       // as the caller hands it in
    int nossoNumeroInicio, nossoNumeroTamanho;
    const char *nossoNumeroNaLinha;
    int cnpjInicio, cnpjTamanho;   // header de arquivo
    const char *versaoArquivo;     // 164-166
    const char *versaoLote;        // 14-16
    // For Caixa, segment P carries the six-digit convênio here instead of the account.
    int contaNoPInicio, contaNoPTamanho;   // where segment P names the account (or convênio)
    const char *contaNoP;
    const char *codigoCarteira;    // P 58
    // False only for Santander. Its lot trailer leaves positions 24 to 240 blank instead of
    // carrying the count and total of titles.
    bool totaisNoTrailerDeLote;
    // Sicoob alone expects 0 here. The other banks expect 3.
    const char *codigoSemJuros;    // P 118 with no interest
    const char *retorno;           // the fixture of the bank
};

// A traced row: BB's nosso número 12345670000000042 has 17 digits and sits at 38 in a field of 20,
// so three blanks follow it. Santander's 427 is zero-padded to 13 at 45, and its CNPJ takes 15
// positions from 18 where the others use 14 from 19.
const Banco kBancos[] = {
    {"001", "1234", "5", "67890", "1", "1234567", "17", "12345670000000042", 38, 20, "12345670000000042   ",
     19, 14, "083", "042", 24, 12, "000000067890", "7", true, "3", "bb_retorno.ret"},
    {"104", "4321", "0", "1234", "", "654321", "14", "14000000000000042", 41, 17, "14000000000000042",
     19, 14, "101", "060", 24, 6, "654321", "1", true, "3", "caixa_retorno.ret"},
    {"033", "3003", "", "13000123", "4", "300312345678901", "101", "427", 45, 13, "0000000000427",
     18, 15, "040", "030", 23, 9, "013000123", "5", false, "3", "santander_retorno.ret"},
    {"756", "4444", "7", "123456", "8", "98765", "1", "000000042701014", 38, 20, "000000042701014     ",
     19, 14, "081", "040", 24, 12, "000000123456", "1", true, "0", "sicoob_retorno_linhas_cortadas.ret"},
    {"748", "0710", "", "12345", "", "12345", "1", "262000428", 38, 20, "262000428           ",
     19, 14, "081", "040", 24, 12, "000000012345", "1", true, "3", "sicredi_retorno_linhas_cortadas.ret"},
};

// Turns a table row into an account. The bank-only fields get fixed values here, and Santander's
// transmission code is its 15-digit convênio.
ContaDeCobranca contaDe(const Banco &b)
{
    ContaDeCobranca c;
    c.banco = b.codigo;
    c.agencia = b.agencia;
    c.digitoAgencia = b.digitoAgencia;
    c.conta = b.conta;
    c.digitoConta = b.digitoConta;
    c.convenio = b.convenio;
    c.carteira = b.carteira;
    // The fields only one bank has.
    if (c.banco == u"001")
        c.variacaoCarteira = QStringLiteral("019");
    else if (c.banco == u"033")
        c.codigoDeTransmissao = c.convenio;
    else if (c.banco == u"748")
        c.posto = QStringLiteral("02");
    // These rates drive the interest of 50 and 11 cents a day and the fine of 200 checked in the
    // remessa test.
    c.multaPercentual = 2.0;
    c.jurosPercentualAoMes = 1.0;
    return c;
}

// Fixed dates, emitted 10/12/2026 and due 05/01/2027, make every position in the written lines
// predictable.
Boleto boleto(const QString &codCli, qint64 centavos, Boleto::Movimento movimento = Boleto::Movimento::Entrada)
{
    Boleto b;
    b.codCli = codCli;
    b.mes = "05";
    b.ano = "2026";
    // The document number R-123 appears, left-justified, at P 63.
    b.numeroDocumento = "R-" + codCli;
    b.emissao = QDate(2026, 12, 10);
    b.vencimento = QDate(2027, 1, 5);
    b.centavos = centavos;
    b.movimento = movimento;
    // The accents here must come out as unaccented capitals in segment Q.
    b.pagador = {"José Ângelo da Conceição", "12345678909", "Rua São João, 45", "Centro", "Maceió", "AL", "57020-050"};
    return b;
}

// A remessa of two titles: 1 500,00 as an entry, then 333,33 asking for its write-off. Both use
// the row's nosso número.
DadosDaRemessa remessa(const Banco &b)
{
    DadosDaRemessa d;
    d.conta = contaDe(b);
    d.beneficiario = {"Escritório Contábil Ação Ltda", "12345678000195", "Av. Brasil, 1", "Maceió", "AL"};
    d.numero = 42;
    d.geradaEm = QDateTime(QDate(2026, 12, 14), QTime(9, 30, 15));
    // The titles' total of 183333 cents appears in the lot trailer of banks that carry totals.
    d.titulos = {{boleto("123", 150000), b.nossoNumero},
                 {boleto("7", 33333, Boleto::Movimento::PedidoDeBaixa), b.nossoNumero}};
    return d;
}

// The remessa must end in CRLF. Splitting then leaves one empty piece after the last CRLF, and
// removeLast drops it.
QStringList linhasDe(const QByteArray &arquivo)
{
    EXPECT_TRUE(arquivo.endsWith("\r\n"));
    QStringList linhas = QString::fromLatin1(arquivo).split(QStringLiteral("\r\n"));
    linhas.removeLast();
    return linhas;
}

// Positions as the manuals count them: from 1, both ends included.
QString em(const QString &linha, int inicio, int tamanho)
{
    // Position 1 is index 0, so em(h, 1, 3) is mid(0, 3).
    return linha.mid(inicio - 1, tamanho);
}

// Reads a retorno file from the directory that ZORV_RETORNOS_DIR names. A file that fails to open
// records a failure, and readAll then returns an empty array.
QByteArray fixture(const char *arquivo)
{
    // The string literal and the macro join into one literal at compile time, before the file name
    // is appended.
    QFile f(QStringLiteral(ZORV_RETORNOS_DIR "/") + QLatin1String(arquivo));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo;
    return f.readAll();
}

// Looks a bank's row up by its code. A code missing from kBancos throws instead of returning a
// dangling reference.
const Banco &bancoDe(const char *codigo)
{
    for (const Banco &b : kBancos) {
        if (QLatin1String(b.codigo) == QLatin1String(codigo))
            return b;
    }
    // std::logic_error thrown inside a test is reported by gtest as a failure of that test.
    throw std::logic_error("banco sem conta de teste");
}

// ---- the tables ---------------------------------------------------------------------------

TEST(LayoutCnab, CadaRegistroDeCadaBancoCobreAs240PosicoesUmaVez)
{
    // The list must come back in this sorted order.
    ASSERT_EQ(LayoutCnab::bancos(), (QStringList{"001", "033", "104", "748", "756"}));
    for (const QString &banco : LayoutCnab::bancos()) {
        const LayoutCnab *layout = LayoutCnab::doBanco(banco);
        ASSERT_NE(layout, nullptr);
        // An empty text means the record covers positions 1 to 240 exactly once. Otherwise the
        // text describes the fault, and the bank code is streamed with it.
        for (const RegistroCnab *registro : layout->registros())
            EXPECT_EQ(registro->defeitoDeCobertura(), QString()) << qPrintable(banco);
    }
    // 341 has no layout, so doBanco returns nullptr.
    EXPECT_EQ(LayoutCnab::doBanco("341"), nullptr);
}

TEST(LayoutCnab, OCampoQueNaoCobreOuSobrepoeEApontado)
{
    // The fields are given as start and length. furado covers 1 to 100 and 102 to 240, leaving 101
    // empty.
    const RegistroCnab furado{"furado", {CampoCnab::brancos(1, 100), CampoCnab::brancos(102, 139)}};
    // Both fields claim position 100.
    const RegistroCnab sobreposto{"sobreposto", {CampoCnab::brancos(1, 100), CampoCnab::brancos(100, 141)}};
    // This record ends at 239.
    const RegistroCnab curto{"curto", {CampoCnab::brancos(1, 239)}};
    // A constant of 3 characters in a field of 240.
    const RegistroCnab constanteErrada{"constante", {CampoCnab{"x", 1, 240, CampoCnab::Tipo::Constante, "ABC"}}};
    for (const RegistroCnab &r : {furado, sobreposto, curto, constanteErrada})
        EXPECT_FALSE(r.defeitoDeCobertura().isEmpty()) << qPrintable(r.nome);
    // A bank's field laid over FEBRABAN's takes the place of every field it touches.
    const RegistroCnab base{"base", {CampoCnab::zeros(1, 120), CampoCnab::brancos(121, 120)}};
    // codigo spans 100 to 140, so it touches both base fields and replaces both. That leaves one
    // field, with 1 to 99 and 141 to 240 uncovered.
    const RegistroCnab banco = base.sobreposto({CampoCnab::numerico("codigo", 100, 41)});
    EXPECT_FALSE(banco.defeitoDeCobertura().isEmpty());   // 1-99 is left uncovered
    ASSERT_EQ(banco.campos.size(), 1);
    EXPECT_EQ(banco.campos[0].nome, "codigo");
}

TEST(CampoCnab, CadaTipoEscreveComoOCnabPede)
{
    using C = CampoCnab;
    // Each field formats one value, and the result must match character for character.
    const struct {
        CampoCnab campo;
        QVariant valor;
        QString esperado;
    } casos[] = {
        {C::numerico("n", 1, 6), "12-3", "000123"},
        {C::numerico("n", 1, 6), QVariant(), "000000"},
        {C::numerico("cnpj", 1, 15), "12ABC34501DE35", "012ABC34501DE35"},
        {C::alfanumerico("a", 1, 12), "Conceição ç", "CONCEICAO C "},
        {C::alfanumerico("a", 1, 5), "Ângelo Souza", "ANGEL"},
        {C::data("d", 1), QDate(2027, 1, 5), "05012027"},
        {C::data("d", 1), QDate(), "00000000"},
        {C::valor("v", 1, 15), qint64(150000), "000000000150000"},
        {C::fixo(1, "R"), "ignorado", "R"},
    };
    // The value itself is printed with a failing case.
    for (const auto &c : casos)
        EXPECT_EQ(c.campo.formata(c.valor), c.esperado) << qPrintable(c.valor.toString());
    // A number longer than its field throws instead of being cut.
    EXPECT_THROW(C::numerico("agencia", 1, 4).formata("12345"), ErroDeCnab);
    // A negative amount also throws.
    EXPECT_THROW(C::valor("v", 1, 4).formata(qint64(-5)), ErroDeCnab);
}

// ---- the remessa ---------------------------------------------------------------------------

TEST(RemessaCnab, JurosPorDiaSaoOPercentualAoMesDivididoPorTrinta)
{
    // Each case gives cents, a monthly percentage and the expected interest a day, in cents.
    const struct {
        qint64 centavos;
        double percentualAoMes;
        qint64 esperado;
    } casos[] = {
        {150000, 1.0, 50},    // 1 500,00 × 1% ÷ 30 = 0,50
        {33333, 1.0, 11},     //   333,33 × 1% ÷ 30 = 0,1111
        {10000, 2.5, 8},      //   100,00 × 2,5% ÷ 30 = 0,0833
        {45000, 1.0, 15},
        {27000, 1.0, 9},
        {3000, 0.0, 0},
    };
    // None of the cases has a fraction of a half or more, so rounding and truncation give the same
    // results here.
    for (const auto &c : casos)
        EXPECT_EQ(RemessaCnab::jurosPorDia(c.centavos, c.percentualAoMes), c.esperado) << c.centavos;
}

// Writes the two-title remessa for each bank and reads every field at positions stated here,
// independently of the layout tables.
TEST(RemessaCnab, CadaBancoLidoCampoACampoNasPosicoesDoLayout)
{
    for (const Banco &b : kBancos) {
        // SCOPED_TRACE adds the bank code to every failure in this pass of the loop.
        SCOPED_TRACE(b.codigo);
        const QByteArray arquivo = RemessaCnab::escreve(remessa(b));
        // ASSERT stops at the first byte that is not ASCII or is a lowercase letter, so the test
        // does not report every such byte.
        for (const char c : arquivo)
            ASSERT_TRUE(uchar(c) < 0x80 && !(c >= 'a' && c <= 'z')) << "não é ASCII em maiúsculas";
        const QStringList l = linhasDe(arquivo);
        // header, header de lote, P Q R for each title, trailer de lote, trailer
        ASSERT_EQ(l.size(), 2 + 2 * 3 + 2);
        for (const QString &linha : l)
            EXPECT_EQ(linha.size(), 240);

        const QString &h = l[0];
        EXPECT_EQ(em(h, 1, 3), b.codigo);
        EXPECT_EQ(em(h, 4, 4), "0000");
        EXPECT_EQ(em(h, 8, 1), "0");
        // The beneficiary's CNPJ is zero-padded to the bank's width, 14 or 15.
        EXPECT_EQ(em(h, b.cnpjInicio, b.cnpjTamanho), QString("12345678000195").rightJustified(b.cnpjTamanho, '0'));
        EXPECT_EQ(em(h, 73, 30), QString("ESCRITORIO CONTABIL ACAO LTDA").leftJustified(30));
        EXPECT_EQ(em(h, 143, 1), "1");
        // The generation date, 14/12/2026, written as DDMMYYYY.
        EXPECT_EQ(em(h, 144, 8), "14122026");
        // Remessa number 42 in six digits, and again in eight at lot header 184.
        EXPECT_EQ(em(h, 158, 6), "000042");
        EXPECT_EQ(em(h, 164, 3), b.versaoArquivo);

        const QString &lote = l[1];
        // Lot 0001, record type 1.
        EXPECT_EQ(em(lote, 1, 3) + em(lote, 4, 4) + em(lote, 8, 1), QString(b.codigo) + "00011");
        EXPECT_EQ(em(lote, 9, 1), "R");
        EXPECT_EQ(em(lote, 10, 2), "01");
        EXPECT_EQ(em(lote, 14, 3), b.versaoLote);
        EXPECT_EQ(em(lote, 184, 8), "00000042");
        EXPECT_EQ(em(lote, 192, 8), "14122026");

        // The first title: 1 500,00 with interest and fine; the second asks for its write-off.
        const QString &p = l[2], &q = l[3], &r = l[4];
        // Lot 0001, record type 3: a detail record.
        EXPECT_EQ(em(p, 1, 3) + em(p, 4, 4) + em(p, 8, 1), QString(b.codigo) + "00013");
        // Sequence 00001 within the lot, segment P.
        EXPECT_EQ(em(p, 9, 5) + em(p, 14, 1), "00001P");
        // 01 is the movement of the entry. The second title's P below carries 02 for its write-off
        // request.
        EXPECT_EQ(em(p, 16, 2), "01");
        EXPECT_EQ(em(p, b.contaNoPInicio, b.contaNoPTamanho), b.contaNoP);
        EXPECT_EQ(em(p, b.nossoNumeroInicio, b.nossoNumeroTamanho), b.nossoNumeroNaLinha);
        EXPECT_EQ(em(p, 58, 1), b.codigoCarteira);
        EXPECT_EQ(em(p, 63, 15), QString("R-123").leftJustified(15));
        EXPECT_EQ(em(p, 78, 8), "05012027");
        EXPECT_EQ(em(p, 86, 15), "000000000150000");
        EXPECT_EQ(em(p, 110, 8), "10122026");
        // 1 marks interest by the day. Its date, 06/01/2027, is the day after the due date.
        EXPECT_EQ(em(p, 118, 1), "1");
        EXPECT_EQ(em(p, 119, 8), "06012027");
        // jurosPorDia of 150000 cents at 1 % is 50.
        EXPECT_EQ(em(p, 127, 15), "000000000000050");
        // The key codCli/mes/ano, here 123/05/2026, from the title fields.
        EXPECT_EQ(em(p, 196, 25), QString("123/05/2026").leftJustified(25));
        EXPECT_EQ(em(p, 228, 2), "09");
        EXPECT_EQ(em(q, 9, 5) + em(q, 14, 1) + em(q, 16, 2), "00002Q01");
        // 1 here, followed by the payer's document of 11 digits, zero-padded to 15.
        EXPECT_EQ(em(q, 18, 1), "1");
        EXPECT_EQ(em(q, 19, 15), "000012345678909");
        EXPECT_EQ(em(q, 34, 40), QString("JOSE ANGELO DA CONCEICAO").leftJustified(40));
        EXPECT_EQ(em(q, 74, 40), QString("RUA SAO JOAO, 45").leftJustified(40));
        // The CEP is written as 5 plus 3 digits, without its hyphen, and rejoined here to compare.
        EXPECT_EQ(em(q, 129, 5) + "-" + em(q, 134, 3), "57020-050");
        EXPECT_EQ(em(q, 137, 15), QString("MACEIO").leftJustified(15));
        EXPECT_EQ(em(q, 152, 2), "AL");
        EXPECT_EQ(em(r, 9, 5) + em(r, 14, 1) + em(r, 16, 2), "00003R01");
        // Fine code 2, from 06/01/2027. The 200 is the 2 % with two decimals, not an amount: 2 %
        // of 1 500,00 would be 3000.
        EXPECT_EQ(em(r, 66, 1), "2");
        EXPECT_EQ(em(r, 67, 8), "06012027");
        EXPECT_EQ(em(r, 75, 15), "000000000000200");
        EXPECT_EQ(em(l[5], 9, 5) + em(l[5], 14, 1) + em(l[5], 16, 2), "00004P02");
        // 33333 cents at 1 % a month gives 11 a day.
        EXPECT_EQ(em(l[5], 127, 15), "000000000000011");
        // The sixth detail, the second title's R, is numbered 00006 in the lot.
        EXPECT_EQ(em(l[7], 9, 5) + em(l[7], 14, 1) + em(l[7], 16, 2), "00006R02");

        const QString &tl = l[8], &ta = l[9];
        // Record type 5 closes lot 0001.
        EXPECT_EQ(em(tl, 1, 3) + em(tl, 4, 4) + em(tl, 8, 1), QString(b.codigo) + "00015");
        // 8 records in the lot: its header, 6 details and its trailer.
        EXPECT_EQ(em(tl, 18, 6), "000008");
        if (b.totaisNoTrailerDeLote) {
            EXPECT_EQ(em(tl, 24, 6), "000002");
            // 150000 + 33333 = 183333 cents.
            EXPECT_EQ(em(tl, 30, 17), "00000000000183333");
        } else {
            // For Santander, everything from 24 to 240 is blank.
            EXPECT_EQ(em(tl, 24, 217).trimmed(), "");
        }
        // Lot 9999 and type 9 mark the file trailer.
        EXPECT_EQ(em(ta, 1, 3) + em(ta, 4, 4) + em(ta, 8, 1), QString(b.codigo) + "99999");
        EXPECT_EQ(em(ta, 18, 6), "000001");
        // One lot and 10 records, counting both headers and both trailers.
        EXPECT_EQ(em(ta, 24, 6), "000010");
    }
}

// Clearing fine and interest drops both R segments. The second title is changed to a due-date
// alteration.
TEST(RemessaCnab, SemMultaNemJurosNaoHaSegmentoREOJurosEODoBanco)
{
    for (const Banco &b : kBancos) {
        SCOPED_TRACE(b.codigo);
        DadosDaRemessa d = remessa(b);
        d.conta.multaPercentual = 0;
        d.conta.jurosPercentualAoMes = 0;
        d.titulos[1].boleto.movimento = Boleto::Movimento::AlteracaoDeVencimento;
        const QStringList l = linhasDe(RemessaCnab::escreve(d));
        // 8 lines: 2 headers, 2 details per title and 2 trailers.
        ASSERT_EQ(l.size(), 2 + 2 * 2 + 2);
        // Without interest, P 118 holds the bank's code for no interest, and 119 to 141 are all
        // zeros.
        EXPECT_EQ(em(l[2], 118, 1), b.codigoSemJuros);
        EXPECT_EQ(em(l[2], 119, 23), QString(23, '0'));
        EXPECT_EQ(em(l[4], 14, 1) + em(l[4], 16, 2), "P06");
        // With no R, the second title's Q is the fourth detail.
        EXPECT_EQ(em(l[5], 9, 5) + em(l[5], 14, 1), "00004Q");
        // The lot now holds 6 records, and the file holds 8.
        EXPECT_EQ(em(l[6], 18, 6), "000006");
        EXPECT_EQ(em(l[7], 24, 6), "000008");
    }
}

// Writing the same data twice must give the same bytes. Changing the remessa number from 42 to 43
// must change them.
TEST(RemessaCnab, AMesmaRemessaEscritaDeNovoSaiIgual)
{
    const DadosDaRemessa d = remessa(kBancos[0]);
    const QByteArray primeira = RemessaCnab::escreve(d);
    EXPECT_EQ(RemessaCnab::escreve(d), primeira);
    DadosDaRemessa outra = d;
    outra.numero = 43;
    EXPECT_NE(RemessaCnab::escreve(outra), primeira);
}

// Each case must throw ErroDeCnab, and its message must contain the expected text. Any other
// exception escapes the try and fails the test.
TEST(RemessaCnab, DadosQueOBancoNaoAceitaSaoRecusados)
{
    DadosDaRemessa outroBanco = remessa(kBancos[0]);
    outroBanco.conta.banco = "341";
    DadosDaRemessa semTitulos = remessa(kBancos[0]);
    semTitulos.titulos.clear();
    DadosDaRemessa agenciaLonga = remessa(bancoDe("033"));
    agenciaLonga.conta.agencia = "30031";    // Santander's agency has four digits
    DadosDaRemessa nossoNumeroLongo = remessa(bancoDe("104"));
    nossoNumeroLongo.titulos[0].nossoNumero = "140000000000000421";
    DadosDaRemessa nossoNumeroLongoBb = remessa(bancoDe("001"));
    // 21 characters do not fit BB's 20 positions, so writing the remessa must throw instead of
    // cutting the number.
    nossoNumeroLongoBb.titulos[1].nossoNumero = "123456700000000421234";   // 21: would be cut
    DadosDaRemessa chaveLonga = remessa(bancoDe("756"));
    // This codCli makes the key longer than its 25 positions.
    chaveLonga.titulos[0].boleto.codCli = "12345678901234567890";         // key past 25 characters
    const struct {
        DadosDaRemessa dados;
        const char *noTexto;
    } casos[] = {
        {outroBanco, "banco 341"},
        {semTitulos, "não tem títulos"},
        {agenciaLonga, "\"30031\" (agência) não cabe nas 4 posições"},
        {nossoNumeroLongo, "(nosso número) não cabe nas 17 posições"},
        {nossoNumeroLongoBb, "(nosso número) não cabe nas 20 posições"},
        {chaveLonga, "(identificação da cobrança) não cabe nas 25 posições"},
    };
    // A call that returns normally reaches ADD_FAILURE, which names the case.
    for (const auto &c : casos) {
        try {
            RemessaCnab::escreve(c.dados);
            ADD_FAILURE() << "aceita: " << c.noTexto;
        } catch (const ErroDeCnab &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.noTexto))) << qPrintable(e.message());
        }
    }
}

TEST(RemessaCnab, NomeDoArquivoComoCadaBancoEspera)
{
    const struct {
        const char *banco;
        const char *esperado;
    } casos[] = {
        {"001", "CB141242.REM"},
        {"748", "12345D14.CRM"},   // beneficiary, December as "D", the day
    };
    // BB's name is CB, then day 14, month 12 and the remessa number 42.
    for (const auto &c : casos)
        EXPECT_EQ(RemessaCnab::nomeDoArquivo(remessa(bancoDe(c.banco))), c.esperado);
    DadosDaRemessa maio = remessa(bancoDe("748"));
    maio.geradaEm = QDateTime(QDate(2027, 5, 3), QTime(8, 0));
    // The adjacent literals join into 12345503.CRM: convênio 12345, May as 5, day 03.
    EXPECT_EQ(RemessaCnab::nomeDoArquivo(maio), "123455" "03.CRM");
}

// ---- the retorno ---------------------------------------------------------------------------

TEST(LeitorDeRetorno, CadaBancoComPagoRejeitadoBaixadoEDesconhecido)
{
    // Each bank's retorno fixture holds five occurrences: a payment, a rejection, a write-off, a
    // payment with no known title and a fee.
    for (const Banco &b : kBancos) {
        SCOPED_TRACE(b.codigo);
        const RetornoCnab r = LeitorDeRetorno::le(fixture(b.retorno), contaDe(b));
        EXPECT_EQ(r.banco, b.codigo);
        EXPECT_EQ(r.numero, 77);
        EXPECT_EQ(r.geradoEm, QDate(2026, 12, 14));
        // ASSERT stops the test here, so the lines below never index past the occurrences that
        // were read.
        ASSERT_EQ(r.ocorrencias.size(), 5);

        const OcorrenciaDoRetorno &pago = r.ocorrencias[0];
        EXPECT_EQ(pago.codigo, "06");
        EXPECT_EQ(pago.nome, "Liquidação");
        // The nosso número comes back without the blanks that pad it on the line.
        EXPECT_EQ(pago.nossoNumero, QString(b.nossoNumeroNaLinha).trimmed());
        ASSERT_TRUE(pago.chave.has_value());
        EXPECT_EQ(*pago.chave, (ChaveDaCobranca{"123", "05", "2026"}));
        EXPECT_EQ(pago.nomeDoPagador, "JOSE DA SILVA");
        EXPECT_EQ(pago.vencimento, QDate(2027, 1, 5));
        EXPECT_EQ(pago.valorDoTitulo, 150000);
        EXPECT_EQ(pago.jurosEMulta, 1234);
        // Paid is the title plus interest and fine: 150000 + 1234 = 151234.
        EXPECT_EQ(pago.valorPago, 151234);
        // Net is paid minus the fee: 151234 - 250 = 150984.
        EXPECT_EQ(pago.valorLiquido, 150984);
        EXPECT_EQ(pago.tarifa, 250);
        EXPECT_EQ(pago.dataDaOcorrencia, QDate(2026, 12, 10));
        EXPECT_EQ(pago.dataDoCredito, QDate(2026, 12, 11));
        EXPECT_TRUE(pago.motivos.isEmpty());

        const OcorrenciaDoRetorno &rejeitado = r.ocorrencias[1];
        EXPECT_EQ(rejeitado.nome, "Entrada rejeitada");
        EXPECT_EQ(rejeitado.motivos, (QStringList{"Nosso número inválido", "CEP inválido"}));
        // A rejection is not a payment and has no credit date.
        EXPECT_FALSE(rejeitado.pagamento());
        EXPECT_FALSE(rejeitado.dataDoCredito.isValid());

        const OcorrenciaDoRetorno &baixado = r.ocorrencias[2];
        EXPECT_EQ(baixado.nome, "Baixa");
        EXPECT_EQ(baixado.motivos, QStringList{"09"});   // the reason of a write-off, as the code
        EXPECT_EQ(baixado.chave->codCli, "88");

        const OcorrenciaDoRetorno &desconhecido = r.ocorrencias[3];
        EXPECT_EQ(desconhecido.nome, "Liquidação após baixa ou liquidação de título não registrado");
        // This occurrence has no key, so its identificacao is kept instead.
        EXPECT_FALSE(desconhecido.chave.has_value());
        EXPECT_EQ(desconhecido.identificacao, "PEDIDO 991");
        EXPECT_EQ(r.ocorrencias[4].nome, "Débito de tarifas/custas");

        // The payments, as statement lines for the review of payments.
        const QList<Lancamento> pagamentos = r.pagamentos();
        ASSERT_EQ(pagamentos.size(), 2);
        EXPECT_EQ(pagamentos[0].data, QDate(2026, 12, 11));
        EXPECT_EQ(pagamentos[0].centavos, 151234);
        // The memo is the key written as codCli/mes/ano.
        EXPECT_EQ(pagamentos[0].memo, "123/05/2026");
        EXPECT_EQ(pagamentos[0].refnum, pago.nossoNumero);
        EXPECT_EQ(pagamentos[0].nome, "Liquidação");
        EXPECT_EQ(pagamentos[1].centavos, 5000);
        EXPECT_EQ(pagamentos[1].memo, "PEDIDO 991");
        // The two entries must have different ids.
        EXPECT_NE(pagamentos[0].id, pagamentos[1].id);
    }
}

// Reading the same content again must produce the same ids. Lines cut of their trailing blanks and
// ending in LF alone must produce the same entries too.
TEST(LeitorDeRetorno, OMesmoArquivoLidoDuasVezesDaOsMesmosIds)
{
    const Banco &bb = bancoDe("001");
    const QList<Lancamento> primeira = LeitorDeRetorno::le(fixture(bb.retorno), contaDe(bb)).pagamentos();
    const QList<Lancamento> segunda = LeitorDeRetorno::le(fixture(bb.retorno), contaDe(bb)).pagamentos();
    ASSERT_FALSE(primeira.isEmpty());
    EXPECT_EQ(primeira, segunda);
    // The same content with its trailing blanks cut is the same retorno.
    QByteArray cortado;
    // trimmed also removes the CR before each LF, so the cut copy ends each line in a bare LF.
    for (const QByteArray &linha : fixture(bb.retorno).split('\n')) {
        if (!linha.isEmpty())
            cortado += linha.trimmed() + "\n";
    }
    EXPECT_EQ(LeitorDeRetorno::le(cortado, contaDe(bb)).pagamentos(), primeira);
}

// Each case must be refused with an ErroDeCnab whose message contains the given text.
TEST(LeitorDeRetorno, ArquivosQueNaoSaoDestaContaOuEstaoIncompletosSaoRecusados)
{
    const Banco &bb = bancoDe("001");
    ContaDeCobranca outraConta = contaDe(bb);
    outraConta.conta = "99999";
    ContaDeCobranca outraCaixa = contaDe(bancoDe("104"));
    outraCaixa.convenio = "111111";
    // A remessa of this same account, fed to the reader as if it were a retorno, is refused as a
    // remessa.
    QByteArray remessaBb = RemessaCnab::escreve(remessa(bb));
    const struct {
        QByteArray conteudo;
        ContaDeCobranca conta;
        const char *noTexto;
    } casos[] = {
        {fixture("bb_cnab400.ret"), contaDe(bb), "CNAB 400"},
        {fixture(bb.retorno), contaDe(bancoDe("748")), "banco 001"},
        {fixture(bb.retorno), outraConta, "outra conta"},
        {fixture("caixa_retorno.ret"), outraCaixa, "outra conta"},
        {fixture("bb_sem_trailer.ret"), contaDe(bb), "incompleto"},
        {fixture("bb_trailer_conta_outra_quantidade.ret"), contaDe(bb), "incompleto"},
        {fixture(bb.retorno).left(fixture(bb.retorno).size() / 2), contaDe(bb), "incompleto"},
        {remessaBb, contaDe(bb), "remessa"},
        {QByteArray(), contaDe(bb), "vazio"},
    };
    // As with the remessa, any other exception escapes the try and fails the test.
    for (const auto &c : casos) {
        try {
            LeitorDeRetorno::le(c.conteudo, c.conta);
            ADD_FAILURE() << "aceito: " << c.noTexto;
        } catch (const ErroDeCnab &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.noTexto))) << qPrintable(e.message());
        }
    }
}

} // namespace
