#pragma once
// The price of a run, shared by the board and the computer opponent's simulated board.

namespace mb {

class Logger;

// Base points of the type times the multiplier, rounded half to even; a run of four counts
// twice, of five three times. A code outside 0-6 is logged and priced 0.
int PriceRun(int id, int count, float multiplier, Logger& log);

}  // namespace mb
