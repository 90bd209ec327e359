#include "conciliacao.h"

#include "brcode.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <climits>
#include <vector>

namespace {

using Certeza = Conciliacao::Certeza;

// What in a credit's texts (MEMO, NAME, REFNUM, CHECKNUM) points at an open bill.
enum Indicio : unsigned {
    // The bill's receipt number (the PIX code's transaction id) or one of its nossos números,
    // as a whole token: the same text, or the same number written with more or fewer zeros on
    // the left when at least 4 digits remain. Shorter numbers (days, installments, bank codes)
    // must be written as stored. A number joined to digits by '.', ',', '/' or '-' (an amount,
    // a date, an agency or an account with its digit, a CNPJ) is never a receipt.
    Numero = 1,
    // The client's CNPJ or CPF (the alphanumeric CNPJ too), punctuation ignored on both sides.
    Documento = 2,
    // The payer's name (NAME, or MEMO where banks write it) resembles the client's RAZAOSOC:
    // see nomesParecidos.
    Nome = 4,
};

// The credit against what is left to pay of the bill, to the cent.
enum class Valor { Igual, Maior, Menor, Diferente };

struct Regra
{
    unsigned indicio;
    Valor valor;
    Certeza certeza;
};

// The rules, strongest first. Each pair of a credit and an open bill takes the first row it
// fits; a credit goes to the bills of its strongest row, and when two or more bills share that
// row it is ambiguous: the user chooses. A credit that fits no row has no pair.
const Regra regras[] = {
    // The bill named, paid to the cent.
    {Numero, Valor::Igual, Certeza::Certo},
    // The client named by its CNPJ/CPF and the amount left to the cent.
    {Documento, Valor::Igual, Certeza::Certo},
    // The bill named, paid with fine and interest: the difference is shown.
    {Numero, Valor::Maior, Certeza::Certo},
    // The bill named, paid in part: proposed, never checked before the user confirms it.
    {Numero, Valor::Menor, Certeza::Certo},
    // The payer's name resembles the client's and the amount is what is left to the cent.
    {Nome, Valor::Igual, Certeza::Provavel},
    // The client named by its CNPJ/CPF, the amount not that of any of its open bills: its only
    // open bill is probable; when it has several, they all fit alike and the user chooses.
    {Documento, Valor::Diferente, Certeza::Provavel},
};
constexpr int numeroDeRegras = int(std::size(regras));

bool valorCabe(Valor valor, qint64 credito, qint64 aPagar)
{
    switch (valor) {
    case Valor::Igual: return credito == aPagar;
    case Valor::Maior: return credito > aPagar;
    case Valor::Menor: return credito < aPagar;
    case Valor::Diferente: return credito != aPagar;
    }
    return false;
}

// The first row a credit and a bill fit, -1 for none.
int regraDe(unsigned indicios, qint64 credito, qint64 aPagar)
{
    for (int r = 0; r < numeroDeRegras; ++r) {
        if ((indicios & regras[r].indicio) && valorCabe(regras[r].valor, credito, aPagar))
            return r;
    }
    return -1;
}

// Words of a name that say nothing of who paid: company types, joining words, and what banks
// write around the payer's name on a transfer.
const QSet<QString> &palavrasVazias()
{
    static const QSet<QString> palavras = [] {
        const QStringList lista = QStringLiteral(
            "LTDA LTD ME EPP EIRELI SA CIA MEI SS DE DA DO DAS DOS EM "
            "PIX TED DOC TEF RECEBIDO RECEBIDA RECEB TRANSF TRANSFER TRANSFERENCIA CREDITO CRED "
            "DEPOSITO DEP PAGAMENTO PAGTO PGTO PAG REMETENTE ORIGEM QRCODE QR CODE INTERNET CNPJ "
            "CPF RECIBO REF ENTRE CONTAS MESMA TITULARIDADE OUTRA INSTITUICAO").split(u' ');
        return QSet<QString>(lista.begin(), lista.end());
    }();
    return palavras;
}

// A text without accents, in capitals: how names and references are compared.
QString comparavel(const QString &texto)
{
    return BrCode::semAcentos(texto, INT_MAX).toUpper();
}

bool letraOuDigito(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool soDigitos(QStringView texto)
{
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), digito);
}

