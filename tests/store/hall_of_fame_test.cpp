// The hall of fame: ordering, the cap, validation and compaction, and the file it rewrites.
#include "store/hall_of_fame.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace quintor {
namespace {

// Arguments are day, then month, then year, and the date defaults to January 2026, so day(5) is
// 5-1-2026.
CalendarDate day(int d, int m = 1, int y = 2026) {
    return {d, m, y};
}

// Reads only the first hallOfFameCount slots of the entries array; the slots after them are not
// part of the ranking.
std::vector<std::string> names(const HallOfFame& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.hallOfFameCount; ++i) out.push_back(list.entries[i].nameText());
    return out;
}

class HallOfFameTest : public ::testing::Test {
  protected:
    // Builds an entry and inserts it into the fixture's list, dated 1-1-2026 unless a date is
    // given.
    void enter(std::string_view name, unsigned level, CalendarDate date = day(1)) {
        enterHallOfFame(list, makeHallOfFameEntry(name, level, date));
    }
    // Encodes the list and decodes it into a fresh HallOfFame, showing that order and contents
    // survive the byte format.
    HallOfFame roundTrip() {
        HallOfFame read;
        readHallOfFame(encodeHallOfFame(list), read);
        return read;
    }
    HallOfFame list;
};

TEST_F(HallOfFameTest, EntryLayoutAndRankWord) {
    enter("Anna", 7, day(3, 11, 2026));
    const Bytes bytes = encodeHallOfFame(list);
    // One entry is 20 bytes: a length byte, 11 name bytes padded with zeros, then the rank word
    // and the check word.
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 12),
              std::string("Anna\0\0\0\0\0\0\0", 11));
    // Day goes in bits 0-4, month in bits 5-9, year in bits 10-21 and level from bit 22 up.
    // Because level holds the top bits, a larger word means a higher level first and a later date
    // second.
    const std::uint32_t rank = 7u << 22 | 2026u << 10 | 11u << 5 | 3u;
    EXPECT_EQ(loadWord(&bytes[12]), rank);
    EXPECT_EQ(loadWord(&bytes[16]), entryCheck(list.entries[0]));
    EXPECT_EQ(list.entries[0].level(), 7u);
    EXPECT_EQ(list.entries[0].date(), day(3, 11, 2026));
}

TEST_F(HallOfFameTest, OrdersByLevelThenDateThenLatestEntry) {
    enter("Low", 2, day(5));
    enter("High", 9, day(1));
    enter("Old", 5, day(1));
    enter("New", 5, day(2));   // same level, later date: above Old
    enter("Twin", 5, day(2));  // same level and date: the latest entry ranks above New
    EXPECT_EQ(names(list), (std::vector<std::string>{"High", "Twin", "New", "Old", "Low"}));
    EXPECT_EQ(names(roundTrip()), names(list));
}

TEST_F(HallOfFameTest, SameNameIsReplacedCapitalsCountAndLevelZeroRemoves) {
    enter("Anna", 3);
    enter("anna", 4);
    enter("Bert", 5);
    enter("Anna", 6);
    // Trace: after Anna 3, anna 4 and Bert 5 the order is Bert, anna, Anna. The second "Anna"
    // replaces the first and, at level 6, rises to the top. "anna" stays a separate entry because
    // names are matched case-sensitively.
    EXPECT_EQ(names(list), (std::vector<std::string>{"Anna", "Bert", "anna"}));
    enter("Bert", 0);
    EXPECT_EQ(names(list), (std::vector<std::string>{"Anna", "anna"}));
    // Level 0 for a name that is not in the list changes nothing.
    enter("Nobody", 0);
    EXPECT_EQ(names(list), (std::vector<std::string>{"Anna", "anna"}));
    enter("LangeNaam123", 2);  // cut to ten characters
    EXPECT_EQ(names(list).back(), "LangeNaam1");
}

TEST_F(HallOfFameTest, FullListKeepsOneHundredAndALowEntryTakesTheLastPlace) {
    // Levels run from 100 to 199, so P99 ranks first and P0 last.
    for (int i = 0; i < hallOfFameCapacity; ++i) enter("P" + std::to_string(i), 100 + i);
    ASSERT_EQ(list.hallOfFameCount, 100);
    // The full list still takes a lower entry, in the last place. The count stays at 100, so P0,
    // the previous last entry, is pushed out.
    enter("Lowest", 1);
    EXPECT_EQ(list.hallOfFameCount, 100);
    EXPECT_EQ(names(list).back(), "Lowest");
    enter("Top", 999);
    EXPECT_EQ(list.hallOfFameCount, 100);
    EXPECT_EQ(names(list).front(), "Top");
    EXPECT_EQ(names(list).back(), "P1");  // P0, then Lowest dropped out below it
}

