#include "conciliacao.h"

#include "brcode.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace {

using Certeza = Conciliacao::Certeza;

// What in a credit's texts (MEMO, NAME, REFNUM, CHECKNUM) points at an open bill.
enum Indicio : unsigned {
    // The bill's receipt number (the PIX code's transaction id) or one of its nossos números,
    // as a whole token (bounded by what is no letter or digit), written as stored. A number
    // joined to digits by '.', ',', '/' or '-' (an amount, a date, an agency or an account with
    // its digit, a CNPJ) is never a receipt.
    Numero = 1,
    // The same number written with more or fewer zeros on the left, at least 4 digits left
    // without them: shorter ones (days, installments, bank codes) must be written as stored.
    // With thousands of bills every number of 4 to 6 digits is some bill's, so a stray one
    // (a document number) must be backed by the amount.
    NumeroSemZeros = 2,
    // The client's CNPJ or CPF (the alphanumeric CNPJ too), punctuation ignored on both sides.
    Documento = 4,
    // The payer's name (NAME, or MEMO where banks write it) resembles the client's RAZAOSOC:
    // see nomesParecidos.
    Nome = 8,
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
    {NumeroSemZeros, Valor::Igual, Certeza::Certo},
    // The client named by its CNPJ/CPF and the amount left to the cent.
    {Documento, Valor::Igual, Certeza::Certo},
    // The bill named, paid with fine and interest: the difference is shown.
    {Numero, Valor::Maior, Certeza::Certo},
    // The bill named, partly paid: proposed, never checked before the user confirms it.
    {Numero, Valor::Menor, Certeza::Certo},
    // The payer's name resembles the client's and the amount is what is left to the cent.
    {Nome, Valor::Igual, Certeza::Provavel},
    // The bill's number without its zeros, paid with more than is left: shown, not taken.
    {NumeroSemZeros, Valor::Maior, Certeza::Provavel},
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
    const bool ascii = std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() < 0x80; });
    return (ascii ? texto : BrCode::semAcentos(texto, INT_MAX)).toUpper();
}

bool letraOuDigito(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A letter or digit as compared: letters in capitals (only ASCII ones are read).
char16_t maiuscula(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u;
}

bool soDigitos(QStringView texto)
{
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), digito);
}

// Calls f(start, end, hasDigit) for each run of letters and digits of the text, in order.
template <typename F>
void porPalavra(const QString &texto, F f)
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
        f(i, fim, temDigito);
        i = fim;
    }
}

