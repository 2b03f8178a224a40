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
void loadPatternFile(const std::string& path, KnowledgeTable& table);
std::string formatPatterns(const KnowledgeTable& table);
void savePatternFile(const std::string& path, const KnowledgeTable& table);

// A whole decimal number within [low, high].
long long parseCount(std::string_view text, std::string_view what, long long low, long long high);

}  // namespace quintor::lab
