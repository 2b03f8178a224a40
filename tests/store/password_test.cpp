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
    EXPECT_EQ(code->find_first_not_of(cryptAlphabet), std::string::npos);
    EXPECT_EQ(encodePassword("geheim", "Anna"), code);
    EXPECT_NE(encodePassword("Geheim", "Anna"), code);
    EXPECT_NE(encodePassword("geheim", "anna"), code);
    // Ten characters fit like any other password; the last ones count.
    EXPECT_NE(encodePassword("abcdefghij", "Anna"), encodePassword("abcdefghik", "Anna"));
    EXPECT_EQ(encodePassword("abcdefghij", "Anna")->size(), passwordCodeLength);
}

TEST(EncodePassword, EmptyPasswordGivesEmptyCode) {
    EXPECT_EQ(encodePassword("", "Anna"), std::string());
}

// The codes made beforehand answer only for their own password and owners.
TEST(PasswordCodes, AnswerOnlyForThePasswordAndOwnersTheyWereMadeFor) {
    const PasswordCodes codes("geheim", {"Anna", "Bert", "Anna"});
    struct Case {
        const char* password;
        const char* owner;
        bool made;
    };
    for (const Case& c :
         {Case{"geheim", "Anna", true}, Case{"geheim", "Bert", true}, Case{"geheim", "Carl", false},
          Case{"anders", "Anna", false}, Case{"", "Anna", false}}) {
        const std::optional<std::string>* code = codes.find(c.password, c.owner);
        ASSERT_EQ(code != nullptr, c.made) << c.password << " " << c.owner;
        if (code) {
            EXPECT_EQ(*code, encodePassword(c.password, c.owner)) << c.owner;
        }
    }
    EXPECT_EQ(PasswordCodes().find("", ""), nullptr);
}

TEST(KeyFilters, KeepExactlyTheirCharacters) {
    struct Case {
        char32_t key;
        bool name;
        bool password;
    };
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
            EXPECT_EQ(*filterPasswordKey(c.key), c.key);
        }
    }
}

}  // namespace
}  // namespace quintor
