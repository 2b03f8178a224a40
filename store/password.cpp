/*
 * Turns a typed password into the 16-character code a knowledge file stores, and helps keep typed
 * passwords out of memory and core files. encodePassword hashes the owner name with a fixed key
 * into a salt, runs Argon2id over the password with it and writes the first 12 result bytes in the
 * crypt alphabet; the wipe helpers zero buffers through libsodium.
 */
#include "store/password.h"

#include <sodium.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>

namespace quintor {

namespace {

// Keys the salt hash, so that the salt of a name is this program's own.
constexpr std::array<unsigned char, crypto_generichash_KEYBYTES> saltKey = {
    'q', 'u', 'i', 'n', 't', 'o', 'r', ' ', 'o', 'w', 'n', 'e', 'r', ' ', 's', 'a',
    'l', 't', ' ', 'f', 'o', 'r', ' ', 'p', 'a', 's', 's', 'w', 'o', 'r', 'd', 's'};

constexpr std::size_t codeBytes = 12;
// 12 bytes are 96 bits, exactly 16 characters of 6 bits, so no character is left partial.
static_assert(codeBytes * 8 == passwordCodeLength * 6);
static_assert(crypto_pwhash_BYTES_MIN <= 16 && codeBytes <= 16);

}  // namespace

std::optional<std::string> encodePassword(std::string_view password, std::string_view ownerName) {
    if (password.empty()) return std::string{};
    if (sodium_init() < 0) return std::nullopt;

    std::array<unsigned char, crypto_pwhash_SALTBYTES> salt{};
    // The salt depends only on the owner name, so one name and password always give one code;
    // comparing codes stands on this.
    crypto_generichash(salt.data(), salt.size(),
                       reinterpret_cast<const unsigned char*>(ownerName.data()), ownerName.size(),
                       saltKey.data(), saltKey.size());
    // The hash's shortest output is 16 bytes; the code keeps the first 12 of them.
    std::array<unsigned char, 16> hash{};
    if (crypto_pwhash(hash.data(), hash.size(), password.data(), password.size(), salt.data(),
                      crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;

    // Every 3 bytes, taken as a little-endian 24-bit number, give 4 characters, low bits first.
    std::string code;
    code.reserve(passwordCodeLength);
    // Four groups of 3 bytes; bytes 0x01, 0x00, 0x00 give v = 1 and the characters "/...".
    for (std::size_t i = 0; i < codeBytes; i += 3) {
        const std::uint32_t v =
            hash[i] | std::uint32_t{hash[i + 1]} << 8 | std::uint32_t{hash[i + 2]} << 16;
        for (int j = 0; j < 4; ++j) code += cryptAlphabet[(v >> (6 * j)) & 63u];
    }
    // Only the hash buffer is wiped here; the returned code is the form that gets stored.
    sodium_memzero(hash.data(), hash.size());
    return code;
}

void wipePassword(std::string& text) {
    if (!text.empty()) sodium_memzero(text.data(), text.size());
    text.clear();
}

void wipeBytes(void* data, std::size_t size) {
    sodium_memzero(data, size);
}

void disableCoreDumps() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

std::optional<char32_t> filterPasswordKey(char32_t key) {
    const bool kept = key == 8 || key == '!' || key == '#' || key == '$' || key == '%' ||
                      key == '&' || key == '*' || key == '-' || key == '/' ||
                      (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
                      (key >= 'a' && key <= 'z');
    if (!kept) return std::nullopt;
    return key;
}

}  // namespace quintor
