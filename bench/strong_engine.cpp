// A strong gomoku engine for the 9x9 board (five or more in a row wins), for measuring how the
// learning computer fares against an opponent that nearly always wins. It speaks the engines'
// text protocol on stdin and stdout as `quintor-lab selfplay --opponent-cmd` drives it: START 9,
// INFO (read and ignored), ABOUT, BEGIN, TURN x,y, BOARD ... DONE, TAKEBACK x,y, RESTART, END.
//
// Search: a win by fours, then by threats of open fours, is looked for first; else
// iterative-deepening alpha-beta (negamax) over the cells near the stones, ordered by a window
// evaluation (every run of five cells that holds stones of one colour only), with an immediate win
// taken, a single threat of the other side answered at once (without spending depth), two such
// threats scored as lost, and moves that make a four searched one ply deeper. Every search is
// bounded by a node count, not by a clock, so the same commands always give the same answers; a
// seed (first argument, default 1) only breaks ties between equal root moves.
//
// Usage: strong_engine [SEED [NODES]]   (NODES per move, default 30000)
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int size = 9;
constexpr int cells = size * size;
constexpr int empty = 0;
constexpr int mine = 1;    // the engine's stones
constexpr int theirs = 2;  // the other side's
constexpr int win = 1'000'000;
constexpr int maxPly = 64;

int other(int side) {
    return 3 - side;
}

// Every run of five cells in a row, column or diagonal, and the runs through each cell.
struct Windows {
    std::vector<std::array<int, 5>> cellsOf;
    std::array<std::vector<int>, cells> through;
    Windows() {
        const int steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        for (const auto& s : steps)
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const int ex = x + 4 * s[0], ey = y + 4 * s[1];
                    if (ex < 0 || ex >= size || ey < 0 || ey >= size) continue;
                    std::array<int, 5> w{};
                    for (int i = 0; i < 5; ++i) w[i] = (y + i * s[1]) * size + x + i * s[0];
                    for (int c : w) through[c].push_back(static_cast<int>(cellsOf.size()));
                    cellsOf.push_back(w);
                }
    }
};

const Windows& windows() {
    static const Windows w;
    return w;
}

// A small deterministic generator (xorshift64*) for the ties at the root.
struct Random {
    std::uint64_t state;
    explicit Random(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return static_cast<std::uint32_t>((state * 0x2545F4914F6CDD1Dull) >> 32);
    }
};

// The worth of a window holding k stones of one colour only.
constexpr int weight[6] = {0, 1, 12, 150, 2000, win};

class Position {
  public:
    Position() { clear(); }

    void clear() {
        board_.fill(empty);
        count_[0].assign(windows().cellsOf.size(), 0);
        count_[1].assign(windows().cellsOf.size(), 0);
        stones_ = 0;
        nearby_.fill(0);
        worth_[0] = worth_[1] = fours_[0] = fours_[1] = 0;
    }

    int at(int c) const { return board_[c]; }
    int stones() const { return stones_; }

    void place(int c, int side) {
        board_[c] = side;
        ++stones_;
        for (int w : windows().through[c]) {
            forget(w);
            ++count_[side - 1][w];
            note(w);
        }
        for (int n : near()[c]) ++nearby_[n];
    }
    void remove(int c) {
        const int side = board_[c];
        board_[c] = empty;
        --stones_;
        for (int w : windows().through[c]) {
            forget(w);
            --count_[side - 1][w];
            note(w);
        }
        for (int n : near()[c]) --nearby_[n];
    }

    int count(int side, int w) const { return count_[side - 1][w]; }

    // Whether `side` has five (or more) in a row through cell c.
    bool fiveThrough(int c, int side) const {
        for (int w : windows().through[c])
            if (count_[side - 1][w] == 5) return true;
        return false;
    }

