#include "leitorofx.h"

#include <QStringDecoder>

#include <optional>

namespace {

const QString kRefaca = QStringLiteral(
    " Baixe o extrato novamente no site ou aplicativo do banco; se o erro continuar, o arquivo "
    "que o banco gera está com defeito.");

[[noreturn]] void falha(const QString &mensagem)
{
    throw ErroDeExtrato(mensagem);
}

[[noreturn]] void falhaIncompleto()
{
    falha(QStringLiteral("O arquivo do extrato está incompleto: ele termina antes do fim das "
                         "transações, como se o download tivesse sido interrompido.")
          + kRefaca);
}

// Windows-1252's characters for the bytes 0x80 to 0x9F; every other byte is Latin-1's. The
// five codes the charset leaves undefined stand for themselves, as browsers read them.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString deWindows1252(QByteArrayView bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar *saida = texto.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *saida++ = QChar(b >= 0x80 && b < 0xA0 ? kWindows1252[b - 0x80] : char16_t(b));
    }
    return texto;
}

// The file's text. The charset a bank declares is often not the one it writes in (CHARSET:1252
// over UTF-8 bytes, and UTF-8 declared over Windows-1252), so the bytes decide: UTF-8 when they
// are valid UTF-8, Windows-1252 otherwise. A NUL byte belongs to neither: UTF-16 or a binary.
QString textoDoArquivo(const QByteArray &conteudo)
{
    if (conteudo.contains('\0') || conteudo.startsWith("\xFF\xFE") || conteudo.startsWith("\xFE\xFF"))
        falha(QStringLiteral("Não foi possível ler o texto do arquivo: ele não está em UTF-8 nem em "
                             "Windows-1252 (parece UTF-16 ou um arquivo binário, como um PDF ou uma "
                             "planilha). Exporte o extrato da conta no formato OFX."));
    QByteArrayView bytes(conteudo);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8(bytes);
    return utf8.hasError() ? deWindows1252(bytes) : texto;
}

std::optional<char32_t> entidade(QStringView nome)
{
    if (nome == u"amp")
        return U'&';
    if (nome == u"lt")
        return U'<';
    if (nome == u"gt")
        return U'>';
    if (nome == u"quot")
        return U'"';
    if (nome == u"apos")
        return U'\'';
    if (nome.startsWith(u'#')) {
        bool ok = false;
        const uint codigo = nome.startsWith(u"#x", Qt::CaseInsensitive) ? nome.sliced(2).toUInt(&ok, 16)
                                                                         : nome.sliced(1).toUInt(&ok, 10);
        if (ok && codigo > 0 && codigo <= 0x10FFFF && (codigo < 0xD800 || codigo > 0xDFFF))
            return char32_t(codigo);
    }
    return std::nullopt;
}

// A value with its character references read (&amp;, &lt;, &#231;...); an unknown one is
// kept as written.
QString semEntidades(QStringView valor)
{
    if (!valor.contains(u'&'))
        return valor.toString();
    QString texto;
    texto.reserve(valor.size());
    for (qsizetype i = 0; i < valor.size();) {
        if (valor[i] == u'&') {
            const qsizetype fim = valor.indexOf(u';', i + 1);
            if (fim > i + 1 && fim - i <= 10) {
                if (const auto c = entidade(valor.sliced(i + 1, fim - i - 1))) {
                    texto += QString::fromUcs4(&*c, 1);
                    i = fim + 1;
                    continue;
                }
            }
        }
        texto += valor[i++];
    }
    return texto;
}

