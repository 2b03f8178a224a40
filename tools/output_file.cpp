#include "tools/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "tools/parse.h"

namespace quintor::lab {

OutputFile::OutputFile(const std::string& path, const std::string& what)
    : path_(path), what_(what) {
    // No O_TRUNC: a file that is not to be written is not touched, and a result written at the
    // end of a run replaces the old one only then. O_NONBLOCK: a FIFO never waits for a reader.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno == ELOOP) throw UsageError(what_ + " " + path_ + " is a link");
    if (fd_ < 0) failed();
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw UsageError(what_ + " " + path_ + " is not a regular file");
    }
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

void OutputFile::failed() const {
    throw UsageError("cannot write " + what_ + " " + path_);
}

void OutputFile::write(std::string_view text) {
    if (!emptied_) {
        if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) failed();
        emptied_ = true;
    }
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) failed();
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace quintor::lab
