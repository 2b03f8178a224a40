// The knowledge file byte for byte: layout, checksum, and the status of damaged files.
#include "store/knowledge_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <random>

#include "store/checksum.h"
#include "tests/support/board_text.h"
#include "tests/support/store_fakes.h"

namespace quintor {
namespace {

using test::fillTable;

// Every save here carries this date, and the header's level-date word must give it back on load.
constexpr CalendarDate saveDate{14, 12, 2026};

class KnowledgeFileTest : public ::testing::Test {
  protected:
    // Fills source with count patterns of levels 1..count and encodes them under the given owner
    // name and password code.
    Bytes saved(int count, std::string_view name = "Anna", std::string_view code = "") {
        fillTable(source, count);
        return encodeKnowledgeFile(name, code, source, saveDate);
    }
    // Decodes into the separate table loaded, so source stays untouched as the reference to
    // compare against.
    KnowledgeFileContents load(const Bytes& bytes) { return decodeKnowledgeFile(bytes, loaded); }

    KnowledgeTable source;
    KnowledgeTable loaded;
};

TEST_F(KnowledgeFileTest, LayoutIsLittleEndianWordsWithHeaderFields) {
    const Bytes bytes = saved(2, "Anna", "abcdefghijklmnop");
    // The layout is a 36-byte header plus 36 bytes per pattern. The header holds the checksum word
    // at 0, 12 name bytes at 4, 16 code bytes at 16 and the level-date word at 32.
    ASSERT_EQ(bytes.size(), 36u + 2 * 36u);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 16),
              std::string("Anna\0\0\0\0\0\0\0\0", 12));
    EXPECT_EQ(std::string(bytes.begin() + 16, bytes.begin() + 32), "abcdefghijklmnop");
    // Level is in bits 0-9, day from bit 10, month from bit 15 and year from bit 20. The level
    // written equals the pattern count, here 2.
    const std::uint32_t levelDate = 2 | 14u << 10 | 12u << 15 | 2026u << 20;
    // Byte 32 holds the low byte and byte 35 the high byte, so words are stored little-endian.
    EXPECT_EQ(bytes[32], levelDate & 0xFF);
    EXPECT_EQ(bytes[35], levelDate >> 24);
    const std::uint32_t w = source.pattern(2)[3];
    // Pattern 2's record starts at 36 + 36 and its word 3 lies 12 bytes further in.
    EXPECT_EQ(bytes[36 + 36 + 12], w & 0xFF);
    EXPECT_EQ(bytes[36 + 36 + 15], w >> 24);

    // The checksum mixes every word from offset 4 to the end, starting from checksumStart, and is
    // stored in word 0. It covers the header and the records but not itself.
    std::uint32_t accumulator = checksumStart;
    for (std::size_t at = 4; at < bytes.size(); at += 4)
        accumulator = mixWord(accumulator, loadWord(&bytes[at]));
    EXPECT_EQ(loadWord(bytes.data()), accumulator);
}

TEST_F(KnowledgeFileTest, RoundTripRestoresPatternsOwnerCodeLevelAndDate) {
    for (int count : {0, 1, 7, knowledgeCapacity}) {
        const Bytes bytes = saved(count, "Speler10ab", "./Zz09");
        const KnowledgeFileContents c = load(bytes);
        EXPECT_EQ(c.status, FileStatus::ok) << count;
        EXPECT_EQ(c.ownerName, "Speler10ab");
        EXPECT_EQ(c.passwordCode, "./Zz09");
        EXPECT_EQ(c.headerLevel, count);
        EXPECT_EQ(dateOf(c.levelDate), saveDate);
        ASSERT_EQ(loaded.patternCount, count);
        for (int n = 1; n <= count; ++n) ASSERT_EQ(loaded.pattern(n), source.pattern(n)) << n;
        // Re-encoding the loaded table gives the same bytes, so decoding keeps everything the
        // encoder writes.
        EXPECT_EQ(encodeKnowledgeFile("Speler10ab", "./Zz09", loaded, saveDate), bytes);
    }
    // An empty table still writes the full 36-byte header.
    EXPECT_EQ(saved(0).size(), 36u);
}

