/*
 * Encodes and decodes the knowledge file's bytes, reads and writes the file on disk, and checks
 * owner names and data-folder file names. encodeKnowledgeFile fills the header (name, password
 * code, level-and-date word), writes each pattern's nine words with its removal mark cleared, then
 * stores at offset 0 a checksum over every later word. decodeKnowledgeFile mixes the same words in
 * the same order as it reads them and ranks the failures in a fixed order. readStoredOwner reads
 * only the header, so a save or delete can see who owns the file now on disk. writeKnowledgeFile
 * turns the typed password into its code before writing.
 */
#include "store/knowledge_file.h"

#include <algorithm>

#include "store/checksum.h"
#include "store/hall_of_fame.h"
#include "store/password.h"

namespace quintor {

namespace {

// A text field of a header: its characters up to the first zero byte or the field's end.
std::string readTextField(const std::uint8_t* field, int size) {
    // A field with no zero byte yields all `size` characters, so a full 12-byte owner field gives
    // a 12-character name, which ownerNameValid later refuses.
    int length = 0;
    while (length < size && field[length] != 0) ++length;
    return std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(length));
}

// Copies at most `size` characters and writes no terminator: the bytes after them are zero only
// because encodeKnowledgeFile builds its buffer zeroed. Longer text is cut, e.g. a 20-character
// code keeps its first 16 in the 16-byte field.
void writeTextField(std::uint8_t* field, int size, std::string_view text) {
    const auto n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size));
    std::copy_n(reinterpret_cast<const std::uint8_t*>(text.data()), n, field);
}

// Fixed ASCII ranges, unlike std::isalnum, whose result depends on the locale.
bool isAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool ownerNameValid(std::string_view name) {
    return !name.empty() && name.size() <= static_cast<std::size_t>(ownerNameMaxLength) &&
           std::all_of(name.begin(), name.end(), isAsciiLetterOrDigit);
}

// The hall of fame matches by its exact name; a knowledge file must be "NAME.fivo" with a valid
// NAME, so ".fivo" (empty name) or "a b.fivo" is refused.
bool dataFolderFileName(std::string_view name) {
    constexpr std::string_view suffix = ".fivo";
    if (name == hallOfFameFileName) return true;
    return name.ends_with(suffix) && ownerNameValid(name.substr(0, name.size() - suffix.size()));
}

// Each field is masked to its width (level 10 bits, day and month 5, year 12), so an out-of-range
// value wraps inside its own field instead of spilling into the next; year 4096 is stored as 0.
std::uint32_t packLevelDate(unsigned level, const CalendarDate& date) {
    return (level & 0x3FFu) | (static_cast<std::uint32_t>(date.day) & 0x1Fu) << 10 |
           (static_cast<std::uint32_t>(date.month) & 0x1Fu) << 15 |
           (static_cast<std::uint32_t>(date.year) & 0xFFFu) << 20;
}

// The year needs no mask: after the shift by 20 only its 12 bits remain.
CalendarDate dateOf(std::uint32_t levelDate) {
    return {static_cast<int>((levelDate >> 10) & 0x1Fu),
            static_cast<int>((levelDate >> 15) & 0x1Fu), static_cast<int>(levelDate >> 20)};
}

std::string_view fileStatusText(FileStatus status) {
    switch (status) {
        case FileStatus::ok:
            return "ok";
        case FileStatus::readError:
            return "read error";
        case FileStatus::checksumError:
            return "checksum error";
        case FileStatus::formatError:
            return "format error";
    }
    // Reached only for a value outside the four enumerators, such as one cast from a stray byte.
    return "read error";
}

Bytes encodeKnowledgeFile(std::string_view ownerName, std::string_view passwordCode,
                          const KnowledgeTable& table, const CalendarDate& date) {
    // The header level is this clipped count, so decoding the result finds as many records as the
    // header says.
    const int count = std::min<int>(table.patternCount, knowledgeCapacity);
    Bytes bytes(static_cast<std::size_t>(headerBytes + count * recordBytes), 0);
    writeTextField(&bytes[ownerNameOffset], ownerNameBytes, ownerName);
    writeTextField(&bytes[passwordCodeOffset], passwordCodeBytes, passwordCode);
    storeWord(&bytes[levelDateOffset], packLevelDate(static_cast<unsigned>(count), date));
    std::uint8_t* out = bytes.data() + headerBytes;
    for (int n = 1; n <= count; ++n) {
        ErrorPattern pattern = table.pattern(n);
        setPatternPruneMark(pattern, 0);  // a removal mark is never written
        for (std::uint32_t w : pattern) {
            storeWord(out, w);
            out += 4;
        }
    }
    // The word at offset 0 is skipped, so the checksum can be stored there after the loop.
    std::uint32_t accumulator = checksumStart;
    for (std::size_t at = 4; at < bytes.size(); at += 4)
        accumulator = mixWord(accumulator, loadWord(&bytes[at]));
    storeWord(bytes.data(), accumulator);
    return bytes;
}

