/*
 * Reads a CNAB 240 retorno of cobrança into a RetornoCnab and turns its payments into statement
 * lines. le splits the bytes into lines, pads each to 240, and checks the header, the bank, the
 * kind of file and the trailer's count. It then walks the lines between header and trailer, checks
 * each lot's count, and reads each segment T into an occurrence that the segment U right after it
 * completes with amounts and dates. Any failed check throws ErroDeCnab through falha with a
 * message for the user, so no partial retorno is returned. The layout of the bank named in the
 * header decides where every field is read.
 */
#include "retornocnab.h"

#include "errodecnab.h"
#include "layoutcnab.h"
#include "ocorrenciascnab.h"

namespace {

constexpr int kLinha = RegistroCnab::kTamanhoDaLinha;

const QString kPecaDeNovo = QStringLiteral(" Baixe o retorno novamente no site do banco.");

[[noreturn]] void falha(const QString &mensagem)
{
    throw ErroDeCnab(mensagem);
}

[[noreturn]] void falhaIncompleto(const QString &detalhe)
{
    falha(QStringLiteral("O arquivo de retorno está incompleto: %1, como se a transferência tivesse "
                         "sido interrompida.").arg(detalhe)
          + kPecaDeNovo);
}

QString semZerosAEsquerda(const QString &texto)
{
    // Blanks are cut first, and one character is always kept, so "000" becomes "0" and an empty
    // text stays empty.
    QString t = texto.trimmed();
    while (t.size() > 1 && t.startsWith(u'0'))
        t.remove(0, 1);
    return t;
}

qint64 centavos(const QString &texto)
{
    // toLongLong gives 0 for blanks or for any text that is not a number, so a field left blank
    // reads as zero cents.
    return texto.trimmed().toLongLong();
}

QDate data(const QString &texto)
{
    // A text of zeros or blanks gives an invalid QDate, which pagamentos treats as no date.
    return QDate::fromString(texto, QStringLiteral("ddMMyyyy"));
}

QStringList linhasDe(const QByteArray &conteudo)
{
    // Latin-1 maps each byte to one character, so positions count bytes; a CRLF file leaves a "\r"
    // on each line, which is cut below.
    QStringList linhas = QString::fromLatin1(conteudo).split(u'\n');
    for (QString &l : linhas) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    // Blank lines at the end, such as the empty piece after a final line break, are dropped so
    // that the last line is the trailer.
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty())
        linhas.removeLast();
    return linhas;
}

// The account's fields a title line names, each as the bank wrote it and as the account has it.
void confereConta(const RegistroCnab &t, const QString &linha, const ContaDeCobranca &conta)
{
    const struct {
        const char *campo;
        const char *rotulo;
        QString daConta;
    } campos[] = {
        {"agencia", "agência", conta.agencia},
        {"conta", "conta", conta.conta},
        {"convenio", "código do beneficiário", conta.convenio},
    };
    QStringList doArquivo, escolhida;
    bool outra = false;
    for (const auto &c : campos) {
        const QString lido = t.texto(linha, QLatin1String(c.campo));
        // A field that the bank's segment T lacks gives a null text and is not compared.
        if (lido.isNull())
            continue;
        doArquivo.append(QStringLiteral("%1 %2").arg(QString::fromUtf8(c.rotulo), semZerosAEsquerda(lido)));
        escolhida.append(QStringLiteral("%1 %2").arg(QString::fromUtf8(c.rotulo), semZerosAEsquerda(c.daConta)));
        // Fields are compared without leading zeros, so "0001234" and "1234" match. Any one field
        // that differs marks the file as another account's, and the message lists every field
        // compared.
        outra = outra || semZerosAEsquerda(lido) != semZerosAEsquerda(c.daConta);
    }
    if (outra)
        falha(QStringLiteral("Este retorno é de outra conta de cobrança (%1), não da conta escolhida (%2). "
                             "Escolha a conta do retorno ou baixe o retorno desta conta.")
                  .arg(doArquivo.join(QStringLiteral(", ")), escolhida.join(QStringLiteral(", "))));
}

