#include "tools/gomocup.h"

#include <signal.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <iostream>
#include <limits>

#include "play/computer_player.h"

namespace quintor::lab {

namespace {

// The shortest wait for START's answer: an engine may load its data first.
constexpr std::chrono::milliseconds startTimeout{5000};
// How long an engine has to leave after END before it is killed.
constexpr std::chrono::milliseconds endGrace{500};

std::string upper(std::string word) {
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string firstWord(const std::string& line) {
    return upper(line.substr(0, line.find_first_of(" \t")));
}

bool parseNumber(const std::string& text, long long& value) {
    const std::string t = trim(text);
    if (t.empty()) return false;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    return error == std::errc() && end == t.data() + t.size();
}

// "x,y" (with "x,y,field" when `field` is asked for); false when the text is not that.
bool parseCoordinates(const std::string& text, long long& x, long long& y,
                      long long* field = nullptr) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    for (;;) {
        const auto comma = text.find(',', from);
        parts.push_back(text.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    if (parts.size() != (field ? 3u : 2u)) return false;
    return parseNumber(parts[0], x) && parseNumber(parts[1], y) &&
           (!field || parseNumber(parts[2], *field));
}

bool onBoard(long long x, long long y) {
    return x >= 0 && x < boardSize && y >= 0 && y < boardSize;
}

// A line of the other side as a reason or an echo shows: at most its first 80 characters.
std::string shortened(const std::string& text) {
    constexpr std::size_t longest = 80;
    return text.size() <= longest ? text : text.substr(0, longest) + "...";
}

std::string cellText(Cell c) {
    return std::to_string(c.x) + "," + std::to_string(c.y);
}

// The next line of `in` into `line`, without its end; false at the end of the input. Of a line
// longer than brainLineLimit only the first brainLineLimit + 1 characters are kept (so that it
// can be told too long) and the rest is read and dropped: a line without an end never fills
// the memory.
bool readBrainLine(std::istream& in, std::string& line) {
    std::array<char, brainLineLimit + 2> kept{};
    in.getline(kept.data(), static_cast<std::streamsize>(kept.size()));
    const auto taken = static_cast<std::size_t>(in.gcount());
    if (in.fail() && !in.eof()) {
        // Full before the line's end.
        in.clear();
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        line.assign(kept.data(), kept.size() - 1);
        return true;
    }
    if (taken == 0) return false;
    // The line end was taken too, unless the input ended first.
    line.assign(kept.data(), in.eof() ? taken : taken - 1);
    return true;
}

}  // namespace

std::chrono::milliseconds replyTimeout(int turnMs) {
    return std::chrono::milliseconds(turnMs + std::max(250, turnMs / 4));
}

std::chrono::milliseconds setupTimeout(int turnMs) {
    return std::max(startTimeout, replyTimeout(turnMs));
}

EnginePlayer::EnginePlayer(EngineOptions options)
    : options_(std::move(options)), opening_(options_.seed) {
    // A write to an engine that has left fails instead of ending this process.
    ::signal(SIGPIPE, SIG_IGN);
    try {
        child_ = std::make_unique<ChildProcess>(options_.command, options_.interrupted);
    } catch (const std::runtime_error& e) {
        throw EngineError(e.what());
    }
    try {
        send("START " + std::to_string(boardSize));
        const std::string answer = reply("START", setupTimeout(options_.turnMs));
        if (firstWord(answer) != "OK")
            throw EngineError("the engine refused START " + std::to_string(boardSize) + ": " +
                              shortened(answer));
        send("INFO rule 0");
        send("INFO timeout_turn " + std::to_string(options_.turnMs));
        send("INFO timeout_match 0");
        send("INFO max_memory 0");
        send("ABOUT");
        // The INFO lines come first: an engine may set itself up on them before it answers.
        about_ = reply("ABOUT", setupTimeout(options_.turnMs));
        tellRandomPosition_ = about_.find(randomPositionAsked) != std::string::npos;
    } catch (const GameAborted& e) {
        throw EngineError(e.what());
    }
}

EnginePlayer::~EnginePlayer() {
    try {
        finish();
    } catch (...) {
        // The child is reaped by its own destructor.
    }
}

void EnginePlayer::finish() {
    if (!child_) return;
    child_->writeLine("END");
    child_->finish(endGrace);
    child_.reset();
}

void EnginePlayer::send(const std::string& line) {
    if (!child_->writeLine(line)) engineGone("the engine left before " + firstWord(line));
}

void EnginePlayer::engineGone(const std::string& what) {
    child_->finish(std::chrono::milliseconds(0));
    const std::string how = child_->exitDescription();
    child_.reset();
    throw GameAborted(what + (how.empty() ? "" : " (" + how + ")"), true);
}

void EnginePlayer::interruptedStop() {
    finish();
    throw GameAborted(interruptedReason, true);
}

std::string EnginePlayer::reply(const std::string& waitingFor, std::chrono::milliseconds timeout) {
    // One deadline for the reply, however many other lines come before it.
    const ChildProcess::Clock::time_point deadline = ChildProcess::Clock::now() + timeout;
    for (;;) {
        std::string line;
        switch (child_->readLine(line, deadline)) {
            case ChildProcess::ReadStatus::timeout:
                engineGone("no answer to " + waitingFor + " within " +
                           std::to_string(timeout.count()) + " ms");
            case ChildProcess::ReadStatus::closed:
                // Give it a moment to be reaped, so that its status can be told.
                child_->finish(endGrace);
                engineGone("the engine left while " + waitingFor + " was awaited");
            case ChildProcess::ReadStatus::stopped:
                interruptedStop();
            case ChildProcess::ReadStatus::line:
                break;
        }
        const std::string word = firstWord(line);
        if (word == "MESSAGE" || word == "DEBUG") {
            if (options_.verbose) std::cerr << "engine: " << line << '\n';
            if (ChildProcess::Clock::now() >= deadline)
                engineGone("no answer to " + waitingFor + " within " +
                           std::to_string(timeout.count()) + " ms");
            continue;
        }
        return trim(line);
    }
}

void EnginePlayer::restart() {
    const std::chrono::milliseconds timeout = replyTimeout(options_.turnMs);
    using Clock = ChildProcess::Clock;
    // Lines that arrived after the last game was aborted (a late move, say) are not answers to
    // RESTART; an engine that does not stop sending gets RESTART all the same after a while.
    std::string line;
    for (const Clock::time_point until = Clock::now() + timeout;
         Clock::now() < until &&
         child_->readLine(line, Clock::now()) == ChildProcess::ReadStatus::line;)
        if (options_.verbose) std::cerr << "engine: dropped: " << line << '\n';
    send("RESTART");
    // And whatever comes before its OK, within one deadline.
    const Clock::time_point deadline = Clock::now() + timeout;
    std::string other;  // the last line that was not OK, for the reason
    for (;;) {
        ChildProcess::ReadStatus status = child_->readLine(line, deadline);
        if (status == ChildProcess::ReadStatus::line) {
            const std::string word = firstWord(line);
            if (word == "OK") return;
            const bool chat = word == "MESSAGE" || word == "DEBUG";
            if (options_.verbose)
                std::cerr << "engine: " << (chat ? "" : "dropped: ") << line << '\n';
            if (!chat) other = trim(line);
            if (Clock::now() < deadline) continue;
            status = ChildProcess::ReadStatus::timeout;
        }
        switch (status) {
            case ChildProcess::ReadStatus::timeout:
                if (!other.empty())
                    engineGone("the engine answered '" + shortened(other) + "' to RESTART");
                engineGone("no answer to RESTART within " + std::to_string(timeout.count()) +
                           " ms");
            case ChildProcess::ReadStatus::closed:
                child_->finish(endGrace);
                engineGone("the engine left while RESTART was awaited");
            case ChildProcess::ReadStatus::stopped:
                interruptedStop();
            case ChildProcess::ReadStatus::line:
                break;
        }
    }
}

void EnginePlayer::gameStarting() {
    restartDue_ = gamesStarted_++ > 0;
    openingLeft_ = options_.randomOpening;
    toldMoves_ = 0;
}

Cell EnginePlayer::move(const Game& game, StreamRandom& shared) {
    if (!child_) throw GameAborted("the engine has left", true);
    if (options_.interrupted && options_.interrupted->load()) interruptedStop();
    if (restartDue_) {
        restartDue_ = false;
        restart();
    }
    const Board& board = game.board();
    const MoveRecord& moves = game.moves();
    const int count = moves.moveCount;
    if (openingLeft_ > 0) {
        // Not told to the engine until it is next asked for a move.
        --openingLeft_;
        return botMove(Opponent::random, board, game.lines(), opening_);
    }
    // A lab bot would draw its one choice here, between the computer's draws.
    if (tellRandomPosition_)
        send("INFO " + std::string(randomPositionKey) + " " + std::to_string(shared.position()));
    shared.seek(shared.position() + 1);
    std::string request;
    if (count == 0) {
        request = "BEGIN";
        send(request);
    } else if (toldMoves_ == count - 1) {
        const MoveEntry& last = moves.move(count);
        request = "TURN " + cellText(Cell{last.x, last.y});
        send(request);
    } else {
        request = "BOARD";
        send(request);
        for (int n = 1; n <= count; ++n) {
            const MoveEntry& m = moves.move(n);
            send(cellText(Cell{m.x, m.y}) + "," + (m.mark == markBlue ? "1" : "2"));
        }
        send("DONE");
    }
    const std::string answer = reply(request, replyTimeout(options_.turnMs));
    long long x = 0, y = 0;
    if (!parseCoordinates(answer, x, y))
        throw GameAborted(
            "the engine's answer to " + request + " is not a move: '" + shortened(answer) + "'",
            false);
    if (!onBoard(x, y))
        throw GameAborted("the engine played off the board: " + shortened(answer), false);
    const Cell cell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
    if (board.at(cell) != cellEmpty)
        throw GameAborted("the engine played on a taken cell: " + cellText(cell), false);
    toldMoves_ = count + 1;
    return cell;
}

int runBrain(std::istream& in, std::ostream& out, const BrainOptions& options) {
    Board board;
    LineTable lines;
    buildLineTable(lines);
    StreamRandom random(options.seed);
    std::optional<std::uint64_t> randomPosition;
    // The computer's patterns, which a brain never changes.
    const auto knowledge = std::make_unique<Knowledge>();
    if (options.knowledge) knowledge->change() = *options.knowledge;
    ComputerPlayer computer(*knowledge);
    BoardCensus census;
    // The computer plays red as in the game; the lab's bots play blue.
    const std::uint8_t own = options.bot == BrainBot::computer ? cellRed : cellBlue;
    const std::uint8_t other = own == cellRed ? cellBlue : cellRed;

    auto answer = [&](const std::string& text) { out << text << '\n' << std::flush; };
    auto play = [&]() {
        int stones = 0;
        for (std::uint8_t v : board.cells()) stones += v != cellEmpty;
        if (stones == cellCount) return answer("ERROR the board is full");
        if (randomPosition) random.seek(*randomPosition);
        randomPosition.reset();
        Cell cell;
        if (options.bot == BrainBot::computer) {
            recountBoard(board, census);
            const Position position{board, census, lines, static_cast<std::uint8_t>(stones)};
            cell = computer.move(position, random).cell;
        } else {
            cell = botMove(options.bot == BrainBot::greedy ? Opponent::greedy : Opponent::random,
                           board, lines, random);
        }
        board.set(cell, own);
        answer(cellText(cell));
    };
    // A cell of a TURN or TAKEBACK, on the board.
    auto cellOf = [](const std::string& text, Cell& cell) {
        long long x = 0, y = 0;
        if (!parseCoordinates(text, x, y) || !onBoard(x, y)) return false;
        cell = Cell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
        return true;
    };

    std::string line;
    while (readBrainLine(in, line)) {
        line = trim(line);
        if (line.empty()) continue;
        if (line.size() > brainLineLimit) {
            answer("ERROR the line is longer than " + std::to_string(brainLineLimit) +
                   " characters");
            continue;
        }
        const std::string command = firstWord(line);
        const auto space = line.find_first_of(" \t");
        const std::string rest = space == std::string::npos ? "" : trim(line.substr(space));
        if (command == "START") {
            long long size = 0;
            if (!parseNumber(rest, size) || size != boardSize) {
                answer("ERROR only the 9x9 board is supported");
                continue;
            }
            board.clear();
            answer("OK");
        } else if (command == "RESTART") {
            board.clear();
            answer("OK");
        } else if (command == "RECTSTART") {
            answer("ERROR only the 9x9 board is supported");
        } else if (command == "INFO") {
            const std::string key = rest.substr(0, rest.find_first_of(" \t"));
            long long value = 0;
            if (key == randomPositionKey && parseNumber(rest.substr(key.size()), value) &&
                value >= 0 &&
                static_cast<std::uint64_t>(value) <= random.position() + randomPositionLeap)
                randomPosition = static_cast<std::uint64_t>(value);
        } else if (command == "BEGIN") {
            play();
        } else if (command == "TURN") {
            Cell cell;
            if (!cellOf(rest, cell) || board.at(cell) != cellEmpty) {
                answer("ERROR not an empty cell: " + shortened(rest));
                continue;
            }
            board.set(cell, other);
            play();
        } else if (command == "BOARD") {
            board.clear();
            bool valid = true;
            while (readBrainLine(in, line)) {
                line = trim(line);
                if (upper(line) == "DONE") break;
                long long x = 0, y = 0, field = 0;
                if (!parseCoordinates(line, x, y, &field) || !onBoard(x, y) || field < 1 ||
                    field > 3) {
                    valid = false;
                    continue;
                }
                // Field 3 marks a continuous game's winning line: not a stone of this game.
                if (field != 3)
                    board.set(static_cast<int>(x), static_cast<int>(y), field == 1 ? own : other);
            }
            if (valid)
                play();
            else
                answer("ERROR a BOARD line is not x,y,field on the board");
        } else if (command == "TAKEBACK") {
            Cell cell;
            if (!cellOf(rest, cell)) {
                answer("ERROR not a cell: " + shortened(rest));
                continue;
            }
            board.set(cell, cellEmpty);
            answer("OK");
        } else if (command == "ABOUT") {
            // The last field asks for the place in the random sequence before each move.
            answer("name=\"quintor-lab\", version=\"1\", author=\"Quintor\", " +
                   std::string(randomPositionAsked));
        } else if (command == "END") {
            return 0;
        } else {
            answer("UNKNOWN " + shortened(command));
        }
    }
    return 0;
}

}  // namespace quintor::lab
