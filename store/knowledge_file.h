#pragma once
// The knowledge file (".fivo"): little-endian 32-bit words with nothing between them. A header
// of nine words, then one record of nine words for each pattern, pattern 1 first; a file of
// level L is 36 + 36 * L bytes long.
//
//   offset  0  checksum      over every later word of the file, see store/checksum.h
//   offset  4  owner name    12 bytes, the name's characters, zero bytes after them
//   offset 16  password code 16 bytes, the code's characters, zero bytes after them
//   offset 32  level & date  bits 0-9 level, 10-14 day, 15-19 month, 20-31 year
//   offset 36  records       the nine words of each ErrorPattern, unchanged
#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "learn/knowledge.h"
#include "store/files.h"

namespace quintor {

enum class FileStatus : std::uint8_t { ok = 0, readError = 1, checksumError = 2, formatError = 3 };

inline constexpr int headerBytes = 36;
inline constexpr int recordBytes = patternWords * 4;
inline constexpr int ownerNameOffset = 4;
inline constexpr int ownerNameBytes = 12;
inline constexpr int passwordCodeOffset = 16;
inline constexpr int passwordCodeBytes = 16;
inline constexpr int levelDateOffset = 32;
// The program writes owner names of at most 10 characters (the name field's length).
inline constexpr int ownerNameMaxLength = 10;
static_assert(ownerNameOffset + ownerNameBytes == passwordCodeOffset);
static_assert(passwordCodeOffset + passwordCodeBytes == levelDateOffset);
static_assert(levelDateOffset + 4 == headerBytes && recordBytes == 36);

// A reader never needs more: the header, a full table and one whole record that shows there
// is more (fewer bytes after a full table are a record cut short).
inline constexpr std::int64_t knowledgeFileReadLimit =
    headerBytes + std::int64_t{knowledgeCapacity + 1} * recordBytes;

std::uint32_t packLevelDate(unsigned level, const CalendarDate& date);
inline unsigned levelOf(std::uint32_t levelDate) {
    return levelDate & 0x3FFu;
}
CalendarDate dateOf(std::uint32_t levelDate);

std::string_view fileStatusText(FileStatus status);  // "ok", "read error", ...

// What a load found, besides the patterns it put into the table.
struct KnowledgeFileContents {
    FileStatus status = FileStatus::readError;
    bool headerRead = false;
    std::string ownerName;     // up to 12 characters
    std::string passwordCode;  // up to 16 characters
    std::uint32_t levelDate = 0;
    std::uint16_t headerLevel = 0;
    int records = 0;  // records read, at most the table's capacity
};

// The bytes of a knowledge file for the table's patterns 1..patternCount.
Bytes encodeKnowledgeFile(std::string_view ownerName, std::string_view passwordCode,
                          const KnowledgeTable& table, const CalendarDate& date);

// Reads the bytes of a knowledge file into the table's slots 1..records and sets patternCount
// to the number of records read; slots above keep their words. A file shorter than its header
// or ending inside a record is a read error, up to 3 bytes after the last whole word are
// ignored. The checksum is tested before the record count. A file with more whole records than
// the table holds fills the table, is read no further and is a format error, as is an owner name
// that is empty, has characters other than letters and digits or is longer than 10 characters (it
// becomes the name field's text and so the name of the file a save writes). A pattern's removal
// mark (pruneMark) is cleared in the table; the encoder never writes one.
KnowledgeFileContents decodeKnowledgeFile(std::span<const std::uint8_t> bytes,
                                          KnowledgeTable& table);

// Reads the file at `path`; a file that cannot be opened or read is a read error.
KnowledgeFileContents readKnowledgeFile(const QString& path, KnowledgeTable& table);

// The owner and password code that a save or delete finds in the file it would replace.
struct StoredOwner {
    FileKind kind = FileKind::absent;
    bool readable = true;      // false: a regular file that could not be read
    std::string ownerName;     // empty when the file is shorter than its header
    std::string passwordCode;  // empty: no password protects the file
};
StoredOwner readStoredOwner(const QString& path);
// The same for the file `name` of the data folder `folder`.
StoredOwner readStoredOwner(const Folder& folder, const QByteArray& name);

// Writes the knowledge file of `ownerName` with the code of `password` (salted with the owner
// name), the table and the date, atomically. False when the code or the write failed.
bool writeKnowledgeFile(const QString& path, std::string_view ownerName, std::string_view password,
                        const KnowledgeTable& table, const CalendarDate& date);
// The same with the password code already computed; `replace` as for writeFile.
WriteResult writeKnowledgeFileWithCode(const QString& path, std::string_view ownerName,
                                       std::string_view passwordCode, const KnowledgeTable& table,
                                       const CalendarDate& date, bool replace);

// Whether `name` is a file the program writes in a data folder (a knowledge file "NAME.fivo"
// of a name ownerNameValid accepts, or the hall of fame), so that its temporaries are its own.
bool dataFolderFileName(std::string_view name);

// Whether a knowledge file may carry `name` as its owner: one to ownerNameMaxLength ASCII
// letters or digits. The owner name becomes the name field's text, and so a file name.
bool ownerNameValid(std::string_view name);

}  // namespace quintor
