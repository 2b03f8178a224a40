#pragma once
// The catalogue's words as the windows' strings.
#include <QString>

#include "text/catalogue.h"

namespace quintor {

inline QString wordsOf(TextId id) {
    const std::string_view text = words(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString sayOf(const Message& message) {
    return QString::fromStdString(say(message));
}

}  // namespace quintor
