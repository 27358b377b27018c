#pragma once
// The stored key-value settings. Values are kept by key with their kind; reading a missing key
// (or one of another kind) gives the caller's default.

#include <map>
#include <string>
#include <variant>

namespace mb {

class ISettingsStore {
 public:
  virtual ~ISettingsStore() = default;
  virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
  virtual float GetFloat(const std::string& key, float fallback = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Makes the values written so far durable; a store may also save on its own.
  virtual void Save() = 0;
};

using SettingValue = std::variant<int, float, std::string>;

// Values in memory only: the headless default, and the base of the file-backed store.
class MemorySettingsStore : public ISettingsStore {
 public:
  int GetInt(const std::string& key, int fallback = 0) const override;
  float GetFloat(const std::string& key, float fallback = 0.0f) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  void SetInt(const std::string& key, int value) override { Put(key, value); }
  void SetFloat(const std::string& key, float value) override { Put(key, value); }
  void SetString(const std::string& key, const std::string& value) override { Put(key, value); }
  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override {}

  const std::map<std::string, SettingValue>& Values() const { return values_; }

 protected:
  virtual void Put(const std::string& key, SettingValue value);
  std::map<std::string, SettingValue> values_;
};

}  // namespace mb
