/*
 * Describes one fixed-position field of a CNAB remessa line and formats a value to exactly its
 * width. Numbers and amounts are right-aligned over zeros, dates are written as ddMMyyyy, text is
 * upper-cased without accents and padded with spaces, and constants are written as given. The
 * factory functions build each kind; a value too long for its field throws ErroDeCnab, naming the
 * field by its Portuguese label.
 */
#include "campocnab.h"

#include "brcode.h"
#include "errodecnab.h"

#include <QDate>
#include <QHash>

namespace {

CampoCnab campo(const QString &nome, int inicio, int tamanho, CampoCnab::Tipo tipo,
                const QString &constante = {})
{
    return CampoCnab{nome, inicio, tamanho, tipo, constante};
}

[[noreturn]] void naoCabe(const CampoCnab &c, const QString &texto)
{
    // The message shows the value as typed, before cleaning, so the user can find it in the
    // register.
    throw ErroDeCnab(QStringLiteral("O dado \"%1\" (%2) não cabe nas %3 posições que o banco "
                                    "reserva para ele no arquivo. Corrija o cadastro da conta "
                                    "de cobrança ou do título.")
                         .arg(texto, c.rotulo())
                         .arg(c.tamanho));
}

// Digits (and the letters of the alphanumeric CNPJ) right-aligned over zeros.
QString aDireita(const CampoCnab &c, const QString &texto)
{
    QString limpo;
    // Upper-casing first keeps lowercase letters of an alphanumeric CNPJ. Punctuation is dropped,
    // so "12.345" becomes "12345".
    for (const QChar ch : texto.toUpper()) {
        if (ch.isDigit() || (ch >= u'A' && ch <= u'Z'))
            limpo.append(ch);
    }
    // Overflow throws rather than truncating, since cutting digits would silently change the
    // number.
    if (limpo.size() > c.tamanho)
        naoCabe(c, texto);
    return limpo.rightJustified(c.tamanho, u'0');
}

} // namespace

QString CampoCnab::rotulo() const
{
    static const QHash<QString, QString> rotulos = {
        {QStringLiteral("agencia"), QStringLiteral("agência")},
        {QStringLiteral("conta"), QStringLiteral("conta")},
        {QStringLiteral("convenio"), QStringLiteral("convênio")},
        {QStringLiteral("carteira"), QStringLiteral("carteira")},
        {QStringLiteral("variacaoCarteira"), QStringLiteral("variação da carteira")},
        {QStringLiteral("codigoDeTransmissao"), QStringLiteral("código de transmissão")},
        {QStringLiteral("inscricao"), QStringLiteral("CNPJ do escritório")},
        {QStringLiteral("numeroRemessa"), QStringLiteral("número da remessa")},
        {QStringLiteral("nossoNumero"), QStringLiteral("nosso número")},
        {QStringLiteral("usoEmpresa"), QStringLiteral("identificação da cobrança")},
        {QStringLiteral("pagadorInscricao"), QStringLiteral("CPF/CNPJ do pagador")},
        {QStringLiteral("valor"), QStringLiteral("valor")},
    };
    // An unknown name falls back to the name itself.
    return rotulos.value(nome, nome);
}

QString CampoCnab::formata(const QVariant &valor) const
{
    switch (tipo) {
    case Tipo::Constante:
        return constante;
    case Tipo::Numerico:
        return aDireita(*this, valor.toString());
    case Tipo::Valor:
        // A negative amount throws, since its sign has no place in a zero-filled field. For
        // example, 1350 in 13 positions gives "0000000001350".
        if (valor.toLongLong() < 0)
            naoCabe(*this, valor.toString());
        return aDireita(*this, QString::number(valor.toLongLong()));
    case Tipo::Data: {
        const QDate d = valor.toDate();
        // An invalid or null date is written as eight zeros.
        return d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QString(8, u'0');
    }
    case Tipo::Alfanumerico:
        // leftJustified only pads to tamanho; it never truncates.
        return BrCode::semAcentos(valor.toString(), tamanho).toUpper().leftJustified(tamanho, u' ');
    }
    // Reached only for a tipo outside the enum, and fills the field with blanks.
    return QString(tamanho, u' ');
}

CampoCnab CampoCnab::numerico(const QString &nome, int inicio, int tamanho)
{
    return campo(nome, inicio, tamanho, Tipo::Numerico);
}

CampoCnab CampoCnab::alfanumerico(const QString &nome, int inicio, int tamanho)
{
    return campo(nome, inicio, tamanho, Tipo::Alfanumerico);
}

CampoCnab CampoCnab::data(const QString &nome, int inicio)
{
    return campo(nome, inicio, 8, Tipo::Data);
}

CampoCnab CampoCnab::valor(const QString &nome, int inicio, int tamanho)
{
    return campo(nome, inicio, tamanho, Tipo::Valor);
}

CampoCnab CampoCnab::fixo(int inicio, const QString &texto)
{
    // The width is the text's own length, so a constant always fits its field.
    return campo(QStringLiteral("constante"), inicio, int(texto.size()), Tipo::Constante, texto);
}

CampoCnab CampoCnab::brancos(int inicio, int tamanho)
{
    return campo(QStringLiteral("brancos"), inicio, tamanho, Tipo::Constante, QString(tamanho, u' '));
}

CampoCnab CampoCnab::zeros(int inicio, int tamanho)
{
    return campo(QStringLiteral("zeros"), inicio, tamanho, Tipo::Constante, QString(tamanho, u'0'));
}
