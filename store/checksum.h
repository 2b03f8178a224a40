#pragma once
// The checksum shared by knowledge files and hall-of-fame entries. A 32-bit accumulator takes
// words and bytes bit by bit, lowest bit first: a set bit XORs the constant in, and after every
// bit the accumulator rotates left by one.
//
// The step is linear, so bit i of a word adds rotr(checksumConstant, i) to the result (a word
// rotates the accumulator a whole turn). With an odd number of set bits in the constant the
// rotations are linearly independent: two different words always contribute differently, and
// every single changed bit changes the checksum. A zero word leaves the accumulator as it was.
#include <bit>
#include <cstdint>

namespace quintor {

inline constexpr std::uint32_t checksumConstant = 0x9E3779B1u;
inline constexpr std::uint32_t checksumStart = 0x5A17C0DEu;
static_assert(std::popcount(checksumConstant) % 2 == 1);

// The definition, one bit at a time.
constexpr std::uint32_t mixBits(std::uint32_t accumulator, std::uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
        if ((value >> i) & 1u) accumulator ^= checksumConstant;
        accumulator = std::rotl(accumulator, 1);
    }
    return accumulator;
}

// A whole word turns the accumulator once round, so it only XORs in the word's contribution:
// mixWord(a, w) = a ^ mixBits(0, w, 32), which is linear in w and taken from four byte tables.
namespace detail {
struct WordTables {
    std::uint32_t t[4][256]{};
    constexpr WordTables() {
        for (int k = 0; k < 4; ++k)
            for (std::uint32_t b = 0; b < 256; ++b) t[k][b] = mixBits(0, b << (8 * k), 32);
    }
};
inline constexpr WordTables wordTables;
}  // namespace detail

constexpr std::uint32_t mixWord(std::uint32_t accumulator, std::uint32_t word) {
    const auto& t = detail::wordTables.t;
    return accumulator ^ t[0][word & 0xFF] ^ t[1][(word >> 8) & 0xFF] ^ t[2][(word >> 16) & 0xFF] ^
           t[3][word >> 24];
}

constexpr std::uint32_t mixByte(std::uint32_t accumulator, std::uint8_t byte) {
    return mixBits(accumulator, byte, 8);
}

static_assert(mixWord(checksumStart, 0) == checksumStart);
static_assert(mixWord(checksumStart, 1) == (checksumStart ^ std::rotr(checksumConstant, 0)));
static_assert(mixWord(0x12345678u, 0x89ABCDEFu) == mixBits(0x12345678u, 0x89ABCDEFu, 32));

}  // namespace quintor
