#pragma once
// The random source behind the computer's free choices. Injectable: the game seeds it from the
// clock before every draw, tests and quintor-lab seed it once with a fixed number.
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>

namespace quintor {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // Uniform in 0 .. bound - 1; bound > 0.
    virtual std::uint32_t below(std::uint32_t bound) = 0;
    // Called before a draw that the design seeds from the clock; a fixed-seed source ignores it.
    virtual void seedFromClock() {}
};

// A draw below `bound` from the raw 32-bit values `next()` gives, exactly uniform by rejection
// sampling.
template <class Next>
std::uint32_t uniformBelow(Next&& next, std::uint32_t bound) {
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    std::uint32_t r;
    do {
        r = next();
    } while (r >= limit);
    return r % bound;
}

// Mersenne twister with rejection sampling, so the draw is exactly uniform and the same seed
// gives the same sequence on every platform.
class SeededRandom : public RandomSource {
  public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    void reseed(std::uint32_t seed) { engine_.seed(seed); }
    std::uint32_t below(std::uint32_t bound) override {
        return uniformBelow([this] { return static_cast<std::uint32_t>(engine_()); }, bound);
    }

  private:
    std::mt19937 engine_;
};

// The game's random source, seeded from the clock before each free choice; with a fixed seed
// the computer's choices repeat from run to run.
class ClockRandom : public SeededRandom {
  public:
    explicit ClockRandom(std::optional<std::uint32_t> fixedSeed = std::nullopt)
        : SeededRandom(fixedSeed.value_or(0)), fixed_(fixedSeed.has_value()) {
        seedFromClock();
    }
    void seedFromClock() override {
        if (fixed_) return;
        reseed(static_cast<std::uint32_t>(
            std::chrono::steady_clock::now().time_since_epoch().count()));
    }

  private:
    bool fixed_;
};

}  // namespace quintor
