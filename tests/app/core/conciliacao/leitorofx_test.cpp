// The statement reader held against Debian's ofxdump (libofx) reading the same bank files, then
// what ofxdump does not judge: which lines are payments, the day of late credits, accents,
// amounts, repeated ids, the account and the message of each file refused.
#include "leitorofx.h"

#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

QString caminho(const char *arquivo)
{
    // ZORV_EXTRATOS_DIR must expand to a string literal, because it is concatenated with "/" at
    // compile time.
    return QStringLiteral(ZORV_EXTRATOS_DIR "/") + QLatin1String(arquivo);
}

QByteArray conteudo(const char *arquivo)
{
    QFile f(caminho(arquivo));
    // A file that fails to open only records a non-fatal failure naming it. readAll then gives an
    // empty array, which the reader is expected to refuse or the comparisons to catch.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo;
    return f.readAll();
}

// The files of banks that read well, each in another bank's way; whether ofxdump stops its
// texts at the first accent (see mesmoTexto).
const struct {
    // Name of a sample file inside ZORV_EXTRATOS_DIR.
    const char *arquivo;
    // True only where ofxdump's iconv stops at the first Windows-1252 byte; mesmoTexto then
    // accepts a prefix.
    bool ofxdumpParaNoAcento;
} kBons[] = {
    {"bb_sgml_charset1252_em_utf8.ofx", false},         // 1.x, leaves left open, CHARSET:1252 over UTF-8
    {"itau_sgml_tags_na_mesma_linha.ofx", false},       // 1.x, a transaction a line, decimal comma, balances
    {"caixa_xml_fuso_e_meia_noite.ofx", false},         // 2.x XML, [-3:BRT] near midnight, entities, PAYEE
    {"sicoob_sgml_utf8_declarado_em_1252.ofx", true},   // ENCODING:UTF-8 over Windows-1252 bytes
    {"santander_sgml_fitid_repetido.ofx", false},       // one FITID for several transactions
};

// ---- what ofxdump makes of a file -------------------------------------------------------

struct LeituraDoOfxdump
{
    // Account fields as ofxdump prints them, compared one by one with the reader's fields of the
    // same meaning.
    QString banco, agencia, conta, tipoDeConta, moeda;
    struct Transacao
    {
        QString fitid;
        qint64 centavos = 0;
        QDate data;
        QString nome, memo;
        // Tells a transaction for which ofxdump printed no name line apart from one whose name is
        // empty; only printed names are compared.
        bool temNome = false;
    };
    QList<Transacao> transacoes;
};

// "4210.33", "-0.75": ofxdump prints amounts with two decimals.
qint64 centavosDoOfxdump(const QString &texto)
{
    // The sign is stripped before splitting so it applies to the whole value. "-0.75" gives parts
    // "0" and "75", that is 0*100+75 = 75, returned as -75; "4210.33" gives 4210*100+33 = 421033.
    const bool negativo = texto.startsWith(u'-');
    const QStringList partes = texto.mid(negativo ? 1 : 0).split(u'.');
    EXPECT_EQ(partes.size(), 2) << qPrintable(texto);
    const qint64 valor = partes.value(0).toLongLong() * 100 + partes.value(1).toLongLong();
    return negativo ? -valor : valor;
}

// "Mon Jan  5 12:00:00 2026 -03", in the TZ ofxdump runs with.
QDate dataDoOfxdump(const QString &texto)
{
    // Three letters per month, so a month's position divided by 3 is its zero-based number: "Nov"
    // sits at 30, and 30/3+1 = 11.
    static const QString meses = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec");
    // SkipEmptyParts absorbs the double space before a one-digit day, so "Mon Jan  5 12:00:00 2026
    // -03" always splits into weekday, month, day, time, year, offset. Fewer than five parts
    // yields an invalid date.
    const QStringList p = texto.split(u' ', Qt::SkipEmptyParts);
    if (p.size() < 5)
        return {};
    return QDate(p[4].toInt(), int(meses.indexOf(p[1])) / 3 + 1, p[2].toInt());
}

