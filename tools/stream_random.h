#pragma once
// A seeded random source that knows how far along its sequence it is. It draws exactly as
// SeededRandom does for the same seed, and can be moved to any point of its sequence, so two
// processes that share a seed can each draw their own part of one sequence.
#include <cstdint>
#include <random>

#include "game/random.h"

namespace quintor::lab {

class StreamRandom : public RandomSource {
  public:
    explicit StreamRandom(std::uint32_t seed) : seed_(seed), engine_(seed) {}

    std::uint32_t below(std::uint32_t bound) override {
        return uniformBelow(
            [this] {
                ++position_;
                return static_cast<std::uint32_t>(engine_());
            },
            bound);
    }

    // The number of raw values taken from the sequence so far.
    std::uint64_t position() const { return position_; }

    // Moves to `position` of the sequence, backwards by starting it again.
    void seek(std::uint64_t position) {
        if (position < position_) {
            engine_.seed(seed_);
            position_ = 0;
        }
        engine_.discard(position - position_);
        position_ = position;
    }

  private:
    std::uint32_t seed_;
    std::mt19937 engine_;
    std::uint64_t position_ = 0;
};

}  // namespace quintor::lab
