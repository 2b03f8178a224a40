// Turns the help source (UTF-8, pages introduced by "= title" lines) into the stored help
// content: 25 lines a page (the title, then 24 body lines; every page but the last padded with
// empty lines), each line in Latin-1 and scrambled, one stored line per output line.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ui/help/help_codec.h"

namespace {

constexpr std::size_t linesPerPage = 25;
constexpr std::size_t maxLineLength = 255;

// UTF-8 to Latin-1; false when the text holds a character outside Latin-1 or bad UTF-8.
bool toLatin1(const std::string& utf8, std::string& latin1) {
    latin1.clear();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            latin1 += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            const auto d = static_cast<unsigned char>(utf8[++i]);
            if ((d & 0xC0) != 0x80) return false;
            latin1 += static_cast<char>(((c & 0x03) << 6) | (d & 0x3F));
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: scramble_help SOURCE.txt STORED.bin\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "scramble_help: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::vector<std::string> lines;
    std::size_t pageStart = 0;
    bool inPage = false;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        auto fail = [&](const std::string& why) {
            std::cerr << argv[1] << ':' << number << ": " << why << '\n';
            return 1;
        };
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("= ", 0) == 0) {
            if (inPage) lines.resize(pageStart + linesPerPage);
            pageStart = lines.size();
            inPage = true;
            line.erase(0, 2);
        } else if (!inPage) {
            if (line.empty() || line[0] == '#') continue;
            return fail("text before the first page title");
        } else if (lines.size() - pageStart >= linesPerPage) {
            return fail("a page holds a title and at most 24 lines");
        }
        std::string latin1;
        if (!toLatin1(line, latin1)) return fail("character outside Latin-1");
        if (latin1.size() > maxLineLength) return fail("line longer than 255 characters");
        lines.push_back(latin1);
    }
    std::ostringstream stored;
    for (std::size_t i = 0; i < lines.size(); ++i)
        stored << quintor::help::scrambleLine(lines[i], 0x9E3779B9u ^ static_cast<std::uint32_t>(i))
               << '\n';
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << stored.str();
    if (!out.flush()) {
        std::cerr << "scramble_help: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
