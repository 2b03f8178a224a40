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
// A second word names a file the engine writes its process id to.
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

struct Engine {
    std::string mode;
    std::array<int, 81> board{};
    bool misbehaved = false;

    void reply(const std::string& line) { std::cout << line << "\r\n" << std::flush; }
    void place(int x, int y, int who) {
        if (x >= 0 && x < 9 && y >= 0 && y < 9) board[y * 9 + x] = who;
    }
    void move() {
        const bool first = !misbehaved;
        misbehaved = true;
        if (mode == "silent") return;
        if (first && mode == "exit") std::exit(0);
        if (first && mode == "crash") ::kill(::getpid(), SIGKILL);
        if (first && mode == "garbage") return reply("thinking hard");
        if (mode == "chatty") {
            reply("MESSAGE looking at the board");
            reply("DEBUG depth 1");
        }
        if (first && mode == "offboard") return reply("9,3");
        for (int i = 0; i < 81; ++i) {
            if ((board[i] != 0) != (first && mode == "taken")) continue;
            board[i] = 1;
            return reply(std::to_string(i % 9) + "," + std::to_string(i / 9));
        }
        reply("ERROR no empty cell");
    }
};

}  // namespace

int main(int argc, char** argv) {
    Engine engine;
    engine.mode = argc > 1 ? argv[1] : "good";
    if (argc > 2) std::ofstream(argv[2]) << ::getpid() << '\n';
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string command, argument;
        words >> command >> argument;
        int x = -1, y = -1, who = 0;
        if (command == "START") {
            engine.reply(engine.mode == "refuse" ? "ERROR size not supported" : "OK");
        } else if (command == "RESTART") {
            engine.board = {};
            engine.reply("OK");
        } else if (command == "ABOUT") {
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
            if (engine.mode != "stay") return 0;
            for (;;) ::pause();
        }
    }
    return 0;
}
