#pragma once
// The moving scenery of a game scene, on the screen overlay's backdrop layer (behind the board,
// over the island picture): the sky with its drifting clouds, glints bobbing on the lagoon and
// the spray bobbing and rocking at the waterfall's foot.

namespace mb {

class Engine;
class EnviromentHandler;
class GameObject;

struct Scenery {
  EnviromentHandler* sky = nullptr;
};

// Places the scenery on the overlay, in pixels of the 1080 x 1920 portrait screen. Call it after
// the backdrop picture is placed, so that the scenery is drawn over it.
Scenery BuildScenery(Engine& engine, GameObject& canvas);

}  // namespace mb
