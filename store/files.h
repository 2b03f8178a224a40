#pragma once
// File access of the store: every file is opened and closed within one call, and every write
// goes through a temporary file that replaces the old one only when it is complete.
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quintor {

using Bytes = std::vector<std::uint8_t>;

// The first `maxBytes` bytes of a file (all of it when shorter); nothing when it cannot be
// opened or read.
// With `readToEnd` given, a read that fails part-way returns what was read so far and sets it
// to false; without it such a read returns nothing.
std::optional<Bytes> readFileStart(const QString& path, std::int64_t maxBytes,
                                   bool* readToEnd = nullptr);

// Writes the file completely or not at all: a failure at any point leaves an old file of that
// name exactly as it was.
bool writeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes);

// Little-endian words inside a byte buffer, whatever the host's byte order.
inline std::uint32_t loadWord(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}
inline void storeWord(std::uint8_t* p, std::uint32_t w) {
    p[0] = static_cast<std::uint8_t>(w);
    p[1] = static_cast<std::uint8_t>(w >> 8);
    p[2] = static_cast<std::uint8_t>(w >> 16);
    p[3] = static_cast<std::uint8_t>(w >> 24);
}

// A local calendar date as files store it.
struct CalendarDate {
    int day = 0;
    int month = 0;
    int year = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Today's local date.
CalendarDate localToday();

}  // namespace quintor
