#include "tools/child_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace quintor::lab {

namespace {

using std::chrono::milliseconds;

// How long a read waits at most between two looks at the stop flag.
constexpr int waitSliceMs = 50;
// How long a line may take to go into the child's input.
constexpr int writeTimeoutMs = 5000;

int msUntil(ChildProcess::Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<milliseconds>(deadline - ChildProcess::Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, waitSliceMs));
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::atomic<bool>* stop)
    : stop_(stop) {
    if (argv.empty()) throw std::runtime_error("empty engine command");
    QStringList arguments;
    for (std::size_t i = 1; i < argv.size(); ++i) arguments << QString::fromLocal8Bit(argv[i]);
    process_.setProgram(QString::fromLocal8Bit(argv[0]));
    process_.setArguments(arguments);
    // The child's standard error is the lab's.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setChildProcessModifier([] {
        // Between fork and exec: async-signal-safe calls only. A group of its own; killed when
        // the lab dies; the signals the lab ignores or catches back to their defaults.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (int s : {SIGPIPE, SIGINT, SIGTERM}) ::signal(s, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
    });
    process_.start(QIODevice::ReadWrite);
    if (!process_.waitForStarted(-1)) {
        ended_ = true;
        throw std::runtime_error("cannot start " + argv[0] + ": " +
                                 process_.errorString().toStdString());
    }
    // Started means exec'd: the child is in its own group already.
    pid_ = static_cast<pid_t>(process_.processId());
}

ChildProcess::~ChildProcess() {
    if (!ended_) finish(milliseconds(0));
}

bool ChildProcess::writeLine(const std::string& line) {
    if (ended_ || process_.state() != QProcess::Running) return false;
    const QByteArray text = QByteArray::fromStdString(line) + "\r\n";
    if (process_.write(text) != text.size()) return false;
    while (process_.bytesToWrite() > 0)
        if (!process_.waitForBytesWritten(writeTimeoutMs)) return false;
    return true;
}

void ChildProcess::takeOutput() {
    const QByteArray chunk = process_.readAllStandardOutput();
    std::string_view rest(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    if (discarding_) {
        const std::size_t end = rest.find_first_of("\r\n");
        if (end == std::string_view::npos) return;
        discarding_ = false;
        rest.remove_prefix(end);
    }
    buffer_.append(rest);
}

bool ChildProcess::takeLine(std::string& line) {
    const std::size_t end = buffer_.find_first_of("\r\n");
    if (end == std::string::npos && buffer_.size() < longestLine) return false;
    if (end == std::string::npos || end > longestLine) {
        // An overlong line counts as one line, cut short; the rest of it is dropped as it comes.
        line = buffer_.substr(0, longestLine);
        if (end == std::string::npos) {
            buffer_.clear();
            discarding_ = true;
        } else {
            buffer_.erase(0, end);
        }
        return true;
    }
    line = buffer_.substr(0, end);
    std::size_t next = end + 1;
    if (buffer_[end] == '\r' && next < buffer_.size() && buffer_[next] == '\n') ++next;
    buffer_.erase(0, next);
    return true;
}

ChildProcess::ReadStatus ChildProcess::readLine(std::string& line, Clock::time_point deadline) {
    for (;;) {
        takeOutput();
        // Blank lines are skipped; a lone CR before its LF is handled by takeLine.
        while (takeLine(line))
            if (!line.empty()) return ReadStatus::line;
        if (ended_ || process_.state() == QProcess::NotRunning) {
            // The output is closed: a last line without its line end still counts.
            takeOutput();
            if (!buffer_.empty() && !discarding_) {
                buffer_ += '\n';
                continue;
            }
            return ReadStatus::closed;
        }
        if (stop_ && stop_->load()) return ReadStatus::stopped;
        const int slice = msUntil(deadline);
        if (!process_.waitForReadyRead(slice) && slice == 0 &&
            process_.state() == QProcess::Running)
            return ReadStatus::timeout;
    }
}

bool ChildProcess::finish(milliseconds grace) {
    if (ended_) return true;
    process_.closeWriteChannel();
    const Clock::time_point deadline = Clock::now() + grace;
    // Its output is read and dropped while it leaves.
    while (process_.state() != QProcess::NotRunning) {
        const int slice = msUntil(deadline);
        if (slice == 0) break;
        process_.waitForFinished(slice);
        process_.readAllStandardOutput();
    }
    const bool left = process_.state() == QProcess::NotRunning;
    killGroup();
    ended_ = true;
    return left;
}

void ChildProcess::killGroup() {
    // The whole group ends with the run, the child's own children too.
    if (pid_ > 0) ::kill(-pid_, SIGKILL);
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(-1);
    }
}

std::string ChildProcess::exitDescription() {
    if (pid_ <= 0) return "not started";
    if (process_.state() != QProcess::NotRunning) {
        process_.waitForFinished(0);
        if (process_.state() != QProcess::NotRunning) return "";
    }
    // A crashed child's exit code is the signal that ended it.
    if (process_.exitStatus() == QProcess::CrashExit)
        return "killed by signal " + std::to_string(process_.exitCode());
    return "exited with status " + std::to_string(process_.exitCode());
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
