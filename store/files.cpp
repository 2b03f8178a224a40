#include "store/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <thread>

namespace quintor {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Takes over `fd`, closing the one held before.
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Hands the descriptor over: it is no longer closed here.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // a full disk or a file size limit
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Whether the process may override the sticky bit's rule (CAP_FOWNER in its effective set).
bool mayOverrideOwnership() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    return (data[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) != 0;
}

// TAG of a temporary name: one to thirteen of the characters 0-9 and a-z (a 64-bit number in
// base 36).
bool isTemporaryTag(std::string_view tag) {
    return !tag.empty() && tag.size() <= 13 &&
           tag.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
}

}  // namespace

// ---- Folder ----

Folder::Folder(const QString& path) {
    if (path.isEmpty()) return;
    const QByteArray name = QFile::encodeName(path);
    fd_ = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be searched but not listed is still reached by name; only its sync
    // and the removal of stale temporaries, which need it listed, are then skipped.
    if (fd_ < 0 && errno == EACCES)
        fd_ = ::open(name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

Folder::~Folder() {
    if (fd_ >= 0) ::close(fd_);
}

FileKind Folder::kind(const QByteArray& name) const {
    struct stat st {};
    if (fd_ < 0 || name.isEmpty() || name.contains('/')) return FileKind::other;
    if (::fstatat(fd_, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? FileKind::absent : FileKind::other;
    return S_ISREG(st.st_mode) ? FileKind::regular : FileKind::other;
}

std::optional<Bytes> Folder::readStart(const QByteArray& name, std::int64_t maxBytes,
                                       bool* readToEnd) const {
    if (readToEnd) *readToEnd = true;
    if (fd_ < 0 || name.isEmpty() || name.contains('/')) return std::nullopt;
    // Looked at before it is opened, so that no device is ever opened; the open itself neither
    // follows a link nor waits for a FIFO's writer, and must find the same regular file.
    struct stat before {};
    if (::fstatat(fd_, name.constData(), &before, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(before.st_mode))
        return std::nullopt;
    Descriptor file(
        ::openat(fd_, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_dev != before.st_dev || opened.st_ino != before.st_ino)
        return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(maxBytes));
    std::int64_t filled = 0;
    while (filled < maxBytes) {
        const ssize_t n =
            ::read(file.get(), bytes.data() + filled, static_cast<std::size_t>(maxBytes - filled));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (!readToEnd) return std::nullopt;
            *readToEnd = false;
            break;
        }
        if (n == 0) break;
        filled += n;
    }
    bytes.resize(static_cast<std::size_t>(filled));
    return bytes;
}

bool Folder::mayReplace(const QByteArray& name) const {
    struct stat folder {
    }, file{};
    if (fd_ < 0 || ::fstat(fd_, &folder) != 0) return false;
    if (::fstatat(fd_, name.constData(), &file, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!(folder.st_mode & S_ISVTX)) return true;
    // The sticky bit: only the file's owner, the folder's owner or a process that may override
    // ownership removes or replaces a name.
    const uid_t me = ::geteuid();
    return file.st_uid == me || folder.st_uid == me || mayOverrideOwnership();
}

bool Folder::remove(const QByteArray& name) const {
    return fd_ >= 0 && ::unlinkat(fd_, name.constData(), 0) == 0;
}

bool Folder::sync() const {
    return fd_ >= 0 && ::fsync(fd_) == 0;
}

QString folderOfPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QByteArray nameInFolder(const QString& path) {
    return QFile::encodeName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

// ---- StagedFile ----

StagedFile::StagedFile(const Folder& folder, const QByteArray& name,
                       std::span<const std::uint8_t> bytes, unsigned minimumMode)
    : folder_(folder), name_(name) {
    const int dir = folder.descriptor();
    if (dir < 0 || name.isEmpty() || name.contains('/')) return;
    struct stat old {};
    const bool exists = ::fstatat(dir, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists ? !S_ISREG(old.st_mode) : errno != ENOENT) return;
    // The temporary file lies beside the target, hidden, under a name no one else uses.
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        const quint64 tag = QRandomGenerator::system()->generate64();
        temporary_ = '.' + name + '.' + QByteArray::number(tag, 36);
        fd = ::openat(dir, temporary_.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        temporary_.clear();
        return;
    }
    Descriptor file(fd);
    // A replaced file keeps its permissions.
    struct stat made {};
    if (exists || minimumMode != 0) {
        const mode_t mode = (exists ? old.st_mode & 07777
                                    : (::fstat(fd, &made) == 0 ? made.st_mode & 07777 : 0600)) |
                            minimumMode;
        if (::fchmod(file.get(), mode) != 0 && minimumMode != 0) return;
    }
    ready_ = writeAll(file.get(), bytes) && ::fsync(file.get()) == 0 && file.close();
}

StagedFile::~StagedFile() {
    if (!temporary_.isEmpty()) ::unlinkat(folder_.descriptor(), temporary_.constData(), 0);
}

WriteResult StagedFile::commit(bool replace) {
    if (!ready_) return WriteResult::failed;
    const int dir = folder_.descriptor();
    WriteResult result = WriteResult::failed;
    if (replace) {
        if (::renameat(dir, temporary_.constData(), dir, name_.constData()) == 0)
            result = WriteResult::ok;
    } else if (::renameat2(dir, temporary_.constData(), dir, name_.constData(), RENAME_NOREPLACE) ==
               0) {
        result = WriteResult::ok;
    } else if (errno == EEXIST) {
        result = WriteResult::nameTaken;
    } else if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        // Where the file system cannot rename that way, a hard link claims the name instead;
        // where it can do neither, the write fails rather than risk replacing a file.
        if (::linkat(dir, temporary_.constData(), dir, name_.constData(), 0) == 0)
            result = WriteResult::ok;  // the temporary's name goes below
        else if (errno == EEXIST)
            result = WriteResult::nameTaken;
        if (result == WriteResult::ok) {
            ::unlinkat(dir, temporary_.constData(), 0);
            temporary_.clear();
        }
        return result;
    }
    if (result == WriteResult::ok) temporary_.clear();
    ready_ = false;
    return result;
}

// ---- Single files by path ----

FileKind fileKind(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? FileKind::absent : FileKind::other;
    return S_ISREG(st.st_mode) ? FileKind::regular : FileKind::other;
}

std::optional<Bytes> readFileStart(const QString& path, std::int64_t maxBytes, bool* readToEnd) {
    if (readToEnd) *readToEnd = true;
    if (path.isEmpty()) return std::nullopt;
    const Folder folder(folderOfPath(path));
    return folder.readStart(nameInFolder(path), maxBytes, readToEnd);
}

WriteResult writeFile(const QString& path, std::span<const std::uint8_t> bytes, bool replace) {
    if (path.isEmpty()) return WriteResult::failed;
    const Folder folder(folderOfPath(path));
    const QByteArray name = nameInFolder(path);
    const FileKind kind = folder.kind(name);
    if (kind == FileKind::other) return WriteResult::failed;
    if (kind == FileKind::regular && !replace) return WriteResult::nameTaken;
    StagedFile staged(folder, name, bytes);
    const WriteResult result = staged.commit(replace);
    if (result == WriteResult::ok) folder.sync();
    return result;
}

void removeStaleTemporaries(const Folder& folder,
                            const std::function<bool(std::string_view name)>& ownName,
                            int minAgeSeconds) {
    if (!folder.isOpen()) return;
    // A second handle of the same folder for reading its entries: the folder's own position
    // stays untouched.
    const int listFd = ::openat(folder.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* entries = ::fdopendir(listFd);
    if (!entries) {
        ::close(listFd);
        return;
    }
    const std::time_t before = std::time(nullptr) - minAgeSeconds;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name(entry->d_name);
        const std::size_t dot = name.rfind('.');
        if (name.size() < 2 || name[0] != '.' || dot == 0 || dot == std::string_view::npos ||
            !isTemporaryTag(name.substr(dot + 1)) || !ownName(name.substr(1, dot - 1)))
            continue;
        struct stat st {};
        if (::fstatat(folder.descriptor(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_mtime >= before)
            continue;
        ::unlinkat(folder.descriptor(), entry->d_name, 0);
    }
    ::closedir(entries);
}

void removeStaleTemporaries(const QString& path, int minAgeSeconds) {
    if (path.isEmpty()) return;
    const QByteArray own = nameInFolder(path);
    const std::string_view ownView(own.constData(), static_cast<std::size_t>(own.size()));
    removeStaleTemporaries(
        Folder(folderOfPath(path)), [&](std::string_view name) { return name == ownView; },
        minAgeSeconds);
}

// ---- FileLock ----

FileLock::FileLock(const Folder& folder, const QByteArray& name, int waitMs,
                   const std::function<void()>& onBusy) {
    take(folder, name, waitMs, onBusy);
}

FileLock::FileLock(const QString& path, int waitMs, const std::function<void()>& onBusy) {
    if (path.isEmpty()) return;
    take(Folder(folderOfPath(path)), nameInFolder(path), waitMs, onBusy);
}

void FileLock::take(const Folder& folder, const QByteArray& name, int waitMs,
                    const std::function<void()>& onBusy) {
    const int dir = folder.descriptor();
    if (dir < 0 || name.isEmpty() || name.contains('/')) return;
    constexpr int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    Descriptor file(-1);
    struct stat opened {};
    // An existing lock file is opened without O_CREAT (which a sticky folder may refuse for
    // another account's file); a missing one is made, and the two races between are retried.
    for (int attempt = 0; attempt < 8 && file.get() < 0; ++attempt) {
        // Looked at first, so that no device is opened; the open neither follows a link nor
        // waits.
        struct stat before {};
        if (::fstatat(dir, name.constData(), &before, AT_SYMLINK_NOFOLLOW) == 0) {
            if (!S_ISREG(before.st_mode)) return;
            Descriptor existing(::openat(dir, name.constData(), flags));
            if (existing.get() < 0) {
                if (errno == ENOENT) continue;
                return;
            }
            if (::fstat(existing.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
                opened.st_dev != before.st_dev || opened.st_ino != before.st_ino)
                return;
            // A lock file this account made under a narrower umask opens to everyone.
            if ((opened.st_mode & 0666) != 0666 && opened.st_uid == ::geteuid())
                ::fchmod(existing.get(), (opened.st_mode & 07777) | 0666);
            file.reset(existing.release());
        } else {
            if (errno != ENOENT) return;
            Descriptor made(::openat(dir, name.constData(), flags | O_CREAT | O_EXCL, 0666));
            if (made.get() < 0) {
                if (errno == EEXIST) continue;
                return;
            }
            // Readable and writable for everyone who can reach the folder, whatever the umask.
            if (::fchmod(made.get(), 0666) != 0) return;
            file.reset(made.release());
        }
    }
    if (file.get() < 0) return;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;  // from the start to the end, whatever its length
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    bool told = false;
    for (;;) {
        if (::fcntl(file.get(), F_OFD_SETLK, &whole) == 0) {
            fd_ = file.release();
            return;
        }
        if (errno == EINTR) continue;
        // Anything but "held by another" (no locks on this file system, no lock records left
        // on the server) is a failure at once.
        if (errno != EAGAIN && errno != EACCES) return;
        if (std::chrono::steady_clock::now() >= deadline) return;
        if (!told && onBusy) {
            told = true;
            onBusy();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
}

CalendarDate localToday() {
    const QDate d = QDate::currentDate();
    return {d.day(), d.month(), d.year()};
}

}  // namespace quintor
