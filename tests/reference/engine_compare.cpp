// The long check: the fast lookup, pruning and strategy against the reference on random
// positions and tables, on tables learned by self-play and their games, until a number of
// lookups or a time is reached. Prints what it compared; exits 1 at the first difference.
//
//   engine_compare [--lookups N] [--seconds S] [--seed S]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine_cases.h"
#include "tools/selfplay.h"

using namespace quintor;
using namespace quintor::reference;

namespace {

// Both limits apply: the run stops at the first one reached.
struct Limits {
    long long lookups = 1000000;
    double seconds = 60;
    std::uint32_t seed = 2026;
};

// Reads flag and value pairs; an unknown flag is skipped together with its value, and a last flag
// without a value is ignored. atoll and atof give 0 for text that is not a number, so "--seconds
// x" runs no rounds.
Limits parseLimits(int argc, char** argv) {
    Limits limits;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--lookups"))
            limits.lookups = std::atoll(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seconds"))
            limits.seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed"))
            limits.seed = std::uint32_t(std::atoll(argv[i + 1]));
    }
    return limits;
}

// Prints the first difference and exits with status 1, so the summary is printed only when
// everything agreed.
[[noreturn]] void difference(const char* what, long long round, const std::string& detail) {
    std::printf("DIFFERENCE in %s, round %lld: %s\n", what, round, detail.c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    const Limits limits = parseLimits(argc, argv);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    CaseGenerator cases(limits.seed);
    LookupComparison lookups;
    LineTable lines;
    buildLineTable(lines);
    // One table serves every random round and changes there as lookups are made on it.
    auto table = std::make_unique<KnowledgeTable>();
    long long prunes = 0, removals = 0, strategies = 0, learnedTables = 0;
    // Both limits are checked only between rounds, so a round can run past either one.
    for (long long round = 0; lookups.lookups() < limits.lookups && elapsed() < limits.seconds;
         ++round) {
        // One round in twenty (19, 39, 59, ...) uses a learned table; rounds 19, 59, ... play
        // against the random opponent and rounds 39, 79, ... against the greedy one. The seed is
        // offset by the round so that each table differs.
        if (round % 20 == 19) {
            // A table learned by self-play and the positions of a game played with it.
            auto play = std::make_unique<lab::SelfPlay>(
                limits.seed + std::uint32_t(round),
                round % 40 == 19 ? lab::Opponent::random : lab::Opponent::greedy,
                lab::FirstMove::alternate);
            // From 20 to 419 games of learning before the compared games.
            const int games = 20 + int(cases.below(400));
            for (int g = 0; g < games; ++g) play->playGame();
            ++learnedTables;
            for (int g = 0; g < 3; ++g) {
                for (const Board& b : positionsBeforeRedMoves(play->playGame().moves)) {
                    BoardCensus census;
                    recountBoard(b, census);
                    const std::string d = lookups.compare(play->knowledge(), b, census);
                    if (!d.empty()) difference("lookup on a learned table", round, d);
                }
            }
            // A learned-table round skips the random table, pruning, win test and strategy parts.
            continue;
        }
        const Board source = cases.board();
        // One round in eight asks for up to 400 patterns and the rest for up to 40, so count is at
        // least 1.
        const int count = 1 + int(cases.below(cases.below(8) == 0 ? 400 : 40));
        cases.fillTable(*table, count, source);
        for (int i = 0; i < 40; ++i) {
            // Two lookups in three use the source itself, so patterns cut from it often fit.
            const Board board = cases.below(3) ? source : cases.board();
            BoardCensus census;
            recountBoard(board, census);
            // One lookup in ten gets a red count from 0 to 81 that no longer matches the board, so
            // census skipping is compared apart from the stones.
            if (cases.below(10) == 0) census.redCount = std::uint8_t(cases.below(82));
            const std::string d = lookups.compare(*table, board, census);
            if (!d.empty()) difference("lookup", round, d);
            // The table changes under the matcher: a pattern replaced, added or removed.
            if (cases.below(4) == 0) {
                // Table indices start at 1. Removal keeps at least one pattern, so this draw
                // always has a pattern to pick.
                const int n = 1 + int(cases.below(table->patternCount));
                // A new pattern takes the old one's level, so the table stays sorted by level.
                const unsigned level = patternLevel(table->pattern(n));
                // About half of the changes replace a pattern, a quarter insert one while there is
                // room, and a quarter remove one.
                if (cases.below(2)) {
                    table->pattern(n) = cases.cutFrom(source, level);
                } else if (cases.below(2) && table->patternCount < knowledgeCapacity) {
                    insertPatternSlot(*table, n);
                    table->pattern(n) = cases.cutFrom(source, level);
                } else if (table->patternCount > 1) {
                    removePattern(*table, n);
                }
            }
        }
        // Pruning after a new pattern cut from the source, and the strategy on the source.
        if (table->patternCount < knowledgeCapacity) {
            // The level is 1 to 3, and findInsertPosition places the pattern within that level's
            // run of the table.
            const ErrorPattern added = cases.cutFrom(source, 1 + cases.below(3));
            const int n = findInsertPosition(*table, patternLevel(added));
            insertPatternSlot(*table, n);
            table->pattern(n) = added;
            int removed = 0;
            // comparePrune prunes copies, so this table keeps the added pattern and nothing is
            // removed from it.
            const std::string d = comparePrune(*table, n, source, &removed);
            if (!d.empty()) difference("pruning", round, d);
            ++prunes;
            removals += removed;
        }
        for (const Board& b : {source, cases.board()}) {
            std::string d = compareWinLine(b);
            // The bot is compared only when the win test agreed, so the first difference found is
            // reported.
            if (d.empty()) d = compareBot(b, lines, std::uint32_t(round));
            if (!d.empty()) difference("win test or bot", round, d);
        }
        // Four move counts per round, each compared with the same seed and counted as one strategy
        // move.
        for (int moveCount : {0, 3, 4, 30}) {
            const std::string d =
                compareStrategy(source, lines, std::uint8_t(moveCount), std::uint32_t(round));
            if (!d.empty()) difference("strategy", round, d);
            ++strategies;
        }
    }
    std::printf(
        "engine_compare: %lld lookups identical (%lld none, %lld attack, %lld defence; %lld "
        "learned tables), %lld prunes (%lld removals), %lld strategy moves, %.1f s\n",
        lookups.lookups(), lookups.found(LookupResult::none), lookups.found(LookupResult::attack),
        lookups.found(LookupResult::defence), learnedTables, prunes, removals, strategies,
        elapsed());
    return 0;
}
