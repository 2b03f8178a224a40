// The catalogue puts a message's numbers where its words say.
#include "text/catalogue.h"

#include <gtest/gtest.h>

namespace quintor {
namespace {

TEST(Catalogue, EveryIdHasItsWordsAndTheEmptyTextIsEmpty) {
    EXPECT_EQ(say(Message{}), "");
    for (int id = 1; id < static_cast<int>(TextId::count); ++id)
        EXPECT_FALSE(words(static_cast<TextId>(id)).empty()) << "text id " << id;
}

}  // namespace
}  // namespace quintor
