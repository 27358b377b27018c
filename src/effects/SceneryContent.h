#pragma once
// The backdrop of a game scene, far behind the board: the island picture filling the camera's
// view, the sky with its drifting clouds, glints bobbing on the lagoon and the spray at the
// waterfall's foot.

namespace mb {

class Camera;
class Engine;
class EnviromentHandler;

struct Scenery {
  EnviromentHandler* sky = nullptr;
};

// Places the scenery for the portrait layout seen through camera.
Scenery BuildScenery(Engine& engine, const Camera& camera);

}  // namespace mb
