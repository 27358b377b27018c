/*
 * Keeps typed settings in a map. The getters never convert: a missing key and a value stored as
 * another type both give the fallback, so an int 1 read through GetFloat is not 1.0 but the
 * fallback.
 */
#include "engine/Settings.h"

namespace mb {

int MemorySettingsStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return fallback;
  }
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float MemorySettingsStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return fallback;
  }
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string MemorySettingsStore::GetString(const std::string& key,
                                           const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return fallback;
  }
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

void MemorySettingsStore::Put(const std::string& key, SettingValue value) {
  // Replaces both the value and its type, so a getter for the former type then returns its
  // fallback.
  values_[key] = std::move(value);
}

void MemorySettingsStore::DeleteKey(const std::string& key) { values_.erase(key); }

void MemorySettingsStore::DeleteAll() { values_.clear(); }

}  // namespace mb
