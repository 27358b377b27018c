/*
 * Keeps typed settings in memory and mirrors them to one JSON file, read by the constructor and
 * rewritten whole after a change. A file that cannot be read or decoded is renamed out of the way
 * and the store starts empty; if the rename fails too, writing stays off so that the file is left
 * as it was. New contents go to a temporary file that then replaces the real one. Loading runs
 * before a log can be attached, so its reports are queued until then. After a failed write the
 * values stay in memory and a later call tries again.
 */
#include "engine/FileSettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/BoundedFile.h"
#include "engine/TextExcerpt.h"

namespace mb {

namespace {

using nlohmann::json;

// JSON has no infinity or NaN; such floats travel as these strings.
std::string NonFiniteName(float value) {
  if (std::isnan(value)) {
    return "nan";
  }
  // Assumes a non-finite value, as callers check first: 2.0 would also come out as "inf".
  return value > 0 ? "inf" : "-inf";
}

// Matches the exact spellings NonFiniteName produces; for other text it returns false and leaves
// value untouched.
bool NonFiniteValue(const std::string& name, float& value) {
  if (name == "nan") {
    value = std::numeric_limits<float>::quiet_NaN();
  } else if (name == "inf") {
    value = std::numeric_limits<float>::infinity();
  } else if (name == "-inf") {
    value = -std::numeric_limits<float>::infinity();
  } else {
    return false;
  }
  return true;
}

std::string ErrnoText() { return std::strerror(errno); }

// Writes all of text to fd, through short writes and interruptions.
bool WriteAll(int fd, const std::string& text) {
  const char* at = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    // write may take only part: if 60 of 100 bytes go out, at moves on by 60 and left drops to 40.
    // An interrupted call changes neither, so the same bytes are tried again.
    const ssize_t n = ::write(fd, at, left);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// UTC, to the second, in 15 characters. Two calls within one second give the same text, which is
// why SetAside adds a number when the name is taken.
std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

std::string Shown(const SettingValue& value) {
  if (const int* i = std::get_if<int>(&value)) {
    return std::to_string(*i);
  }
  if (const float* f = std::get_if<float>(&value)) {
    return std::isfinite(*f) ? json(static_cast<double>(*f)).dump() : NonFiniteName(*f);
  }
  return QuotedExcerpt(std::get<std::string>(value));
}

// Sections are read in the file's sorted order (floats, ints, strings): the later one wins.
void Keep(DecodedSettings& out, const std::string& key, SettingValue value, const std::string& where) {
  // A repeated key leaves the stored value alone here, so the warning can still show the old value
  // before it is overwritten. With "a" as 1.5 in floats and 2 in ints, the warning names 1.5 and 2
  // is kept.
  auto [it, added] = out.Values.try_emplace(key, value);
  if (!added) {
    out.Warnings.push_back("key " + QuotedExcerpt(key) + " is in more than one section; " + where +
                           " is kept, the value " + Shown(it->second) + " of the other is dropped");
    it->second = std::move(value);
  }
}

// Narrowing a double beyond float's range is undefined in C++, so such values are caught first:
// 1e39 becomes inf with a warning, not an error.
float ToFloat(double value, const std::string& where, DecodedSettings& out) {
  if (std::fabs(value) <= std::numeric_limits<float>::max()) {
    return static_cast<float>(value);
  }
  out.Warnings.push_back(where + " is beyond the range of a float and reads as " + (value > 0 ? "inf" : "-inf"));
  return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

}  // namespace

// On an error, Values may already hold the entries read before it, so callers must check Error
// before using them.
DecodedSettings DecodeSettings(const std::string& text) {
  DecodedSettings out;
  // The parser stops at a NUL byte and would ignore what follows it.
  if (const auto nul = text.find('\0'); nul != std::string::npos) {
    out.Error = "a NUL byte at offset " + std::to_string(nul);
    return out;
  }
  const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    out.Error = "not valid JSON";
    return out;
  }
  if (!root.is_object()) {
    out.Error = "the top level is not an object";
    return out;
  }
  for (const auto& [section, entries] : root.items()) {
    if (section != "ints" && section != "floats" && section != "strings") {
      continue;  // written by a later version: ignored, not fatal
    }
    if (!entries.is_object()) {
      out.Error = "\"" + section + "\" is not an object";
      return out;
    }
    for (const auto& [key, value] : entries.items()) {
      const std::string where = section + "." + QuotedExcerpt(key);
      if (section == "ints") {
        // A number written with a fraction or exponent is a float to the parser, so even 2.0 is
        // refused here.
        if (!value.is_number_integer()) {
          out.Error = where + " is not an integer";
          return out;
        }
        const auto wide = value.get<long long>();
        // Large unsigned numbers need their own test, because they wrap in the signed conversion:
        // 18446744073709551615 becomes -1 in wide and would pass the range check below.
        if (value.is_number_unsigned() && value.get<unsigned long long>() >
                                              static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
          out.Error = where + " is out of range";
          return out;
        }
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
          out.Error = where + " is out of range";
          return out;
        }
        Keep(out, key, static_cast<int>(wide), where);
      } else if (section == "floats") {
        float f = 0.0f;
        // Whole numbers count too, so 2 reads as 2.0. Strings are accepted only if NonFiniteValue
        // knows them, and it then fills f.
        if (value.is_number()) {
          f = ToFloat(value.get<double>(), where, out);
        } else if (!value.is_string() || !NonFiniteValue(value.get<std::string>(), f)) {
          out.Error = where + " is not a number";
          return out;
        }
        Keep(out, key, f, where);
      } else {
        if (!value.is_string()) {
          out.Error = where + " is not a string";
          return out;
        }
        Keep(out, key, value.get<std::string>(), where);
      }
    }
  }
  return out;
}

std::string EncodeSettings(const std::map<std::string, SettingValue>& values) {
  // All three sections are created up front, so an empty store still writes a complete object that
  // DecodeSettings accepts.
  json root = {{"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      root["ints"][key] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      // Widening to double is exact, so the value survives the round trip: 0.1f is written as
      // 0.10000000149011612 and narrows back to the same float.
      root["floats"][key] = std::isfinite(*f) ? json(static_cast<double>(*f)) : json(NonFiniteName(*f));
    } else {
      root["strings"][key] = std::get<std::string>(value);
    }
  }
  // Text that is not UTF-8 (a name typed on an odd keyboard) is written with replacement
  // characters rather than refused.
  return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::filesystem::path FileSettingsStore::DefaultFolder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    std::filesystem::path base(xdg);
    if (base.is_absolute()) {  // relative values are to be ignored
      return base / "marbleton";
    }
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".config" / "marbleton";
  }
  // With neither variable usable, the folder is relative to the process's working directory.
  return std::filesystem::path(".config") / "marbleton";
}

