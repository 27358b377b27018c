#pragma once
// The one rounding rule of the game: nearest integer, a half going to the even neighbour
// (0.5 -> 0, 1.5 -> 2, 2.5 -> 2). Everything that turns a float into a count uses this.

namespace mb {

int RoundToInt(float value);
int RoundToInt(double value);
float RoundToEven(float value);

}  // namespace mb
