#include "dadosdopagador.h"

#include <QRegularExpression>

bool DadosDoPagador::cepValido(const QString &cep)
{
    static const QRegularExpression formato(QStringLiteral("^[0-9]{5}-?[0-9]{3}$"));
    return cep.isEmpty() || formato.match(cep).hasMatch();
}

bool DadosDoPagador::emailValido(const QString &email)
{
    if (email.isEmpty())
        return true;
    // Blanks anywhere, including at the ends, are refused rather than trimmed: what is
    // stored is what the bank and the mail server will be given.
    static const QRegularExpression formato(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"));
    return formato.match(email).hasMatch();
}

QString DadosDoPagador::mensagemCep()
{
    return QStringLiteral("O CEP está incorreto! Informe os 8 dígitos, com ou sem o hífen (ex.: 01310-100).");
}

QString DadosDoPagador::mensagemEmail()
{
    return QStringLiteral("O E-mail está incorreto! Informe um endereço como nome@empresa.com.br, "
                          "com um só @ e sem espaços.");
}
