#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// Row numbers in a given order (an order of a dataset, its view), held in blocks of a few
// hundred so that placing or taking out one row moves a block's worth of numbers, not all
// of them: a write costs the same over a hundred rows or a hundred thousand.
class RowSequence
{
public:
    class const_iterator
    {
    public:
        const_iterator(const RowSequence *sequence, size_t block, size_t index)
            : m_sequence(sequence), m_block(block), m_index(index) {}
        int operator*() const { return m_sequence->m_blocks[m_block][m_index]; }
        const_iterator &operator++()
        {
            if (++m_index == m_sequence->m_blocks[m_block].size()) {
                ++m_block;
                m_index = 0;
            }
            return *this;
        }
        bool operator==(const const_iterator &other) const
        {
            return m_block == other.m_block && m_index == other.m_index;
        }

    private:
        const RowSequence *m_sequence;
        size_t m_block;
        size_t m_index;
    };

    RowSequence() = default;
    RowSequence(const std::vector<int> &rows);  // NOLINT: a vector is taken as it stands

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    int operator[](size_t position) const
    {
        const size_t b = blockOf(position);
        return m_blocks[b][position - m_starts[b]];
    }
    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, m_blocks.size(), 0}; }

    void clear();
    void insert(size_t position, int row);
    void erase(size_t position);
    std::vector<int> toVector() const;

    // The first position whose row does not satisfy before (which holds for a leading part).
    template<typename Before>
    size_t partitionPoint(Before before) const
    {
        // The first block whose last row is not before; then within it.
        const auto block = std::partition_point(m_blocks.begin(), m_blocks.end(),
                                                [&](const std::vector<int> &b) { return before(b.back()); });
        if (block == m_blocks.end())
            return m_size;
        const size_t b = size_t(block - m_blocks.begin());
        return m_starts[b] + size_t(std::partition_point(block->begin(), block->end(), before) - block->begin());
    }

private:
    static constexpr size_t blockSize = 512;  // rows a block holds after a build; splits at twice

    size_t blockOf(size_t position) const
    {
        return size_t(std::upper_bound(m_starts.begin(), m_starts.end(), position) - m_starts.begin()) - 1;
    }
    void restart(size_t fromBlock);  // the starts again from a block on

    std::vector<std::vector<int>> m_blocks;  // none empty
    std::vector<size_t> m_starts;            // the position of each block's first row
    size_t m_size = 0;
};