// The words of a name that tell who it is, in their order: no number, no single letter (the
// S and A of S/A), none of palavrasVazias.
QStringList palavrasDoNome(const QString &nome)
{
    QStringList palavras;
    const QString texto = comparavel(nome);
    for (qsizetype i = 0; i < texto.size();) {
        if (!letraOuDigito(texto[i])) {
            ++i;
            continue;
        }
        qsizetype fim = i;
        bool temDigito = false;
        while (fim < texto.size() && letraOuDigito(texto[fim]))
            temDigito |= digito(texto[fim++]);
        const QString palavra = texto.mid(i, fim - i);
        if (!temDigito && palavra.size() > 1 && !palavrasVazias().contains(palavra))
            palavras.append(palavra);
        i = fim;
    }
    return palavras;
}

bool palavraEncontrada(const QString &palavra, bool podeEstarCortada, const QStringList &outras)
{
    for (const QString &outra : outras) {
        if (outra == palavra || (podeEstarCortada && outra.startsWith(palavra)))
            return true;
    }
    return false;
}

// Every word of a among b's; a's last word may be cut short (the razão social holds 29
// characters, banks cut the payer's name too). One word alone (a first name, a surname) is too
// common to tell a client by: it must then be the whole of the other name.
bool contidoEm(const QStringList &a, const QStringList &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a.size() == 1)
        return b.size() == 1 && (a[0] == b[0] || b[0].startsWith(a[0]));
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!palavraEncontrada(a[i], i == a.size() - 1, b))
            return false;
    }
    return true;
}

// Whether the payer's name and the client's are the same one's: the words of the shorter name
// all found among the other's.
bool nomesParecidos(const QStringList &pagador, const QStringList &cliente)
{
    if (pagador.size() <= cliente.size() && contidoEm(pagador, cliente))
        return true;
    return cliente.size() <= pagador.size() && contidoEm(cliente, pagador);
}

// A reference's key in the look-up: a number by its value, so that zeros on the left do not
// matter to the look-up; anything else (letters among the digits, 19 digits or more) by a hash
// of its letters and digits. Only letters and digits are read, in capitals, as the PIX
// transaction id carries the receipt number. Every hit is checked with mesmaReferencia.
quint64 chaveDeReferencia(QStringView texto)
{
    quint64 valor = 0;
    quint64 hash = 14695981039346656037ull;
    int significativos = 0;
    bool numero = true;
    for (const QChar c : texto) {
        if (!letraOuDigito(c))
            continue;
        const char16_t u = c.toUpper().unicode();
        hash = (hash ^ u) * 1099511628211ull;
        if (!digito(c)) {
            numero = false;
        } else if (numero && (significativos > 0 || u != u'0')) {
            valor = valor * 10 + (u - u'0');
            ++significativos;
        }
    }
    if (numero && significativos <= 18)
        return valor;
    return hash | (1ull << 63);
}

QString letrasEDigitos(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        if (letraOuDigito(c))
            r.append(c.toUpper());
    }
    return r;
}

QStringView semZerosAEsquerda(QStringView numero)
{
    qsizetype i = 0;
    while (i < numero.size() && numero[i] == u'0')
        ++i;
    return numero.mid(i);
}

// token as written in the credit (letters and digits, in capitals) against a stored receipt
// number or nosso número.
bool mesmaReferencia(const QString &token, const QString &guardada)
{
    const QString guardadaLimpa = letrasEDigitos(guardada);
    if (guardadaLimpa.isEmpty())
        return false;
    if (token == guardadaLimpa)
        return true;
    if (!soDigitos(token) || !soDigitos(guardadaLimpa))
        return false;
    const QStringView numero = semZerosAEsquerda(token);
    return numero.size() >= 4 && numero == semZerosAEsquerda(guardadaLimpa);
}

// A CNPJ or CPF's key: a hash of its letters and digits in capitals, punctuation left out.
quint64 chaveDeDocumento(QStringView texto)
{
    quint64 hash = 14695981039346656037ull;
    for (const QChar c : texto) {
        if (letraOuDigito(c))
            hash = (hash ^ c.toUpper().unicode()) * 1099511628211ull;
    }
    return hash;
}

