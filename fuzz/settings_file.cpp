// Fuzz target: the settings file's text. Whatever decodes must encode and decode again to the
// same values, with nothing left to warn about.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/FileSettingsStore.h"

namespace {

bool Same(const mb::SettingValue& a, const mb::SettingValue& b) {
  const float* fa = std::get_if<float>(&a);
  const float* fb = std::get_if<float>(&b);
  if (fa && fb && std::isnan(*fa)) {
    return std::isnan(*fb);
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const mb::DecodedSettings decoded = mb::DecodeSettings(text);
  if (!decoded.Error.empty()) {
    return 0;
  }
  const mb::DecodedSettings again = mb::DecodeSettings(mb::EncodeSettings(decoded.Values));
  if (!again.Error.empty() || !again.Warnings.empty() || again.Values.size() != decoded.Values.size()) {
    std::abort();
  }
  for (const auto& [key, value] : decoded.Values) {
    const auto it = again.Values.find(key);
    if (it == again.Values.end() || !Same(it->second, value)) {
      std::abort();
    }
  }
  return 0;
}