    // The empty cells that would give `side` five, at most `limit` of them (distinct).
    int winningCells(int side, int* out, int limit) const {
        int found = 0;
        if (fours_[side - 1] == 0) return 0;
        const auto& all = windows().cellsOf;
        for (std::size_t w = 0; w < all.size() && found < limit; ++w) {
            if (count_[side - 1][w] != 4 || count_[other(side) - 1][w] != 0) continue;
            for (int c : all[w])
                if (board_[c] == empty) {
                    if (std::find(out, out + found, c) == out + found) out[found++] = c;
                    break;
                }
        }
        return found;
    }

    // Whether a stone of `side` on the empty cell c leaves a window one stone short of five.
    bool makesFour(int c, int side) const {
        for (int w : windows().through[c])
            if (count_[side - 1][w] == 3 && count_[other(side) - 1][w] == 0) return true;
        return false;
    }

    // The whole board's worth for `side`, who is to move.
    int evaluate(int side) const {
        const int own = worth_[side - 1], opp = worth_[other(side) - 1];
        // The side to move makes the next stone: its threats weigh more.
        return own * 3 / 2 - opp;
    }

    // What a stone of `side` on the empty cell c is worth: its own gain and what it takes from
    // the other side, for ordering the moves.
    int cellWorth(int c, int side) const {
        const int o = other(side);
        int gain = 0;
        for (int w : windows().through[c]) {
            const int a = count_[side - 1][w], b = count_[o - 1][w];
            if (!b) gain += weight[a + 1] - weight[a];
            if (!a) gain += (weight[b + 1] - weight[b]) * 9 / 10;
        }
        return gain;
    }

    // The empty cells within two steps of a stone (the centre on an empty board).
    int candidates(int* out) const {
        if (stones_ == 0) {
            out[0] = (size / 2) * size + size / 2;
            return 1;
        }
        int n = 0;
        for (int c = 0; c < cells; ++c)
            if (board_[c] == empty && nearby_[c] > 0) out[n++] = c;
        return n;
    }

  private:
    // The cells within two steps of each cell.
    static const std::array<std::vector<int>, cells>& near() {
        static const std::array<std::vector<int>, cells> table = [] {
            std::array<std::vector<int>, cells> t;
            for (int c = 0; c < cells; ++c)
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const int x = c % size + dx, y = c / size + dy;
                        if ((dx || dy) && x >= 0 && x < size && y >= 0 && y < size)
                            t[c].push_back(y * size + x);
                    }
            return t;
        }();
        return table;
    }
    // The running sums: each side's window worth and its windows one stone short of five.
    void forget(int w) { account(w, -1); }
    void note(int w) { account(w, 1); }
    void account(int w, int sign) {
        const int a = count_[0][w], b = count_[1][w];
        if (a && !b) {
            worth_[0] += sign * weight[a];
            if (a == 4) fours_[0] += sign;
        }
        if (b && !a) {
            worth_[1] += sign * weight[b];
            if (b == 4) fours_[1] += sign;
        }
    }

    std::array<int, cells> nearby_{};
    std::array<int, 2> worth_{};
    std::array<int, 2> fours_{};
    std::array<int, cells> board_{};
    std::array<std::vector<std::uint8_t>, 2> count_;
    int stones_ = 0;
};

class Searcher {
  public:
    explicit Searcher(long nodeBudget) : budget_(nodeBudget) {}