// ofxdump prints each date in the local time of TZ. Every date in these files carries Brasília's
// offset (-3) or none, which libofx puts at midday, so at Brasília's time its day is the one
// written, the day the reader keeps.
LeituraDoOfxdump leComOfxdump(const char *arquivo)
{
    LeituraDoOfxdump leitura;
    QProcess ofxdump;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // TZ is set only in the child's environment, so the test process's own time zone is unchanged.
    ambiente.insert(QStringLiteral("TZ"), QStringLiteral("America/Sao_Paulo"));
    ofxdump.setProcessEnvironment(ambiente);
    // Kept separate so that anything ofxdump writes to stderr never mixes into the stdout parsed
    // below.
    ofxdump.setProcessChannelMode(QProcess::SeparateChannels);
    ofxdump.start(QStringLiteral("ofxdump"), {caminho(arquivo)});
    // A run that does not finish within 30 s or that crashes is a failure, and the empty reading
    // it returns makes the ASSERT on transactions in ReadsAsOfxdumpDoes stop that file.
    if (!ofxdump.waitForFinished(30000) || ofxdump.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "ofxdump did not run (scripts/install-deps.sh installs Debian's ofx): "
                      << qPrintable(ofxdump.errorString());
        return leitura;
    }
    const QStringList linhas = QString::fromUtf8(ofxdump.readAllStandardOutput()).split(u'\n');
    QString bloco;
    for (const QString &linha : linhas) {
        // ofxdump heads each block with a line such as "ofx_proc_transaction():". Each transaction
        // header appends a fresh Transacao, and every field line that follows fills that last one.
        if (linha.endsWith(u"():")) {
            bloco = linha;
            if (bloco == QLatin1String("ofx_proc_transaction():"))
                leitura.transacoes.append(LeituraDoOfxdump::Transacao());
            continue;
        }
        // Field lines read "label: value"; lines with no ": " carry nothing compared here and are
        // skipped.
        const qsizetype doisPontos = linha.indexOf(u": ");
        if (doisPontos < 0)
            continue;
        // Both sides are trimmed, so labels indented by ofxdump still match and a value's outer
        // spaces are not compared.
        const QString campo = linha.left(doisPontos).trimmed();
        const QString valor = linha.mid(doisPontos + 2).trimmed();
        if (bloco == QLatin1String("ofx_proc_account():")) {
            if (campo == QLatin1String("Bank ID"))
                leitura.banco = valor;
            else if (campo == QLatin1String("Branch ID"))
                leitura.agencia = valor;
            else if (campo == QLatin1String("Account #"))
                leitura.conta = valor;
            else if (campo == QLatin1String("Account type"))
                leitura.tipoDeConta = valor;
            else if (campo == QLatin1String("Default Currency"))
                leitura.moeda = valor;
        } else if (bloco == QLatin1String("ofx_proc_transaction():")) {
            // last() always exists here, because bloco equals the transaction header only after
            // the append above.
            LeituraDoOfxdump::Transacao &t = leitura.transacoes.last();
            if (campo == QLatin1String("Financial institution's ID for this transaction"))
                t.fitid = valor;
            else if (campo == QLatin1String("Total money amount"))
                t.centavos = centavosDoOfxdump(valor);
            else if (campo == QLatin1String("Date posted"))
                t.data = dataDoOfxdump(valor);
            else if (campo == QLatin1String("Name of payee or transaction description"))
                t.nome = valor, t.temNome = true;
            else if (campo == QLatin1String("Extra transaction information (memo)"))
                t.memo = valor;
        }
    }
    return leitura;
}

