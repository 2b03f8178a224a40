#pragma once
// The random source behind the computer's free choices. Injectable: the game seeds it from the
// clock before every draw, tests and quintor-lab seed it once with a fixed number.
#include <cstdint>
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

// Mersenne twister with rejection sampling, so the draw is exactly uniform and the same seed
// gives the same sequence on every platform.
class SeededRandom : public RandomSource {
  public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    void reseed(std::uint32_t seed) { engine_.seed(seed); }
    std::uint32_t below(std::uint32_t bound) override {
        const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
        std::uint32_t r;
        do {
            r = static_cast<std::uint32_t>(engine_());
        } while (r >= limit);
        return r % bound;
    }

  private:
    std::mt19937 engine_;
};

}  // namespace quintor
