#include "rowsequence.h"

#include <gtest/gtest.h>
#include <random>

// The blocks stay a plain sequence: every insert and erase, at the ends, at block edges and
// anywhere, leaves the same rows as a vector given the same steps.
TEST(RowSequenceTest, InsertsAndErasesAnywhereKeepTheSequenceOfAVector)
{
    std::vector<int> expected(3000);
    for (int i = 0; i < 3000; ++i)
        expected[size_t(i)] = i * 2;
    RowSequence rows(expected);
    std::mt19937 random(7);
    for (int step = 0; step < 6000; ++step) {
        const size_t size = expected.size();
        if (step % 3 == 2 && size > 0) {
            const size_t at = step % 9 == 2 ? 0 : random() % size;
            expected.erase(expected.begin() + long(at));
            rows.erase(at);
        } else {
            const size_t at = step % 7 == 0 ? size : (step % 11 == 0 ? 512 : random() % (size + 1));
            expected.insert(expected.begin() + long(std::min(at, size)), step);
            rows.insert(std::min(at, size), step);
        }
    }
    ASSERT_EQ(rows.size(), expected.size());
    EXPECT_EQ(rows.toVector(), expected);
    for (size_t i = 0; i < expected.size(); i += 97)
        EXPECT_EQ(rows[i], expected[i]) << i;
    std::vector<int> walked;
    for (int row : rows)
        walked.push_back(row);
    EXPECT_EQ(walked, expected);

    // Emptied and filled again one row at a time.
    while (!rows.empty())
        rows.erase(rows.size() / 2);
    for (int i = 0; i < 1500; ++i)
        rows.insert(rows.size(), i);
    EXPECT_EQ(rows[1499], 1499);
}

TEST(RowSequenceTest, PartitionPointFindsTheFirstRowNotBefore)
{
    std::vector<int> sorted;
    for (int i = 0; i < 5000; ++i)
        sorted.push_back(i * 3);
    const RowSequence rows(sorted);
    for (int wanted : {-1, 0, 1, 3, 1535, 1536, 7500, 14997, 14998, 20000}) {
        const size_t expected = size_t(std::lower_bound(sorted.begin(), sorted.end(), wanted) - sorted.begin());
        EXPECT_EQ(rows.partitionPoint([&](int row) { return row < wanted; }), expected) << wanted;
    }
    EXPECT_EQ(RowSequence().partitionPoint([](int) { return true; }), 0u);
}
