#pragma once
// The learning curve of a self-play run as an SVG plot: blue's wins in each block of 100 games
// and the level after the block, over the games played.
#include <string>
#include <vector>

namespace quintor::lab {

struct CurveBlock {
    long long from = 0;  // first and last game of the block, from 1
    long long to = 0;
    long long blueWins = 0;
    int level = 0;  // patterns in the table after the block's last game
};

std::string learningCurveSvg(const std::vector<CurveBlock>& blocks);

}  // namespace quintor::lab