    // The best cell for `side`, -1 on a full board.
    int bestMove(Position& p, int side, Random& random) {
        int wins[4];
        if (p.winningCells(side, wins, 1) > 0) return wins[0];
        if (p.winningCells(other(side), wins, 1) > 0) return wins[0];
        // A win by fours alone, if there is one within reach.
        nodes_ = 0;
        stopped_ = false;
        int first = -1;
        if (fours(p, side, rootFours, &first) && first >= 0) return first;
        nodes_ = 0;
        stopped_ = false;
        if (threats(p, side, rootThreats, &first) && first >= 0) return first;
        int moves[cells];
        const int n = p.candidates(moves);
        if (n == 0) return -1;
        // Root order: the cells' worth, ties broken by the seed.
        std::vector<std::pair<long, int>> order;
        for (int i = 0; i < n; ++i)
            order.push_back({static_cast<long>(p.cellWorth(moves[i], side)) * 64 +
                                 static_cast<long>(random.next() % 64),
                             moves[i]});
        std::sort(order.begin(), order.end(), std::greater<>());
        int best = order[0].second;
        nodes_ = 0;
        for (int depth = 1; depth <= 12; ++depth) {
            stopped_ = false;
            int alpha = -win - 1, iterationBest = -1;
            for (const auto& [worth, cell] : order) {
                p.place(cell, side);
                const int score = -search(p, other(side), depth - 1, -win - 1, -alpha, 1);
                p.remove(cell);
                if (stopped_) break;
                if (score > alpha) {
                    alpha = score;
                    iterationBest = cell;
                }
            }
            if (stopped_) break;
            if (iterationBest < 0) break;
            best = iterationBest;
            // The best move of this depth is looked at first in the next.
            std::stable_partition(order.begin(), order.end(),
                                  [&](const auto& m) { return m.second == best; });
            if (alpha >= win - maxPly || alpha <= -win + maxPly) break;  // decided
        }
        return best;
    }

  private:
    static constexpr int rootFours = 14;
    static constexpr int leafFours = 4;
    static constexpr int rootThreats = 5;

    // Whether `side`, to move, wins by a row of fours (each answered by the one cell that
    // stops it) within `left` fours; the first four into *first.
    bool fours(Position& p, int side, int left, int* first) {
        if (left <= 0 || ++nodes_ > budget_) {
            if (left > 0) stopped_ = true;
            return false;
        }
        int threats[2];
        if (p.winningCells(side, threats, 1) > 0) {
            if (first) *first = threats[0];
            return true;
        }
        const int against = p.winningCells(other(side), threats, 2);
        if (against >= 2) return false;
        int moves[cells];
        int n = 0;
        if (against == 1) {
            if (p.makesFour(threats[0], side)) moves[n++] = threats[0];
        } else {
            int all[cells];
            const int m = p.candidates(all);
            for (int i = 0; i < m; ++i)
                if (p.makesFour(all[i], side)) moves[n++] = all[i];
        }
        for (int i = 0; i < n; ++i) {
            const int c = moves[i];
            p.place(c, side);
            int answer[2];
            const int open = p.winningCells(side, answer, 2);
            bool won = open >= 2;
            if (!won && open == 1 && !p.fiveThrough(c, side)) {
                // The other side's only answer, unless it has a five of its own first.
                int its[1];
                if (p.winningCells(other(side), its, 1) == 0) {
                    p.place(answer[0], other(side));
                    won = fours(p, side, left - 1, nullptr);
                    p.remove(answer[0]);
                }
            }
            p.remove(c);
            if (won) {
                if (first) *first = c;
                return true;
            }
            if (stopped_) return false;
        }
        return false;
    }

    // Whether a stone of `side` now on c threatens an open four: a cell that would give it two
    // cells of five.
    bool threatensOpenFour(Position& p, int c, int side) {
        for (int w : windows().through[c]) {
            if (p.count(side, w) != 3 || p.count(other(side), w) != 0) continue;
            for (int e : windows().cellsOf[w]) {
                if (p.at(e) != empty) continue;
                p.place(e, side);
                int open[2];
                const bool two = p.winningCells(side, open, 2) >= 2;
                p.remove(e);
                if (two) return true;
            }
        }
        return false;
    }