// TRNAMT in cents, exactly. The point or the comma is the decimal mark (the one written last
// when both are, the other then marking thousands); a mark written more than once marks
// thousands only. A third decimal rounds half away from zero.
std::optional<qint64> centavos(QStringView escrito)
{
    QString s;
    for (const QChar c : escrito)
        if (!c.isSpace())
            s += c;
    bool negativo = false;
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negativo = s.front() == u'-';
        s.remove(0, 1);
    }
    const qsizetype pontos = s.count(u'.');
    const qsizetype virgulas = s.count(u',');
    qsizetype posicaoDecimal = -1;
    if (pontos > 0 && virgulas > 0) {
        posicaoDecimal = std::max(s.lastIndexOf(u'.'), s.lastIndexOf(u','));
        if ((s[posicaoDecimal] == u'.' ? pontos : virgulas) != 1)
            return std::nullopt;
    } else if (pontos == 1 || virgulas == 1) {
        posicaoDecimal = s.indexOf(pontos == 1 ? u'.' : u',');
    }
    const QStringView inteira = posicaoDecimal < 0 ? QStringView(s) : QStringView(s).left(posicaoDecimal);
    const QStringView fracao = posicaoDecimal < 0 ? QStringView() : QStringView(s).sliced(posicaoDecimal + 1);

    qint64 reais = 0;
    int digitos = 0;
    int desdeOMilhar = -1;  // digits since the last thousands mark; -1 before the first
    for (const QChar c : inteira) {
        if (c.isDigit()) {
            if (++digitos > 15)
                return std::nullopt;
            reais = reais * 10 + c.digitValue();
            if (desdeOMilhar >= 0)
                ++desdeOMilhar;
        } else if ((c == u'.' || c == u',') && digitos > 0 && (desdeOMilhar < 0 || desdeOMilhar == 3)) {
            desdeOMilhar = 0;
        } else {
            return std::nullopt;
        }
    }
    if (desdeOMilhar >= 0 && desdeOMilhar != 3)
        return std::nullopt;
    qint64 cents = 0;
    bool arredonda = false;
    for (qsizetype i = 0; i < fracao.size(); ++i) {
        if (!fracao[i].isDigit())
            return std::nullopt;
        if (i < 2)
            cents = cents * 10 + fracao[i].digitValue();
        else if (i == 2)
            arredonda = fracao[i].digitValue() >= 5;
    }
    if (fracao.size() == 1)
        cents *= 10;
    if (digitos == 0 && fracao.isEmpty())
        return std::nullopt;
    const qint64 total = reais * 100 + cents + (arredonda ? 1 : 0);
    return negativo ? -total : total;
}

// DTPOSTED's date as written: the YYYYMMDD first, whatever time and offset follow. The day
// kept is the one of the bank's own clock, the day the customer sees on the statement: taken to
// UTC, a credit at 22:00 in Brasília would fall on the next day.
QDate dataEscrita(QStringView escrito)
{
    escrito = escrito.trimmed();
    if (escrito.size() < 8)
        return {};
    for (qsizetype i = 0; i < 8; ++i)
        if (!escrito[i].isDigit())
            return {};
    if (escrito.size() > 8 && !escrito[8].isDigit() && escrito[8] != u'[')
        return {};
    return QDate(escrito.left(4).toInt(), escrito.sliced(4, 2).toInt(), escrito.sliced(6, 2).toInt());
}

// A transaction as its tags came, checked and turned into a Lancamento when it closes.
struct TransacaoEscrita
{
    Lancamento lancamento;
    QString dtposted;
    QString trnamt;
};

// The walk through the tags: aggregates opened and closed, leaves with their values. Tags
// are case-insensitive names; a leaf's closing tag is optional (OFX 1.x), an aggregate's is
// not, and closing an aggregate closes whatever was left open inside it.
class LeituraDoOfx
{
public:
    ExtratoBancario le(QStringView texto)
    {
        const qsizetype inicio = inicioDoOfx(texto);
        if (inicio < 0) {
            // A header with no body: the download stopped before it.
            if (texto.trimmed().startsWith(u"OFXHEADER", Qt::CaseInsensitive)
                || texto.contains(u"<?OFX", Qt::CaseInsensitive))
                falhaIncompleto();
            falha(QStringLiteral("O arquivo não é um extrato OFX. Exporte o extrato da conta no site "
                                 "ou aplicativo do banco escolhendo o formato OFX."));
        }
        percorre(texto, inicio);
        if (m_emExtrato || (!m_temConta && !m_fimDoOfx))
            falhaIncompleto();
        if (!m_temConta)
            falha(QStringLiteral("O arquivo OFX não traz o extrato de uma conta corrente ou poupança."));
        if (m_extrato.lancamentos.isEmpty())
            falha(QStringLiteral("O extrato não traz nenhuma transação no período."));
        if (m_extrato.creditos().isEmpty())
            falha(QStringLiteral("O extrato não traz nenhum crédito: só débitos e saldos, nada a "
                                 "conciliar com as cobranças."));
        return m_extrato;
    }

private:
    static qsizetype inicioDoOfx(QStringView texto)
    {
        for (qsizetype i = texto.indexOf(u"<OFX", 0, Qt::CaseInsensitive); i >= 0;
             i = texto.indexOf(u"<OFX", i + 4, Qt::CaseInsensitive)) {
            if (i + 4 < texto.size() && (texto[i + 4] == u'>' || texto[i + 4].isSpace()))
                return i;
        }
        return -1;
    }