// The words of a name (without accents, in capitals) that tell who it is, in their order: no
// number, no single letter (the S and A of S/A), none of palavrasVazias.
QStringList palavrasDoNome(const QString &texto)
{
    QStringList palavras;
    porPalavra(texto, [&](qsizetype inicio, qsizetype fim, bool temDigito) {
        const QString palavra = texto.mid(inicio, fim - inicio);
        if (!temDigito && palavra.size() > 1 && !palavrasVazias().contains(palavra))
            palavras.append(palavra);
    });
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

// A hash of a text's letters and digits in capitals, the rest left out: each character
// shifted into one of two words, mixed at the end (cheaper than a product per character, and a
// CNPJ's 14 characters fit the two words whole).
quint64 chaveDeLetrasEDigitos(QStringView texto)
{
    quint64 palavras[2] = {0, 0};
    int n = 0;
    for (const QChar c : texto) {
        if (letraOuDigito(c)) {
            quint64 &p = palavras[n & 1];
            p = (p << 7 | (p >> 57)) ^ maiuscula(c);
            ++n;
        }
    }
    quint64 h = (palavras[0] ^ (palavras[1] * 0x9E3779B97F4A7C15ull)) + quint64(n);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
}

// A reference's key in the look-up: a number by its value, so that zeros on the left do not
// matter to the look-up; anything else (letters among the digits, 19 digits or more) by a hash
// of its letters and digits. Only letters and digits are read, in capitals, as the PIX
// transaction id carries the receipt number. Every hit is checked with mesmaReferencia.
quint64 chaveDeReferencia(QStringView texto)
{
    quint64 valor = 0;
    int significativos = 0;
    for (const QChar c : texto) {
        if (digito(c)) {
            if (significativos > 0 || c != u'0') {
                valor = valor * 10 + (c.unicode() - u'0');
                ++significativos;
            }
        } else if (letraOuDigito(c)) {
            significativos = INT_MAX;  // not a number
            break;
        }
    }
    if (significativos <= 18)
        return valor;
    return chaveDeLetrasEDigitos(texto) | (1ull << 63);
}

QString letrasEDigitos(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        if (letraOuDigito(c))
            r.append(QChar(maiuscula(c)));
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

// Whether a stored text's letters and digits, in capitals, are texto (a token or a document
// as the credit's texts were read).
bool mesmasLetrasEDigitos(QStringView guardado, const QString &texto)
{
    qsizetype j = 0;
    for (const QChar c : guardado) {
        if (!letraOuDigito(c))
            continue;
        if (j == texto.size() || texto[j] != QChar(maiuscula(c)))
            return false;
        ++j;
    }
    return j == texto.size();
}

// token as written in the credit (letters and digits, in capitals) against a stored receipt
// number or nosso número: Numero, NumeroSemZeros, or 0 for neither.
unsigned mesmaReferencia(const QString &token, const QString &guardada)
{
    if (mesmasLetrasEDigitos(guardada, token))
        return Numero;
    const QString guardadaLimpa = letrasEDigitos(guardada);
    if (!soDigitos(token) || !soDigitos(guardadaLimpa))
        return 0;
    const QStringView numero = semZerosAEsquerda(token);
    return numero.size() >= 4 && numero == semZerosAEsquerda(guardadaLimpa) ? unsigned(NumeroSemZeros) : 0u;
}

// A CNPJ or CPF's key, punctuation left out.
quint64 chaveDeDocumento(QStringView texto)
{
    return chaveDeLetrasEDigitos(texto);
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
        porPalavra(texto, [&](qsizetype i, qsizetype fim, bool temDigito) {
            const QStringView token = QStringView(texto).mid(i, fim - i);
            const bool juntoAntes = i >= 2 && juntaNumeros(texto[i - 1]) && digito(texto[i - 2]);
            const bool juntoDepois = fim + 1 < texto.size() && juntaNumeros(texto[fim]) && digito(texto[fim + 1]);
            if (temDigito && !(soDigitos(token) && (juntoAntes || juntoDepois)))
                referencias.append(token.toString());
        });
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
            qsizetype fim = i;
            int digitos = 0;
            for (; fim < texto.size() && (letraOuDigito(texto[fim]) || juntaNumeros(texto[fim])); ++fim)
                digitos += digito(texto[fim]);
            if (digitos < 2) {  // a word: no document ends without its two check digits
                i = fim;
                continue;
            }
            QString inteiro, parte;
            for (fim = i; fim < texto.size() && (letraOuDigito(texto[fim]) || juntaNumeros(texto[fim])); ++fim) {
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
        for (const QString *texto : {&credito.nome, &credito.memo, &credito.refnum, &credito.checknum}) {
            if (texto->isEmpty())
                continue;
            const QString limpo = comparavel(*texto);
            leReferencias(limpo);
            leDocumentos(limpo);
            if (texto == &credito.nome || texto == &credito.memo) {
                QStringList palavras = palavrasDoNome(limpo);
                if (!palavras.isEmpty())
                    nomes.append(palavras);
            }
        }
        referencias.removeDuplicates();
        documentos.removeDuplicates();
    }
};

// A bill a credit fits and the strongest row it fits.
struct Encaixe
{
    int cobranca;
    int regra;
    qint64 diferenca;
};

// The keys the credits hold, each with what the open bills with it are. Beside the table, a bit
// for each key's hash in a map of 8 kB, which stays in the processor's nearest cache: most
// bills hold no key of any credit, and their clear bit turns them away before the table is
// searched.
template <class Valor>
class PorChave
{
public:
    Valor &insere(quint64 chave)
    {
        const quint32 b = bit(chave);
        m_bits[b / 64] |= 1ull << (b % 64);
        return m_tabela[chave];
    }
    Valor *procura(quint64 chave)
    {
        const quint32 b = bit(chave);
        if (!(m_bits[b / 64] >> (b % 64) & 1))
            return nullptr;
        const auto it = m_tabela.find(chave);
        return it == m_tabela.end() ? nullptr : &*it;
    }
    Valor valor(quint64 chave) const { return m_tabela.value(chave); }
    bool vazia() const { return m_tabela.isEmpty(); }

private:
    static quint32 bit(quint64 chave) { return quint32((chave * 0x9E3779B97F4A7C15ull) >> 48); }

    std::array<quint64, 1024> m_bits{};
    QHash<quint64, Valor> m_tabela;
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
            m_porValor.insere(quint64(creditos[c].centavos));
            for (const QString &r : leituras[c].referencias)
                m_porReferencia.insere(chaveDeReferencia(r));
            for (const QString &d : leituras[c].documentos) {
                QList<ComDocumento> &mesmaChave = m_porDocumento.insere(chaveDeDocumento(d));
                if (std::none_of(mesmaChave.begin(), mesmaChave.end(),
                                 [&](const ComDocumento &e) { return e.documento == d; }))
                    mesmaChave.append({d, {}});
            }
        }
        const bool comReferencias = !m_porReferencia.vazia();
        const bool comDocumentos = !m_porDocumento.vazia();
        for (qsizetype i = 0; i < abertas.size(); ++i) {
            // The texts' characters lie apart from the bills: asked for some bills ahead, they
            // arrive while the amounts are worked out instead of being waited for.
            if (i + 16 < abertas.size()) {
                if (comReferencias)
                    __builtin_prefetch(abertas[i + 16].cobranca.pagina.constData());
                if (comDocumentos)
                    __builtin_prefetch(abertas[i + 16].cnpjCpf.constData());
            }
            const CobrancaEmAberto &aberta = abertas[i];
            const qint64 aPagar = aberta.centavosAPagar();
            m_aPagar[i] = aPagar;
            if (aPagar <= 0)
                continue;
            const int indice = int(i);
            guarda(m_porValor, quint64(aPagar), indice);
            if (comReferencias) {
                guarda(m_porReferencia, chaveDeReferencia(aberta.cobranca.pagina), indice);
                for (const QString &nossoNumero : aberta.nossosNumeros)
                    guarda(m_porReferencia, chaveDeReferencia(nossoNumero), indice);
            }
            if (comDocumentos && !aberta.cnpjCpf.isEmpty()) {
                if (QList<ComDocumento> *mesmaChave = m_porDocumento.procura(chaveDeDocumento(aberta.cnpjCpf))) {
                    for (ComDocumento &e : *mesmaChave) {
                        if (mesmasLetrasEDigitos(aberta.cnpjCpf, e.documento))
                            e.cobrancas.append(indice);
                    }
                }
            }
        }
    }

    qint64 aPagar(int cobranca) const { return m_aPagar[cobranca]; }

    // The open bills whose receipt number or nosso número is the token, each with how it is
    // (Numero, NumeroSemZeros or both).
    QList<std::pair<int, unsigned>> comReferencia(const QString &token) const
    {
        QList<std::pair<int, unsigned>> r;
        for (const int i : m_porReferencia.valor(chaveDeReferencia(token))) {
            const CobrancaEmAberto &a = m_abertas[i];
            unsigned como = mesmaReferencia(token, a.cobranca.pagina);
            for (const QString &nossoNumero : a.nossosNumeros)
                como |= mesmaReferencia(token, nossoNumero);
            if (como)
                r.append({i, como});
        }
        return r;
    }

    // The open bills of the clients with that CNPJ/CPF.
    QList<int> comDocumento(const QString &documento) const
    {
        for (const ComDocumento &e : m_porDocumento.valor(chaveDeDocumento(documento))) {
            if (e.documento == documento)
                return e.cobrancas;
        }
        return {};
    }

    QList<int> comValor(qint64 centavos) const { return m_porValor.valor(quint64(centavos)); }

    // The words of the bill's client's name, read once for each name.
    const QStringList &palavrasDoCliente(int cobranca)
    {
        const QString &razao = m_abertas[cobranca].razaoSocial;
        auto it = m_nomes.find(razao);
        if (it == m_nomes.end())
            it = m_nomes.insert(razao, palavrasDoNome(comparavel(razao)));
        return *it;
    }

private:
    static void guarda(PorChave<QList<int>> &tabela, quint64 chave, int cobranca)
    {
        QList<int> *cobrancas = tabela.procura(chave);
        if (cobrancas && (cobrancas->isEmpty() || cobrancas->constLast() != cobranca))
            cobrancas->append(cobranca);
    }

    // A CNPJ/CPF some credit holds and the open bills that have it; a list under each key,
    // though two documents hardly ever share one.
    struct ComDocumento
    {
        QString documento;
        QList<int> cobrancas;
    };

    const QList<CobrancaEmAberto> &m_abertas;
    std::vector<qint64> m_aPagar;
    PorChave<QList<int>> m_porValor;
    PorChave<QList<int>> m_porReferencia;
    PorChave<QList<ComDocumento>> m_porDocumento;
    QHash<QString, QStringList> m_nomes;
};

