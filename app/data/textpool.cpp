#include "textpool.h"

#include <QHashFunctions>

TextPool::TextPool() : m_chars(2, u'\0'), m_slots(1024, 0) {}

size_t TextPool::slotOf(QStringView text) const
{
    const size_t mask = m_slots.size() - 1;
    size_t i = qHash(text) & mask;
    while (m_slots[i] != 0 && view(m_slots[i]) != text)
        i = (i + 1) & mask;
    return i;
}

quint32 TextPool::find(QStringView text) const
{
    return m_slots[slotOf(text)];
}

quint32 TextPool::intern(QStringView text)
{
    size_t slot = slotOf(text);
    if (m_slots[slot] != 0)
        return m_slots[slot];
    const quint32 id = quint32(m_chars.size());
    const quint32 length = quint32(text.size());
    m_chars.push_back(char16_t(length & 0xffff));
    m_chars.push_back(char16_t(length >> 16));
    m_chars.insert(m_chars.end(), text.utf16(), text.utf16() + text.size());
    m_slots[slot] = id;
    if (++m_count * 2 > m_slots.size())
        grow();
    return id;
}

void TextPool::grow()
{
    std::vector<quint32> old(m_slots.size() * 2, 0);
    old.swap(m_slots);
    for (quint32 id : old) {
        if (id != 0)
            m_slots[slotOf(view(id))] = id;
    }
}
