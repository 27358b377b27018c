#pragma once
// The settings store kept in one file, settings.json, in the player's config folder. Every
// change is written through at once and atomically (a temporary file in the same folder, synced,
// then renamed over the old one), so a crash leaves either the old or the new file, never half of
// one. When settings.json is a symlink, its target is the file read and replaced. A file that cannot be read or decoded is set aside under a new name and the game starts
// from defaults; a failed write is logged and the values stay in memory.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace mb {

// The file's text form: {"ints": {...}, "floats": {...}, "strings": {...}}. A key found in more
// than one section keeps the value of the section the game writes last (the sections go in the
// order floats, ints, strings), and a warning names the value dropped. A float beyond a float's range reads as infinity, with a
// warning. A NUL byte anywhere but escaped inside a string makes the file unusable.
struct DecodedSettings {
  std::map<std::string, SettingValue> Values;
  std::string Error;                  // empty when the text was a valid settings file
  std::vector<std::string> Warnings;  // what was read in a way the file's author may not expect
};
DecodedSettings DecodeSettings(const std::string& text);
std::string EncodeSettings(const std::map<std::string, SettingValue>& values);

class FileSettingsStore : public MemorySettingsStore {
 public:
  static constexpr const char* kFileName = "settings.json";
  // A few kilobytes in practice; a larger file is set aside unread.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

  // $XDG_CONFIG_HOME/marbleton when that is an absolute path, else ~/.config/marbleton.
  static std::filesystem::path DefaultFolder();

  // Reads folder/settings.json now. The folder is created on the first write.
  explicit FileSettingsStore(std::filesystem::path folder = DefaultFolder());

  // Sends the store's warnings to the engine log, starting with those raised while loading
  // (the store is made before the engine that owns the log).
  void AttachLog(Logger& log);

  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override;

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path File() const { return folder_ / kFileName; }
  // The last write did not reach the disk (the values are still held in memory).
  bool WriteFailed() const { return writeFailed_; }
  // Where the unreadable or corrupt file was moved to at load; empty if nothing was moved.
  const std::filesystem::path& SetAsidePath() const { return setAside_; }

 protected:
  void Put(const std::string& key, SettingValue value) override;

 private:
  void Load();
  void SetAside(const std::string& reason);
  bool Write();
  void Report(LogType type, const std::string& message);
  // The file written: settings.json, or where it links to.
  std::filesystem::path WrittenFile() const;

  std::filesystem::path folder_;
  std::filesystem::path setAside_;
  Logger* log_ = nullptr;
  std::vector<std::pair<LogType, std::string>> pending_;
  bool writeFailed_ = false;
  // An unreadable file that could not be moved away must not be overwritten by defaults.
  bool readOnly_ = false;
};

}  // namespace mb
