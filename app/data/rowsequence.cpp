/*
 * Splits the rows into blocks and keeps the position where each block starts. A position is found
 * by binary search over those starts. A change edits one block and then recomputes the starts from
 * that block on.
 */
#include "rowsequence.h"

RowSequence::RowSequence(const std::vector<int> &rows) : m_size(rows.size())
{
    // For example, 1300 rows give blocks of 512, 512 and 276, starting at 0, 512 and 1024.
    for (size_t start = 0; start < rows.size(); start += blockSize) {
        const size_t end = std::min(rows.size(), start + blockSize);
        m_blocks.emplace_back(rows.begin() + long(start), rows.begin() + long(end));
        m_starts.push_back(start);
    }
}

void RowSequence::clear()
{
    m_blocks.clear();
    m_starts.clear();
    m_size = 0;
}

void RowSequence::restart(size_t fromBlock)
{
    // Resized first, since a split adds a block and an emptied block removes one.
    m_starts.resize(m_blocks.size());
    size_t start = fromBlock == 0 ? 0 : m_starts[fromBlock - 1] + m_blocks[fromBlock - 1].size();
    for (size_t b = fromBlock; b < m_blocks.size(); ++b) {
        m_starts[b] = start;
        start += m_blocks[b].size();
    }
}

void RowSequence::insert(size_t position, int row)
{
    if (m_blocks.empty()) {
        m_blocks.push_back({row});
        m_starts.push_back(0);
        m_size = 1;
        return;
    }
    // At the end of the block before when the position starts a block: appends stay cheap.
    size_t b = position == m_size ? m_blocks.size() - 1 : blockOf(position);
    if (b > 0 && position == m_starts[b])
        --b;
    std::vector<int> &block = m_blocks[b];
    block.insert(block.begin() + long(position - m_starts[b]), row);
    ++m_size;
    // A block that reaches 1024 rows keeps its first 512, and the rest becomes a new block right
    // after it.
    if (block.size() >= 2 * blockSize) {
        std::vector<int> half(block.begin() + long(blockSize), block.end());
        block.resize(blockSize);
        m_blocks.insert(m_blocks.begin() + long(b) + 1, std::move(half));
    }
    restart(b);
}

void RowSequence::erase(size_t position)
{
    const size_t b = blockOf(position);
    std::vector<int> &block = m_blocks[b];
    block.erase(block.begin() + long(position - m_starts[b]));
    --m_size;
    // An emptied block is dropped because partitionPoint reads each block's last row.
    if (block.empty())
        m_blocks.erase(m_blocks.begin() + long(b));
    restart(b);
}

std::vector<int> RowSequence::toVector() const
{
    std::vector<int> rows;
    rows.reserve(m_size);
    for (const std::vector<int> &block : m_blocks)
        rows.insert(rows.end(), block.begin(), block.end());
    return rows;
}
