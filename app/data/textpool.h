#pragma once

#include <QStringView>
#include <QtGlobal>
#include <memory>
#include <vector>

// Every distinct text of a row store held once: rows keep a 32-bit id, so equal texts cost
// their characters once and compare equal by id. Texts are only added, never removed, and
// never move: an id, and a view handed out, stay valid for the pool's life.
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
        const char16_t *p = m_chunks[id >> chunkBits].get() + (id & (chunkUnits - 1));
        return QStringView(p + 2, qsizetype(p[0] | (quint32(p[1]) << 16)));
    }
    // The memory the pool holds: its chunks and its table of ids.
    size_t bytes() const { return m_bytes + m_slots.capacity() * sizeof(quint32); }

private:
    // Texts are written in chunks that are never reallocated; an id is the chunk's number
    // and the place in it. A text longer than a chunk gets a chunk of its own.
    static constexpr int chunkBits = 16;
    static constexpr quint32 chunkUnits = 1u << chunkBits;

    size_t slotOf(QStringView text) const;  // where text is, or the free slot it would take
    void grow();
    char16_t *newChunk(size_t units);

    // Each text is its length in two units, then its characters.
    std::vector<std::unique_ptr<char16_t[]>> m_chunks;
    quint32 m_next = 0;  // the id the next text takes in the current chunk
    size_t m_bytes = 0;
    std::vector<quint32> m_slots;  // open addressing over the ids; 0 is free
    size_t m_count = 0;
};