TEST_F(KnowledgeFileTest, EverySingleBitFlipIsAChecksumError) {
    const Bytes bytes = saved(2, "Bob", "ABCD");
    // Each bit is flipped in turn, including those of the checksum word itself, and every single
    // flip must give checksumError.
    for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
        Bytes damaged = bytes;
        damaged[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        ASSERT_EQ(load(damaged).status, FileStatus::checksumError) << "bit " << bit;
    }
}

TEST_F(KnowledgeFileTest, UpToThreeTrailingBytesAreIgnored) {
    for (int extra = 1; extra <= 3; ++extra) {
        Bytes bytes = saved(0);
        // One to three extra bytes do not make a whole word, and the load still reports ok with no
        // patterns.
        bytes.resize(bytes.size() + extra, 0xAB);
        EXPECT_EQ(load(bytes).status, FileStatus::ok) << extra;
        EXPECT_EQ(loaded.patternCount, 0);
    }
}

TEST_F(KnowledgeFileTest, TruncatedFilesAreReadErrors) {
    const Bytes bytes = saved(2);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        if (size == 36 || size == 72) continue;  // whole records: a shorter, valid-looking file
        if (size > 36 && (size - 36) % 36 < 4) continue;  // trailing bytes after a record
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
        EXPECT_EQ(load(cut).status, FileStatus::readError) << size;
    }
    // A whole record missing keeps the checksum test first.
    EXPECT_EQ(load(Bytes(bytes.begin(), bytes.begin() + 72)).status, FileStatus::checksumError);
}

TEST_F(KnowledgeFileTest, AppendedRecordsAreFormatOrChecksumErrors) {
    Bytes zeros = saved(1);
    // Appends an all-zero record. It is reported as formatError rather than checksumError, and
    // patternCount shows it was still taken into the table.
    zeros.resize(zeros.size() + 36, 0);
    EXPECT_EQ(load(zeros).status, FileStatus::formatError);
    EXPECT_EQ(loaded.patternCount, 2);

    Bytes other = saved(1);
    const Bytes copy(other.begin() + 36, other.end());
    other.insert(other.end(), copy.begin(), copy.end());
    // A copy of a real record appended after it gives checksumError instead.
    EXPECT_EQ(load(other).status, FileStatus::checksumError);
}

TEST_F(KnowledgeFileTest, APartRecordAfterAFullTableIsAReadErrorAndAWholeOneAFormatError) {
    const Bytes full = saved(knowledgeCapacity);
    // After a full table, fewer than four extra bytes are ignored. From 4 to 35 bytes they form a
    // part record and give a read error. A whole record beyond capacity gives a format error, even
    // with 20 more bytes behind it.
    const struct {
        int extra;
        FileStatus status;
    } cases[] = {{3, FileStatus::ok},           {4, FileStatus::readError},
                 {20, FileStatus::readError},   {35, FileStatus::readError},
                 {36, FileStatus::formatError}, {36 + 20, FileStatus::formatError}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        Bytes bytes = full;
        bytes.resize(bytes.size() + static_cast<std::size_t>(c.extra), 0);
        EXPECT_EQ(load(bytes).status, c.status) << c.extra;
        // The same through the file reader, which reads only as far as it needs to.
        const QString path = dir.filePath("Anna.fivo");
        // Writes the same bytes to disk, so the file reader's status can be compared with the
        // in-memory decoder's for each case.
        ASSERT_TRUE(writeFileAtomically(path, bytes));
        EXPECT_EQ(readKnowledgeFile(path, loaded).status, c.status) << c.extra;
    }
}

