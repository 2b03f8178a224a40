// Any bytes given to the knowledge file loader: no crash, no write beyond the table, and a
// file that loads writes back to a file that loads the same.
#include <cstdlib>
#include <memory>

#include "store/knowledge_file.h"

using namespace quintor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Stale slots from earlier inputs stay, as they do in the game.
    static auto* table = new KnowledgeTable;
    static auto* again = new KnowledgeTable;
    const KnowledgeFileContents c = decodeKnowledgeFile({data, size}, *table);
    if (table->patternCount != c.records || c.records > knowledgeCapacity) std::abort();
    if (c.status != FileStatus::ok) return 0;
    if (size - (headerBytes + std::size_t(c.records) * recordBytes) > 3) std::abort();

    const Bytes written =
        encodeKnowledgeFile(c.ownerName, c.passwordCode, *table, dateOf(c.levelDate));
    const KnowledgeFileContents d = decodeKnowledgeFile(written, *again);
    if (d.status != FileStatus::ok || d.ownerName != c.ownerName ||
        d.passwordCode != c.passwordCode || d.levelDate != c.levelDate || d.records != c.records)
        std::abort();
    for (int n = 1; n <= c.records; ++n)
        if (again->pattern(n) != table->pattern(n)) std::abort();
    return 0;
}
