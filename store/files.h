#pragma once
// File access of the store: every file is opened and closed within one call, and every write
// goes through a temporary file that replaces the old one only when it is complete. Only
// regular files are read or written: a symbolic link, FIFO, device or folder in a file's place
// is never followed, opened or replaced, so nothing outside the data folder is touched and no
// open blocks. The folders on the way to a file may be links.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace quintor {

using Bytes = std::vector<std::uint8_t>;

// What lies at a path, the last component not followed.
enum class FileKind : std::uint8_t {
    absent,   // nothing of that name
    regular,  // a regular file
    other,    // a link, FIFO, device, socket or folder, or a path that cannot be examined
};
FileKind fileKind(const QString& path);

// The first `maxBytes` bytes of a regular file (all of it when shorter); nothing when it is
// not a regular file or cannot be opened or read.
// With `readToEnd` given, a read that fails part-way returns what was read so far and sets it
// to false; without it such a read returns nothing.
std::optional<Bytes> readFileStart(const QString& path, std::int64_t maxBytes,
                                   bool* readToEnd = nullptr);

enum class WriteResult : std::uint8_t {
    ok,
    failed,     // nothing changed
    nameTaken,  // a new file was asked for and the name had been taken first: nothing changed
};

// Writes the file completely or not at all: a failure at any point leaves an old file of that
// name exactly as it was. A regular file or nothing may stand at `path`. With `replace` false
// the name is claimed in the final step, which refuses to replace whatever another process put
// there in the meantime.
WriteResult writeFile(const QString& path, std::span<const std::uint8_t> bytes, bool replace);
inline bool writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes) {
    return writeFile(path, bytes, true) == WriteResult::ok;
}

// Removes what interrupted writes of `path` left behind: the hidden temporary files beside it
// (".NAME.TAG", TAG one to thirteen of the characters 0-9 and a-z) that are regular files last
// changed more than `minAgeSeconds` ago. A younger one may belong to a write under way in a
// process that does not take the data folder's lock.
void removeStaleTemporaries(const QString& path, int minAgeSeconds = 60);

// An exclusive lock on the file at `path`, held from construction until destruction. It is a
// record lock of the open file (fcntl F_OFD_SETLK) over the whole file, which the kernel
// releases when the file is closed, however its holder ends: a crash or a kill leaves no lock
// behind, so nothing stale is ever detected or removed. The lock file is made when missing and
// never removed; it must be a regular file (no link is followed, a FIFO or device is refused,
// nothing blocks). A lock held elsewhere is tried again until `waitMs` milliseconds have passed,
// `onBusy` being called once when the first try finds it held. A file system that keeps no
// locks refuses at once: the lock is then not held, never silently skipped.
class FileLock {
  public:
    FileLock(const QString& path, int waitMs, const std::function<void()>& onBusy = {});
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// Little-endian words inside a byte buffer, whatever the host's byte order.
inline std::uint32_t loadWord(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}
inline void storeWord(std::uint8_t* p, std::uint32_t w) {
    p[0] = static_cast<std::uint8_t>(w);
    p[1] = static_cast<std::uint8_t>(w >> 8);
    p[2] = static_cast<std::uint8_t>(w >> 16);
    p[3] = static_cast<std::uint8_t>(w >> 24);
}

// A local calendar date as files store it.
struct CalendarDate {
    int day = 0;
    int month = 0;
    int year = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Today's local date.
CalendarDate localToday();

}  // namespace quintor
