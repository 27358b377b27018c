// marbleton-demo: the board core at work without a window. Fills a board at random, pushes
// blocks in from random slots through the real frame loop, and prints each settled board.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "board/BoardGeometry.h"
#include "board/GameHandler.h"
#include "board/MatchController.h"
#include "events/GameEventHandler.h"
#include "events/SoundHandler.h"
#include "platform/headless/Headless.h"
#include "scenes/BoardContent.h"

namespace {

// The index is the type code, in the same order as the letters in PrintBoard: code 4 is Kirsche
// here and K there. Change both together, along with the legend that main prints.
const char* const kTypeNames[] = {"Diamant", "Coin", "Star", "Banana", "Kirsche", "Orange", "Traube"};

// Cells are stored row by row with row 0 at the bottom, so rows print from y = 4 down. The cell at
// x = 2, y = 3 is codes[17].
void PrintBoard(const std::array<int, 25>& codes) {
  for (int y = 4; y >= 0; --y) {
    std::printf("    ");
    for (int x = 0; x < 5; ++x) {
      const int c = codes[static_cast<std::size_t>(5 * y + x)];
      // A negative code marks an empty cell. Other codes index the seven letters, so they must
      // stay within 0 to 6.
      std::printf(" %c", c < 0 ? '.' : "DCSBKOT"[c]);
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Shows the Marbleton board core headless: random pushes into a random board."};
  std::uint64_t seed = 0;
  int pushes = 6;
  app.add_option("--seed", seed, "seed of the random source")->capture_default_str();
  app.add_option("--pushes", pushes, "how many blocks to push in")->capture_default_str()->check(CLI::Range(1, 1000));
  CLI11_PARSE(app, argc, argv);

  using namespace mb;
  HeadlessRunner runner(seed);
  Engine& engine = runner.engine();
  CreateFloor(engine);
  GameObject& handler = engine.World().Create("SP_GameHandler");
  handler.tag = GameHandlerTag(GameVariant::SinglePlayer);
  auto& board = handler.AddComponent<SP_GameHandler>();
  auto& match = handler.AddComponent<MatchController>();
  auto& events = handler.AddComponent<SP_GameEventHandler>();
  events.EventRemoveEffects.push_back(RemoveEffectPrefab());
  handler.AddComponent<SP_SoundHandler>();
  match.GameReady = true;

  std::array<int, 25> start{};
  for (int& code : start) {
    code = GenerateRandomObjectType(engine.Random());
  }
  CreateBlocks(engine, GameVariant::SinglePlayer, start);
  runner.Step();

  std::printf("Letters: D Diamant, C Coin, S Star, B Banana, K Kirsche, O Orange, T Traube.\n");
  std::printf("Starting board:\n");
  PrintBoard(board.BoardCodes());
  for (int i = 0; i < pushes; ++i) {
    // Slot and type are drawn in separate statements, which fixes the order of the draws. Swapping
    // them would give another game for the same seed.
    const int slot = engine.Random().RangeExclusive(0, kSlotCount);
    const int type = GenerateRandomObjectType(engine.Random());
    FieldObject& block = CreateBlock(engine, GameVariant::SinglePlayer, SlotPosition(slot), type);
    runner.Step();
    // Both baselines are taken after the new block's first frame and just before the push, so the
    // report leaves out what came earlier.
    const std::size_t soundsBefore = runner.audio.Plays().size();
    const float started = engine.Time().time;
    board.InsertFruit(SlotDirection(slot), &block);
    runner.RunUntil([&] { return !board.PushRow && !board.Drop; }, 10000);
    runner.RunFor(1.0f);  // let thrown blocks vanish
    // The extra second from RunFor is taken off again: started at 2.0 and now at 4.5 prints 1.50
    // s. The sound count does include that second.
    std::printf("\nPush %d: a %s from slot %d, settled after %.2f s, %zu sounds:\n", i + 1,
                kTypeNames[type], slot, static_cast<double>(engine.Time().time - started - 1.0f),
                runner.audio.Plays().size() - soundsBefore);
    PrintBoard(board.BoardCodes());
  }
  std::printf("\n%llu frames, %.2f s of game time.\n",
              static_cast<unsigned long long>(engine.Time().frameCount), static_cast<double>(engine.Time().time));
  return 0;
}
