/*
 * Writes a bill's key as "COD_CLI/MES/ANO", trimming each part, and parses it back, rejecting any
 * text that does not fit that shape.
 */
#include "chavedacobranca.h"

#include <QRegularExpression>

QString ChaveDaCobranca::texto() const
{
    return codCli.trimmed() + u'/' + mes.trimmed() + u'/' + ano.trimmed();
}

std::optional<ChaveDaCobranca> ChaveDaCobranca::le(const QString &texto)
{
    static const QRegularExpression formato(QStringLiteral("^([0-9A-Z]+)/([0-9]{1,2})/([0-9]{4})$"));
    const QRegularExpressionMatch m = formato.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // "07" passes as month 7, but the key keeps the text as captured ("07", not "7"); 0 and 13
    // give none.
    const int mes = m.captured(2).toInt();
    if (mes < 1 || mes > 12)
        return std::nullopt;
    return ChaveDaCobranca{m.captured(1), m.captured(2), m.captured(3)};
}
