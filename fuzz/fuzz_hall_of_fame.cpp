// Any bytes given to the hall-of-fame reader: no crash, only valid entries survive, and what
// is read writes back to the same list; entering a player keeps the list within its cap.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "store/hall_of_fame.h"

using namespace quintor;

namespace {

bool sameList(const HallOfFame& a, const HallOfFame& b) {
    if (a.hallOfFameCount != b.hallOfFameCount) return false;
    for (int i = 0; i < a.hallOfFameCount; ++i)
        if (a.entries[i].nameText() != b.entries[i].nameText() ||
            a.entries[i].rankWord != b.entries[i].rankWord)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto* list = new HallOfFame;
    static auto* again = new HallOfFame;
    readHallOfFame({data, size}, *list);
    if (list->hallOfFameCount > hallOfFameCapacity) std::abort();
    for (int i = 0; i < list->hallOfFameCount; ++i) {
        const HallOfFameEntry& e = list->entries[i];
        if (e.nameLength == 0 || e.nameLength > 10 || entryCheck(e) != e.check) std::abort();
    }
    readHallOfFame(encodeHallOfFame(*list), *again);
    if (!sameList(*list, *again)) std::abort();

    // A player named by the first bytes, with a level from the next ones, enters the list.
    const std::size_t nameLength = size > 0 ? data[0] % 12 : 0;
    const std::string name(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                           std::min(nameLength, size > 0 ? size - 1 : 0));
    const unsigned level = size > 2 ? (data[size - 1] | data[size - 2] << 8) % 1001 : 0;
    const HallOfFameEntry entry = makeHallOfFameEntry(name, level, {1, 1, 2026});
    const auto count = [&](const HallOfFame& l) {
        int n = 0;
        for (int i = 0; i < l.hallOfFameCount; ++i)
            n += l.entries[i].nameText() == entry.nameText();
        return n;
    };
    const auto ordered = [](const HallOfFame& l) {
        for (int i = 1; i < l.hallOfFameCount; ++i)
            if (l.entries[i - 1].rankWord < l.entries[i].rankWord) return false;
        return true;
    };
    const int sameBefore = count(*list);
    const bool orderedBefore = ordered(*list);
    enterHallOfFame(*list, entry);
    if (list->hallOfFameCount > hallOfFameCapacity) std::abort();
    const int sameAfter = count(*list);
    if (level > 0 && sameAfter == 0) std::abort();
    if (sameAfter > std::max(sameBefore - 1, 0) + (level > 0 ? 1 : 0)) std::abort();
    if (orderedBefore && !ordered(*list)) std::abort();
    return 0;
}
