#include "tools/parse.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace quintor::lab {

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
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    std::uint32_t value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
        throw UsageError("pattern line " + std::to_string(lineNumber) + ": '" + std::string(token) +
                         "' is not a 32-bit hexadecimal word");
    return value;
}

}  // namespace

void parsePatternText(std::string_view text, KnowledgeTable& table) {
    table.patternCount = 0;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string t; words >> t;) tokens.push_back(t);
        if (tokens.size() != patternWords)
            throw UsageError("pattern line " + std::to_string(lineNumber) + " has " +
                             std::to_string(tokens.size()) + " words, needs 9");
        if (table.patternCount >= knowledgeCapacity) throw UsageError("more than 1000 patterns");
        ErrorPattern& p = table.patterns[table.patternCount];
        for (int i = 0; i < patternWords; ++i) p[i] = parseWord(tokens[i], lineNumber);
        ++table.patternCount;
    }
}

void loadPatternFile(const std::string& path, KnowledgeTable& table) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError("cannot read pattern file " + path);
    std::ostringstream text;
    text << in.rdbuf();
    parsePatternText(text.str(), table);
}

std::string formatPatterns(const KnowledgeTable& table) {
    std::string s;
    char buf[16];
    for (int n = 1; n <= table.patternCount; ++n) {
        for (int i = 0; i < patternWords; ++i) {
            std::snprintf(buf, sizeof buf, i ? " 0x%08x" : "0x%08x", table.pattern(n)[i]);
            s += buf;
        }
        s += '\n';
    }
    return s;
}

void savePatternFile(const std::string& path, const KnowledgeTable& table) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << formatPatterns(table);
    if (!out.flush()) throw UsageError("cannot write pattern file " + path);
}

long long parseCount(std::string_view text, std::string_view what, long long low, long long high) {
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < low ||
        value > high)
        throw UsageError(std::string(what) + " must be a whole number from " + std::to_string(low) +
                         " to " + std::to_string(high));
    return value;
}

}  // namespace quintor::lab
