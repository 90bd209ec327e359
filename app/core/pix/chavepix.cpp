#include "chavepix.h"

#include <QRegularExpression>

namespace {

// The value a CNPJ character takes in its check digits: its code less that of '0', so that
// digits count as themselves and letters from 17 ('A') up.
int valor(QChar c)
{
    return c.unicode() - u'0';
}

// Modulo 11 over the characters with weights running down from the first to 2, starting
// again at 9 (a CNPJ's; a CPF's weights never get below 2).
int digito(const QString &base, int primeiroPeso)
{
    int soma = 0;
    int peso = primeiroPeso;
    for (const QChar c : base) {
        soma += valor(c) * peso;
        peso = peso == 2 ? 9 : peso - 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// The two check digits at the end of a CPF (first weight 10) or a CNPJ (first weight 5):
// each the modulo 11 of the characters before it, the second counting the first.
bool digitosConferem(const QString &numero, int primeiroPeso)
{
    // All characters equal pass the arithmetic but are no number of either kind.
    if (numero.count(numero.at(0)) == numero.size())
        return false;
    const QString base = numero.left(numero.size() - 2);
    const int d1 = digito(base, primeiroPeso);
    const int d2 = digito(base + QChar(u'0' + d1), primeiroPeso + 1);
    return valor(numero.at(numero.size() - 2)) == d1 && valor(numero.back()) == d2;
}

bool cpfValido(const QString &cpf)
{
    return digitosConferem(cpf, 10);
}

bool cnpjValido(const QString &cnpj)
{
    return digitosConferem(cnpj, 5);
}

QString semPontuacao(QString texto, const QString &sinais)
{
    for (const QChar s : sinais)
        texto.remove(s);
    return texto;
}

} // namespace

ChavePix::ChavePix(const QString &digitada)
{
    const QString chave = digitada.trimmed();
    static const QRegularExpression cpf(QStringLiteral("^(\\d{11}|\\d{3}\\.\\d{3}\\.\\d{3}-\\d{2})$"));
    static const QRegularExpression cnpj(
        QStringLiteral("^([0-9A-Z]{12}\\d{2}|[0-9A-Z]{2}\\.[0-9A-Z]{3}\\.[0-9A-Z]{3}/[0-9A-Z]{4}-\\d{2})$"));
    static const QRegularExpression telefone(QStringLiteral("^\\+55[1-9][1-9]\\d{8,9}$"));
    static const QRegularExpression email(
        QStringLiteral("^[A-Za-z0-9._%+\\-]+@[A-Za-z0-9\\-]+(\\.[A-Za-z0-9\\-]+)+$"));
    static const QRegularExpression uuid(QStringLiteral(
        "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));

    auto aceita = [this](Tipo tipo, const QString &texto) {
        m_tipo = tipo;
        m_texto = texto;
    };
    if (chave.isEmpty()) {
        m_problema = QStringLiteral("A chave PIX está vazia.");
    } else if (cpf.match(chave).hasMatch()) {
        const QString digitos = semPontuacao(chave, QStringLiteral(".-"));
        if (cpfValido(digitos)) {
            aceita(Tipo::Cpf, digitos);
        } else {
            m_problema = QStringLiteral("Os dígitos verificadores do CPF \"%1\" não conferem.").arg(chave);
            // Eleven bare digits may as well be a mobile phone with its area code, typed
            // without +55: the example is that phone when it is one.
            if (chave == digitos) {
                const QString comoTelefone = QStringLiteral("+55") + digitos;
                m_problema += QStringLiteral(" Onze dígitos são lidos como CPF; um telefone se escreve com +55 e o "
                                             "código de área (DDD), como %1.")
                                  .arg(telefone.match(comoTelefone).hasMatch() ? comoTelefone
                                                                               : QStringLiteral("+5561912345678"));
            }
        }
    } else if (cnpj.match(chave).hasMatch()) {
        const QString caracteres = semPontuacao(chave, QStringLiteral("./-"));
        if (cnpjValido(caracteres))
            aceita(Tipo::Cnpj, caracteres);
        else
            m_problema = QStringLiteral("Os dígitos verificadores do CNPJ \"%1\" não conferem.").arg(chave);
    } else if (chave.startsWith(QLatin1Char('+'))) {
        const QString numero = semPontuacao(chave, QStringLiteral(" ()-"));
        if (telefone.match(numero).hasMatch())
            aceita(Tipo::Telefone, numero);
        else
            m_problema = QStringLiteral("O telefone \"%1\" não está no formato +55, código de área (DDD) e "
                                        "número, como +5561912345678.").arg(chave);
    } else if (chave.contains(QLatin1Char('@'))) {
        if (email.match(chave).hasMatch())
            aceita(Tipo::Email, chave.toLower());
        else
            m_problema = QStringLiteral("O e-mail \"%1\" não é um endereço válido.").arg(chave);
    } else if (uuid.match(chave).hasMatch()) {
        aceita(Tipo::Aleatoria, chave.toLower());
    } else {
        m_problema = QStringLiteral("\"%1\" não é uma chave PIX: informe um CPF, um CNPJ, um telefone como "
                                    "+5561912345678, um e-mail ou uma chave aleatória.").arg(chave);
    }
    if (valida() && m_texto.size() > tamanhoMaximo) {
        m_problema = QStringLiteral("A chave PIX tem mais de %1 caracteres.").arg(tamanhoMaximo);
        m_tipo = Tipo::Invalida;
    }
    if (!valida())
        m_texto.clear();
}
