#pragma once
// The message line's two styles, shared by what the game and the store report.
namespace quintor {

inline constexpr int styleBlack = 0;
inline constexpr int styleRed = 1;

}  // namespace quintor
