#pragma once
// Parsing quintor-lab's inputs: boards written as rows of ".RB" and pattern files of hex words.
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/board.h"
#include "learn/knowledge.h"

namespace quintor::lab {

// Bad input from the command line or a file: quintor-lab prints the message and exits 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Nine rows separated by '/', row 0 first; in a row column A first; '.' empty, 'R', 'B'.
Board parseBoard(std::string_view text);

// One pattern a line, nine 32-bit hexadecimal words ("0x" optional), word 0 first; blank lines
// and lines starting with '#' are skipped; at most 1000 patterns.
void parsePatternText(std::string_view text, KnowledgeTable& table);
// A pattern file must be a regular file of at most patternFileMaxBytes (a full table written by
// formatPatterns takes under a tenth of it): a folder, FIFO, device or larger file is refused
// before anything is read, and nothing waits for a writer.
inline constexpr long long patternFileMaxBytes = 1 << 20;
void loadPatternFile(const std::string& path, KnowledgeTable& table);
std::string formatPatterns(const KnowledgeTable& table);
void savePatternFile(const std::string& path, const KnowledgeTable& table);

// The password from the first line read from `fd`, into `password` (written in place, so no
// moved-from copy is left behind): up to 10 characters the password field accepts, a '\r'
// before the newline dropped. It is read a byte at a time, so no buffer holds it beyond
// `password`, and nothing after the line is read; a refused line is wiped. An empty line or no
// input at all is refused unless `emptyAllowed`.
void readPasswordLine(int fd, bool emptyAllowed, std::string& password);

// A whole decimal number within [low, high].
long long parseCount(std::string_view text, std::string_view what, long long low, long long high);

}  // namespace quintor::lab