    static QString nomeDaTag(QStringView tag)
    {
        qsizetype fim = 0;
        while (fim < tag.size() && !tag[fim].isSpace())
            ++fim;
        return tag.left(fim).toString().toUpper();
    }

    // Where the text goes on when the tag at the position closes the one named; -1 when it does not.
    static qsizetype depoisDoFecho(QStringView texto, qsizetype posicao, const QString &nome)
    {
        if (posicao < 0 || !texto.sliced(posicao).startsWith(u"</"))
            return -1;
        const qsizetype fecho = texto.indexOf(u'>', posicao);
        if (fecho < 0 || nomeDaTag(texto.sliced(posicao + 2, fecho - posicao - 2).trimmed()) != nome)
            return -1;
        return fecho + 1;
    }

    void percorre(QStringView texto, qsizetype i)
    {
        const qsizetype n = texto.size();
        while (!m_fimDoOfx) {
            const qsizetype abertura = texto.indexOf(u'<', i);
            if (abertura < 0)
                return;
            if (texto.sliced(abertura).startsWith(u"<!--")) {
                const qsizetype fim = texto.indexOf(u"-->", abertura + 4);
                if (fim < 0)
                    return;
                i = fim + 3;
                continue;
            }
            const qsizetype fecho = texto.indexOf(u'>', abertura + 1);
            if (fecho < 0)
                return;  // cut inside a tag
            QStringView tag = texto.sliced(abertura + 1, fecho - abertura - 1).trimmed();
            i = fecho + 1;
            if (tag.startsWith(u'?') || tag.startsWith(u'!'))
                continue;
            if (tag.startsWith(u'/')) {
                fecha(nomeDaTag(tag.sliced(1).trimmed()));
                continue;
            }
            if (tag.endsWith(u'/')) {  // XML's empty element
                folha(nomeDaTag(tag.chopped(1)), QString());
                continue;
            }
            const QString nome = nomeDaTag(tag);
            const qsizetype proxima = texto.indexOf(u'<', i);
            const qsizetype fimDoValor = proxima < 0 ? n : proxima;
            const QStringView valor = texto.sliced(i, fimDoValor - i).trimmed();
            if (!valor.isEmpty()) {
                folha(nome, semEntidades(valor));
                i = fimDoValor;
            } else if (const qsizetype depois = depoisDoFecho(texto, proxima, nome); depois > 0) {
                folha(nome, QString());  // <TAG></TAG>
                i = depois;
            } else {
                abre(nome);
            }
        }
    }

    void abre(const QString &nome)
    {
        const bool deCartao = nome == QLatin1String("CREDITCARDMSGSRSV1") || nome == QLatin1String("CCSTMTTRNRS")
                              || nome == QLatin1String("CCSTMTRS");
        if (deCartao)
            falha(QStringLiteral("O arquivo é um extrato de cartão de crédito, não de conta bancária. "
                                 "Para conciliar os recebimentos, exporte em OFX o extrato da conta "
                                 "corrente em que os clientes pagam."));
        if (nome == QLatin1String("STMTRS")) {
            m_emExtrato = true;
            m_conta = ExtratoBancario();
        } else if (m_emExtrato && nome == QLatin1String("BANKACCTFROM")) {
            m_emContaDeOrigem = true;
        } else if (m_emExtrato && nome == QLatin1String("STMTTRN")) {
            if (m_emTransacao)
                fecha(nome);  // a bank that leaves a transaction open: the next one closes it
            m_emTransacao = true;
            m_transacao = TransacaoEscrita();
        }
        m_abertos << nome;
    }