// Whether ofxdump's text is the reader's, as far as ofxdump can tell it:
// - ofxdump decodes the bytes in the charset the file declares, so UTF-8 bytes under
//   CHARSET:1252 come out twice encoded ("SÃ£o"): they are taken back to Windows-1252 bytes and
//   read as UTF-8;
// - under ENCODING:UTF-8, Windows-1252 bytes make its iconv stop (paraNoAcento): it prints the
//   text up to the first of them, which must then be the reader's text up to its first accent;
// - its SGML rules know &amp;, &lt; and &gt; but not &quot;, and drop what they do not know.
bool mesmoTexto(QString nosso, QString doOfxdump, bool paraNoAcento)
{
    // The check for a valid codec guards the decoding below from an encoder Qt cannot build.
    QStringEncoder windows1252("windows-1252");
    EXPECT_TRUE(windows1252.isValid());
    // The round trip through Windows-1252 and back as UTF-8 undoes a double decoding. ofxdump's
    // "SÃ£o" becomes the bytes C3 A3, which read as "São".
    const QByteArray bytes = windows1252.encode(doOfxdump);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString desfeito = utf8.decode(bytes);
    // The undone text is kept only when both steps are clean. Plain ASCII passes unchanged, and a
    // text already right, such as "São", gives byte E3, which is not valid UTF-8, so it is left as
    // it was.
    if (!windows1252.hasError() && !utf8.hasError())
        doOfxdump = desfeito;
    // The reader's double quotes are removed because ofxdump's SGML rules drop &quot;, as listed
    // above.
    nosso.remove(u'"');
    // Files where ofxdump reads in full need an exact match.
    if (nosso == doOfxdump || !paraNoAcento)
        return nosso == doOfxdump;
    // The rest is trimmed because ofxdump's value was trimmed when parsed. "Recebimento Pix –
    // Confecções…" printed as "Recebimento Pix" leaves "– Confecções…", whose en dash is above
    // 0x7F.
    const QString resto = nosso.mid(doOfxdump.size()).trimmed();
    return nosso.startsWith(doOfxdump) && !resto.isEmpty() && resto.front().unicode() > 0x7F;
}

TEST(LeitorOfx, ReadsAsOfxdumpDoes)
{
    // Each good file is read both by ofxdump and by the reader, and the two results are compared
    // field by field.
    for (const auto &[arquivo, paraNoAcento] : kBons) {
        SCOPED_TRACE(arquivo);
        const LeituraDoOfxdump dele = leComOfxdump(arquivo);
        ExtratoBancario nosso;
        // ASSERT_NO_THROW stops this file at once if the reader refuses it, since every comparison
        // below would be meaningless.
        ASSERT_NO_THROW(nosso = LeitorOfx::le(conteudo(arquivo)));

        EXPECT_EQ(nosso.banco, dele.banco);
        EXPECT_EQ(nosso.agencia, dele.agencia);
        EXPECT_EQ(nosso.conta, dele.conta);
        EXPECT_EQ(nosso.tipoDeConta, dele.tipoDeConta);
        EXPECT_EQ(nosso.moeda, dele.moeda);
        // Without this check, an ofxdump that read nothing would agree with a reader that read
        // nothing.
        ASSERT_FALSE(dele.transacoes.isEmpty());
        // Every line is compared here, debits and balance lines too, in file order; which of them
        // are payments is judged in later tests.
        ASSERT_EQ(nosso.lancamentos.size(), dele.transacoes.size());
        for (qsizetype i = 0; i < dele.transacoes.size(); ++i) {
            const Lancamento &l = nosso.lancamentos[i];
            const LeituraDoOfxdump::Transacao &t = dele.transacoes[i];
            SCOPED_TRACE(qPrintable(t.fitid));
            // The line's id is the FITID as written, repeats included.
            EXPECT_EQ(l.id, t.fitid);
            EXPECT_EQ(l.centavos, t.centavos);
            EXPECT_EQ(l.data, t.data);
            // ofxdump shows no PAYEE's NAME (its rules want the payee's address with it): the
            // names it does not show are checked in ReadsTextsWithTheirAccents.
            if (t.temNome) {
                EXPECT_TRUE(mesmoTexto(l.nome, t.nome, paraNoAcento)) << qPrintable(l.nome) << " / " << qPrintable(t.nome);
            }
            EXPECT_TRUE(mesmoTexto(l.memo, t.memo, paraNoAcento)) << qPrintable(l.memo) << " / " << qPrintable(t.memo);
        }
    }
}

// ---- what ofxdump does not judge -----------------------------------------------------------

// A credit every statement made here ends with, so that it is taken whatever else it holds.
const char kUmCredito[] = "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20260101<TRNAMT>1.00<FITID>outro<MEMO>PIX</STMTTRN>";
// Account tags placed inside BANKACCTFROM by extratoCom.
const char kContaItau[] = "<BANKID>341<BRANCHID>0457<ACCTID>22334-5<ACCTTYPE>CHECKING";

