/*
 * Supplies the made-up opponents and picks one of them by a uniform index draw.
 */
#include "match/SP_DummyClients.h"

#include "engine/Random.h"

namespace mb {

// The list must not be empty, since there would be no valid index to draw. The result refers into
// the caller's list, so it holds only as long as that list lives unchanged.
const DummyClient& SP_DummyClients::GetRandomClient(const std::vector<DummyClient>& dummyClients,
                                                    RandomSource& random) {
  return dummyClients[static_cast<std::size_t>(random.RangeExclusive(0, static_cast<int>(dummyClients.size())))];
}

// Each entry is name, level, strength. The level is shown as it stands and the strength goes to
// the computer opponent, so the two are tuned separately: level 4 occurs with 0.39 and with 0.54.
// Strengths here run from 0.17 to 0.85. The numbered names at the end have the form
// MatchFlow::DisplayName gives a player without a nickname, so such an opponent looks like any
// unnamed player.
std::vector<DummyClient> SP_DummyClients::BuiltInClients() {
  return {
      {"PixelPirate77", 4, 0.19f},   {"FrostByte", 5, 0.33f},      {"NightOwl42", 7, 0.45f},
      {"TurboTaco", 9, 0.47f},       {"ShadowFox9", 14, 0.68f},    {"CaptainCrunch", 18, 0.79f},
      {"BlockMaster3000", 21, 0.85f}, {"LuckyLlama", 11, 0.65f},   {"NeonNinja", 15, 0.75f},
      {"MangoTango8", 10, 0.58f},    {"RocketRaccoon", 13, 0.62f}, {"SleepyPanda", 8, 0.56f},
      {"BubbleTrouble", 3, 0.25f},   {"CheeseWizard", 3, 0.18f},   {"GummyBear23", 6, 0.31f},
      {"SirPushALot", 4, 0.26f},     {"ZeroCool", 7, 0.47f},       {"DizzyDuck", 9, 0.53f},
      {"IronMarble", 12, 0.68f},     {"WaffleKing", 5, 0.32f},     {"StormChaser", 14, 0.58f},
      {"CosmicCarl", 8, 0.55f},      {"GrapeEscape", 15, 0.73f},   {"BananaRama5", 10, 0.58f},
      {"QuietQuokka", 6, 0.45f},     {"LaserLemon", 9, 0.51f},     {"TinyTitan", 4, 0.33f},
      {"MoonWalker88", 8, 0.57f},    {"HyperHippo", 13, 0.61f},    {"GoldRush", 16, 0.72f},
      {"CherryBomb12", 11, 0.57f},   {"PuzzlePunk", 12, 0.53f},    {"VelvetViper", 7, 0.61f},
      {"CoinCollector", 8, 0.56f},   {"SnackAttack", 4, 0.31f},    {"MisterMango", 6, 0.39f},
      {"ComboCrafter", 5, 0.44f},    {"StarGazer19", 5, 0.57f},    {"JellyJuggler", 7, 0.56f},
      {"DiamondDave", 11, 0.59f},    {"ChillPenguin", 4, 0.39f},   {"FuzzyPickle", 3, 0.29f},
      {"OrangeCrush7", 6, 0.52f},    {"SlidingSam", 4, 0.44f},     {"MegaMuffin", 7, 0.49f},
      {"PocketRocket", 4, 0.54f},    {"GlitchGoblin", 9, 0.52f},   {"KiwiKnight", 6, 0.39f},
      {"BerryBlaster", 4, 0.33f},    {"NoodleNomad", 3, 0.17f},    {"Anomymous417", 4, 0.27f},
      {"Anomymous82", 6, 0.29f},     {"Anomymous635", 5, 0.37f},   {"Anomymous19", 3, 0.21f},
      {"Anomymous904", 7, 0.43f},    {"Anomymous256", 8, 0.46f},   {"Anomymous71", 5, 0.37f},
      {"Anomymous388", 3, 0.27f},    {"Anomymous540", 4, 0.35f},   {"Anomymous63", 6, 0.37f},
  };
}

}  // namespace mb