TEST_F(HallOfFameTest, AnyFlippedBitDropsExactlyThatEntry) {
    enter("Anna", 3);
    enter("Bert", 2);
    enter("Cor", 1);
    // Entries are 20 bytes each, so Anna fills bytes 0..19, Bert 20..39 and Cor 40..59.
    const Bytes bytes = encodeHallOfFame(list);
    // Name characters of Bert (bytes 21..24), rankWord and check (bytes 32..39).
    std::vector<int> bytePositions = {21, 22, 23, 24};
    for (int b = 32; b < 40; ++b) bytePositions.push_back(b);
    for (int pos : bytePositions)
        for (int bit = 0; bit < 8; ++bit) {
            Bytes damaged = bytes;
            damaged[pos] ^= static_cast<std::uint8_t>(1u << bit);
            HallOfFame read;
            readHallOfFame(damaged, read);
            // Each flip in Bert's bytes must drop Bert alone while Anna and Cor still read
            // correctly, so every entry is checked on its own rather than the file as a whole.
            ASSERT_EQ(names(read), (std::vector<std::string>{"Anna", "Cor"})) << pos << ":" << bit;
        }
}

TEST_F(HallOfFameTest, ReadingDropsEmptyAndOverlongNamesAndStopsAtOneHundred) {
    HallOfFameEntry empty = makeHallOfFameEntry("", 5, day(1));
    HallOfFameEntry overlong = makeHallOfFameEntry("Anna", 5, day(1));
    // The length is above the 11-byte name field. The check is recomputed, so only the length rule
    // can reject this entry.
    overlong.nameLength = 200;
    overlong.check = entryCheck(overlong);
    list.entries[0] = empty;
    list.entries[1] = makeHallOfFameEntry("Anna", 5, day(1));
    list.entries[2] = overlong;
    list.hallOfFameCount = 3;
    Bytes bytes = encodeHallOfFame(list);
    // Offset 40 is the third entry's length byte, since entries are 20 bytes long.
    bytes[40] = 200;  // the encoder clamps the length; the file says 200
    // Adds 19 trailing bytes, one short of a full entry; the read still gives only Anna.
    bytes.resize(bytes.size() + 19, 0xFF);
    HallOfFame read;
    readHallOfFame(bytes, read);
    EXPECT_EQ(names(read), (std::vector<std::string>{"Anna"}));

    Bytes many;
    // Concatenates 101 single-entry encodings with levels from 1000 down to 900, so N0 ranks first
    // and the reader stops before N100.
    for (int i = 0; i < 101; ++i) {
        HallOfFame one;
        enterHallOfFame(one, makeHallOfFameEntry("N" + std::to_string(i), 1000 - i, day(1)));
        const Bytes b = encodeHallOfFame(one);
        many.insert(many.end(), b.begin(), b.end());
    }
    readHallOfFame(many, read);
    EXPECT_EQ(read.hallOfFameCount, 100);
    EXPECT_EQ(names(read).back(), "N99");
}

TEST(HallOfFameFile, UpdateCreatesReplacesAndRemoves) {
    QTemporaryDir dir;
    const QString path = dir.filePath("quintor_hall_of_fame");
    HallOfFame list;
    // No file exists yet, so loading does not report ok.
    EXPECT_NE(loadHallOfFame(path, list), HallOfFameResult::ok);
    ASSERT_EQ(updateHallOfFame(path, "Anna", 3, day(1)), HallOfFameResult::ok);
    ASSERT_EQ(updateHallOfFame(path, "Bert", 5, day(1)), HallOfFameResult::ok);
    ASSERT_EQ(updateHallOfFame(path, "Anna", 8, day(2)), HallOfFameResult::ok);
    ASSERT_EQ(loadHallOfFame(path, list), HallOfFameResult::ok);
    EXPECT_EQ(names(list), (std::vector<std::string>{"Anna", "Bert"}));
    EXPECT_EQ(list.entries[0].level(), 8u);
    ASSERT_EQ(updateHallOfFame(path, "Anna", 0, day(3)), HallOfFameResult::ok);
    ASSERT_EQ(loadHallOfFame(path, list), HallOfFameResult::ok);
    EXPECT_EQ(names(list), (std::vector<std::string>{"Bert"}));
    // With one entry left, the rewritten file is 20 bytes: a removal shrinks the file and leaves
    // no blank slot.
    EXPECT_EQ(QFileInfo(path).size(), 20);
    // A path that cannot be read as a file fails and is left alone.
    EXPECT_NE(updateHallOfFame(dir.path(), "Anna", 1, day(1)), HallOfFameResult::ok);
}

}  // namespace
}  // namespace quintor
