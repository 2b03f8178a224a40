// Any text given to quintor-lab's pattern file reader: no crash, at most a full table, and a
// table it read writes back to text that reads as the same table.
#include <cstdlib>
#include <string_view>

#include "tools/parse.h"

using namespace quintor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto* table = new KnowledgeTable;
    static auto* again = new KnowledgeTable;
    try {
        lab::parsePatternText({reinterpret_cast<const char*>(data), size}, *table);
    } catch (const lab::UsageError&) {
        return 0;
    }
    if (table->patternCount > knowledgeCapacity) std::abort();
    lab::parsePatternText(lab::formatPatterns(*table), *again);
    if (again->patternCount != table->patternCount) std::abort();
    for (int n = 1; n <= table->patternCount; ++n)
        if (again->pattern(n) != table->pattern(n)) std::abort();
    return 0;
}
