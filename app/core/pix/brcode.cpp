#include "brcode.h"

#include "formatovalor.h"

namespace BrCode {

namespace {

// One field: its id, its length in two digits and its value.
QString campo(const char *id, const QString &valor)
{
    return QLatin1String(id) + QStringLiteral("%1").arg(valor.size(), 2, 10, QLatin1Char('0')) + valor;
}

// The transaction id takes letters and digits only, at most 25; "***" stands for none.
QString referencia(const QString &txid)
{
    QString r;
    for (const QChar c : txid) {
        if (c.unicode() < 128 && c.isLetterOrNumber())
            r.append(c);
    }
    r.truncate(25);
    return r.isEmpty() ? QStringLiteral("***") : r;
}

} // namespace

quint16 crc16(const QByteArray &dados)
{
    quint16 crc = 0xFFFF;
    for (const char byte : dados) {
        crc ^= quint16(quint8(byte)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QString semAcentos(const QString &texto, int maximo)
{
    QString limpo;
    // Decomposed, an accented letter is the letter followed by its marks, which are left out.
    for (const QChar c : texto.normalized(QString::NormalizationForm_KD)) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            limpo.append(c);
    }
    return limpo.simplified().left(maximo).trimmed();
}

QString payload(const Dados &d)
{
    const qint64 centavos = EmCentavos(d.valor);
    const QString nome = semAcentos(d.nome, 25);
    const QString cidade = semAcentos(d.cidade, 15);
    if (d.chave.isEmpty() || centavos <= 0 || nome.isEmpty() || cidade.isEmpty())
        return {};
    const QString valor = QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
    QString p = campo("00", QStringLiteral("01"))
        + campo("26", campo("00", QStringLiteral("br.gov.bcb.pix")) + campo("01", d.chave))
        + campo("52", QStringLiteral("0000"))
        + campo("53", QStringLiteral("986"))
        + campo("54", valor)
        + campo("58", QStringLiteral("BR"))
        + campo("59", nome)
        + campo("60", cidade)
        + campo("62", campo("05", referencia(d.txid)))
        + QStringLiteral("6304");
    return p + QStringLiteral("%1").arg(crc16(p.toLatin1()), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace BrCode
