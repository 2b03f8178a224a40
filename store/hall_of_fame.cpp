/*
 * Keeps a ranked list of named records in a binary file of fixed-size records, each holding a name
 * length, the name bytes, a rank word packing level and date, and a check over name and rank word.
 * readHallOfFame decodes the bytes and drops records that fail their check; encodeHallOfFame
 * writes the list back. enterHallOfFame keeps the list ordered by rank word, highest first, with
 * one record per name. updateHallOfFame reads, changes and replaces the file while holding the
 * lock file "NAME.lock", all through one Folder handle, so updates that take the lock run one
 * after another.
 */
#include "store/hall_of_fame.h"

#include <algorithm>

#include "store/checksum.h"

namespace quintor {

namespace {

// Reading stops after a full list's worth of bytes; anything beyond the last record that fits is
// never loaded.
constexpr std::int64_t hallOfFameReadLimit =
    std::int64_t{hallOfFameCapacity} * hallOfFameEntryBytes;

// Shifts the records after `index` down by one and clears the freed last slot, so slots past the
// count stay default.
void removeEntry(HallOfFame& list, int index) {
    std::copy(list.entries.begin() + index + 1, list.entries.begin() + list.hallOfFameCount,
              list.entries.begin() + index);
    --list.hallOfFameCount;
    list.entries[list.hallOfFameCount] = HallOfFameEntry{};
}

// Only the first nameLength bytes count, so two names of different lengths never match.
bool sameName(const HallOfFameEntry& a, const HallOfFameEntry& b) {
    return a.nameLength == b.nameLength &&
           std::equal(a.name.begin(), a.name.begin() + a.nameLength, b.name.begin());
}

}  // namespace

std::string HallOfFameEntry::nameText() const {
    // Clamped so that a length larger than the field cannot read past the name array.
    const auto n = std::min<std::size_t>(nameLength, hallOfFameNameBytes);
    return std::string(reinterpret_cast<const char*>(name.data()), n);
}

unsigned HallOfFameEntry::level() const {
    return rankLevel(rankWord);
}

CalendarDate HallOfFameEntry::date() const {
    return rankDate(rankWord);
}

// Starts from checksumStart, mixes the name bytes in order, then the rank word; the stored check
// itself is not mixed in.
std::uint32_t entryCheck(const HallOfFameEntry& entry) {
    std::uint32_t accumulator = checksumStart;
    const int length = std::min<int>(entry.nameLength, hallOfFameNameBytes);
    for (int i = 0; i < length; ++i) accumulator = mixByte(accumulator, entry.name[i]);
    return mixWord(accumulator, entry.rankWord);
}

HallOfFameEntry makeHallOfFameEntry(std::string_view name, unsigned level,
                                    const CalendarDate& date) {
    HallOfFameEntry entry;
    // A longer name is cut to the field's size, so two names sharing their first
    // hallOfFameNameBytes bytes count as one name.
    entry.nameLength =
        static_cast<std::uint8_t>(std::min<std::size_t>(name.size(), hallOfFameNameBytes));
    std::copy_n(reinterpret_cast<const std::uint8_t*>(name.data()), entry.nameLength,
                entry.name.begin());
    entry.rankWord = packRankWord(level, date);
    entry.check = entryCheck(entry);
    return entry;
}

void readHallOfFame(std::span<const std::uint8_t> bytes, HallOfFame& list) {
    list = HallOfFame{};
    // Only complete records are read, up to the capacity: with bytes for two and a half records,
    // whole is 2 and the half record is ignored.
    const std::size_t whole =
        std::min<std::size_t>(bytes.size() / hallOfFameEntryBytes, hallOfFameCapacity);
    for (std::size_t i = 0; i < whole; ++i) {
        const std::uint8_t* p = bytes.data() + i * hallOfFameEntryBytes;
        HallOfFameEntry& e = list.entries[i];
        e.nameLength = p[0];
        std::copy_n(p + 1, hallOfFameNameBytes, e.name.begin());
        e.rankWord = loadWord(p + 12);
        e.check = loadWord(p + 16);
    }
    list.hallOfFameCount = static_cast<std::uint8_t>(whole);
    // A length beyond the name field cannot have been written by the program: invalid too.
    for (int i = 0; i < list.hallOfFameCount; ++i) {
        HallOfFameEntry& e = list.entries[i];
        if (e.nameLength > hallOfFameNameBytes || entryCheck(e) != e.check) e.nameLength = 0;
    }
    // `i` is not advanced after a removal, because the next record has just moved into slot `i`;
    // the surviving records keep their order.
    for (int i = 0; i < list.hallOfFameCount;) {
        if (list.entries[i].nameLength == 0)
            removeEntry(list, i);
        else
            ++i;
    }
}

// Any record with the same name goes first, so an entry of level 0 only removes the name from the
// list.
void enterHallOfFame(HallOfFame& list, const HallOfFameEntry& entry) {
    for (int i = 0; i < list.hallOfFameCount; ++i)
        if (sameName(list.entries[i], entry)) {
            removeEntry(list, i);
            break;
        }
    if (entry.level() == 0) return;
    int place = 0;
    while (place < list.hallOfFameCount && list.entries[place].rankWord > entry.rankWord) ++place;
    if (place == hallOfFameCapacity) place = hallOfFameCapacity - 1;
    // On a full list `last` is capacity - 1, so the shift drops the final record; otherwise every
    // record moves up by one and the count grows.
    const int last = std::min<int>(list.hallOfFameCount, hallOfFameCapacity - 1);
    std::copy_backward(list.entries.begin() + place, list.entries.begin() + last,
                       list.entries.begin() + last + 1);
    list.entries[place] = entry;
    if (list.hallOfFameCount < hallOfFameCapacity) ++list.hallOfFameCount;
}

Bytes encodeHallOfFame(const HallOfFame& list) {
    // Zero-filled, so the name bytes past each length are written as zeros.
    Bytes bytes(static_cast<std::size_t>(list.hallOfFameCount) * hallOfFameEntryBytes, 0);
    for (int i = 0; i < list.hallOfFameCount; ++i) {
        const HallOfFameEntry& e = list.entries[i];
        std::uint8_t* p = bytes.data() + i * hallOfFameEntryBytes;
        const int length = std::min<int>(e.nameLength, hallOfFameNameBytes);
        p[0] = static_cast<std::uint8_t>(length);
        std::copy_n(e.name.begin(), length, p + 1);
        storeWord(p + 12, e.rankWord);
        storeWord(p + 16, e.check);
    }
    return bytes;
}

HallOfFameResult loadHallOfFame(const QString& path, HallOfFame& list) {
    bool readToEnd = true;
    const std::optional<Bytes> bytes = readFileStart(path, hallOfFameReadLimit, &readToEnd);
    if (!bytes) {
        list = HallOfFame{};
        return HallOfFameResult::unreadable;
    }
    // After a read error the entries read so far are still checked and kept.
    readHallOfFame(*bytes, list);
    // Records read before a failing read are kept in `list`, but the caller is told the file was
    // not read in full.
    return readToEnd ? HallOfFameResult::ok : HallOfFameResult::unreadable;
}

QString dataLockPath(const QString& hallOfFamePath) {
    // The same name that updateHallOfFame locks, "NAME.lock" beside the list.
    return hallOfFamePath.isEmpty() ? QString() : hallOfFamePath + QLatin1String(".lock");
}

HallOfFameResult readHallOfFameForUpdate(const Folder& folder, HallOfFame& list) {
    list = HallOfFame{};
    // An absent file is an empty list; a link, FIFO, device or folder in its place is unreadable.
    const QByteArray name(hallOfFameFileName.data(), hallOfFameFileName.size());
    switch (folder.kind(name)) {
        case FileKind::absent:
            return HallOfFameResult::ok;
        case FileKind::regular:
            break;
        case FileKind::other:
            return HallOfFameResult::unreadable;
    }
    bool readToEnd = true;
    const std::optional<Bytes> bytes = folder.readStart(name, hallOfFameReadLimit, &readToEnd);
    if (!bytes) return HallOfFameResult::unreadable;
    readHallOfFame(*bytes, list);
    return readToEnd ? HallOfFameResult::ok : HallOfFameResult::unreadable;
}

bool inHallOfFame(const HallOfFame& list, std::string_view name) {
    // Builds the name exactly as a stored record would hold it, truncation included.
    const HallOfFameEntry wanted = makeHallOfFameEntry(name, 0, {});
    for (int i = 0; i < list.hallOfFameCount; ++i)
        if (sameName(list.entries[i], wanted)) return true;
    return false;
}

HallOfFameResult readHallOfFameForUpdate(const QString& path, HallOfFame& list) {
    list = HallOfFame{};
    switch (fileKind(path)) {
        case FileKind::absent:
            // lstat of an empty path reports no such file, so an empty path is told apart from a
            // list not yet written.
            return path.isEmpty() ? HallOfFameResult::unreadable : HallOfFameResult::ok;
        case FileKind::regular:
            return loadHallOfFame(path, list);
        case FileKind::other:
            break;
    }
    return HallOfFameResult::unreadable;
}

HallOfFameResult writeHallOfFame(const QString& path, const HallOfFame& list) {
    // Takes no lock of its own.
    if (path.isEmpty()) return HallOfFameResult::writeFailed;
    const Folder folder(folderOfPath(path));
    StagedFile staged(folder, nameInFolder(path), encodeHallOfFame(list), hallOfFameMinimumMode);
    if (staged.commit(true) != WriteResult::ok) return HallOfFameResult::writeFailed;
    // The folder is synced so that the rename itself reaches the disk.
    folder.sync();
    return HallOfFameResult::ok;
}

HallOfFameResult updateHallOfFame(const QString& path, std::string_view name, unsigned level,
                                  const CalendarDate& date, int lockWaitMs) {
    if (path.isEmpty()) return HallOfFameResult::lockNotTaken;
    // The lock, the ranking and its replacement all through one handle of the folder.
    const Folder folder(folderOfPath(path));
    const QByteArray fileName = nameInFolder(path);
    // Declared before the StagedFile, so the lock is released only after an uncommitted temporary
    // has been removed.
    const FileLock lock(folder, fileName + ".lock", lockWaitMs);
    if (!lock.held()) return HallOfFameResult::lockNotTaken;
    HallOfFame list;
    switch (folder.kind(fileName)) {
        case FileKind::absent:
            break;
        case FileKind::regular: {
            bool readToEnd = true;
            const std::optional<Bytes> bytes =
                folder.readStart(fileName, hallOfFameReadLimit, &readToEnd);
            // A list read only in part is not rewritten, so records that could not be read are
            // never dropped from the file.
            if (!bytes || !readToEnd) return HallOfFameResult::unreadable;
            readHallOfFame(*bytes, list);
            break;
        }
        case FileKind::other:
            return HallOfFameResult::unreadable;
    }
    enterHallOfFame(list, makeHallOfFameEntry(name, level, date));
    StagedFile staged(folder, fileName, encodeHallOfFame(list), hallOfFameMinimumMode);
    if (staged.commit(true) != WriteResult::ok) return HallOfFameResult::writeFailed;
    folder.sync();
    return HallOfFameResult::ok;
}

}  // namespace quintor