OcorrenciaDoRetorno deT(const RegistroCnab &t, const QString &linha)
{
    OcorrenciaDoRetorno o;
    o.codigo = t.texto(linha, QStringLiteral("movimento"));
    o.nome = OcorrenciasCnab::nome(o.codigo);
    o.nossoNumero = t.texto(linha, QStringLiteral("nossoNumero")).trimmed();
    o.numeroDocumento = t.texto(linha, QStringLiteral("numeroDocumento")).trimmed();
    o.identificacao = t.texto(linha, QStringLiteral("usoEmpresa")).trimmed();
    o.chave = ChaveDaCobranca::le(o.identificacao);
    o.nomeDoPagador = t.texto(linha, QStringLiteral("pagadorNome")).trimmed();
    o.vencimento = data(t.texto(linha, QStringLiteral("vencimento")));
    o.valorDoTitulo = centavos(t.texto(linha, QStringLiteral("valor")));
    o.tarifa = centavos(t.texto(linha, QStringLiteral("tarifa")));
    const QString motivos = t.texto(linha, QStringLiteral("motivos"));
    const bool deRejeicao = OcorrenciasCnab::temMotivosDeRejeicao(o.codigo);
    // The reasons are read two characters at a time, and a trailing odd character is left out.
    // Blank and "00" pairs are skipped, so "12  00" gives only "12".
    for (int i = 0; i + 2 <= motivos.size(); i += 2) {
        const QString m = motivos.mid(i, 2);
        if (m.trimmed().isEmpty() || m == u"00")
            continue;
        // Reasons of a refusal become texts; for other occurrences the raw codes are kept.
        o.motivos.append(deRejeicao ? OcorrenciasCnab::motivoDeRejeicao(m) : m);
    }
    return o;
}

void completaComU(OcorrenciaDoRetorno &o, const RegistroCnab &u, const QString &linha)
{
    o.jurosEMulta = centavos(u.texto(linha, QStringLiteral("jurosMulta")));
    o.desconto = centavos(u.texto(linha, QStringLiteral("desconto")));
    o.valorPago = centavos(u.texto(linha, QStringLiteral("valorPago")));
    o.valorLiquido = centavos(u.texto(linha, QStringLiteral("valorLiquido")));
    o.dataDaOcorrencia = data(u.texto(linha, QStringLiteral("dataOcorrencia")));
    o.dataDoCredito = data(u.texto(linha, QStringLiteral("dataCredito")));
}

} // namespace

bool OcorrenciaDoRetorno::pagamento() const
{
    return codigo == u"06" || codigo == u"17";
}

QList<Lancamento> RetornoCnab::pagamentos() const
{
    QList<Lancamento> lancamentos;
    for (const OcorrenciaDoRetorno &o : ocorrencias) {
        if (!o.pagamento())
            continue;
        // The credit date is used when the bank wrote a valid one; otherwise the occurrence date
        // is used.
        const QDate dia = o.dataDoCredito.isValid() ? o.dataDoCredito : o.dataDaOcorrencia;
        Lancamento l;
        // Every part comes from the file itself, so reading it twice gives the same ids, and a 06
        // and a later 17 for the same title differ by their code.
        l.id = QStringLiteral("%1-%2-%3-%4").arg(banco, o.nossoNumero, o.codigo, dia.toString(QStringLiteral("yyyyMMdd")));
        l.tipo = QStringLiteral("CREDIT");
        l.data = dia;
        l.centavos = o.valorPago;
        l.nome = o.nome;
        // The memo falls back to the raw "uso da empresa" when that text did not read as a bill's
        // key.
        l.memo = o.chave ? o.chave->texto() : o.identificacao;
        l.refnum = o.nossoNumero;
        lancamentos.append(l);
    }
    return lancamentos;
}

