/*
 * Builds the learning curve as SVG text. The plot sits on a fixed 760 by 400 canvas. It has one
 * horizontal axis of games and two vertical scales: blue's wins per 100 games (0 to 100) on the
 * left and the level on the right. Each block becomes one point at its last game on each of two
 * polylines, and every coordinate is written with one decimal.
 */
#include "tools/curve.h"

#include <algorithm>
#include <cstdio>

namespace quintor::lab {

namespace {

constexpr double width = 760, height = 400;
constexpr double left = 70, right = 70, top = 40, bottom = 60;
// The margins leave a 620 by 300 plot area, with room for the marks and the rotated axis titles.
constexpr double plotWidth = width - left - right, plotHeight = height - top - bottom;

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// A round step for an axis up to `high` with about five marks.
long long axisStep(long long high) {
    // Tries 1, 2, 5, 10, 20, 50… and keeps the first step giving at most five whole steps. For
    // example, 37 gives 10 and 1000 gives 200.
    long long step = 1;
    while (high / step > 5) {
        if (high / (step * 2) <= 5) return step * 2;
        if (high / (step * 5) <= 5) return step * 5;
        step *= 10;
    }
    return step;
}

}  // namespace

std::string learningCurveSvg(const std::vector<CurveBlock>& blocks) {
    // With no blocks, or a last game below 1, the game axis spans 0 to 1, so x never divides by
    // zero.
    const long long games = blocks.empty() ? 1 : std::max(1LL, blocks.back().to);
    long long topLevel = 1;
    for (const CurveBlock& b : blocks) topLevel = std::max<long long>(topLevel, b.level);
    const long long levelStep = axisStep(topLevel);
    // Rounds the top level up to a whole step, so 37 becomes 40 and the last level mark lies on
    // the plot's top edge.
    const long long levelAxis = (topLevel + levelStep - 1) / levelStep * levelStep;
    auto x = [&](long long game) { return left + plotWidth * double(game) / double(games); };
    auto yWins = [&](double share) { return top + plotHeight * (1 - share / 100); };
    auto yLevel = [&](double level) { return top + plotHeight * (1 - level / double(levelAxis)); };

    std::string svg;
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\"" +
           number(height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"" + number(width / 2) +
           "\" y=\"22\" text-anchor=\"middle\" font-size=\"15\">Self-play learning curve</text>\n";
    // Axes, marks and their numbers: blue wins on the left, the level on the right.
    svg += "<g stroke=\"#888\" fill=\"none\"><rect x=\"" + number(left) + "\" y=\"" + number(top) +
           "\" width=\"" + number(plotWidth) + "\" height=\"" + number(plotHeight) + "\"/></g>\n";
    for (int share = 0; share <= 100; share += 20) {
        svg += "<text x=\"" + number(left - 8) + "\" y=\"" + number(yWins(share) + 4) +
               "\" text-anchor=\"end\" fill=\"#0000ff\">" + std::to_string(share) + "</text>\n";
    }
    for (long long level = 0; level <= levelAxis; level += levelStep) {
        svg += "<text x=\"" + number(width - right + 8) + "\" y=\"" +
               number(yLevel(double(level)) + 4) + "\" fill=\"#c00000\">" + std::to_string(level) +
               "</text>\n";
    }
    const long long gameStep = axisStep(games);
    // Marks stop at the last multiple of the step. With 237 games the step is 50, so the marks end
    // at 200.
    for (long long game = 0; game <= games; game += gameStep) {
        svg += "<text x=\"" + number(x(game)) + "\" y=\"" + number(top + plotHeight + 18) +
               "\" text-anchor=\"middle\">" + std::to_string(game) + "</text>\n";
    }
    svg += "<text x=\"" + number(left + plotWidth / 2) + "\" y=\"" + number(height - 18) +
           "\" text-anchor=\"middle\">games</text>\n";
    svg += "<text x=\"18\" y=\"" + number(top + plotHeight / 2) +
           "\" text-anchor=\"middle\" fill=\"#0000ff\" transform=\"rotate(-90 18 " +
           number(top + plotHeight / 2) + ")\">blue wins per 100 games</text>\n";
    svg += "<text x=\"" + number(width - 18) + "\" y=\"" + number(top + plotHeight / 2) +
           "\" text-anchor=\"middle\" fill=\"#c00000\" transform=\"rotate(90 " +
           number(width - 18) + " " + number(top + plotHeight / 2) + ")\">level</text>\n";
    // One point per block at its last game; a shorter last block counts its wins per 100 games.
    std::string wins, levels;
    for (const CurveBlock& b : blocks) {
        // The share uses the block's own length, so 20 wins in a 37-game block plot at 54.1. The
        // max of 1 keeps an empty or reversed block from dividing by zero.
        const double share = 100.0 * double(b.blueWins) / double(std::max(1LL, b.to - b.from + 1));
        wins += number(x(b.to)) + "," + number(yWins(share)) + " ";
        levels += number(x(b.to)) + "," + number(yLevel(b.level)) + " ";
    }
    // Both strings gain one point per block, so each has exactly one trailing space to remove.
    if (!wins.empty()) wins.pop_back(), levels.pop_back();
    // With no blocks the points lists are empty, and the polylines draw nothing.
    svg +=
        "<polyline class=\"blue-wins\" fill=\"none\" stroke=\"#0000ff\" stroke-width=\"1.5\" "
        "points=\"" +
        wins + "\"/>\n";
    svg +=
        "<polyline class=\"level\" fill=\"none\" stroke=\"#c00000\" stroke-width=\"1.5\" "
        "points=\"" +
        levels + "\"/>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace quintor::lab
