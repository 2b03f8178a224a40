#pragma once
// File access of the store: every file is opened and closed within one call, and every write
// goes through a temporary file that replaces the old one only when it is complete. A command
// that reaches several files of the data folder reaches them all through one Folder handle. Only
// regular files are read or written: a symbolic link, FIFO, device or folder in a file's place
// is never followed, opened or replaced, so nothing outside the data folder is touched and no
// open blocks. The folders on the way to a file may be links.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quintor {

using Bytes = std::vector<std::uint8_t>;

// What lies at a path, the last component not followed.
enum class FileKind : std::uint8_t {
    absent,   // nothing of that name
    regular,  // a regular file
    other,    // a link, FIFO, device, socket or folder, or a path that cannot be examined
};

enum class WriteResult : std::uint8_t {
    ok,
    failed,     // nothing changed
    nameTaken,  // a new file was asked for and the name had been taken first: nothing changed
};

// One open handle of a folder (links on the way to it followed once, when it is opened). The
// files of one command are all reached by name through the same handle, so a folder renamed or
// replaced meanwhile cannot split the command over two folders. A name is one path component.
class Folder {
  public:
    // The folder at `path`; not open when it is no folder or cannot be searched.
    explicit Folder(const QString& path);
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }

    FileKind kind(const QByteArray& name) const;
    // As readFileStart, for the file `name` of this folder.
    std::optional<Bytes> readStart(const QByteArray& name, std::int64_t maxBytes,
                                   bool* readToEnd = nullptr) const;
    // Whether this process may replace or remove what is called `name`: not in a folder with
    // the sticky bit when another account owns both the file and the folder (and the process
    // may not override that). Absent names may always be taken.
    bool mayReplace(const QByteArray& name) const;
    // Removes the file `name` (no folder); false when it could not be removed.
    bool remove(const QByteArray& name) const;
    // Writes the folder's entries to disk: the renames and removals made in it last.
    bool sync() const;

  private:
    int fd_ = -1;
};

// The folder part of a path and its last component, as a Folder opens and names them.
QString folderOfPath(const QString& path);
QByteArray nameInFolder(const QString& path);

// A new version of the file `name` of a folder, written completely and synced under a hidden
// temporary name beside it (".NAME.TAG", TAG one to thirteen of the characters 0-9 and a-z),
// that takes the file's place in one step on commit(). Until then nothing of the folder's
// visible files has changed; a StagedFile that is not committed removes its temporary.
// A replaced file keeps its permissions; `minimumMode` adds permission bits to the new file
// whatever the umask (the hall of fame is readable to everyone who reaches the folder).
class StagedFile {
  public:
    StagedFile(const Folder& folder, const QByteArray& name, std::span<const std::uint8_t> bytes,
               unsigned minimumMode = 0);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    // Written and synced: a commit may follow.
    bool ready() const { return ready_; }
    // Moves the temporary to the name. With `replace` false the name is claimed, never taken
    // from a file another process put there in the meantime. Nothing changed unless ok.
    WriteResult commit(bool replace);

  private:
    const Folder& folder_;
    QByteArray name_;
    QByteArray temporary_;
    bool ready_ = false;
};

FileKind fileKind(const QString& path);

// The first `maxBytes` bytes of a regular file (all of it when shorter); nothing when it is
// not a regular file or cannot be opened or read.
// With `readToEnd` given, a read that fails part-way returns what was read so far and sets it
// to false; without it such a read returns nothing.
std::optional<Bytes> readFileStart(const QString& path, std::int64_t maxBytes,
                                   bool* readToEnd = nullptr);

// Writes the file completely or not at all: a failure at any point leaves an old file of that
// name exactly as it was. A regular file or nothing may stand at `path`. With `replace` false
// the name is claimed in the final step, which refuses to replace whatever another process put
// there in the meantime.
WriteResult writeFile(const QString& path, std::span<const std::uint8_t> bytes, bool replace);
inline bool writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes) {
    return writeFile(path, bytes, true) == WriteResult::ok;
}

// Removes what interrupted writes left behind in the folder: the hidden temporary files
// (".NAME.TAG", TAG one to thirteen of the characters 0-9 and a-z) of every NAME that
// `ownName` accepts, that are regular files last changed more than `minAgeSeconds` ago. A
// younger one may belong to a write under way in a process that does not take the data
// folder's lock.
void removeStaleTemporaries(const Folder& folder,
                            const std::function<bool(std::string_view name)>& ownName,
                            int minAgeSeconds = 60);
// The same for the temporaries of the one file at `path`.
void removeStaleTemporaries(const QString& path, int minAgeSeconds = 60);

// An exclusive lock on the file `name` of a folder, held from construction until destruction.
// It is a record lock of the open file (fcntl F_OFD_SETLK) over the whole file, which the kernel
// releases when the file is closed, however its holder ends: a crash or a kill leaves no lock
// behind, so nothing stale is ever detected or removed. The lock file is made when missing,
// readable and writable for everyone who can reach the folder whatever the umask (a lock file
// of this account's that is not is given those permissions), and never removed; it must be a
// regular file (no link is followed, a FIFO or device is refused, nothing blocks). A lock held
// elsewhere is tried again until `waitMs` milliseconds have passed, `onBusy` being called once
// when the first try finds it held. A file system that keeps no locks refuses at once: the lock
// is then not held, never silently skipped.
class FileLock {
  public:
    FileLock(const Folder& folder, const QByteArray& name, int waitMs,
             const std::function<void()>& onBusy = {});
    // The lock file at `path`, through a handle of its folder opened for the purpose.
    FileLock(const QString& path, int waitMs, const std::function<void()>& onBusy = {});
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    void take(const Folder& folder, const QByteArray& name, int waitMs,
              const std::function<void()>& onBusy);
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
