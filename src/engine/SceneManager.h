#pragma once
// Scenes by build index. A scene is code that fills an empty world; loading one replaces every
// object that does not survive scene loads. Loads requested during a frame happen at its end.

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace mb {

class Engine;

// A background load: progress climbs to 0.9 over a few frames and waits there until
// allowSceneActivation is set; the scene then replaces the current one and isDone turns true.
struct AsyncOperation {
  float progress = 0.0f;
  bool allowSceneActivation = true;
  bool isDone = false;
};

class SceneManager {
 public:
  using SceneBuilder = std::function<void(Engine&)>;

  explicit SceneManager(Engine& engine) : engine_(engine) {}

  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  bool HasScene(int buildIndex) const { return scenes_.count(buildIndex) != 0; }

  // Loads at the end of the current frame (or at once outside a frame, via Engine::LoadNow).
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  int ActiveSceneIndex() const { return active_; }
  std::string ActiveSceneName() const;

  // Called by the engine after each frame.
  void EndOfFrame();

  // Progress added per frame to a background load.
  float asyncProgressPerFrame = 0.3f;

 private:
  void Activate(int buildIndex);

  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  Engine& engine_;
  std::map<int, Entry> scenes_;
  int active_ = -1;
  int pending_ = -1;
  int asyncIndex_ = -1;
  std::shared_ptr<AsyncOperation> async_;
};

}  // namespace mb