RetornoCnab LeitorDeRetorno::le(const QByteArray &conteudo, const ContaDeCobranca &conta)
{
    QStringList linhas = linhasDe(conteudo);
    if (linhas.isEmpty())
        falha(QStringLiteral("O arquivo de retorno está vazio.") + kPecaDeNovo);
    // A first line over 240 characters, or one that starts as a CNAB 400 header, is refused as
    // CNAB 400 before any other check.
    if (linhas.first().size() > kLinha || linhas.first().startsWith(QLatin1String("02RETORNO")))
        falha(QStringLiteral("Este retorno está no formato CNAB 400 (linhas de %1 posições); o sistema lê o "
                             "retorno em CNAB 240. Peça ao banco o retorno da cobrança em CNAB 240.")
                  .arg(linhas.first().size()));
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].size() > kLinha)
            falha(QStringLiteral("A linha %1 do retorno tem %2 posições; no CNAB 240 nenhuma passa de 240.")
                      .arg(i + 1).arg(linhas[i].size()));
        // Lines whose trailing blanks were cut are padded back to 240, so every position read
        // below exists.
        linhas[i] = linhas[i].leftJustified(kLinha, u' ');
    }

    const QString &header = linhas.first();
    // Position 8 is the record type, and the file header must have '0' there; the first three
    // positions must read as a nonzero number.
    if (header.at(7) != u'0' || !header.left(3).trimmed().toInt())
        falha(QStringLiteral("Este arquivo não é um retorno de cobrança em CNAB 240: a primeira linha não é "
                             "o header do arquivo."));
    const QString banco = header.left(3);
    if (banco != conta.banco)
        falha(QStringLiteral("Este retorno é do banco %1, e a conta de cobrança escolhida é do banco %2. "
                             "Escolha a conta do banco do retorno.").arg(banco, conta.banco));
    const LayoutCnab *layout = LayoutCnab::doBanco(banco);
    if (!layout)
        falha(QStringLiteral("O sistema não lê retornos do banco %1.").arg(banco));
    const QString tipo = layout->headerDeArquivo.texto(header, QStringLiteral("remessaOuRetorno"));
    if (tipo != u"2")
        falha(tipo == u"1" ? QStringLiteral("Este arquivo é uma remessa (o que se envia ao banco), não um retorno.")
                           : QStringLiteral("Este arquivo não é um retorno: o header não o marca como retorno."));

    const QString &trailer = linhas.last();
    // Fewer than two lines would make the header the last line, so that case also counts as a
    // missing trailer.
    if (linhas.size() < 2 || trailer.at(7) != u'9')
        falhaIncompleto(QStringLiteral("falta a última linha (o trailer do arquivo)"));
    const int registros = layout->trailerDeArquivo.texto(trailer, QStringLiteral("quantidadeRegistrosArquivo")).toInt();
    // The count must equal the number of lines left after trailing blank lines were dropped,
    // header and trailer included.
    if (registros != linhas.size())
        falhaIncompleto(QStringLiteral("o trailer conta %1 linhas e o arquivo tem %2").arg(registros).arg(linhas.size()));

    RetornoCnab retorno;
    retorno.banco = banco;
    retorno.numero = layout->headerDeArquivo.texto(header, QStringLiteral("numeroRemessa")).toInt();
    retorno.geradoEm = data(layout->headerDeArquivo.texto(header, QStringLiteral("dataGeracao")));

    int inicioDoLote = -1;
    bool esperaU = false;
    // Only the lines between the file's header and trailer are walked, and the record type at
    // position 8 tells what each one is.
    for (int i = 1; i < linhas.size() - 1; ++i) {
        const QString &linha = linhas[i];
        const QChar tipoDeRegistro = linha.at(7);
        if (tipoDeRegistro == u'1') {
            inicioDoLote = i;
        } else if (tipoDeRegistro == u'5') {
            const int doLote = layout->trailerDeLote.texto(linha, QStringLiteral("quantidadeRegistros")).toInt();
            // A lot's trailer counts from its header to itself: a header at index 1 and a trailer
            // at index 6 make 6 lines. A trailer with no open lot has inicioDoLote at -1 and
            // fails.
            if (inicioDoLote < 0 || doLote != i - inicioDoLote + 1)
                falhaIncompleto(QStringLiteral("o lote que termina na linha %1 não tem as %2 linhas que conta")
                                    .arg(i + 1).arg(doLote));
            inicioDoLote = -1;
        } else if (tipoDeRegistro == u'3') {
            if (inicioDoLote < 0)
                falhaIncompleto(QStringLiteral("a linha %1 está fora de um lote").arg(i + 1));
            // Position 14 carries the segment letter; segments other than T and U are passed over.
            const QChar segmento = linha.at(13);
            if (segmento == u'T') {
                // Every T is checked against the chosen account before it is read.
                confereConta(layout->segmentoT, linha, conta);
                retorno.ocorrencias.append(deT(layout->segmentoT, linha));
                esperaU = true;
            } else if (segmento == u'U' && esperaU) {
                completaComU(retorno.ocorrencias.last(), layout->segmentoU, linha);
                esperaU = false;
            }
        } else {
            falha(QStringLiteral("A linha %1 do retorno não é de um tipo de registro do CNAB 240.").arg(i + 1)
                  + kPecaDeNovo);
        }
    }
    // A lot still open when the file trailer is reached has lost its trailer.
    if (inicioDoLote >= 0)
        falhaIncompleto(QStringLiteral("o último lote não tem o seu trailer"));
    return retorno;
}