KnowledgeFileContents decodeKnowledgeFile(std::span<const std::uint8_t> bytes,
                                          KnowledgeTable& table) {
    KnowledgeFileContents contents;
    table.patternCount = 0;
    // Shorter than a header: status stays readError, headerRead false, table empty.
    if (bytes.size() < static_cast<std::size_t>(headerBytes)) return contents;

    const std::uint8_t* header = bytes.data();
    const std::uint32_t storedChecksum = loadWord(header);
    // Set before any test, so a caller gets the owner and code even from a file that then fails
    // its checks.
    contents.headerRead = true;
    contents.ownerName = readTextField(header + ownerNameOffset, ownerNameBytes);
    contents.passwordCode = readTextField(header + passwordCodeOffset, passwordCodeBytes);
    contents.levelDate = loadWord(header + levelDateOffset);
    contents.headerLevel = static_cast<std::uint16_t>(levelOf(contents.levelDate));
    std::uint32_t accumulator = checksumStart;
    for (int at = 4; at < headerBytes; at += 4)
        accumulator = mixWord(accumulator, loadWord(header + at));

    std::size_t at = headerBytes;
    bool moreThanCapacity = false;
    // A file of 36 + 36 + 2 bytes ends the loop after one record and is judged normally; 36 + 36 +
    // 5 bytes enters it again and returns below as a read error with one record.
    while (bytes.size() - at >= 4) {  // up to 3 trailing bytes are no data
        if (bytes.size() - at < static_cast<std::size_t>(recordBytes)) {
            table.patternCount = static_cast<std::uint16_t>(contents.records);
            // Status keeps its default readError; the records before the cut stay in the table.
            return contents;  // the file ends inside a record: read error, whatever came before
        }
        // Tested only once a whole further record is present, so exactly the capacity's records
        // plus up to 3 bytes is still accepted.
        if (contents.records == knowledgeCapacity) {
            moreThanCapacity = true;  // a whole record beyond the table's capacity
            break;
        }
        ErrorPattern& slot = table.patterns[static_cast<std::size_t>(contents.records)];
        for (std::uint32_t& w : slot) {
            w = loadWord(&bytes[at]);
            accumulator = mixWord(accumulator, w);
            at += 4;
        }
        // A removal mark belongs to one pruning pass in memory; one read from a file would
        // make the next pruning delete this pattern.
        setPatternPruneMark(slot, 0);
        ++contents.records;
    }
    table.patternCount = static_cast<std::uint16_t>(contents.records);

    // After an overflow the checksum covers only the records read, so the overflow is reported
    // first; the count and name are tested only on a matching checksum.
    if (moreThanCapacity)
        contents.status = FileStatus::formatError;
    else if (accumulator != storedChecksum)
        contents.status = FileStatus::checksumError;
    else if (contents.records != contents.headerLevel)
        contents.status = FileStatus::formatError;
    else if (!ownerNameValid(contents.ownerName))
        contents.status = FileStatus::formatError;
    else
        contents.status = FileStatus::ok;
    return contents;
}

KnowledgeFileContents readKnowledgeFile(const QString& path, KnowledgeTable& table) {
    // Reads at most knowledgeFileReadLimit bytes: enough for a full table plus one whole record,
    // which decode then reports as a format error.
    const std::optional<Bytes> bytes = readFileStart(path, knowledgeFileReadLimit);
    if (!bytes) {
        // An unreadable file also empties the table; the default contents say readError with
        // headerRead false.
        table.patternCount = 0;
        return {};
    }
    return decodeKnowledgeFile(*bytes, table);
}

StoredOwner readStoredOwner(const QString& path) {
    // No path gives the default: kind absent, readable, no names.
    if (path.isEmpty()) return {};
    return readStoredOwner(Folder(folderOfPath(path)), nameInFolder(path));
}

StoredOwner readStoredOwner(const Folder& folder, const QByteArray& name) {
    StoredOwner stored;
    stored.kind = folder.kind(name);
    // A link or other non-regular file comes back with its kind only, readable and nameless; the
    // caller refuses it.
    if (stored.kind != FileKind::regular) return stored;
    const std::optional<Bytes> header = folder.readStart(name, headerBytes);
    if (!header) {
        stored.readable = false;
    } else if (header->size() == static_cast<std::size_t>(headerBytes)) {
        stored.ownerName = readTextField(header->data() + ownerNameOffset, ownerNameBytes);
        stored.passwordCode = readTextField(header->data() + passwordCodeOffset, passwordCodeBytes);
    }
    return stored;
}

bool writeKnowledgeFile(const QString& path, std::string_view ownerName, std::string_view password,
                        const KnowledgeTable& table, const CalendarDate& date) {
    // The code is salted with the owner name, so the same password under another name gives
    // another code; an empty password gives an empty code.
    const std::optional<std::string> code = encodePassword(password, ownerName);
    if (!code) return false;
    return writeKnowledgeFileWithCode(path, ownerName, *code, table, date, true) == WriteResult::ok;
}

WriteResult writeKnowledgeFileWithCode(const QString& path, std::string_view ownerName,
                                       std::string_view passwordCode, const KnowledgeTable& table,
                                       const CalendarDate& date, bool replace) {
    return writeFile(path, encodeKnowledgeFile(ownerName, passwordCode, table, date), replace);
}

}  // namespace quintor
