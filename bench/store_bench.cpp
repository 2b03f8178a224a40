// The password code (Argon2id) and a full knowledge file written and read back.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "store/knowledge_file.h"
#include "store/password.h"

namespace quintor {
namespace {

// Times one password encoding per iteration with fixed name and password, so runs stay comparable.
void BM_encodePassword(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(encodePassword("Pw!9$abcde", "Speler"));
}
BENCHMARK(BM_encodePassword)->Unit(benchmark::kMillisecond);

// Fills every pattern slot from 1 to knowledgeCapacity with words that depend only on n and i, so
// each run saves and decodes the same table.
std::unique_ptr<KnowledgeTable> fullTable() {
    auto table = std::make_unique<KnowledgeTable>();
    for (int n = 1; n <= knowledgeCapacity; ++n)
        for (int i = 0; i < patternWords; ++i)
            table->pattern(n)[i] = (n * 2654435761u + i * 40503u) & 0x3FFFFu;
    // The count is set by hand so the encoder sees a full table.
    table->patternCount = knowledgeCapacity;
    return table;
}

// Save (no password) and load of a 1000-pattern file through the file system.
void BM_saveAndLoad1000(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Speler.fivo");
    const auto table = fullTable();
    // Allocated once outside the loop and overwritten by every read.
    auto loaded = std::make_unique<KnowledgeTable>();
    for (auto _ : state) {
        // An empty password saves without one; a failed write still lets this iteration's read
        // run.
        if (!writeKnowledgeFile(path, "Speler", "", *table, {15, 12, 2026}))
            state.SkipWithError("write failed");
        if (readKnowledgeFile(path, *loaded).status != FileStatus::ok)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_saveAndLoad1000)->Unit(benchmark::kMillisecond);

// Encodes once up front, so only the in-memory decode is timed, with no file system.
void BM_decode1000(benchmark::State& state) {
    const auto table = fullTable();
    const Bytes bytes = encodeKnowledgeFile("Speler", "", *table, {15, 12, 2026});
    auto loaded = std::make_unique<KnowledgeTable>();
    for (auto _ : state) benchmark::DoNotOptimize(decodeKnowledgeFile(bytes, *loaded).status);
}
BENCHMARK(BM_decode1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quintor

BENCHMARK_MAIN();
