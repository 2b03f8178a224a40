#pragma once
// The stored form of the help content. Every character is kept as two bytes: its eight bits are
// spread over a 14-bit word at the positions of scrambleBits, the other six bits carry noise,
// and the word is split into two 7-bit halves that are stored with an offset. Unscrambling
// subtracts the offset, joins the halves and gathers the eight bits again. The stored bytes lie
// in 59..186, so a stored line never holds a line break.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quintor::help {

inline constexpr std::uint16_t scrambleOffset = 59;
inline constexpr int scrambleShift = 7;
inline constexpr std::array<int, 8> scrambleBits = {9, 2, 12, 5, 0, 13, 7, 10};

inline constexpr std::uint16_t scrambleMask() {
    std::uint16_t mask = 0;
    for (int p : scrambleBits) mask |= std::uint16_t(1u << p);
    return mask;
}
static_assert(scrambleMask() != 0 && (scrambleMask() & ~0x3FFFu) == 0,
              "the bit positions must lie in the 14 bits of the two halves");

inline std::string unscrambleLine(std::string_view stored) {
    std::string plain;
    plain.reserve(stored.size() / 2);
    for (std::size_t k = 0; k + 1 < stored.size(); k += 2) {
        const std::uint16_t first = std::uint16_t(std::uint8_t(stored[k]) - scrambleOffset);
        const std::uint16_t second = std::uint16_t(std::uint8_t(stored[k + 1]) - scrambleOffset);
        const std::uint16_t word = std::uint16_t((second << scrambleShift) | first);
        std::uint8_t c = 0;
        for (int j = 0; j < 8; ++j) {
            if ((word >> scrambleBits[j]) & 1u) c |= std::uint8_t(1u << j);
        }
        plain += static_cast<char>(c);
    }
    return plain;
}

// `noise` seeds the filler bits, so the same text can be stored in many forms.
inline std::string scrambleLine(std::string_view plain, std::uint32_t noise = 0x5EED) {
    std::string stored;
    stored.reserve(plain.size() * 2);
    for (char ch : plain) {
        noise = noise * 1103515245u + 12345u;
        std::uint16_t word = std::uint16_t((noise >> 16) & 0x3FFFu & ~scrambleMask());
        const auto c = static_cast<std::uint8_t>(ch);
        for (int j = 0; j < 8; ++j) {
            if ((c >> j) & 1u) word |= std::uint16_t(1u << scrambleBits[j]);
        }
        stored += static_cast<char>((word & 0x7Fu) + scrambleOffset);
        stored += static_cast<char>(((word >> scrambleShift) & 0x7Fu) + scrambleOffset);
    }
    return stored;
}

}  // namespace quintor::help