// A CPF (11 digits) or a CNPJ (12 letters or digits and two check digits), punctuation out.
bool pareceDocumento(const QString &texto)
{
    if (texto.size() == 11)
        return soDigitos(texto);
    return texto.size() == 14 && digito(texto[12]) && digito(texto[13]);
}

bool juntaNumeros(QChar c)
{
    return c == u'.' || c == u',' || c == u'/' || c == u'-';
}

// What one credit's texts say, read once.
struct Leitura
{
    QStringList referencias;  // tokens with a digit, in capitals: receipt numbers, nossos números
    QStringList documentos;   // CNPJ/CPF, letters and digits in capitals
    QList<QStringList> nomes; // the words of NAME and of MEMO, each apart

    void leReferencias(const QString &texto)
    {
        for (qsizetype i = 0; i < texto.size();) {
            if (!letraOuDigito(texto[i])) {
                ++i;
                continue;
            }
            qsizetype fim = i;
            bool temDigito = false;
            while (fim < texto.size() && letraOuDigito(texto[fim]))
                temDigito |= digito(texto[fim++]);
            const QStringView token = QStringView(texto).mid(i, fim - i);
            const bool juntoAntes = i >= 2 && juntaNumeros(texto[i - 1]) && digito(texto[i - 2]);
            const bool juntoDepois = fim + 1 < texto.size() && juntaNumeros(texto[fim]) && digito(texto[fim + 1]);
            if (temDigito && !(soDigitos(token) && (juntoAntes || juntoDepois)))
                referencias.append(token.toString());
            i = fim;
        }
    }

    // A run of letters, digits and the marks a CNPJ/CPF is written with; the run without its
    // marks, and each of its parts, may be one.
    void leDocumentos(const QString &texto)
    {
        for (qsizetype i = 0; i < texto.size();) {
            if (!letraOuDigito(texto[i])) {
                ++i;
                continue;
            }
            QString inteiro, parte;
            qsizetype fim = i;
            for (; fim < texto.size() && (letraOuDigito(texto[fim]) || juntaNumeros(texto[fim])); ++fim) {
                if (letraOuDigito(texto[fim])) {
                    inteiro.append(texto[fim]);
                    parte.append(texto[fim]);
                } else {
                    if (parte != inteiro && pareceDocumento(parte))
                        documentos.append(parte);
                    parte.clear();
                }
            }
            if (pareceDocumento(inteiro))
                documentos.append(inteiro);
            if (parte != inteiro && pareceDocumento(parte))
                documentos.append(parte);
            i = fim;
        }
    }

    explicit Leitura(const Lancamento &credito)
    {
        for (const QString *texto : {&credito.memo, &credito.nome, &credito.refnum, &credito.checknum}) {
            if (texto->isEmpty())
                continue;
            const QString limpo = comparavel(*texto);
            leReferencias(limpo);
            leDocumentos(limpo);
        }
        referencias.removeDuplicates();
        documentos.removeDuplicates();
        for (const QString *texto : {&credito.nome, &credito.memo}) {
            QStringList palavras = palavrasDoNome(*texto);
            if (!palavras.isEmpty())
                nomes.append(palavras);
        }
    }
};

// A bill a credit fits and the strongest row it fits.
struct Encaixe
{
    int cobranca;
    int regra;
    qint64 diferenca;
};

// The open bills looked up by what the credits hold: one pass over the bills keeps, for each
// amount, reference and CNPJ/CPF some credit holds, the open bills that have it. The tables
// start with the credits' keys, so each bill is looked up in them and nothing else is stored.
class Indice
{
public:
    Indice(const QList<Leitura> &leituras, const QList<Lancamento> &creditos,
           const QList<CobrancaEmAberto> &abertas)
        : m_abertas(abertas), m_aPagar(abertas.size())
    {
        for (qsizetype c = 0; c < creditos.size(); ++c) {
            m_porValor.insert(creditos[c].centavos, {});
            for (const QString &r : leituras[c].referencias)
                m_porReferencia.insert(chaveDeReferencia(r), {});
            for (const QString &d : leituras[c].documentos)
                m_porDocumento.insert(chaveDeDocumento(d), {});
        }
        for (qsizetype i = 0; i < abertas.size(); ++i) {
            const CobrancaEmAberto &aberta = abertas[i];
            const qint64 aPagar = aberta.centavosAPagar();
            m_aPagar[i] = aPagar;
            if (aPagar <= 0)
                continue;
            const int indice = int(i);
            guarda(m_porValor, aPagar, indice);
            if (!m_porReferencia.isEmpty()) {
                guarda(m_porReferencia, chaveDeReferencia(aberta.cobranca.pagina), indice);
                for (const QString &nossoNumero : aberta.nossosNumeros)
                    guarda(m_porReferencia, chaveDeReferencia(nossoNumero), indice);
            }
            if (!m_porDocumento.isEmpty() && !aberta.cnpjCpf.isEmpty())
                guarda(m_porDocumento, chaveDeDocumento(aberta.cnpjCpf), indice);
        }
    }