    // Whether `side`, to move, wins by fours and threats of open fours within `left` of them:
    // after a threat every answer of the other side is tried (each cell of a window that holds
    // three of `side`'s stones and nothing else, and each four of its own).
    bool threats(Position& p, int side, int left, int* first) {
        if (fours(p, side, std::min(left, 8), first)) return true;
        if (stopped_ || left <= 1) return false;
        if (++nodes_ > budget_) {
            stopped_ = true;
            return false;
        }
        int its[2];
        if (p.winningCells(other(side), its, 1) > 0) return false;
        int all[cells];
        const int m = p.candidates(all);
        std::pair<int, int> order[cells];
        int n = 0;
        for (int i = 0; i < m; ++i) order[n++] = {p.cellWorth(all[i], side), all[i]};
        std::sort(order, order + n, std::greater<>());
        const auto o = other(side);
        for (int i = 0; i < n; ++i) {
            const int c = order[i].second;
            p.place(c, side);
            bool won = false;
            if (threatensOpenFour(p, c, side)) {
                // Every answer that might stop it.
                bool seen[cells] = {};
                int answers[cells];
                int k = 0;
                const auto& all5 = windows().cellsOf;
                for (std::size_t w = 0; w < all5.size(); ++w) {
                    if (p.count(side, static_cast<int>(w)) != 3 ||
                        p.count(o, static_cast<int>(w)) != 0)
                        continue;
                    for (int e : all5[w])
                        if (p.at(e) == empty && !seen[e]) {
                            seen[e] = true;
                            answers[k++] = e;
                        }
                }
                int near[cells];
                const int q = p.candidates(near);
                for (int j = 0; j < q; ++j)
                    if (!seen[near[j]] && p.makesFour(near[j], o)) {
                        seen[near[j]] = true;
                        answers[k++] = near[j];
                    }
                won = k > 0;
                for (int j = 0; j < k && won; ++j) {
                    p.place(answers[j], o);
                    int blocks[2];
                    const int against = p.winningCells(o, blocks, 2);
                    if (against == 0) {
                        won = threats(p, side, left - 1, nullptr);
                    } else if (against == 1 && p.at(blocks[0]) == empty) {
                        // The four must be stopped first; the stop itself need not threaten.
                        p.place(blocks[0], side);
                        int again[1];
                        won =
                            p.winningCells(o, again, 1) == 0 && threats(p, side, left - 1, nullptr);
                        p.remove(blocks[0]);
                    } else {
                        won = false;
                    }
                    p.remove(answers[j]);
                    if (stopped_) won = false;
                }
            }
            p.remove(c);
            if (won) {
                if (first) *first = c;
                return true;
            }
            if (stopped_) return false;
        }
        return false;
    }

    int search(Position& p, int side, int depth, int alpha, int beta, int ply) {
        if (++nodes_ > budget_) {
            stopped_ = true;
            return 0;
        }
        int threats[4];
        if (p.winningCells(side, threats, 1) > 0) return win - ply;
        const int against = p.winningCells(other(side), threats, 2);
        if (against >= 2) return -(win - ply - 1);
        if (p.stones() == cells) return 0;
        if (ply >= maxPly) return p.evaluate(side);
        int moves[cells];
        int n = 0;
        if (against == 1) {
            // The only move that does not lose at once; it costs no depth.
            moves[n++] = threats[0];
            ++depth;
        } else {
            if (depth <= 0) {
                const bool won = fours(p, side, leafFours, nullptr);
                if (stopped_) return 0;
                return won ? win - ply - 2 * leafFours : p.evaluate(side);
            }
            int all[cells];
            const int m = p.candidates(all);
            std::pair<int, int> order[cells];
            for (int i = 0; i < m; ++i) order[i] = {p.cellWorth(all[i], side), all[i]};
            const int keep = std::min(m, depth >= 3 ? 10 : 14);
            std::partial_sort(order, order + keep, order + m, std::greater<>());
            for (int i = 0; i < keep; ++i) moves[n++] = order[i].second;
        }
        int best = -win - 1;
        for (int i = 0; i < n; ++i) {
            const int c = moves[i];
            p.place(c, side);
            // A move that makes a four forces the answer: searched one ply deeper.
            int four[1];
            const bool forcing = depth <= 2 && p.winningCells(side, four, 1) > 0;
            const int score =
                -search(p, other(side), forcing ? depth : depth - 1, -beta, -alpha, ply + 1);
            p.remove(c);
            if (stopped_) return 0;
            if (score > best) best = score;
            if (score > alpha) alpha = score;
            if (alpha >= beta) break;
        }
        return best;
    }

