#pragma once
// A file quintor-lab writes its results to (self-play's log, curve and saved patterns), opened
// before the work starts so that a bad path fails at once. Only a regular file is written: a
// link is not followed and a FIFO or device is refused, without waiting for a reader.
#include <string>
#include <string_view>

namespace quintor::lab {

class OutputFile {
  public:
    // Opens (or creates) `path`; its contents stay until the first write. Throws UsageError
    // naming `what` ("log file", ...) when it cannot be written or is not a regular file.
    OutputFile(const std::string& path, const std::string& what);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Empties the file (once) and appends `text`; throws UsageError when that fails.
    void write(std::string_view text);
    const std::string& path() const { return path_; }

  private:
    [[noreturn]] void failed() const;

    std::string path_;
    std::string what_;
    int fd_ = -1;
    bool emptied_ = false;
};

}  // namespace quintor::lab
