#pragma once

#include <QStringView>
#include <QtGlobal>
#include <vector>

// Every distinct text of a row store held once: rows keep a 32-bit id, so equal texts cost
// their characters once and compare equal by id. Texts are only added, never removed, so an
// id stays valid for the pool's life. A view handed out lasts until the next text is added.
class TextPool
{
public:
    TextPool();

    // The id of text, added when new. Never 0.
    quint32 intern(QStringView text);
    // The id of text when held, else 0; adds nothing.
    quint32 find(QStringView text) const;
    QStringView view(quint32 id) const
    {
        const char16_t *p = m_chars.data() + id;
        return QStringView(p + 2, qsizetype(p[0] | (quint32(p[1]) << 16)));
    }

private:
    size_t slotOf(QStringView text) const;  // where text is, or the free slot it would take
    void grow();

    // Each text is its length in two units, then its characters; an id is where it starts.
    std::vector<char16_t> m_chars;
    std::vector<quint32> m_slots;  // open addressing over the ids; 0 is free
    size_t m_count = 0;
};