    long budget_;
    long nodes_ = 0;
    bool stopped_ = false;
};

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "x,y" or "x,y,field" into numbers; false when it is not that.
bool parseNumbers(const std::string& text, std::vector<int>& out) {
    out.clear();
    std::string::size_type from = 0;
    for (;;) {
        const auto comma = text.find(',', from);
        const std::string part = trim(text.substr(from, comma - from));
        if (part.empty() || part.size() > 6 ||
            part.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out.push_back(std::atoi(part.c_str()));
        if (comma == std::string::npos) return true;
        from = comma + 1;
    }
}

bool cellOf(const std::vector<int>& v, int& c) {
    if (v.size() < 2 || v[0] >= size || v[1] >= size) return false;
    c = v[1] * size + v[0];
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    const long nodes = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 30000;
    Random random(seed);
    Position position;
    Searcher searcher(nodes > 0 ? nodes : 30000);

    auto say = [](const std::string& line) { std::cout << line << '\n' << std::flush; };
    // The answer to every position met before, for the rest of the run: games against a
    // learner repeat their openings, and the same position always gets the same move.
    std::unordered_map<std::string, int> answered;
    auto play = [&]() {
        std::string key(cells, '.');
        for (int i = 0; i < cells; ++i) key[i] = static_cast<char>('0' + position.at(i));
        const auto known = answered.find(key);
        const int c =
            known != answered.end() ? known->second : searcher.bestMove(position, mine, random);
        if (known == answered.end() && answered.size() < 2'000'000) answered.emplace(key, c);
        if (c < 0) return say("ERROR the board is full");
        position.place(c, mine);
        say(std::to_string(c % size) + "," + std::to_string(c / size));
    };

    std::string line;
    std::vector<int> numbers;
    while (std::getline(std::cin, line)) {
        line = trim(line);
        if (line.empty()) continue;
        const auto space = line.find_first_of(" \t");
        const std::string command = upper(line.substr(0, space));
        const std::string rest = space == std::string::npos ? "" : trim(line.substr(space));
        if (command == "START") {
            if (trim(rest) != "9") {
                say("ERROR only the 9x9 board");
                continue;
            }
            position.clear();
            say("OK");
        } else if (command == "RESTART") {
            position.clear();
            say("OK");
        } else if (command == "INFO") {
            // Nothing to set: the search is bounded by nodes, not by the clock.
        } else if (command == "ABOUT") {
            say("name=\"strong\", version=\"1\", author=\"quintor bench\"");
        } else if (command == "BEGIN") {
            play();
        } else if (command == "TURN") {
            int c = 0;
            if (!parseNumbers(rest, numbers) || numbers.size() != 2 || !cellOf(numbers, c) ||
                position.at(c) != empty) {
                say("ERROR not an empty cell: " + rest);
                continue;
            }
            position.place(c, theirs);
            play();
        } else if (command == "BOARD") {
            position.clear();
            while (std::getline(std::cin, line)) {
                line = trim(line);
                if (upper(line) == "DONE") break;
                int c = 0;
                if (!parseNumbers(line, numbers) || numbers.size() != 3 || !cellOf(numbers, c) ||
                    position.at(c) != empty)
                    continue;
                if (numbers[2] == 1) position.place(c, mine);
                if (numbers[2] == 2) position.place(c, theirs);
            }
            play();
        } else if (command == "TAKEBACK") {
            int c = 0;
            if (parseNumbers(rest, numbers) && cellOf(numbers, c) && position.at(c) != empty)
                position.remove(c);
            say("OK");
        } else if (command == "END") {
            return 0;
        } else {
            say("UNKNOWN " + command);
        }
    }
    return 0;
}