// Every open bill one credit fits, each with the strongest row it fits, strongest first (then
// the nearest amount, then the bills' order).
QList<Encaixe> encaixes(const Lancamento &credito, const Leitura &leitura, Indice &indice)
{
    std::vector<std::pair<int, unsigned>> indicios;  // a bill may come more than once
    for (const QString &token : leitura.referencias) {
        for (const auto &[i, como] : indice.comReferencia(token))
            indicios.push_back({i, como});
    }
    // The client's bills of other amounts only when none has the credit's (the last row).
    for (const QString &documento : leitura.documentos) {
        const QList<int> doCliente = indice.comDocumento(documento);
        const bool algumaIgual = std::any_of(doCliente.begin(), doCliente.end(),
                                             [&](int i) { return indice.aPagar(i) == credito.centavos; });
        for (const int i : doCliente) {
            if (!algumaIgual || indice.aPagar(i) == credito.centavos)
                indicios.push_back({i, Documento});
        }
    }
    if (!leitura.nomes.isEmpty()) {
        for (const int i : indice.comValor(credito.centavos)) {
            const QStringList &cliente = indice.palavrasDoCliente(i);
            if (std::any_of(leitura.nomes.begin(), leitura.nomes.end(),
                            [&](const QStringList &pagador) { return nomesParecidos(pagador, cliente); }))
                indicios.push_back({i, Nome});
        }
    }
    std::sort(indicios.begin(), indicios.end());
    QList<Encaixe> r;
    for (auto it = indicios.cbegin(); it != indicios.cend();) {
        const int cobranca = it->first;
        unsigned todos = 0;
        for (; it != indicios.cend() && it->first == cobranca; ++it)
            todos |= it->second;
        const qint64 aPagar = indice.aPagar(cobranca);
        const int regra = regraDe(todos, credito.centavos, aPagar);
        if (regra >= 0)
            r.append({cobranca, regra, credito.centavos - aPagar});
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