    void folha(const QString &nome, const QString &valor)
    {
        if (m_emTransacao) {
            Lancamento &l = m_transacao.lancamento;
            if (nome == QLatin1String("TRNTYPE"))
                l.tipo = valor;
            else if (nome == QLatin1String("DTPOSTED"))
                m_transacao.dtposted = valor;
            else if (nome == QLatin1String("TRNAMT"))
                m_transacao.trnamt = valor;
            else if (nome == QLatin1String("FITID"))
                l.id = valor;
            else if (nome == QLatin1String("NAME") && !valor.isEmpty())
                l.nome = valor;  // the transaction's own or its PAYEE's
            else if (nome == QLatin1String("MEMO"))
                l.memo = valor;
            else if (nome == QLatin1String("REFNUM"))
                l.refnum = valor;
            else if (nome == QLatin1String("CHECKNUM"))
                l.checknum = valor;
        } else if (m_emContaDeOrigem) {
            if (nome == QLatin1String("BANKID"))
                m_conta.banco = valor;
            else if (nome == QLatin1String("BRANCHID"))
                m_conta.agencia = valor;
            else if (nome == QLatin1String("ACCTID"))
                m_conta.conta = valor;
            else if (nome == QLatin1String("ACCTTYPE"))
                m_conta.tipoDeConta = valor;
        } else if (m_emExtrato && nome == QLatin1String("CURDEF")) {
            m_conta.moeda = valor;
        }
    }

    void fecha(const QString &nome)
    {
        const qsizetype onde = m_abertos.lastIndexOf(nome);
        if (onde < 0)
            return;  // a leaf's closing tag
        while (m_abertos.size() > onde)
            fechou(m_abertos.takeLast());
    }

    void fechou(const QString &nome)
    {
        if (nome == QLatin1String("STMTTRN") && m_emTransacao) {
            m_emTransacao = false;
            m_extrato.lancamentos << lancamento(m_transacao, m_extrato.lancamentos.size() + 1);
        } else if (nome == QLatin1String("BANKACCTFROM")) {
            m_emContaDeOrigem = false;
        } else if (nome == QLatin1String("STMTRS")) {
            m_emExtrato = false;
            tomaConta();
        } else if (nome == QLatin1String("OFX")) {
            m_fimDoOfx = true;
        }
    }

    // A file may hold the same account's statement in more than one piece; two accounts in one
    // file cannot be told apart later, so they are refused.
    void tomaConta()
    {
        if (m_temConta && m_conta.identificacao() != m_extrato.identificacao())
            falha(QStringLiteral("O arquivo traz extratos de mais de uma conta (%1 e %2). Exporte um "
                                 "arquivo para cada conta.")
                      .arg(m_extrato.identificacao(), m_conta.identificacao()));
        if (!m_temConta) {
            m_extrato.banco = m_conta.banco;
            m_extrato.agencia = m_conta.agencia;
            m_extrato.conta = m_conta.conta;
            m_extrato.tipoDeConta = m_conta.tipoDeConta;
            m_extrato.moeda = m_conta.moeda;
            m_temConta = true;
        }
    }

    static Lancamento lancamento(const TransacaoEscrita &escrita, qsizetype ordem)
    {
        Lancamento l = escrita.lancamento;
        l.data = dataEscrita(escrita.dtposted);
        if (!l.data.isValid())
            falha(QStringLiteral("A %1ª transação do arquivo não tem uma data que se possa ler (\"%2\").")
                      .arg(ordem).arg(escrita.dtposted)
                  + kRefaca);
        const auto valor = centavos(escrita.trnamt);
        if (!valor)
            falha(QStringLiteral("A %1ª transação do arquivo não tem um valor que se possa ler (\"%2\").")
                      .arg(ordem).arg(escrita.trnamt)
                  + kRefaca);
        l.centavos = *valor;
        // A debit written with a positive amount must not pass for money received.
        if (l.tipo.compare(u"DEBIT", Qt::CaseInsensitive) == 0 && l.centavos > 0)
            l.centavos = -l.centavos;
        return l;
    }

    QStringList m_abertos;  // the aggregates open, outermost first
    bool m_emExtrato = false;
    bool m_emContaDeOrigem = false;
    bool m_emTransacao = false;
    bool m_temConta = false;
    bool m_fimDoOfx = false;
    ExtratoBancario m_conta;  // the account of the statement being read
    TransacaoEscrita m_transacao;
    ExtratoBancario m_extrato;
};

}  // namespace

ExtratoBancario LeitorOfx::le(const QByteArray &conteudo)
{
    return LeituraDoOfx().le(textoDoArquivo(conteudo));
}
