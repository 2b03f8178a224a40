// The knowledge table: insertion by level, removal, encoding and decoding of the nine words.
#include "learn/knowledge.h"

#include <gtest/gtest.h>

#include <memory>

namespace quintor {
namespace {

// A pattern that carries its level and a tag in its row words, so that moves can be followed.
ErrorPattern tagged(unsigned level, std::uint32_t tag) {
    // Word 4 holds the level from bit 20 up, as patternLevel reads it. Word 0 takes the tag in
    // place of row bits, so these words are for following moves only and are never decoded as
    // cells.
    ErrorPattern p{};
    p[4] = level << 20;
    p[0] = tag;
    return p;
}

class Knowledge : public ::testing::Test {
  protected:
    // Writes straight into the array and bypasses insertion, so levels are stored in the order
    // given. The tags run 1, 2, 3 and so on. patterns[i] is read back as pattern(i + 1), so
    // pattern(n) is 1-based.
    void fill(std::initializer_list<unsigned> levels) {
        std::uint32_t tag = 1;
        for (unsigned level : levels) {
            table->patterns[table->patternCount++] = tagged(level, tag++);
        }
    }
    std::unique_ptr<KnowledgeTable> table = std::make_unique<KnowledgeTable>();
};

// The position is 1-based and lies after the last pattern of equal or lower level. On an empty
// table level 1 gives 1. With levels {1, 1, 2, 3}: level 0 goes before all at 1, level 1 goes
// after both 1s at 3, level 3 goes to the end at 5, and so does 4095.
TEST_F(Knowledge, InsertPositionFollowsEqualLevels) {
    EXPECT_EQ(findInsertPosition(*table, 1), 1);
    fill({1, 1, 2, 3});
    EXPECT_EQ(findInsertPosition(*table, 0), 1);
    EXPECT_EQ(findInsertPosition(*table, 1), 3);
    EXPECT_EQ(findInsertPosition(*table, 2), 4);
    EXPECT_EQ(findInsertPosition(*table, 3), 5);
    EXPECT_EQ(findInsertPosition(*table, 4095), 5);
}

TEST_F(Knowledge, InsertMovesTheTailUpByOne) {
    fill({1, 1, 2, 3});
    // Patterns 3 and 4 move up to 4 and 5 and the count becomes 5. Slot 3 keeps tag 3, which is
    // why tag 3 appears twice.
    insertPatternSlot(*table, 3);
    ASSERT_EQ(table->patternCount, 5);
    // Slot 3 still holds its old words until the caller fills it.
    const std::uint32_t tags[] = {1, 2, 3, 3, 4};
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(table->pattern(n)[0], tags[n - 1]) << n;
    EXPECT_EQ(patternLevel(table->pattern(5)), 3u);

    insertPatternSlot(*table, 6);  // at the end: nothing moves
    EXPECT_EQ(table->patternCount, 6);
    EXPECT_EQ(table->pattern(5)[0], 4u);

    // Everything moves up by one. The slot appended at 6 was never written, so its zero tag ends
    // up as pattern 7.
    insertPatternSlot(*table, 1);
    EXPECT_EQ(table->patternCount, 7);
    EXPECT_EQ(table->pattern(2)[0], 1u);
    EXPECT_EQ(table->pattern(6)[0], 4u);
    EXPECT_EQ(table->pattern(7)[0], 0u);  // the slot above the old count, moved up
}

// The capacity is 1000: in a full table pattern(1000) is the last one. Position 1001 is the end
// position one past that.
TEST_F(Knowledge, FullTableRefusesInsertion) {
    for (int i = 0; i < knowledgeCapacity; ++i)
        table->patterns[i] = tagged(1, std::uint32_t(i + 1));
    table->patternCount = knowledgeCapacity;
    // The whole array is copied so the test can check that a refused insertion changes neither the
    // count nor any word.
    const auto before = table->patterns;
    insertPatternSlot(*table, 1);
    insertPatternSlot(*table, 1001);
    EXPECT_EQ(table->patternCount, knowledgeCapacity);
    EXPECT_EQ(table->patterns, before);
}

// With 999 patterns, inserting at 1 shifts every one of them. Tag 999 lands at 1000 and tag 1 at
// 2.
TEST_F(Knowledge, InsertIntoTheLastFreeSlot) {
    for (int i = 0; i < knowledgeCapacity - 1; ++i)
        table->patterns[i] = tagged(2, std::uint32_t(i + 1));
    table->patternCount = knowledgeCapacity - 1;
    insertPatternSlot(*table, 1);
    EXPECT_EQ(table->patternCount, knowledgeCapacity);
    EXPECT_EQ(table->pattern(1000)[0], 999u);
    EXPECT_EQ(table->pattern(2)[0], 1u);
}

TEST_F(Knowledge, RemoveShiftsDownAndLeavesTheOldSlot) {
    fill({1, 2, 3, 4});
    // Patterns 3 and 4 shift down to 2 and 3. Slot 4 is left holding its words.
    removePattern(*table, 2);
    ASSERT_EQ(table->patternCount, 3);
    EXPECT_EQ(table->pattern(1)[0], 1u);
    EXPECT_EQ(table->pattern(2)[0], 3u);
    EXPECT_EQ(table->pattern(3)[0], 4u);
    EXPECT_EQ(table->pattern(4)[0], 4u);  // left over, not cleared

    removePattern(*table, 3);  // the last one: nothing moves
    EXPECT_EQ(table->patternCount, 2);
    EXPECT_EQ(table->pattern(3)[0], 4u);
    EXPECT_EQ(table->pattern(2)[0], 3u);
}

// Removing the first of 1000 moves all the rest down. Tag 2 becomes pattern 1 and tag 1000 becomes
// pattern 999.
TEST_F(Knowledge, RemoveAtFullCapacity) {
    for (int i = 0; i < knowledgeCapacity; ++i)
        table->patterns[i] = tagged(1, std::uint32_t(i + 1));
    table->patternCount = knowledgeCapacity;
    removePattern(*table, 1);
    EXPECT_EQ(table->patternCount, knowledgeCapacity - 1);
    EXPECT_EQ(table->pattern(1)[0], 2u);
    EXPECT_EQ(table->pattern(999)[0], 1000u);
}

TEST_F(Knowledge, ClearZeroesEverySlot) {
    // Every slot is filled with all-ones tags while the count says only 3, so a clear limited to
    // the counted patterns would leave nonzero words behind.
    for (int i = 0; i < knowledgeCapacity; ++i) table->patterns[i] = tagged(5, 0xFFFFFFFF);
    table->patternCount = 3;
    clearKnowledge(*table);
    EXPECT_EQ(table->patternCount, 0);
    for (const ErrorPattern& p : table->patterns)
        for (std::uint32_t w : p) ASSERT_EQ(w, 0u);
}

TEST(PatternCoding, AllAnyGridEncodesToRowBitsOnly) {
    CodeGrid grid;
    grid.codes.fill(codeAny);
    const ErrorPattern p = encodePattern(grid, PatternHeader{});
    // Each row word keeps nine cells of two bits in bits 0 to 17, so an all-"any" row is 0x3FFFF.
    // A zero header leaves every higher bit clear.
    for (std::uint32_t w : p) EXPECT_EQ(w, 0x3FFFFu);
    EXPECT_EQ(decodeCells(p), grid);
}

TEST(PatternCoding, HeaderFieldsSitInTheirBits) {
    CodeGrid grid;
    grid.codes.fill(codeAny);
    grid.at(0, 0) = codeEmpty;
    grid.at(8, 0) = codeStone;
    grid.at(1, 8) = codeRed;
    const PatternHeader h{8, 7, 6, 5, 4095, 255, 3, 2, 0};
    const ErrorPattern p = encodePattern(grid, h);
    // Cell (x, y) sits in bits 2x and 2x+1 of word y. Empty clears bits 0-1, the stone at x = 8
    // puts 2 in bits 16-17, and extentX 8 fills the top byte.
    EXPECT_EQ(p[0], 0x08000000u | (0x3FFFFu & ~0x3u & ~(0x3u << 16)) | (2u << 16));
    EXPECT_EQ(p[1] >> 24, 7u);
    EXPECT_EQ(p[2] >> 24, 6u);
    EXPECT_EQ(p[3] >> 24, 5u);
    // The level takes the 12 bits from 20 up, so 4095 is its largest value. The other header
    // fields take the top byte of their words.
    EXPECT_EQ(p[4] >> 20, 4095u);
    EXPECT_EQ(p[4] & 0xC0000u, 0u);  // bits 18-19 stay clear
    EXPECT_EQ(p[5] >> 24, 255u);
    EXPECT_EQ(p[6] >> 24, 3u);
    EXPECT_EQ(p[7] >> 24, 2u);
    // Red at (1, 8) writes 1 into bits 2-3 of the last row word.
    EXPECT_EQ(p[8], (0x3FFFFu & ~(0x3u << 2)) | (1u << 2));
    EXPECT_EQ(decodeHeader(p), h);
    EXPECT_EQ(decodeCells(p), grid);
    EXPECT_EQ(patternLevel(p), 4095u);
}

TEST(PatternCoding, RoundTripOfRandomGrids) {
    std::uint32_t state = 99;
    // A linear congruential generator with a fixed seed, so every run sees the same 200 grids.
    // Shifting right by 30 keeps the top two bits, which is a code from 0 to 3.
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int round = 0; round < 200; ++round) {
        CodeGrid grid;
        for (auto& c : grid.codes) c = std::uint8_t(next() >> 30);
        // The ranges are the largest each field can hold: 0 to 8 for extents and key, 12 bits for
        // the level, and 0 to 81 for the byte counts.
        const PatternHeader h{
            std::uint8_t(next() % 9),  std::uint8_t(next() % 9),     std::uint8_t(next() % 9),
            std::uint8_t(next() % 9),  std::uint16_t(next() % 4096), std::uint8_t(next() % 82),
            std::uint8_t(next() % 82), std::uint8_t(next() % 82),    0};
        const ErrorPattern p = encodePattern(grid, h);
        ASSERT_EQ(decodeCells(p), grid);
        ASSERT_EQ(decodeHeader(p), h);
        // In word 4 only bits 18-19 lie between the cells and the level. In every other word, bits
        // 18-23 lie between the cells and the header byte.
        for (int y = 0; y < 9; ++y) ASSERT_EQ(p[y] & (y == 4 ? 0xC0000u : 0xFC0000u), 0u);
    }
}

TEST(PatternCoding, PruneMarkOnlyTouchesTheTopByteOfTheLastWord) {
    CodeGrid grid;
    grid.codes.fill(codeEmpty);
    ErrorPattern p = encodePattern(grid, PatternHeader{4, 0, 4, 0, 1, 5, 0, 4, 0});
    const ErrorPattern before = p;
    setPatternPruneMark(p, pruneMarked);
    EXPECT_EQ(patternPruneMark(p), pruneMarked);
    // The mark lives in the top byte of word 8. Its 24 low bits, the last row of cells, must not
    // change.
    EXPECT_EQ(p[8] & 0xFFFFFFu, before[8] & 0xFFFFFFu);
    setPatternPruneMark(p, 0);
    // Setting 0 restores the words exactly, because encodePattern wrote a zero mark from the
    // header's last field.
    EXPECT_EQ(p, before);
}

}  // namespace
}  // namespace quintor