    qint64 aPagar(int cobranca) const { return m_aPagar[cobranca]; }

    // The open bills whose receipt number or nosso número is the token.
    QList<int> comReferencia(const QString &token) const
    {
        QList<int> r;
        for (const int i : m_porReferencia.value(chaveDeReferencia(token))) {
            const CobrancaEmAberto &a = m_abertas[i];
            if (mesmaReferencia(token, a.cobranca.pagina)
                || std::any_of(a.nossosNumeros.begin(), a.nossosNumeros.end(),
                               [&](const QString &n) { return mesmaReferencia(token, n); }))
                r.append(i);
        }
        return r;
    }

    // The open bills of the clients with that CNPJ/CPF.
    QList<int> comDocumento(const QString &documento) const
    {
        QList<int> r;
        for (const int i : m_porDocumento.value(chaveDeDocumento(documento))) {
            if (letrasEDigitos(m_abertas[i].cnpjCpf) == documento)
                r.append(i);
        }
        return r;
    }

    const QList<int> comValor(qint64 centavos) const { return m_porValor.value(centavos); }

    // The words of the bill's client's name, read once for each name.
    const QStringList &palavrasDoCliente(int cobranca)
    {
        const QString &razao = m_abertas[cobranca].razaoSocial;
        auto it = m_nomes.find(razao);
        if (it == m_nomes.end())
            it = m_nomes.insert(razao, palavrasDoNome(razao));
        return *it;
    }

private:
    template <class Chave>
    static void guarda(QHash<Chave, QList<int>> &tabela, Chave chave, int cobranca)
    {
        const auto it = tabela.find(chave);
        if (it != tabela.end() && (it->isEmpty() || it->constLast() != cobranca))
            it->append(cobranca);
    }

    const QList<CobrancaEmAberto> &m_abertas;
    std::vector<qint64> m_aPagar;
    QHash<qint64, QList<int>> m_porValor;
    QHash<quint64, QList<int>> m_porReferencia;
    QHash<quint64, QList<int>> m_porDocumento;
    QHash<QString, QStringList> m_nomes;
};

// Every open bill one credit fits, each with the strongest row it fits, strongest first (then
// the nearest amount, then the bills' order).
QList<Encaixe> encaixes(const Lancamento &credito, const Leitura &leitura, Indice &indice)
{
    QHash<int, unsigned> indicios;
    for (const QString &token : leitura.referencias) {
        for (const int i : indice.comReferencia(token))
            indicios[i] |= Numero;
    }
    for (const QString &documento : leitura.documentos) {
        for (const int i : indice.comDocumento(documento))
            indicios[i] |= Documento;
    }
    if (!leitura.nomes.isEmpty()) {
        for (const int i : indice.comValor(credito.centavos)) {
            const QStringList &cliente = indice.palavrasDoCliente(i);
            if (std::any_of(leitura.nomes.begin(), leitura.nomes.end(),
                            [&](const QStringList &pagador) { return nomesParecidos(pagador, cliente); }))
                indicios[i] |= Nome;
        }
    }
    QList<Encaixe> r;
    for (auto it = indicios.cbegin(); it != indicios.cend(); ++it) {
        const qint64 aPagar = indice.aPagar(it.key());
        const int regra = regraDe(it.value(), credito.centavos, aPagar);
        if (regra >= 0)
            r.append({it.key(), regra, credito.centavos - aPagar});
    }
    std::sort(r.begin(), r.end(), [](const Encaixe &a, const Encaixe &b) {
        if (a.regra != b.regra)
            return a.regra < b.regra;
        if (std::abs(a.diferenca) != std::abs(b.diferenca))
            return std::abs(a.diferenca) < std::abs(b.diferenca);
        return a.cobranca < b.cobranca;
    });
    return r;
}

} // namespace

