#pragma once
// A timer port driven by a manual clock: the headless runs of quintor-lab and the tests move
// time forward explicitly, so a whole game with its ticks and delays runs in microseconds.
#include <array>
#include <cstdint>

#include "play/ports.h"

namespace quintor {

class ManualTimers : public TimerPort {
  public:
    void setTimerInterval(TimerId id, unsigned ms) override {
        Timer& t = timer(id);
        t.interval = ms;
        if (t.enabled) t.due = now_ + ms;
    }
    unsigned timerInterval(TimerId id) const override { return timer(id).interval; }
    void setTimerEnabled(TimerId id, bool enabled) override {
        Timer& t = timer(id);
        if (enabled && !t.enabled) t.due = now_ + t.interval;
        t.enabled = enabled;
    }
    bool timerEnabled(TimerId id) const override { return timer(id).enabled; }

    std::uint64_t now() const { return now_; }

    // Moves the clock to the next due timer and fires it; false when no timer runs.
    template <class Fire>
    bool fireNext(Fire&& fire) {
        Timer* next = nullptr;
        TimerId nextId = TimerId::animation;
        for (TimerId id : {TimerId::animation, TimerId::delayedEvent}) {
            Timer& t = timer(id);
            if (t.enabled && t.interval > 0 && (!next || t.due < next->due)) {
                next = &t;
                nextId = id;
            }
        }
        if (!next) return false;
        now_ = next->due;
        next->due = now_ + next->interval;
        fire(nextId);
        return true;
    }

    // Moves the clock forward by `ms`, firing every timer that falls due on the way.
    template <class Fire>
    void advance(std::uint64_t ms, Fire&& fire) {
        const std::uint64_t end = now_ + ms;
        for (;;) {
            const Timer* next = nullptr;
            for (const Timer& t : timers_) {
                if (t.enabled && t.interval > 0 && t.due <= end && (!next || t.due < next->due))
                    next = &t;
            }
            if (!next) break;
            fireNext(fire);
        }
        now_ = end;
    }

  private:
    struct Timer {
        unsigned interval = 0;
        bool enabled = false;
        std::uint64_t due = 0;
    };
    Timer& timer(TimerId id) { return timers_[static_cast<int>(id)]; }
    const Timer& timer(TimerId id) const { return timers_[static_cast<int>(id)]; }

    std::array<Timer, 2> timers_{};
    std::uint64_t now_ = 0;
};

}  // namespace quintor
