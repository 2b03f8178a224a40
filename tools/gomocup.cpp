#include "tools/gomocup.h"

#include <signal.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iostream>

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

std::string cellText(Cell c) {
    return std::to_string(c.x) + "," + std::to_string(c.y);
}

}  // namespace

std::chrono::milliseconds replyTimeout(int turnMs) {
    return std::chrono::milliseconds(turnMs + std::max(250, turnMs / 4));
}

EnginePlayer::EnginePlayer(EngineOptions options)
    : options_(std::move(options)), opening_(options_.seed) {
    // A write to an engine that has left fails instead of ending this process.
    ::signal(SIGPIPE, SIG_IGN);
    try {
        child_ = std::make_unique<ChildProcess>(options_.command);
    } catch (const std::runtime_error& e) {
        throw EngineError(e.what());
    }
    try {
        send("START " + std::to_string(boardSize));
        const std::string answer =
            reply("START", std::max(startTimeout, replyTimeout(options_.turnMs)));
        if (firstWord(answer) != "OK")
            throw EngineError("the engine refused START " + std::to_string(boardSize) + ": " +
                              answer);
        send("INFO rule 0");
        send("INFO timeout_turn " + std::to_string(options_.turnMs));
        send("INFO timeout_match 0");
        send("INFO max_memory 0");
        send("ABOUT");
        about_ = reply("ABOUT", replyTimeout(options_.turnMs));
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

std::string EnginePlayer::reply(const std::string& waitingFor, std::chrono::milliseconds timeout) {
    for (;;) {
        std::string line;
        switch (child_->readLine(line, timeout)) {
            case ChildProcess::ReadStatus::timeout:
                engineGone("no answer to " + waitingFor + " within " +
                           std::to_string(timeout.count()) + " ms");
            case ChildProcess::ReadStatus::closed:
                // Give it a moment to be reaped, so that its status can be told.
                child_->finish(endGrace);
                engineGone("the engine left while " + waitingFor + " was awaited");
            case ChildProcess::ReadStatus::line:
                break;
        }
        const std::string word = firstWord(line);
        if (word == "MESSAGE" || word == "DEBUG") {
            if (options_.verbose) std::cerr << "engine: " << line << '\n';
            continue;
        }
        return trim(line);
    }
}

void EnginePlayer::gameStarting() {
    restartDue_ = gamesStarted_++ > 0;
    openingLeft_ = options_.randomOpening;
    toldMoves_ = 0;
}

Cell EnginePlayer::move(const Game& game, StreamRandom& shared) {
    if (!child_) throw GameAborted("the engine has left", true);
    if (restartDue_) {
        restartDue_ = false;
        send("RESTART");
        const std::string answer = reply("RESTART", replyTimeout(options_.turnMs));
        if (firstWord(answer) != "OK")
            engineGone("the engine answered '" + answer + "' to RESTART");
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
        throw GameAborted("the engine's answer to " + request + " is not a move: '" + answer + "'",
                          false);
    if (!onBoard(x, y)) throw GameAborted("the engine played off the board: " + answer, false);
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
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty()) continue;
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
                value >= 0)
                randomPosition = static_cast<std::uint64_t>(value);
        } else if (command == "BEGIN") {
            play();
        } else if (command == "TURN") {
            Cell cell;
            if (!cellOf(rest, cell) || board.at(cell) != cellEmpty) {
                answer("ERROR not an empty cell: " + rest);
                continue;
            }
            board.set(cell, other);
            play();
        } else if (command == "BOARD") {
            board.clear();
            bool valid = true;
            while (std::getline(in, line)) {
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
                answer("ERROR not a cell: " + rest);
                continue;
            }
            board.set(cell, cellEmpty);
            answer("OK");
        } else if (command == "ABOUT") {
            answer("name=\"quintor-lab\", version=\"1\", author=\"Quintor\"");
        } else if (command == "END") {
            return 0;
        } else {
            answer("UNKNOWN " + command);
        }
    }
    return 0;
}

}  // namespace quintor::lab