FileSettingsStore::FileSettingsStore(std::filesystem::path folder) : folder_(std::move(folder)) { Load(); }

void FileSettingsStore::AttachLog(Logger& log) {
  log_ = &log;
  for (const auto& [type, message] : pending_) {
    log_->Write(type, message);
  }
  // Emptied so that attaching another log later does not repeat the old messages.
  pending_.clear();
}

void FileSettingsStore::Report(LogType type, const std::string& message) {
  if (log_) {
    log_->Write(type, message);
  } else {
    pending_.emplace_back(type, message);
  }
}

void FileSettingsStore::Load() {
  const std::filesystem::path file = File();
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  // Tested before ec, so that a missing file counts as a first run and is neither set aside nor
  // reported.
  if (status.type() == std::filesystem::file_type::not_found) {
    return;  // first run
  }
  if (ec || status.type() != std::filesystem::file_type::regular) {
    SetAside("it is not a readable file");
    return;
  }
  const FileText read = ReadBoundedFile(file.string(), kMaxFileBytes);
  if (!read.error.empty()) {
    SetAside(read.error);
    return;
  }
  DecodedSettings decoded = DecodeSettings(read.text);
  if (!decoded.Error.empty()) {
    SetAside(decoded.Error);
    return;
  }
  for (const std::string& warning : decoded.Warnings) {
    Report(LogType::Warning, "Settings file " + file.string() + ": " + warning);
  }
  // Assigned only after the whole file has decoded, so a file refused halfway leaves no partial
  // settings behind.
  values_ = std::move(decoded.Values);
}

