#include "fielddef.h"

#include <QStringList>

int FieldDef::widthInCharacters() const
{
    if (displayWidth > 0)
        return displayWidth;
    switch (kind) {
    case Kind::Text: return size > 0 ? size : 10;
    case Kind::Integer: return 6;
    case Kind::Money:
    case Kind::Date:
    case Kind::Blob: break;
    }
    return 10;
}

QString FieldDef::withMaskLiterals(const QString &stored) const
{
    const QStringList parts = editMask.split(QLatin1Char(';'));
    if (kind != Kind::Text || parts.size() < 2 || parts[1] != QLatin1String("0"))
        return stored;
    const QString positions = QStringLiteral("LlAaCc09#");
    const QString modifiers = QStringLiteral("!<>");
    QString shown;
    qsizetype next = 0;
    const QString &mask = parts.first();
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (modifiers.contains(c))
            continue;
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            shown += mask.at(++i);  // an escaped literal
        } else if (positions.contains(c)) {
            if (next >= stored.size())
                return stored;
            shown += stored.at(next++);
        } else {
            shown += c;
        }
    }
    return next == stored.size() ? shown : stored;
}
