/*
 * Parses and writes quintor-lab's text inputs: boards, pattern files, passwords read from a
 * descriptor, and bounded counts. Any bad input throws a UsageError that names it. loadPatternFile
 * reads a bounded regular file into a string and hands it to parsePatternText. formatPatterns
 * writes the same format back, one line of hexadecimal words per pattern, and savePatternFile
 * writes that text out. readPasswordLine wipes its scratch buffer and the old password before
 * storing a new one.
 */
#include "tools/parse.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "store/password.h"

namespace quintor::lab {

// Rows are separated by '/' and read top to bottom as y, with characters left to right as x. For
// example, a first row of "R........" sets (0,0) to red and the rest of that row to empty.
Board parseBoard(std::string_view text) {
    Board board;
    std::size_t pos = 0;
    for (int y = 0; y < boardSize; ++y) {
        const std::size_t end = text.find('/', pos);
        const std::string_view row =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (row.size() != boardSize)
            throw UsageError("board row " + std::to_string(y) + " must have 9 cells, has " +
                             std::to_string(row.size()));
        for (int x = 0; x < boardSize; ++x) {
            switch (row[x]) {
                case '.':
                    board.set(x, y, cellEmpty);
                    break;
                case 'R':
                    board.set(x, y, cellRed);
                    break;
                case 'B':
                    board.set(x, y, cellBlue);
                    break;
                default:
                    throw UsageError(std::string("unknown board character '") + row[x] +
                                     "' (use '.', 'R' or 'B')");
            }
        }
        // A missing '/' before the last row and a trailing '/' after it are both refused.
        if (y < boardLast && end == std::string_view::npos)
            throw UsageError("board must have 9 rows separated by '/'");
        if (y == boardLast && end != std::string_view::npos)
            throw UsageError("board must have exactly 9 rows");
        pos = end + 1;
    }
    return board;
}

namespace {

std::uint32_t parseWord(std::string_view token, int lineNumber) {
    std::string_view digits = token;
    // An optional 0x or 0X prefix is dropped. For example, "0xFF" gives 255, while "0x" alone
    // keeps its 'x' and fails.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    std::uint32_t value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // A value wider than 32 bits fails with a range error, and trailing non-hex characters leave
    // ptr short of the end.
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
        throw UsageError("pattern line " + std::to_string(lineNumber) + ": '" + std::string(token) +
                         "' is not a 32-bit hexadecimal word");
    return value;
}

}  // namespace

void parsePatternText(std::string_view text, KnowledgeTable& table) {
    // The count is reset first. If a later line throws, the lines before it remain in the table
    // and are counted.
    table.patternCount = 0;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        // Blank lines and '#' lines are skipped but still counted, so error line numbers match the
        // file.
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string t; words >> t;) tokens.push_back(t);
        if (tokens.size() != patternWords)
            throw UsageError("pattern line " + std::to_string(lineNumber) + " has " +
                             std::to_string(tokens.size()) + " words, needs 9");
        // The capacity is checked before the slot is written, so the array is never overrun.
        if (table.patternCount >= knowledgeCapacity) throw UsageError("more than 1000 patterns");
        ErrorPattern& p = table.patterns[table.patternCount];
        for (int i = 0; i < patternWords; ++i) p[i] = parseWord(tokens[i], lineNumber);
        ++table.patternCount;
    }
}

void loadPatternFile(const std::string& path, KnowledgeTable& table) {
    // O_NONBLOCK keeps a FIFO from blocking the open. The file is checked after opening so that
    // the checks and the read apply to the same file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw UsageError("cannot read pattern file " + path);
    struct stat st {};
    std::string text;
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bool small = regular && st.st_size <= patternFileMaxBytes;
    bool read = small;
    if (small) {
        // One byte more than allowed tells a file that grew since it was looked at.
        text.resize(static_cast<std::size_t>(patternFileMaxBytes) + 1);
        std::size_t filled = 0;
        while (filled < text.size()) {
            const ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) read = false;
            if (n <= 0) break;
            filled += static_cast<std::size_t>(n);
        }
        // Reading the extra byte means the file holds more than the limit, whatever fstat said.
        small = filled <= static_cast<std::size_t>(patternFileMaxBytes);
        text.resize(filled);
    }
    ::close(fd);
    // The descriptor is already closed here, so each of these throws leaves nothing open.
    if (!regular) throw UsageError("pattern file " + path + " is not a regular file");
    if (!small) throw UsageError("pattern file " + path + " is larger than 1 MiB");
    if (!read) throw UsageError("cannot read pattern file " + path);
    parsePatternText(text, table);
}

// Bytes are read one at a time so that nothing past the newline is taken from the descriptor.
void readPasswordLine(int fd, bool emptyAllowed, std::string& password) {
    // Room for the longest password, a '\r' and one character too many.
    std::array<char, passwordMaxLength + 2> line{};
    std::size_t length = 0;
    bool tooLong = false;
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        if (length == line.size()) {
            tooLong = true;  // and no more is read: the input may never end
            break;
        }
        line[length++] = c;
    }
    if (length > 0 && !tooLong && line[length - 1] == '\r') --length;
    // After one trailing '\r' is removed, the length must still fit. For example, a line one
    // character over the limit without a '\r' is refused.
    bool valid = !tooLong && length <= static_cast<std::size_t>(passwordMaxLength);
    for (std::size_t i = 0; i < length; ++i)
        valid = valid && line[i] != 8 && filterPasswordKey(char32_t(line[i])).has_value();
    // The old password is wiped whether or not the new line is valid.
    wipePassword(password);
    if (valid) password.assign(line.data(), length);
    // The scratch copy is wiped on every path before any throw.
    wipeBytes(line.data(), line.size());
    if (!valid)
        throw UsageError(
            "the password must be up to 10 of the characters !#$%&*-/, digits and letters");
    if (password.empty() && !emptyAllowed)
        throw UsageError(
            "--password-stdin read an empty password; give --empty-password to save without one");
}

std::string formatPatterns(const KnowledgeTable& table) {
    std::string s;
    char buf[16];
    for (int n = 1; n <= table.patternCount; ++n) {
        for (int i = 0; i < patternWords; ++i) {
            // Each word is written as 0x and eight lowercase hex digits, separated by single
            // spaces, which is the form parsePatternText accepts.
            std::snprintf(buf, sizeof buf, i ? " 0x%08x" : "0x%08x", table.pattern(n)[i]);
            s += buf;
        }
        s += '\n';
    }
    return s;
}

void savePatternFile(const std::string& path, const KnowledgeTable& table) {
    // Truncation empties an existing file before the text is written, and a failed flush is
    // reported as an error.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << formatPatterns(table);
    if (!out.flush()) throw UsageError("cannot write pattern file " + path);
}

long long parseCount(std::string_view text, std::string_view what, long long low, long long high) {
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be decimal digits, with an optional leading '-', within the inclusive
    // range. For example, "5" passes for 1..10, while "+5", "5x" and "11" fail.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < low ||
        value > high)
        throw UsageError(std::string(what) + " must be a whole number from " + std::to_string(low) +
                         " to " + std::to_string(high));
    return value;
}

}  // namespace quintor::lab
