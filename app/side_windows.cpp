/*
 * Makes each side window on its first request and hands back that same one afterwards; as a lookup
 * observer it forwards pattern lookups to the debug window once it exists, and until then keeps
 * only the latest one.
 */
#include "app/side_windows.h"

#include "ui/debug_window.h"
#include "ui/hall_of_fame_window.h"
#include "ui/help_window.h"

namespace quintor {

namespace {

// Only the main window keeps the program running.
template <class W>
W* made(std::unique_ptr<W>& window) {
    window->setAttribute(Qt::WA_QuitOnClose, false);
    return window.get();
}

}  // namespace

// moves_ is held by reference, so the MoveRecord must outlive this object.
SideWindows::SideWindows(const MoveRecord& moves) : moves_(moves) {}

SideWindows::~SideWindows() = default;

HelpWindow* SideWindows::help() {
    if (help_) return help_.get();
    help_ = std::make_unique<HelpWindow>();
    return made(help_);
}

HallOfFameWindow* SideWindows::hallOfFame() {
    if (hallOfFame_) return hallOfFame_.get();
    hallOfFame_ = std::make_unique<HallOfFameWindow>();
    return made(hallOfFame_);
}

DebugWindow* SideWindows::debug() {
    if (debug_) return debug_.get();
    debug_ = std::make_unique<DebugWindow>(moves_);
    // A lookup seen before the window existed is replayed once and then dropped, so the new window
    // starts with the newest lookup.
    if (lastLookup_) {
        const Lookup& l = *lastLookup_;
        debug_->patternLookedUp(l.board, l.result, l.match, l.patternNumber, l.patternLevel);
        lastLookup_.reset();
    }
    return made(debug_);
}

void SideWindows::patternLookedUp(const Board& board, LookupResult result, const MatchResult& match,
                                  int patternNumber, unsigned patternLevel) {
    if (debug_) {
        debug_->patternLookedUp(board, result, match, patternNumber, patternLevel);
        return;
    }
    lastLookup_ = Lookup{board, result, match, patternNumber, patternLevel};
}

}  // namespace quintor
