#pragma once
// A child process spoken to in lines through its standard input and output (a QProcess). It runs
// in a process group of its own, so that a terminal's Ctrl+C reaches only the lab and the whole
// group (a wrapper script's own children too) can be ended with it. Reads wait at most until a
// deadline; lines are bounded in length; the child is always reaped and its group killed.
#include <sys/types.h>

#include <QProcess>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace quintor::lab {

class ChildProcess {
  public:
    using Clock = std::chrono::steady_clock;
    enum class ReadStatus { line, timeout, closed, stopped };

    // The longest line read from the child: the rest of a longer line is dropped, up to its end.
    static constexpr std::size_t longestLine = 64 * 1024;

    // Starts `argv[0]` (searched on PATH) with the arguments; throws std::runtime_error when it
    // cannot be started. While `*stop` is true, reads end at once with `stopped`.
    explicit ChildProcess(const std::vector<std::string>& argv,
                          const std::atomic<bool>* stop = nullptr);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Writes one line (a CR LF is added); false when the child no longer reads.
    bool writeLine(const std::string& line);
    // The next line that is not blank, without its line end, waiting at most until `deadline`
    // (a deadline in the past takes only what has arrived). `closed`: the child closed its
    // output or left.
    ReadStatus readLine(std::string& line, Clock::time_point deadline);
    // Closes the child's input, waits up to `grace` for it to leave, then kills its process
    // group and reaps it. Returns false when the child had to be killed.
    bool finish(std::chrono::milliseconds grace);
    pid_t pid() const { return pid_; }
    // How the child ended, for a message; empty while it runs (looks without waiting).
    std::string exitDescription();

  private:
    bool takeLine(std::string& line);
    void takeOutput();
    void killGroup();

    QProcess process_;
    const std::atomic<bool>* stop_;
    pid_t pid_ = -1;
    bool ended_ = false;
    bool discarding_ = false;  // dropping the rest of an overlong line
    std::string buffer_;
};

// Splits a command line into words at blanks; single and double quotes group words.
std::vector<std::string> splitCommand(const std::string& command);

}  // namespace quintor::lab
