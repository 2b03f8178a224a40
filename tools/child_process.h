#pragma once
// A child process spoken to in lines through two pipes: its standard input and output. Reads
// wait at most until a deadline; the child is always reaped, killed by its process id when it
// does not leave in time.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace quintor::lab {

class ChildProcess {
  public:
    enum class ReadStatus { line, timeout, closed };

    // Starts `argv[0]` (searched on PATH) with the arguments; throws std::runtime_error when it
    // cannot be started.
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Writes one line (a CR LF is added); false when the child no longer reads.
    bool writeLine(const std::string& line);
    // The next line without its line end, waiting at most `timeout`. `closed`: the child
    // closed its output or left.
    ReadStatus readLine(std::string& line, std::chrono::milliseconds timeout);
    // Closes the child's input, waits up to `grace` for it to leave, then kills it; reaps it.
    // Returns the wait status, or -1 when it had to be killed.
    int finish(std::chrono::milliseconds grace);
    pid_t pid() const { return pid_; }
    // How the child ended, for a message; empty while it runs (looks without waiting).
    std::string exitDescription();

  private:
    bool takeLine(std::string& line);
    void killAndReap();

    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    std::string buffer_;
};

// Splits a command line into words at blanks; single and double quotes group words.
std::vector<std::string> splitCommand(const std::string& command);

}  // namespace quintor::lab
