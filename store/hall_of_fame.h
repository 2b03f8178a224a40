#pragma once
// The hall of fame: up to 100 players ranked by level and date, best first, in the file
// "quintor_hall_of_fame". The file is a plain run of 20-byte entries, numbers little-endian:
//
//   offset  0  name length  0..10
//   offset  1  name         10 bytes; zero bytes after the name's characters
//   offset 11  padding      zero
//   offset 12  rankWord     bits 0-4 day, 5-9 month, 10-21 year, 22-31 level
//   offset 16  check        the checksum of the name's characters (mixByte), then of rankWord
//
// Compared as unsigned numbers, rankWords order by level, then year, month and day.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "store/files.h"

namespace quintor {

inline constexpr int hallOfFameEntryBytes = 20;
inline constexpr int hallOfFameCapacity = 100;
inline constexpr int hallOfFameNameBytes = 10;
inline constexpr std::string_view hallOfFameFileName = "quintor_hall_of_fame";
// The permissions every hall of fame has at least, whatever the umask: everyone who reaches the
// data folder reads it (its window shows it, every save rewrites it).
inline constexpr unsigned hallOfFameMinimumMode = 0644;

struct HallOfFameEntry {
    std::uint8_t nameLength = 0;
    std::array<std::uint8_t, hallOfFameNameBytes> name{};
    std::uint32_t rankWord = 0;
    std::uint32_t check = 0;

    std::string nameText() const;
    unsigned level() const;
    CalendarDate date() const;
};

struct HallOfFame {
    std::array<HallOfFameEntry, hallOfFameCapacity> entries{};  // rank n is entries[n - 1]
    std::uint8_t hallOfFameCount = 0;
};

// The rankWord: bits 0-4 day, 5-9 month, 10-21 year, 22-31 level. The one definition of its
// layout, for the file and for the window that shows the list.
constexpr std::uint32_t packRankWord(unsigned level, const CalendarDate& date) {
    return (level & 0x3FFu) << 22 | (static_cast<std::uint32_t>(date.year) & 0xFFFu) << 10 |
           (static_cast<std::uint32_t>(date.month) & 0x1Fu) << 5 |
           (static_cast<std::uint32_t>(date.day) & 0x1Fu);
}
constexpr unsigned rankLevel(std::uint32_t rankWord) {
    return rankWord >> 22;
}
constexpr CalendarDate rankDate(std::uint32_t rankWord) {
    return {static_cast<int>(rankWord & 0x1Fu), static_cast<int>((rankWord >> 5) & 0x1Fu),
            static_cast<int>((rankWord >> 10) & 0xFFFu)};
}
static_assert(rankLevel(packRankWord(1023, {31, 12, 4095})) == 1023);
static_assert(rankDate(packRankWord(5, {7, 3, 2026})) == CalendarDate{7, 3, 2026});
static_assert(packRankWord(2, {1, 1, 2000}) > packRankWord(1, {31, 12, 4095}));
// The check value of the entry's name (as its length says) and rankWord.
std::uint32_t entryCheck(const HallOfFameEntry& entry);
// The entry of a player: the name cut to 10 characters, the level and date, its check value.
HallOfFameEntry makeHallOfFameEntry(std::string_view name, unsigned level,
                                    const CalendarDate& date);

// Fills the list from the bytes of the file in file order: at most 100 whole entries, bytes
// after the last whole entry ignored. Entries whose check value does not match, whose name is
// empty or longer than 10 characters are left out; the others keep their order.
void readHallOfFame(std::span<const std::uint8_t> bytes, HallOfFame& list);

// Takes the first entry of the same name (capitals counting) out of the list and, unless the
// level is 0, puts the entry in above the first entry whose rankWord is lower or equal; a full
// list loses its last entry.
void enterHallOfFame(HallOfFame& list, const HallOfFameEntry& entry);

Bytes encodeHallOfFame(const HallOfFame& list);

// How reading or updating the file ended.
enum class HallOfFameResult : std::uint8_t {
    ok,
    lockNotTaken,  // the data folder's lock was held elsewhere too long, its lock file is no
                   // regular file, or the file system keeps no locks: nothing read or written
    unreadable,    // the file is missing (for a plain read), no regular file, or cannot be read
    writeFailed,   // the new list could not be written: the file stays as it was
};

// Reads the file into the list; unreadable when it does not exist or cannot be read, the list
// then holding what could be read.
HallOfFameResult loadHallOfFame(const QString& path, HallOfFame& list);

// The data folder's lock: an exclusive lock (FileLock) on "quintor_hall_of_fame.lock" beside the
// file. Every change of the hall of fame or of a knowledge file in the folder happens under it.
inline constexpr int dataLockWaitMs = 3000;
inline constexpr std::string_view dataLockFileName = "quintor_hall_of_fame.lock";
QString dataLockPath(const QString& hallOfFamePath);

// For a read-modify-write under the data folder's lock, held by the caller: a missing file is
// an empty list; anything else that cannot be read is unreadable.
HallOfFameResult readHallOfFameForUpdate(const QString& path, HallOfFame& list);
// The same for the hall of fame of the data folder `folder`.
HallOfFameResult readHallOfFameForUpdate(const Folder& folder, HallOfFame& list);
// Rewrites the file atomically with the list (under the caller's lock): ok or writeFailed.
HallOfFameResult writeHallOfFame(const QString& path, const HallOfFame& list);
// Whether the list holds an entry of `name` (capitals counting).
bool inHallOfFame(const HallOfFame& list, std::string_view name);

// Enters the player with the level and date into the file at `path` under the data folder's
// lock, taken within `lockWaitMs`.
HallOfFameResult updateHallOfFame(const QString& path, std::string_view name, unsigned level,
                                  const CalendarDate& date, int lockWaitMs = dataLockWaitMs);

}  // namespace quintor
