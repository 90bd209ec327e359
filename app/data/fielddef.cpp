/*
 * Turns a field's values into the text windows and reports show, choosing the form by kind and
 * putting a text's mask literals back. It also gives a grid column's default width.
 */
#include "fielddef.h"

#include "editmask.h"
#include "formatovalor.h"

#include <QDate>
#include <QLocale>

int FieldDef::widthInCharacters() const
{
    if (displayWidth > 0)
        return displayWidth;
    switch (kind) {
    case Kind::Text: return size > 0 ? size : 10;
    case Kind::Integer: return 6;
    // Amounts, dates and blobs fall through to the common width of 10; a text of size 0 also gets
    // 10.
    case Kind::Money:
    case Kind::Date:
    case Kind::Blob: break;
    }
    return 10;
}

QString FieldDef::withMaskLiterals(const QString &stored) const
{
    return kind == Kind::Text ? EditMask(editMask).withLiterals(stored) : stored;
}

QString FieldDef::text(const QVariant &value, const QString &format) const
{
    if (value.isNull())
        return {};
    switch (kind) {
    case Kind::Money:
        if (format.isEmpty()) {
            // Without a picture, an amount is written in the Brazilian Portuguese form with no
            // group separator and only the digits it needs: 1234.5 gives "1234,5".
            QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
            brasil.setNumberOptions(QLocale::OmitGroupSeparator);
            return brasil.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        }
        return FormataValor(value.toDouble(), format);
    case Kind::Date:
        return value.toDate().toString(format.isEmpty() ? QStringLiteral("dd/MM/yyyy") : format);
    case Kind::Blob:
        return {};
    default:
        return value.toString();
    }
}

QString FieldDef::shownText(const QVariant &value) const
{
    // The display format is applied first, so the mask's literals go into the formatted text.
    return withMaskLiterals(text(value, displayFormat));
}
