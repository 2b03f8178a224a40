// A small gomoku engine for the protocol tests that misbehaves on command. It plays the first
// empty cell, row by row; the first word on its command line says what goes wrong:
//   good      nothing
//   refuse    answers ERROR to START
//   silent    never answers a move request
//   garbage   answers its first move request with text that is not a move
//   taken     answers its first move request with a taken cell
//   offboard  answers its first move request with a cell off the board
//   exit      exits at its first move request
//   crash     kills itself at its first move request
//   stay      does not leave after END
//   chatty    sends MESSAGE and DEBUG lines before every move
//   stock     answers INFO keys that the protocol does not define with "ERROR Unknown command",
//             as stock engines do
//   lateabout answers ABOUT a second late, as an engine that sets up large tables first
//   stray     answers its first move request with a line that is not a move and the move after
//             it, and its first RESTART with a move before the OK
//   babble    sends MESSAGE lines without end at its first move request and never answers it
//   longline  answers its first move request with a line of 8 MiB
//   spawn     starts a child of its own that stays until it is killed
//   interrupt sends Ctrl+C's signal (SIGINT) to its parent at its first move request after a
//             RESTART, then answers it
// Modes can be joined with '+' ("stock+lateabout"). A second word names a file the engine
// writes its process id to (with spawn, its child's process id on a second line).
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

struct Engine {
    std::set<std::string> modes;
    std::array<int, 81> board{};
    bool misbehaved = false;
    int restarts = 0;

    bool is(const char* mode) const { return modes.count(mode) > 0; }

    void reply(const std::string& line) { std::cout << line << "\r\n" << std::flush; }
    void place(int x, int y, int who) {
        if (x >= 0 && x < 9 && y >= 0 && y < 9) board[y * 9 + x] = who;
    }
    void move() {
        const bool first = !misbehaved;
        misbehaved = true;
        if (is("silent")) return;
        if (first && is("exit")) std::exit(0);
        if (first && is("crash")) ::kill(::getpid(), SIGKILL);
        if (first && is("garbage")) return reply("thinking hard");
        if (first && is("babble"))
            for (;;) {
                reply("MESSAGE still thinking");
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        if (first && is("longline")) return reply(std::string(8 << 20, 'x'));
        if (first && is("stray")) reply("thinking hard");
        if (restarts == 1 && is("interrupt")) {
            ++restarts;
            ::kill(::getppid(), SIGINT);
        }
        if (is("chatty")) {
            reply("MESSAGE looking at the board");
            reply("DEBUG depth 1");
        }
        if (first && is("offboard")) return reply("9,3");
        for (int i = 0; i < 81; ++i) {
            if ((board[i] != 0) != (first && is("taken"))) continue;
            board[i] = 1;
            return reply(std::to_string(i % 9) + "," + std::to_string(i / 9));
        }
        reply("ERROR no empty cell");
    }
};

}  // namespace

int main(int argc, char** argv) {
    Engine engine;
    std::stringstream modes(argc > 1 ? argv[1] : "good");
    for (std::string mode; std::getline(modes, mode, '+');) engine.modes.insert(mode);
    if (argc > 2) std::ofstream(argv[2]) << ::getpid() << '\n';
    if (engine.is("spawn")) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (;;) ::pause();
        }
        if (argc > 2) std::ofstream(argv[2], std::ios::app) << child << '\n';
    }
    // The keys the protocol defines; a stock engine rejects others.
    const std::set<std::string> infoKeys = {"timeout_turn", "timeout_match", "time_left",
                                            "max_memory",   "game_type",     "rule",
                                            "evaluate",     "folder"};
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string command, argument;
        words >> command >> argument;
        int x = -1, y = -1, who = 0;
        if (command == "START") {
            engine.reply(engine.is("refuse") ? "ERROR size not supported" : "OK");
        } else if (command == "RESTART") {
            engine.board = {};
            if (engine.restarts++ == 0 && engine.is("stray")) engine.reply("0,0");
            engine.reply("OK");
        } else if (command == "INFO") {
            if (engine.is("stock") && !infoKeys.count(argument))
                engine.reply("ERROR Unknown command");
        } else if (command == "ABOUT") {
            if (engine.is("lateabout")) std::this_thread::sleep_for(std::chrono::seconds(1));
            engine.reply("name=\"test engine\"");
        } else if (command == "BEGIN") {
            engine.move();
        } else if (command == "TURN") {
            std::sscanf(argument.c_str(), "%d,%d", &x, &y);
            engine.place(x, y, 2);
            engine.move();
        } else if (command == "BOARD") {
            engine.board = {};
            while (std::getline(std::cin, line) && line.rfind("DONE", 0) != 0)
                if (std::sscanf(line.c_str(), "%d,%d,%d", &x, &y, &who) == 3)
                    engine.place(x, y, who);
            engine.move();
        } else if (command == "END") {
            if (!engine.is("stay")) return 0;
            for (;;) ::pause();
        }
    }
    return 0;
}
