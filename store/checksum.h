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

constexpr std::uint32_t mixBits(std::uint32_t accumulator, std::uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
        if ((value >> i) & 1u) accumulator ^= checksumConstant;
        accumulator = std::rotl(accumulator, 1);
    }
    return accumulator;
}

constexpr std::uint32_t mixWord(std::uint32_t accumulator, std::uint32_t word) {
    return mixBits(accumulator, word, 32);
}

constexpr std::uint32_t mixByte(std::uint32_t accumulator, std::uint8_t byte) {
    return mixBits(accumulator, byte, 8);
}

static_assert(mixWord(checksumStart, 0) == checksumStart);
static_assert(mixWord(checksumStart, 1) == (checksumStart ^ std::rotr(checksumConstant, 0)));

}  // namespace quintor
