#pragma once
// The three side windows (help, hall of fame, debug view), each made the first time it is
// shown, so that starting the program builds the main window only. The debug view follows
// every pattern lookup from the start: until it exists, the last lookup is kept here and handed
// to it when it is made.
#include <memory>
#include <optional>

#include "game/board.h"
#include "play/flow.h"

namespace quintor {

class HelpWindow;
class HallOfFameWindow;
class DebugWindow;

class SideWindows : public LookupObserver {
  public:
    explicit SideWindows(const MoveRecord& moves);
    ~SideWindows() override;

    HelpWindow* help();
    HallOfFameWindow* hallOfFame();
    DebugWindow* debug();

    void patternLookedUp(const Board& board, LookupResult result, const MatchResult& match,
                         int patternNumber, unsigned patternLevel) override;

  private:
    struct Lookup {
        Board board;
        LookupResult result;
        MatchResult match;
        int patternNumber;
        unsigned patternLevel;
    };

    const MoveRecord& moves_;
    std::optional<Lookup> lastLookup_;
    std::unique_ptr<HelpWindow> help_;
    std::unique_ptr<HallOfFameWindow> hallOfFame_;
    std::unique_ptr<DebugWindow> debug_;
};

}  // namespace quintor