void FileSettingsStore::SetAside(const std::string& reason) {
  const std::filesystem::path file = File();
  const std::string stem = file.string() + ".corrupt-" + Timestamp();
  std::filesystem::path target = stem;
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(target, ec) && n < 1000; ++n) {
    target = stem + "-" + std::to_string(n);
  }
  std::filesystem::rename(file, target, ec);
  if (ec) {
    // From here on Write returns early; otherwise the next change would replace the very file that
    // could not be preserved.
    readOnly_ = true;
    Report(LogType::Error, "Settings file " + file.string() + " is unusable (" + reason +
                               ") and could not be moved aside (" + ec.message() +
                               "); using defaults and leaving it untouched");
    return;
  }
  setAside_ = target;
  Report(LogType::Warning, "Settings file " + file.string() + " is unusable (" + reason + "); kept as " +
                               target.string() + ", using defaults");
}

void FileSettingsStore::Put(const std::string& key, SettingValue value) {
  // An equal value costs no disk write, unless the last write failed: then the file lags behind
  // memory and even an unchanged Put tries again. The type is compared as well, so int 1 over
  // float 1.0 is a change.
  if (auto it = values_.find(key); it != values_.end() && it->second == value && !writeFailed_) {
    return;
  }
  MemorySettingsStore::Put(key, std::move(value));
  Write();
}

void FileSettingsStore::DeleteKey(const std::string& key) {
  // Deleting an absent key writes only to make up for an earlier failure.
  if (values_.erase(key) != 0 || writeFailed_) {
    Write();
  }
}

void FileSettingsStore::DeleteAll() {
  MemorySettingsStore::DeleteAll();
  Write();
}

// Writes without checking for a change, unlike Put.
void FileSettingsStore::Save() { Write(); }

std::filesystem::path FileSettingsStore::WrittenFile() const {
  // Followed link by link, so that a link to a file not made yet still names where it goes.
  std::filesystem::path path = File();
  std::error_code ec;
  // The hop limit ends the walk when links form a loop.
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, ec); ++hops) {
    const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (ec) {
      break;
    }
    // A relative target counts from the link's own folder: /a/x pointing to ../b/y gives /b/y.
    // Write renames onto this path, so the link itself survives.
    path = (target.is_absolute() ? target : path.parent_path() / target).lexically_normal();
  }
  return path;
}

bool FileSettingsStore::Write() {
  if (readOnly_) {
    return false;
  }
  const std::filesystem::path file = WrittenFile();
  const std::filesystem::path folder = file.parent_path();
  std::string failure;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    failure = "cannot create the folder: " + ec.message();
  } else {
    // A fresh name made exclusively, mode 0600, so that nothing already there (a leftover
    // temporary, a planted link) is ever opened or followed.
    std::string name = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC | O_NOFOLLOW);
    // mkostemp fills in the six X characters inside name, so the path must be taken after the
    // call.
    const std::filesystem::path temporary = name;
    if (fd < 0) {
      failure = "cannot create a temporary file beside " + file.string() + ": " + ErrnoText();
    } else {
      // The data is synced before the rename; otherwise a crash could leave the real name on
      // contents that never reached the disk.
      const bool written = WriteAll(fd, EncodeSettings(values_)) && ::fsync(fd) == 0;
      if (!written) {
        // errno is read before close, which could overwrite it.
        failure = "cannot write " + temporary.string() + ": " + ErrnoText();
      }
      // The descriptor is closed in either case, but a close error is recorded only if writing
      // succeeded, so the first cause is kept.
      if (::close(fd) != 0 && written) {
        failure = "cannot close " + temporary.string() + ": " + ErrnoText();
      }
      // The temporary lies in the same folder, so the rename replaces the file in one step and
      // readers see either the old or the new contents.
      if (failure.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) {
        failure = "cannot replace " + file.string() + ": " + ErrnoText();
      }
      if (!failure.empty()) {
        ::unlink(temporary.c_str());
      }
    }
  }
  if (!failure.empty()) {
    // Logged once per run of failures, not on every change.
    if (!writeFailed_) {
      Report(LogType::Error, "Settings not saved (" + failure + "); keeping them in memory");
    }
    // Besides muting repeated reports, this makes the next Put or DeleteKey write even if it
    // changes nothing.
    writeFailed_ = true;
    return false;
  }
  // The rename itself becomes durable once the folder is synced.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  // Cleared on success, so a later failure is reported afresh.
  writeFailed_ = false;
  return true;
}

}  // namespace mb
