// The password code and the keys the name and password fields accept.
#include "store/password.h"

#include <gtest/gtest.h>

#include "store/store.h"

namespace quintor {
namespace {

TEST(EncodePassword, SixteenCryptCharactersDependingOnPasswordAndOwner) {
    const auto code = encodePassword("geheim", "Anna");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->size(), passwordCodeLength);
    // The code has passwordCodeLength characters, all taken from cryptAlphabet.
    EXPECT_EQ(code->find_first_not_of(cryptAlphabet), std::string::npos);
    EXPECT_EQ(encodePassword("geheim", "Anna"), code);
    // The case of the password and of the owner name both change the code, so the same password
    // gives different codes for different owners.
    EXPECT_NE(encodePassword("Geheim", "Anna"), code);
    EXPECT_NE(encodePassword("geheim", "anna"), code);
    // Ten characters fit like any other password; the last ones count.
    EXPECT_NE(encodePassword("abcdefghij", "Anna"), encodePassword("abcdefghik", "Anna"));
    EXPECT_EQ(encodePassword("abcdefghij", "Anna")->size(), passwordCodeLength);
}

TEST(EncodePassword, EmptyPasswordGivesEmptyCode) {
    // An empty password still yields a value, and that value is an empty string.
    EXPECT_EQ(encodePassword("", "Anna"), std::string());
}

TEST(KeyFilters, KeepExactlyTheirCharacters) {
    struct Case {
        char32_t key;
        bool name;
        bool password;
    };
    // Key 8, digits and ASCII letters pass both filters, and the listed punctuation passes only
    // the password filter. Space, the accented letter, 13, 127 and the other signs pass neither.
    const Case cases[] = {
        {8, true, true},     {'0', true, true},   {'9', true, true},         {'A', true, true},
        {'Z', true, true},   {'a', true, true},   {'z', true, true},         {' ', false, false},
        {'-', false, true},  {'!', false, true},  {'#', false, true},        {'$', false, true},
        {'%', false, true},  {'&', false, true},  {'*', false, true},        {'/', false, true},
        {'"', false, false}, {'+', false, false}, {'.', false, false},       {':', false, false},
        {';', false, false}, {'_', false, false}, {U'\u00e9', false, false}, {13, false, false},
        {127, false, false}, {'@', false, false}, {'[', false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filterNameKey(c.key).has_value(), c.name) << std::uint32_t(c.key);
        EXPECT_EQ(filterPasswordKey(c.key).has_value(), c.password) << std::uint32_t(c.key);
        if (c.password) {
            // An accepted password key comes back unchanged.
            EXPECT_EQ(*filterPasswordKey(c.key), c.key);
        }
    }
}

}  // namespace
}  // namespace quintor
