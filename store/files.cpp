#include "store/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// The final step of a new file: moves `from` to `to` only when nothing is called `to` yet.
// Where the file system cannot rename that way, a hard link claims the name instead; where it
// can do neither, the write fails rather than risk replacing a file.
WriteResult renameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return WriteResult::ok;
    if (errno == EEXIST) return WriteResult::nameTaken;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return WriteResult::failed;
    if (::link(from.constData(), to.constData()) != 0)
        return errno == EEXIST ? WriteResult::nameTaken : WriteResult::failed;
    ::unlink(from.constData());
    return WriteResult::ok;
}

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

}  // namespace

FileKind fileKind(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? FileKind::absent : FileKind::other;
    return S_ISREG(st.st_mode) ? FileKind::regular : FileKind::other;
}

std::optional<Bytes> readFileStart(const QString& path, std::int64_t maxBytes, bool* readToEnd) {
    if (readToEnd) *readToEnd = true;
    if (path.isEmpty()) return std::nullopt;
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened, so that no device is ever opened; the open itself neither
    // follows a link nor waits for a FIFO's writer, and must find the same regular file.
    struct stat before {};
    if (::lstat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode)) return std::nullopt;
    Descriptor fd(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_dev != before.st_dev || opened.st_ino != before.st_ino)
        return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(maxBytes));
    std::int64_t filled = 0;
    while (filled < maxBytes) {
        const ssize_t n =
            ::read(fd.get(), bytes.data() + filled, static_cast<std::size_t>(maxBytes - filled));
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

WriteResult writeFile(const QString& path, std::span<const std::uint8_t> bytes, bool replace) {
    if (path.isEmpty()) return WriteResult::failed;
    const QByteArray target = QFile::encodeName(path);
    struct stat old {};
    const bool exists = ::lstat(target.constData(), &old) == 0;
    if (exists ? !S_ISREG(old.st_mode) : errno != ENOENT) return WriteResult::failed;
    if (exists && !replace) return WriteResult::nameTaken;

    // The temporary file lies beside the target, hidden, under a name no one else uses.
    const QFileInfo info(path);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        const quint64 tag = QRandomGenerator::system()->generate64();
        temporary = QFile::encodeName(info.path() + QLatin1String("/.") + info.fileName() +
                                      QLatin1Char('.') + QString::number(tag, 36));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
        if (fd < 0 && errno != EEXIST) return WriteResult::failed;
    }
    if (fd < 0) return WriteResult::failed;
    Descriptor file(fd);
    // A replaced file keeps its permissions.
    if (exists) ::fchmod(file.get(), old.st_mode & 07777);
    WriteResult result = WriteResult::failed;
    if (writeAll(file.get(), bytes) && ::fsync(file.get()) == 0 && file.close()) {
        if (replace)
            result = ::rename(temporary.constData(), target.constData()) == 0 ? WriteResult::ok
                                                                              : WriteResult::failed;
        else
            result = renameWithoutReplacing(temporary, target);
    }
    if (result != WriteResult::ok) ::unlink(temporary.constData());
    return result;
}

void removeStaleTemporaries(const QString& path, int minAgeSeconds) {
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    const QByteArray prefix =
        QFile::encodeName(QLatin1String(".") + info.fileName() + QLatin1String("."));
    DIR* folder = ::opendir(QFile::encodeName(info.path()).constData());
    if (!folder) return;
    const std::time_t before = std::time(nullptr) - minAgeSeconds;
    const int folderFd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(std::string_view(prefix.constData(), prefix.size()))) continue;
        const std::string_view tag = name.substr(static_cast<std::size_t>(prefix.size()));
        const bool ownPattern =
            !tag.empty() && tag.size() <= 13 &&
            tag.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
        struct stat st {};
        if (!ownPattern || ::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_mtime >= before)
            continue;
        ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(folder);
}

FileLock::FileLock(const QString& path, int waitMs, const std::function<void()>& onBusy) {
    if (path.isEmpty()) return;
    const QByteArray name = QFile::encodeName(path);
    // Looked at first, so that no device is opened; the open neither follows a link nor waits.
    struct stat before {};
    const bool existed = ::lstat(name.constData(), &before) == 0;
    if (existed ? !S_ISREG(before.st_mode) : errno != ENOENT) return;
    Descriptor file(
        ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    struct stat opened {};
    if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        (existed && (opened.st_dev != before.st_dev || opened.st_ino != before.st_ino)))
        return;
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