// A statement in the 1.x way with the transactions given, then kUmCredito.
QByteArray extratoCom(const QString &transacoes, const char *conta = kContaItau)
{
    // The header declares CHARSET:1252 while toUtf8 writes UTF-8 bytes, as in the BB sample file.
    // The given transactions go before kUmCredito, so the statement always holds a credit and is
    // never refused as having none.
    return QStringLiteral("OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nCHARSET:1252\r\n\r\n"
                          "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STMTRS><CURDEF>BRL\r\n"
                          "<BANKACCTFROM>%1</BANKACCTFROM><BANKTRANLIST>\r\n%2\r\n%3\r\n"
                          "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n")
        .arg(QLatin1String(conta), transacoes, QLatin1String(kUmCredito))
        .toUtf8();
}

// The transaction "caso".
QString transacao(const char *tipo, const char *dtposted, const char *trnamt)
{
    // The FITID is always "caso", which is what oCaso looks for.
    return QStringLiteral("<STMTTRN><TRNTYPE>%1<DTPOSTED>%2<TRNAMT>%3<FITID>caso<MEMO>PIX</STMTTRN>")
        .arg(QLatin1String(tipo), QLatin1String(dtposted), QLatin1String(trnamt));
}

// The line of a statement read from the bytes given; a failure when it does not read.
Lancamento oCaso(const QByteArray &arquivo)
{
    // Gives the first line whose id is "caso". A refusal, whose message is reported, or the
    // absence of such a line records a failure and returns a default Lancamento, so the caller's
    // EXPECT then fails as well.
    try {
        for (const Lancamento &l : LeitorOfx::le(arquivo).lancamentos)
            if (l.id == QLatin1String("caso"))
                return l;
        ADD_FAILURE() << "no line read";
    } catch (const ErroDeExtrato &e) {
        ADD_FAILURE() << qPrintable(e.message());
    }
    return {};
}

