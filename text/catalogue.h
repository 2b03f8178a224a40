#pragma once
// The catalogue: every text the program shows, defined once. The windows and quintor-lab turn
// the engine's and the store's ids into words here; nothing below them includes this header.
#include <string>
#include <string_view>

#include "text/text_id.h"

namespace quintor {

// The words of `id`, with %1 and %2 where its numbers go.
std::string_view words(TextId id);
// The words of `message` with its numbers in place.
std::string say(const Message& message);

}  // namespace quintor