TEST_F(KnowledgeFileTest, RemovalMarkIsNeverWrittenAndClearedOnLoad) {
    fillTable(source, 3);
    // Marks pattern 2 in memory; unmarked is that pattern with the mark cleared, which is what
    // every load must give back.
    setPatternPruneMark(source.pattern(2), pruneMarked);
    const ErrorPattern unmarked = [&] {
        ErrorPattern p = source.pattern(2);
        setPatternPruneMark(p, 0);
        return p;
    }();
    const Bytes bytes = encodeKnowledgeFile("Anna", "", source, saveDate);
    // Byte 35 of a record is the top byte of its last word, where the mark is kept.
    EXPECT_EQ(bytes[36 + 36 + 35], 0);  // the last byte of pattern 2's last word
    ASSERT_EQ(load(bytes).status, FileStatus::ok);
    EXPECT_EQ(loaded.pattern(2), unmarked);

    // A file that carries the mark (written elsewhere, checksum right) loads without it.
    Bytes marked = bytes;
    marked[36 + 36 + 35] = pruneMarked;
    // Recomputes the checksum the way the encoder does, so the load gets past the checksum and
    // only the mark handling is tested.
    std::uint32_t accumulator = checksumStart;
    for (std::size_t at = 4; at < marked.size(); at += 4)
        accumulator = mixWord(accumulator, loadWord(&marked[at]));
    storeWord(marked.data(), accumulator);
    ASSERT_EQ(load(marked).status, FileStatus::ok);
    EXPECT_EQ(patternPruneMark(loaded.pattern(2)), 0);
    EXPECT_EQ(loaded.pattern(2), unmarked);
}

TEST_F(KnowledgeFileTest, MoreRecordsThanTheTableHoldsFillItAndAreAFormatError) {
    Bytes bytes = saved(knowledgeCapacity);
    // Adds four records beyond knowledgeCapacity. The table is filled to capacity and keeps the
    // last real pattern, while c.records stops at the capacity.
    bytes.resize(bytes.size() + 4 * 36, 0x5C);
    const KnowledgeFileContents c = load(bytes);
    EXPECT_EQ(c.status, FileStatus::formatError);
    EXPECT_EQ(c.records, knowledgeCapacity);
    EXPECT_EQ(loaded.patternCount, knowledgeCapacity);
    EXPECT_EQ(loaded.pattern(knowledgeCapacity), source.pattern(knowledgeCapacity));
}

// The owner name becomes the name field's text (10 characters) and the name of the next save's
// file: anything the program could not have written is refused.
TEST_F(KnowledgeFileTest, OwnerNameOtherThanUpToTenLettersAndDigitsIsAFormatError) {
    // Refused names are the empty one, names with path characters or a space, and names of 11 or
    // 12 characters; names of 1 and 10 letters or digits load.
    for (std::string_view name : {"", "../etc", "a b", "x/y", "Elf11abcdef", "Twaalf12abcd"})
        EXPECT_EQ(load(saved(1, name)).status, FileStatus::formatError) << name;
    for (std::string_view name : {"A", "Tien10abcd"})
        EXPECT_EQ(load(saved(1, name)).status, FileStatus::ok) << name;
}

TEST_F(KnowledgeFileTest, LoadStatusesFromHeaderLevelMismatch) {
    Bytes bytes = saved(3);
    // Rewrite the level to 2 and fix the checksum: the records then disagree with the header.
    storeWord(&bytes[32], (loadWord(&bytes[32]) & ~0x3FFu) | 2);
    std::uint32_t accumulator = checksumStart;
    for (std::size_t at = 4; at < bytes.size(); at += 4)
        accumulator = mixWord(accumulator, loadWord(&bytes[at]));
    storeWord(bytes.data(), accumulator);
    EXPECT_EQ(load(bytes).status, FileStatus::formatError);
}

TEST(Checksum, TableWordStepMatchesTheBitByBitDefinition) {
    std::mt19937 random(12345);
    for (int i = 0; i < 100000; ++i) {
        const std::uint32_t accumulator = random(), word = random();
        // For 100000 random pairs from a fixed seed, the table-driven step must equal mixBits over
        // all 32 bits; the fixed seed makes any failure repeatable.
        ASSERT_EQ(mixWord(accumulator, word), mixBits(accumulator, word, 32)) << word;
    }
    // Different words always mix differently: the constant's rotations are independent.
    EXPECT_NE(mixWord(0, 0x80000000u), mixWord(0, 0x00000001u));
}

}  // namespace
}  // namespace quintor
