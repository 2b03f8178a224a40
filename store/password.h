#pragma once
// The password code: a one-way form of the owner's password, stored in the knowledge file's
// header. The typed password itself is never stored, logged or shown.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quintor {

// The 64 characters of the traditional crypt encoding, in their order.
inline constexpr std::string_view cryptAlphabet =
    "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
static_assert(cryptAlphabet.size() == 64);

inline constexpr std::size_t passwordCodeLength = 16;  // 12 bytes, 6 bits a character
inline constexpr int passwordMaxLength = 10;           // the password field's length

// Argon2id (interactive limits) of the password, salted with a hash of the owner name; the
// first 12 bytes of the result written as 16 characters of the crypt alphabet. The empty
// password gives the empty code. Nothing when the hash could not be computed (out of memory).
std::optional<std::string> encodePassword(std::string_view password, std::string_view ownerName);

// Overwrites a copy of a typed password before it is released.
void wipePassword(std::string& text);
// Overwrites bytes that held a password, in a way the compiler does not drop.
void wipeBytes(void* data, std::size_t size);

// Keeps passwords out of core files: this process makes none (its core size limit is set to
// 0, the hard limit too, so nothing it runs can raise it again).
void disableCoreDumps();

// Keys the password field accepts: backspace, '!', '#', '$', '%', '&', '*', '-', '/', digits
// and ASCII letters. Every other key is swallowed (nothing).
std::optional<char32_t> filterPasswordKey(char32_t key);

}  // namespace quintor
