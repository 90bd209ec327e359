/*
 * Shared helpers for the windows. It defines the program-wide variables the windows pass values
 * through, and message and question boxes shown through Dialogs::current() and titled with
 * UsuarioAtual. It also holds month names and numbers drawn from one twelve-entry table,
 * zero-padding and text-splitting routines, CNPJ check-digit validation, and a wait that keeps
 * events flowing. Every month routine goes through nomesDosMeses, so its spellings are the ones
 * callers are compared against and receive.
 */
#include "fFunc.h"

#include "dialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>
#include <QRegularExpression>
#include <algorithm>
#include <array>

QString UsuarioAtual;
QString NivelAtual;
QString SenhaDigitada;
QString RespostaDaPesquisa;
QString TextoMensagem;
QString CodigoNovo;
int TotalRegistros = 0;
QString TituloSistema;
QString NomeEmpresa;

namespace {

const std::array<QString, 12> nomesDosMeses = {
    QStringLiteral("Janeiro"),  QStringLiteral("Fevereiro"), QStringLiteral("Março"),
    QStringLiteral("Abril"),    QStringLiteral("Maio"),      QStringLiteral("Junho"),
    QStringLiteral("Julho"),    QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
    QStringLiteral("Outubro"),  QStringLiteral("Novembro"),  QStringLiteral("Dezembro"),
};

// The match is exact and case-sensitive. January is 0, and a name not found gives -1.
int indiceDoMes(const QString &nMes)
{
    for (int i = 0; i < 12; ++i) {
        if (nomesDosMeses[i] == nMes)
            return i;
    }
    return -1;
}

// Value of one CNPJ character in the check-digit sums: its code minus 48, so digits keep
// their values and the letters of an alphanumeric CNPJ count as 17 ('A') to 42 ('Z').
int valorCNPJ(QChar c)
{
    return c.unicode() - '0';
}

// Weights run from pesoInicial down to 2 and then restart at 9. Starting at 5, the twelve base
// characters get 5,4,3,2,9,8,7,6,5,4,3,2. A remainder of 0 or 1 gives digit 0; any other remainder
// r gives 11 - r, so remainder 3 gives 8.
int digitoVerificador(const QString &base, int pesoInicial)
{
    int soma = 0;
    int peso = pesoInicial;
    for (QChar c : base) {
        soma += valorCNPJ(c) * peso;
        peso = peso == 2 ? 9 : peso - 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

void Mensagem(const QString &texto, int tipo)
{
    using Icon = Dialogs::Icon;
    Icon icone;
    QString palavra;
    switch (tipo) {
    case 1: icone = Icon::Error; palavra = QStringLiteral("Erro "); break;
    case 2: icone = Icon::Information; palavra = QStringLiteral("Informação "); break;
    case 3: icone = Icon::Warning; palavra = QStringLiteral("Atenção "); break;
    case 4: icone = Icon::Error; palavra = QStringLiteral("Atenção "); break;
    default: return;
    }
    Dialogs::current().message(icone, palavra + UsuarioAtual, texto);
}

bool Confirma(const QString &texto, int tipo)
{
    return Dialogs::current().question(QStringLiteral("Atenção ") + UsuarioAtual, texto, tipo == 1);
}

QString NomeDoMes(int mes)
{
    // A month outside 1 to 12 gives an empty text.
    return mes >= 1 && mes <= 12 ? nomesDosMeses[mes - 1] : QString();
}

bool ValidaMes(const QString &nMes)
{
    return indiceDoMes(nMes) >= 0;
}

QString AjustaMes(const QString &texto)
{
    const QString nome = texto.trimmed();
    for (const QString &mes : nomesDosMeses) {
        if (mes.compare(nome, Qt::CaseInsensitive) == 0)
            return mes;
    }
    // A text that names no month comes back untrimmed, exactly as passed.
    return texto;
}

QString RetornaNumeroMes(const QString &nMes)
{
    const int i = indiceDoMes(nMes);
    // "Março" gives "03". A name in other letter case gives empty, because indiceDoMes compares
    // exactly.
    return i < 0 ? QString() : NumeroComZeros(i + 1, 2);
}

QString DataPorExtenso(const QDate &data)
{
    // Day 5 of month 3 gives "05 de Março de " followed by the four-digit year.
    return NumeroComZeros(data.day(), 2) + QStringLiteral(" de ") + NomeDoMes(data.month())
        + QStringLiteral(" de ") + QString::number(data.year());
}

QString NumeroComZeros(int numero, int digitos)
{
    // As "%.*d" does: the sign, then at least that many digits.
    const QString algarismos = QString::number(qAbs(qint64(numero))).rightJustified(digitos, QLatin1Char('0'));
    return numero < 0 ? QLatin1Char('-') + algarismos : algarismos;
}

QString CompletaZerosEsquerda(int tamanho, const QString &texto)
{
    // A text longer than tamanho is returned whole, not cut.
    return texto.rightJustified(tamanho, QLatin1Char('0'));
}

QString CompletaDireita(int tamanho, const QString &preenchimento, const QString &texto)
{
    const int falta = tamanho - int(texto.size());
    // The fill is repeated once per missing character. A two-character fill for 2 missing
    // therefore adds 4 characters.
    return falta > 0 ? texto + preenchimento.repeated(falta) : texto;
}

QString TextoDepoisDe(const QString &texto, QChar caractere)
{
    const qsizetype i = texto.indexOf(caractere);
    // When the character is absent, TextoDepoisDe gives an empty text, while TextoAntesDe below
    // gives the whole text.
    return i < 0 ? QString() : texto.mid(i + 1);
}

QString TextoAntesDe(const QString &texto, QChar caractere)
{
    const qsizetype i = texto.indexOf(caractere);
    return i < 0 ? texto : texto.left(i);
}

QString EscolheTexto(bool condicao, const QString &a, const QString &b)
{
    return condicao ? a : b;
}

bool ValidaCNPJ(const QString &texto)
{
    // Blanks and control characters at the ends do not count toward the length, but the
    // characters are read from the start of the text as passed.
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    // Any code at or below the blank (32), including tabs and line ends, counts as an end
    // character to skip.
    while (inicio < fim && texto.at(inicio).unicode() <= ' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= ' ')
        --fim;
    if (fim - inicio != 14)
        return false;

    // A CNPJ is 12 characters of A-Z or 0-9 followed by two check digits. Anything else
    // (punctuation, small letters, blanks inside) has no valid check digits.
    static const QRegularExpression formato(QStringLiteral("^[0-9A-Z]{12}[0-9]{2}$"));
    const QString cnpj = texto.left(14);
    if (!formato.match(cnpj).hasMatch())
        return false;

    const int c1 = digitoVerificador(cnpj.left(12), 5);
    // The second check digit is computed over the twelve base characters followed by the first
    // check digit, with weights starting at 6.
    const int c2 = digitoVerificador(cnpj.left(12) + QChar(u'0' + c1), 6);
    // Because the format test passed, both check characters are digits, so valorCNPJ gives their
    // numeric value.
    return c1 == valorCNPJ(cnpj.at(12)) && c2 == valorCNPJ(cnpj.at(13));
}

void Espera(int segundos)
{
    const qint16 contagem = static_cast<qint16>(segundos);
    const QDateTime limite = QDateTime::currentDateTime().addSecs(contagem);
    // A local event loop keeps the windows alive without spinning the processor.
    do {
        QEventLoop loop;
        const qint64 falta = QDateTime::currentDateTime().msecsTo(limite);
        // Each pass waits at most 100 ms, or until just past the limit. The loop therefore returns
        // within about 100 ms after the limit, and the windows are serviced throughout.
        QTimer::singleShot(std::clamp<qint64>(falta + 1, 1, 100), &loop, &QEventLoop::quit);
        loop.exec();
    } while (QDateTime::currentDateTime() <= limite);
}

QString VersaoDoPrograma()
{
    static const QRegularExpression quatroPartes(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"));
    const QString versao = QCoreApplication::applicationVersion();
    // Any version that is not exactly four dot-separated numbers is reported as empty.
    return quatroPartes.match(versao).hasMatch() ? versao : QString();
}