// Each bill goes to one credit at most, the strongest claims first: row by row of the rules,
// a credit with one bill of that row still free takes it (in the statement's order, so that of
// two credits equally sure of one bill the first pays it), again until none does, since a bill
// taken may leave another credit with one; a credit with two or more free bills on the row is
// ambiguous and holds them from weaker claims. A credit whose bills of a row were all taken
// falls to its next row; one whose every bill went to others is ambiguous over them, so that
// the user sees the bill it fits is paid by another credit (a payment made twice, or the wrong
// one of two).
QList<Conciliacao::Proposta> Conciliacao::propoe(const QList<Lancamento> &creditos,
                                                 const QList<CobrancaEmAberto> &abertas)
{
    QList<Leitura> leituras;
    leituras.reserve(creditos.size());
    for (const Lancamento &credito : creditos)
        leituras.append(Leitura(credito));
    Indice indice(leituras, creditos, abertas);

    QList<QList<Encaixe>> todos(creditos.size());
    std::vector<QList<int>> creditosDaRegra(numeroDeRegras);
    for (qsizetype c = 0; c < creditos.size(); ++c) {
        todos[c] = encaixes(creditos[c], leituras[c], indice);
        int anterior = -1;
        for (const Encaixe &e : std::as_const(todos[c])) {
            if (e.regra != anterior)
                creditosDaRegra[e.regra].append(int(c));
            anterior = e.regra;
        }
    }

    QList<Proposta> propostas(creditos.size());
    std::vector<bool> decidido(creditos.size(), false);
    QSet<int> ocupadas;
    const auto livres = [&](int c, int regra) {
        QList<int> r;
        for (const Encaixe &e : std::as_const(todos[c])) {
            if (e.regra == regra && !ocupadas.contains(e.cobranca))
                r.append(e.cobranca);
        }
        return r;
    };
    const auto toma = [&](int c, int regra, int cobranca) {
        Proposta &p = propostas[c];
        p.certeza = regras[regra].certeza;
        p.proposta = cobranca;
        p.diferenca = creditos[c].centavos - indice.aPagar(cobranca);
        p.candidatos = {cobranca};
        for (const Encaixe &e : std::as_const(todos[c])) {
            if (e.cobranca != cobranca)
                p.candidatos.append(e.cobranca);
        }
        ocupadas.insert(cobranca);
        decidido[c] = true;
    };
    for (int regra = 0; regra < numeroDeRegras; ++regra) {
        for (bool tomou = true; tomou;) {
            tomou = false;
            for (const int c : creditosDaRegra[regra]) {
                if (decidido[c])
                    continue;
                const QList<int> cobrancas = livres(c, regra);
                if (cobrancas.size() == 1) {
                    toma(c, regra, cobrancas[0]);
                    tomou = true;
                }
            }
        }
        for (const int c : creditosDaRegra[regra]) {
            if (decidido[c])
                continue;
            const QList<int> cobrancas = livres(c, regra);
            if (cobrancas.size() == 1) {
                toma(c, regra, cobrancas[0]);  // left with one by the bills held just before
            } else if (cobrancas.size() > 1) {
                propostas[c].certeza = Certeza::Ambiguo;
                propostas[c].candidatos = cobrancas;
                for (const int i : cobrancas)
                    ocupadas.insert(i);
                decidido[c] = true;
            }
        }
    }
    for (qsizetype c = 0; c < creditos.size(); ++c) {
        if (decidido[c] || todos[c].isEmpty())
            continue;
        propostas[c].certeza = Certeza::Ambiguo;
        for (const Encaixe &e : std::as_const(todos[c]))
            propostas[c].candidatos.append(e.cobranca);
    }
    return propostas;
}

QString Conciliacao::texto(Certeza certeza)
{
    switch (certeza) {
    case Certeza::Certo: return QStringLiteral("certo");
    case Certeza::Provavel: return QStringLiteral("provável");
    case Certeza::Ambiguo: return QStringLiteral("ambíguo");
    case Certeza::SemPar: return QStringLiteral("sem par");
    }
    return {};
}
