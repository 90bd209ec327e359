/*
 * Interns texts into chunks of 65,536 UTF-16 units, each text written as its length in two units
 * and then its characters. A linear-probing hash table of ids finds a text already held.
 */
#include "textpool.h"

#include <QHashFunctions>
#include <algorithm>

TextPool::TextPool() : m_slots(1024, 0)
{
    newChunk(chunkUnits);
    // Ids start at 2, so none is 0, the table's free mark.
    m_next = 2;  // id 0 is no text
}

char16_t *TextPool::newChunk(size_t units)
{
    m_chunks.push_back(std::make_unique<char16_t[]>(units));
    m_bytes += units * sizeof(char16_t);
    return m_chunks.back().get();
}

size_t TextPool::slotOf(QStringView text) const
{
    // The table's size is a power of two (1024, doubled by grow), so the mask wraps the probe; at
    // most half the slots are full, so a free slot always ends it.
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
    const size_t slot = slotOf(text);
    if (m_slots[slot] != 0)
        return m_slots[slot];
    const size_t units = size_t(text.size()) + 2;
    const size_t used = m_next & (chunkUnits - 1);
    quint32 id = m_next;
    char16_t *at = nullptr;
    if (units > chunkUnits) {
        // A chunk of its own; the next text starts a chunk after it.
        id = quint32(m_chunks.size()) << chunkBits;
        at = newChunk(units);
        m_next = quint32(m_chunks.size()) << chunkBits;
    } else {
        // A new chunk starts when the text would cross the chunk's end, or when m_next sits at the
        // start of a chunk not yet made, as after a text with a chunk of its own. E.g. a
        // 3-character text takes 5 units: at m_next 2 it gets id 2 and m_next becomes 7.
        if (used + units > chunkUnits || (used == 0 && id >> chunkBits >= m_chunks.size())) {
            id = quint32(m_chunks.size()) << chunkBits;
            newChunk(chunkUnits);
        }
        at = m_chunks[id >> chunkBits].get() + (id & (chunkUnits - 1));
        m_next = id + quint32(units);
    }
    const quint32 length = quint32(text.size());
    at[0] = char16_t(length & 0xffff);
    at[1] = char16_t(length >> 16);
    std::copy(text.utf16(), text.utf16() + text.size(), at + 2);
    m_slots[slot] = id;
    if (++m_count * 2 > m_slots.size())
        grow();
    return id;
}

void TextPool::grow()
{
    // After the swap, old holds the old table and m_slots an empty one of double the size; each id
    // is placed again by its text's hash.
    std::vector<quint32> old(m_slots.size() * 2, 0);
    old.swap(m_slots);
    for (quint32 id : old) {
        if (id != 0)
            m_slots[slotOf(view(id))] = id;
    }
}