// creditos() must keep exactly the listed lines, in file order, with their amounts and days.
// Debits and positive balance lines are dropped.
TEST(LeitorOfx, TakesOnlyTheCreditsThatAreMoneyReceived)
{
    struct Credito
    {
        const char *fitid;
        qint64 centavos;
        QDate data;
    };
    const struct {
        const char *arquivo;
        QList<Credito> creditos;
    } casos[] = {
        {"bb_sgml_charset1252_em_utf8.ofx",
         {{"20260105001", 185000, {2026, 1, 5}}, {"20260107001", 72550, {2026, 1, 7}},
          {"20260109001", 1, {2026, 1, 9}}, {"20260112001", 1234567, {2026, 1, 12}}}},
        // SALDO ANTERIOR, SALDO DO DIA and S A L D O carry positive amounts.
        {"itau_sgml_tags_na_mesma_linha.ofx",
         {{"0002", 235000, {2026, 1, 5}}, {"0005", 98050, {2026, 1, 20}}, {"0006", 75, {2026, 1, 20}}}},
        // Credits at 22:00 and at 23:59:59.999 of the 12th in Brasília stay on the 12th.
        {"caixa_xml_fuso_e_meia_noite.ofx",
         {{"a1f0c3d2-0001", 45000, {2026, 1, 12}}, {"a1f0c3d2-0002", 120010, {2026, 1, 12}},
          {"a1f0c3d2-0004", 31045, {2026, 1, 14}}, {"a1f0c3d2-0005", 7500, {2026, 1, 15}}}},
        {"sicoob_sgml_utf8_declarado_em_1252.ofx",
         {{"7560001", 64000, {2026, 1, 8}}, {"7560003", 210000, {2026, 1, 19}}}},
        // The same FITID with another amount, then with another day: three payments.
        {"santander_sgml_fitid_repetido.ofx",
         {{"000000", 30000, {2026, 2, 3}}, {"000000", 45000, {2026, 2, 3}},
          {"000000", 30000, {2026, 2, 6}}, {"202602090451", 189000, {2026, 2, 9}}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        // Only the credits are taken from the statement, not every line it holds.
        const QList<Lancamento> creditos = LeitorOfx::le(conteudo(c.arquivo)).creditos();
        ASSERT_EQ(creditos.size(), c.creditos.size());
        for (qsizetype i = 0; i < creditos.size(); ++i) {
            EXPECT_EQ(creditos[i].id, QLatin1String(c.creditos[i].fitid));
            EXPECT_EQ(creditos[i].centavos, c.creditos[i].centavos) << c.creditos[i].fitid;
            EXPECT_EQ(creditos[i].data, c.creditos[i].data) << c.creditos[i].fitid;
        }
    }
}

// Balance lines are recognised by their name or their memo, with spaced letters, the abbreviation
// SDO and a leading "(=)". Texts that only start with "Sald…" or mention "saldo" among other words
// remain payments.
TEST(LeitorOfx, TellsBalanceLinesFromPayments)
{
    const struct {
        const char *nome;
        const char *memo;
        bool saldo;
    } casos[] = {
        {"", "SALDO ANTERIOR", true},
        {"", "Saldo do Dia", true},
        {"", "S A L D O", true},
        {"SALDO", "", true},
        {"SDO CTA/APL AUTOMATICAS", "", true},
        {"(=) Saldo final", "", true},
        {"SALDO", "Saldo em conta corrente", true},
        {"", "PIX RECEBIDO SALDO DEVEDOR", false},
        {"Saldanha Contabilidade", "", false},
        {"", "SALDOS E RETALHOS LTDA", false},
        {"", "T E D RECEBIDA", false},
        {"Pix recebido", "Padaria São José", false},
    };
    for (const auto &c : casos) {
        Lancamento l;
        // A positive amount, so the balance rule is the only thing that can drop the line from
        // creditos().
        l.centavos = 100;
        l.nome = QString::fromUtf8(c.nome);
        l.memo = QString::fromUtf8(c.memo);
        EXPECT_EQ(ExtratoBancario::linhaDeSaldo(l), c.saldo) << c.nome << c.memo;
        ExtratoBancario extrato;
        extrato.lancamentos = {l};
        // creditos() drops exactly the lines that linhaDeSaldo flags.
        EXPECT_EQ(extrato.creditos().size(), c.saldo ? 0 : 1) << c.nome << c.memo;
    }
}

// The date part is kept as written, whatever the offset says. 01:30 GMT on the 13th is 22:30 of
// the 12th in Brasília yet stays the 13th, and 23:00 JST on the 12th stays the 12th. Fractional
// seconds and leap days are covered too.
TEST(LeitorOfx, KeepsTheDayAsWrittenWhateverTheOffset)
{
    const struct {
        const char *dtposted;
        QDate data;
    } casos[] = {
        {"20260112", {2026, 1, 12}},
        {"20260112220000[-3:BRT]", {2026, 1, 12}},
        {"20260112235959.999[-03:BRT]", {2026, 1, 12}},
        {"20260113013000[0:GMT]", {2026, 1, 13}},
        {"20260112230000[+9:JST]", {2026, 1, 12}},
        {"20260112120000", {2026, 1, 12}},
        {"20261231233000.000", {2026, 12, 31}},
        {"20280229", {2028, 2, 29}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(oCaso(extratoCom(transacao("CREDIT", c.dtposted, "10.00"))).data, c.data) << c.dtposted;
}

// The decimal mark is told from the text. "1.234,56" and "1,234.56" both give 123456; dots in
// groups of three, as in "1.234.567", are thousands; spaces and a "+" are ignored. A DEBIT with no
// sign is made negative: "150.00" gives -15000.
TEST(LeitorOfx, ReadsAmountsToTheCent)
{
    const struct {
        const char *tipo;
        const char *trnamt;
        qint64 centavos;
    } casos[] = {
        {"CREDIT", "1500.00", 150000},
        {"CREDIT", "1500,00", 150000},
        {"CREDIT", "+1500", 150000},
        {"DEBIT", "-32.90", -3290},
        {"CREDIT", "1.234,56", 123456},
        {"CREDIT", "1,234.56", 123456},
        {"CREDIT", "1.234.567", 123456700},
        {"CREDIT", "1 234,56", 123456},
        {"CREDIT", "0.1", 10},
        {"CREDIT", ",75", 75},
        {"OTHER", "- 10,00", -1000},
        {"CREDIT", "19.99", 1999},
        {"CREDIT", "4.35", 435},
        {"CREDIT", "0.005", 1},  // a third decimal rounds half away from zero
        {"OTHER", "-0.005", -1},
        {"CREDIT", "0.0049", 0},
        {"CREDIT", "123456789012.34", 12345678901234},
        {"DEBIT", "150.00", -15000},  // a debit written without its sign
    };
    for (const auto &c : casos)
        EXPECT_EQ(oCaso(extratoCom(transacao(c.tipo, "20260105", c.trnamt))).centavos, c.centavos) << c.trnamt;
}

TEST(LeitorOfx, ReadsTextsWithTheirAccents)
{
    const struct {
        const char *arquivo;
        const char *fitid;
        const char *nome;
        const char *memo;
    } casos[] = {
        {"bb_sgml_charset1252_em_utf8.ofx", "20260107001", "", "Pix - Recebido 07/01 14:40 Açougue Boa Esperança ME"},
        {"bb_sgml_charset1252_em_utf8.ofx", "20260112001", "", "Depósito Online Construções Ângulo Reto"},
        {"sicoob_sgml_utf8_declarado_em_1252.ofx", "7560001", "CRÉD.PIX – CONFECÇÕES ÁGUIA",
         "Recebimento Pix – Confecções Águia Dourada Eireli"},
        {"sicoob_sgml_utf8_declarado_em_1252.ofx", "7560002", "TARIFA", "Manutenção de conta – “cesta básica”"},
        {"sicoob_sgml_utf8_declarado_em_1252.ofx", "7560003", "CRÉD.TED", "Transportes Pôr do Sol Ltda • nº 000457"},
        {"caixa_xml_fuso_e_meia_noite.ofx", "a1f0c3d2-0001", "Transferência recebida",
         "Silva & Souza Assessoria - CNPJ 12.345.678/0001-95"},
        {"caixa_xml_fuso_e_meia_noite.ofx", "a1f0c3d2-0002", "Pix recebido", "Estúdio Ímpar Fotografia <recibo 000123>"},
        {"caixa_xml_fuso_e_meia_noite.ofx", "a1f0c3d2-0004", "Pix recebido", "Oficina Mecânica Irmãos Dias \"Ltda\""},
        {"caixa_xml_fuso_e_meia_noite.ofx", "a1f0c3d2-0005", "Papelaria Traço Fino", "Depósito em lotérica"},
        {"itau_sgml_tags_na_mesma_linha.ofx", "0002", "", "PIX TRANSF  LIVRARIA PAGINA05/01"},
    };
    // Each case finds its line by FITID and compares the exact name and memo, whatever the file's
    // encoding or header.
    for (const auto &c : casos) {
        const QList<Lancamento> lancamentos = LeitorOfx::le(conteudo(c.arquivo)).lancamentos;
        const auto l = std::find_if(lancamentos.begin(), lancamentos.end(),
                                    [&](const Lancamento &l) { return l.id == QLatin1String(c.fitid); });
        ASSERT_NE(l, lancamentos.end()) << c.fitid;
        EXPECT_EQ(l->nome, QString::fromUtf8(c.nome)) << c.fitid;
        EXPECT_EQ(l->memo, QString::fromUtf8(c.memo)) << c.fitid;
    }
    // The same statement in the other encoding reads the same, whatever its header declares.
    for (const char *arquivo : {"bb_sgml_charset1252_em_utf8.ofx", "sicoob_sgml_utf8_declarado_em_1252.ofx",
                                "caixa_xml_fuso_e_meia_noite.ofx"}) {
        SCOPED_TRACE(arquivo);
        const QByteArray bytes = conteudo(arquivo);
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString texto = utf8.decode(bytes);
        QByteArray outros;
        if (utf8.hasError()) {
            QStringDecoder windows1252("windows-1252");
            texto = windows1252.decode(bytes);
            outros = texto.toUtf8();
        } else {
            QStringEncoder windows1252("windows-1252");
            outros = windows1252.encode(texto);
            ASSERT_FALSE(windows1252.hasError());
        }
        // The converted bytes must differ, which proves the file has non-ASCII text for the
        // comparison to test.
        ASSERT_NE(outros, bytes);
        const QList<Lancamento> original = LeitorOfx::le(bytes).lancamentos;
        // The reader must give equal lines from both encodings, whatever charset the header
        // states.
        EXPECT_EQ(LeitorOfx::le(outros).lancamentos, original);
        // UTF-8 with a leading byte order mark must read the same too.
        EXPECT_EQ(LeitorOfx::le("\xEF\xBB\xBF" + texto.toUtf8()).lancamentos, original) << "with a byte order mark";
    }
}

TEST(LeitorOfx, ReadsTagsHoweverTheyAreClosed)
{
    // Leaves closed or not, empty ones, lower case, a transaction never closed, values on their own lines.
    const QByteArray arquivo = extratoCom(QStringLiteral(
        "<STMTTRN><TRNTYPE>CREDIT</TRNTYPE><DTPOSTED>20260105</DTPOSTED><TRNAMT>10.00</TRNAMT><FITID>a</FITID>"
        "<NAME></NAME><MEMO>um</MEMO></STMTTRN>\r\n"
        "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20260106<TRNAMT>20.00<FITID>b<NAME><MEMO>dois\r\n"
        "<stmttrn><trntype>CREDIT<dtposted>20260107<trnamt>30.00<fitid>c<memo>três</stmttrn>\r\n"
        "<STMTTRN>\r\n<TRNTYPE>\r\nCREDIT\r\n<DTPOSTED>\r\n20260108\r\n<TRNAMT>\r\n40.00\r\n<FITID>\r\nd\r\n"
        "<MEMO>\r\n  quatro  cinco \r\n</STMTTRN>"));
    const QList<Lancamento> lidos = LeitorOfx::le(arquivo).lancamentos;
    const struct {
        const char *fitid;
        qint64 centavos;
        QDate data;
        const char *memo;
    } esperados[] = {
        {"a", 1000, {2026, 1, 5}, "um"},
        {"b", 2000, {2026, 1, 6}, "dois"},
        {"c", 3000, {2026, 1, 7}, "três"},
        {"d", 4000, {2026, 1, 8}, "quatro  cinco"},
        {"outro", 100, {2026, 1, 1}, "PIX"},
    };
    // Four lines from the text plus kUmCredito ("outro", 100 centavos on 2026-01-01), in file
    // order.
    ASSERT_EQ(lidos.size(), std::size(esperados));
    for (qsizetype i = 0; i < lidos.size(); ++i) {
        EXPECT_EQ(lidos[i].id, QLatin1String(esperados[i].fitid));
        EXPECT_EQ(lidos[i].centavos, esperados[i].centavos) << esperados[i].fitid;
        EXPECT_EQ(lidos[i].data, esperados[i].data) << esperados[i].fitid;
        EXPECT_EQ(lidos[i].memo, QString::fromUtf8(esperados[i].memo)) << esperados[i].fitid;
        // An empty NAME, an unclosed NAME or no NAME at all each leave the name empty.
        EXPECT_TRUE(lidos[i].nome.isEmpty()) << esperados[i].fitid;
    }
}

// identificacao joins bank, branch and account with "/" and leaves out absent parts. Spaces are
// dropped ("1122 " gives "1122", "0033 445-1" gives "0033445-1"), while leading zeros such as
// "0260" are kept.
TEST(LeitorOfx, IdentifiesTheAccount)
{
    const struct {
        QByteArray arquivo;
        const char *identificacao;
    } casos[] = {
        {conteudo("bb_sgml_charset1252_em_utf8.ofx"), "1/3456-7/98765-4"},
        {conteudo("caixa_xml_fuso_e_meia_noite.ofx"), "104/0612/00000044551-2"},
        {extratoCom({}, "<BANKID>0260<ACCTID>1234567-8<ACCTTYPE>CHECKING"), "0260/1234567-8"},
        {extratoCom({}, "<BANKID>237<BRANCHID>1122 <ACCTID>0033 445-1<ACCTTYPE>SAVINGS"), "237/1122/0033445-1"},
        {extratoCom({}, "<ACCTID>99887766"), "99887766"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(LeitorOfx::le(c.arquivo).identificacao(), QLatin1String(c.identificacao));
}

TEST(LeitorOfx, RefusesWhatItCannotTakeSayingWhy)
{
    const QByteArray bom = conteudo("bb_sgml_charset1252_em_utf8.ofx");
    // UTF-16LE with its BOM, the same text as the BB file.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray emUtf16 = utf16.encode(QString::fromUtf8(bom));
    const QByteArray fimDoExtrato = "</STMTRS>";
    // A credit card statement cut short must be named as a card statement, not as incomplete.
    const QByteArray cartaoEmXml = "<?xml version=\"1.0\"?><?OFX OFXHEADER=\"200\" VERSION=\"211\"?>"
                                   "<OFX><CREDITCARDMSGSRSV1><CCSTMTTRNRS><CCSTMTRS><CURDEF>BRL</CURDEF>";
    // Replacing the first closing STMTTRNRS opens a second statement for account 99999-9 after the
    // first.
    const QByteArray segundaConta = "</STMTTRNRS><STMTTRNRS><STMTRS><BANKACCTFROM><BANKID>341<BRANCHID>0457"
                                    "<ACCTID>99999-9</BANKACCTFROM></STMTRS></STMTTRNRS>";
    // A file with only the sign-on response and no statement.
    const QByteArray semExtrato = "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0"
                                  "<SEVERITY>INFO</STATUS></SONRS></SIGNONMSGSRSV1></OFX>";
    const auto comValor = [](const char *trnamt) { return extratoCom(transacao("CREDIT", "20260105", trnamt)); };
    const auto comData = [](const char *dtposted) { return extratoCom(transacao("CREDIT", dtposted, "10.00")); };
    const struct {
        const char *caso;
        QByteArray arquivo;
        const char *trecho;
    } casos[] = {
        {"a spreadsheet", conteudo("nao_ofx_planilha.csv"), "não é um extrato OFX"},
        {"an empty file", QByteArray(), "não é um extrato OFX"},
        {"a web page", "<html><body>Sessão expirada</body></html>", "não é um extrato OFX"},
        {"cut in a transaction", conteudo("truncado_no_meio_da_transacao.ofx"), "está incompleto"},
        {"cut inside a tag", bom.left(bom.indexOf("<STMTTRN>") + 5), "está incompleto"},
        {"cut before the statement closes", bom.left(bom.indexOf(fimDoExtrato)), "está incompleto"},
        {"the header alone", bom.left(bom.indexOf("<OFX>")), "está incompleto"},
        {"a credit card's", conteudo("cartao_de_credito.ofx"), "é um extrato de cartão de crédito"},
        {"a credit card's in XML, cut", cartaoEmXml, "é um extrato de cartão de crédito"},
        {"debits and balances only", conteudo("sem_creditos.ofx"), "não traz nenhum crédito"},
        {"no transaction", extratoCom({}).replace(kUmCredito, ""), "não traz nenhuma transação"},
        {"no account's statement", semExtrato, "não traz o extrato de uma conta"},
        {"UTF-16", emUtf16, "UTF-16"},
        {"a binary", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + bom, "UTF-16 ou um arquivo binário"},
        {"an amount that is no number", comValor("R$ 10,00"), "não tem um valor que se possa ler (\"R$ 10,00\")"},
        {"thousands in groups of two", comValor("12.34.567"), "não tem um valor"},
        {"two decimal marks", comValor("1.234,56,7"), "não tem um valor"},
        {"no amount", comValor(""), "A 1ª transação do arquivo não tem um valor"},
        {"no such day", comData("20260230"), "não tem uma data que se possa ler (\"20260230\")"},
        {"a date not in OFX's way", comData("2026-01-05"), "não tem uma data"},
        {"two accounts", extratoCom({}).replace("</STMTTRNRS>", segundaConta),
         "mais de uma conta (341/0457/22334-5 e 341/0457/99999-9)"},
    };
    // Any case read without an exception is a failure, and each refusal's message must contain the
    // expected excerpt.
    for (const auto &c : casos) {
        try {
            LeitorOfx::le(c.arquivo);
            // Reached only when le returned instead of throwing.
            ADD_FAILURE() << c.caso << ": taken";
        } catch (const ErroDeExtrato &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.trecho)))
                << c.caso << ": " << qPrintable(e.message());
        }
    }
}

}  // namespace
