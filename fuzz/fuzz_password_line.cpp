// Any bytes on the standard input of quintor-lab's --password-stdin: no crash, and a password
// it accepts is the first line, at most 10 characters the password field takes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "store/password.h"
#include "tools/parse.h"

using namespace quintor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = memfd_create("password", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (write(fd, data, size) != static_cast<ssize_t>(size) || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return 0;
    }
    const bool emptyAllowed = size % 2 == 0;
    std::string password;
    bool accepted = true;
    try {
        lab::readPasswordLine(fd, emptyAllowed, password);
    } catch (const lab::UsageError&) {
        accepted = false;
    }
    // Nothing after the first line was read.
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const off_t at = lseek(fd, 0, SEEK_CUR);
    close(fd);
    if (lineEnd != std::string_view::npos && at > static_cast<off_t>(lineEnd + 1)) std::abort();
    if (!accepted) return 0;
    std::string_view line = input.substr(0, lineEnd);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (password != line || password.size() > static_cast<std::size_t>(passwordMaxLength))
        std::abort();
    if (password.empty() && !emptyAllowed) std::abort();
    for (char c : password)
        if (c == 8 || !filterPasswordKey(char32_t(c))) std::abort();
    return 0;
}
