/*
 * Parses edit-mask notation into characters tagged as place, modifier or literal. That list is
 * then used to put literals back into a stored value or to strip them from a typed text.
 */
#include "editmask.h"

#include <QStringList>

EditMask::EditMask(const QString &notation)
{
    const QStringList parts = notation.split(QLatin1Char(';'));
    const QString places = QStringLiteral("LlAaCc09#");
    const QString modifiers = QStringLiteral("!<>");
    const QString &mask = parts.first();
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // A backslash makes the next character a literal even when it is a place or a modifier. A
        // backslash at the very end has nothing to escape and is kept as a literal itself.
        if (c == QLatin1Char('\\') && i + 1 < mask.size())
            m_items.append({mask.at(++i), Role::Literal});
        else if (places.contains(c))
            m_items.append({c, Role::Place});
        else if (modifiers.contains(c))
            m_items.append({c, Role::Modifier});
        else
            m_items.append({c, Role::Literal});
    }
    // Literals are stored unless the second part is exactly "0"; a missing or any other second
    // part keeps them.
    m_storesLiterals = parts.size() < 2 || parts[1] != QLatin1String("0");
    if (parts.size() > 2 && !parts[2].isEmpty())
        m_blank = parts[2].at(0);
}

QString EditMask::withLiterals(const QString &stored) const
{
    if (m_storesLiterals)
        return stored;
    QString shown;
    qsizetype next = 0;
    for (const Item &item : m_items) {
        if (item.role == Role::Literal) {
            shown += item.character;
        } else if (item.role == Role::Place) {
            // Modifiers take no character. With mask "99.999", "12345" gives "12.345"; "1234" runs
            // out here and "123456" has one left over, so both come back unchanged.
            if (next >= stored.size())
                return stored;
            shown += stored.at(next++);
        }
    }
    return next == stored.size() ? shown : stored;
}

QString EditMask::withoutLiterals(const QString &text) const
{
    QString literals;
    for (const Item &item : m_items) {
        if (item.role == Role::Literal)
            literals += item.character;
    }
    QString result;
    // A character equal to any of the mask's literals is dropped wherever it stands, not only at
    // that literal's place.
    for (const QChar c : text) {
        if (!literals.contains(c))
            result += c;
    }
    return result.trimmed();
}
