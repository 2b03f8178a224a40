#include "tools/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace quintor::lab {

namespace {

using Clock = std::chrono::steady_clock;

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    if (argv.empty()) throw std::runtime_error("empty engine command");
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error(std::strerror(errno));
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        throw std::runtime_error(std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // The child's SIGPIPE goes back to its default even when this process ignores it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int error = ::posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(in[0]);
    ::close(out[1]);
    if (error != 0) {
        ::close(in[1]);
        ::close(out[0]);
        pid_ = -1;
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    }
    toChild_ = in[1];
    fromChild_ = out[0];
}

ChildProcess::~ChildProcess() {
    closeFd(toChild_);
    closeFd(fromChild_);
    if (pid_ > 0 && !reaped_) killAndReap();
}

bool ChildProcess::writeLine(const std::string& line) {
    if (toChild_ < 0) return false;
    const std::string text = line + "\r\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(toChild_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // EPIPE: the child is gone (SIGPIPE is ignored by the caller)
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ChildProcess::takeLine(std::string& line) {
    // A line that never ends is cut into pieces rather than read into memory without bound.
    constexpr std::size_t longestLine = 64 * 1024;
    const std::size_t end = buffer_.find_first_of("\r\n");
    if (end == std::string::npos && buffer_.size() >= longestLine) {
        line = buffer_.substr(0, longestLine);
        buffer_.erase(0, longestLine);
        return true;
    }
    if (end == std::string::npos) return false;
    line = buffer_.substr(0, end);
    std::size_t next = end + 1;
    if (buffer_[end] == '\r' && next < buffer_.size() && buffer_[next] == '\n') ++next;
    buffer_.erase(0, next);
    return true;
}

ChildProcess::ReadStatus ChildProcess::readLine(std::string& line,
                                                std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        // Blank lines are skipped; a lone CR before its LF is handled by takeLine.
        while (takeLine(line))
            if (!line.empty()) return ReadStatus::line;
        if (fromChild_ < 0) return ReadStatus::closed;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return ReadStatus::timeout;
        pollfd p{fromChild_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;  // the deadline is checked above
        char chunk[4096];
        const ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            closeFd(fromChild_);
            // A last line without its line end still counts.
            if (!buffer_.empty()) buffer_ += '\n';
            continue;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

int ChildProcess::finish(std::chrono::milliseconds grace) {
    closeFd(toChild_);
    if (pid_ <= 0 || reaped_) return status_;
    const Clock::time_point deadline = Clock::now() + grace;
    for (;;) {
        const pid_t r = ::waitpid(pid_, &status_, WNOHANG);
        if (r == pid_ || (r < 0 && errno != EINTR)) {
            reaped_ = true;
            closeFd(fromChild_);
            return status_;
        }
        if (Clock::now() >= deadline) break;
        // Wait for the child's output to close (it usually leaves then) or for a short tick.
        if (fromChild_ >= 0) {
            pollfd p{fromChild_, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char chunk[4096];
                if (::read(fromChild_, chunk, sizeof chunk) <= 0) closeFd(fromChild_);
            }
        } else {
            ::poll(nullptr, 0, 10);
        }
    }
    killAndReap();
    return -1;
}

void ChildProcess::killAndReap() {
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    closeFd(fromChild_);
}

std::string ChildProcess::exitDescription() {
    if (pid_ <= 0) return "not started";
    if (!reaped_) {
        const pid_t r = ::waitpid(pid_, &status_, WNOHANG);
        if (r != pid_) return "";
        reaped_ = true;
    }
    if (WIFEXITED(status_)) return "exited with status " + std::to_string(WEXITSTATUS(status_));
    if (WIFSIGNALED(status_)) return "killed by signal " + std::to_string(WTERMSIG(status_));
    return "ended";
}

std::vector<std::string> splitCommand(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (char c : command) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote) throw std::runtime_error("unbalanced quote in the engine command");
    if (inWord) words.push_back(word);
    return words;
}

}  // namespace quintor::lab
