/*
 * Records load requests and carries them out in EndOfFrame, so the world is not replaced while its
 * objects are being stepped. Immediate and background loads both end in Activate.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/Engine.h"

namespace mb {

void SceneManager::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  scenes_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

std::string SceneManager::ActiveSceneName() const {
  auto it = scenes_.find(active_);
  return it == scenes_.end() ? std::string() : it->second.name;
}

void SceneManager::LoadScene(int buildIndex) {
  if (!HasScene(buildIndex)) {
    engine_.Log().Error(Logger::Text("Scene with build index ", buildIndex, " is not registered"));
    return;
  }
  pending_ = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto operation = std::make_shared<AsyncOperation>();
  if (!HasScene(buildIndex)) {
    engine_.Log().Error(Logger::Text("Scene with build index ", buildIndex, " is not registered"));
    // The caller still gets an operation, but it stays at progress 0 and is never done.
    return operation;
  }
  async_ = operation;
  asyncIndex_ = buildIndex;
  return operation;
}

void SceneManager::EndOfFrame() {
  if (async_) {
    async_->progress = std::min(0.9f, async_->progress + asyncProgressPerFrame);
    // With 0.3 per frame this is reached on the third call. A plain LoadScene request goes first,
    // and the background load waits.
    if (async_->progress >= 0.9f && async_->allowSceneActivation && pending_ < 0) {
      pending_ = asyncIndex_;
    }
  }
  if (pending_ >= 0) {
    const int index = pending_;
    // Cleared before Activate so that a load requested by the scene builder survives until the
    // next EndOfFrame.
    pending_ = -1;
    Activate(index);
    if (async_ && asyncIndex_ == index) {
      async_->progress = 1.0f;
      async_->isDone = true;
      async_.reset();
      asyncIndex_ = -1;
    }
  }
}

void SceneManager::Activate(int buildIndex) {
  engine_.World().DestroyAllButPersistent();
  active_ = buildIndex;
  scenes_.at(buildIndex).builder(engine_);
}

}  // namespace mb
