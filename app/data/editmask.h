#pragma once

#include <QChar>
#include <QList>
#include <QString>

// An edit mask in its notation "mask;literals;blank", such as "!99/99/9999;1;_": the mask's
// places for what is typed (L l A a C c 0 9 #), its case modifiers (! < >) and its literals
// (any other character, or one after "\"); whether the stored value keeps the literals ("1",
// the default) or leaves them out ("0"); the character shown in a place not yet typed.
class EditMask
{
public:
    enum class Role { Place, Modifier, Literal };
    struct Item {
        QChar character;
        Role role;
    };

    explicit EditMask(const QString &notation);

    const QList<Item> &items() const { return m_items; }
    bool storesLiterals() const { return m_storesLiterals; }
    QChar blank() const { return m_blank; }  // null when the notation names none

    // A stored text with the literals put back where the value leaves them out
    // ("11222333000181" -> "11.222.333/0001-81"); a text that does not fill the mask
    // exactly, or a mask whose value keeps them, gives the text as it is.
    QString withLiterals(const QString &stored) const;
    // The text without the mask's literals, trimmed ("12.345.678/0001-90" -> "12345678000190").
    QString withoutLiterals(const QString &text) const;

private:
    QList<Item> m_items;
    bool m_storesLiterals = true;
    QChar m_blank;
};
