/*
 * Turns outside text into a short JSON-escaped excerpt; both public functions share Escape and
 * differ only in quoting.
 */
#include "engine/TextExcerpt.h"

#include <nlohmann/json.hpp>

namespace mb {

namespace {

struct Cut {
  std::string escaped;  // without the quotes
  bool shortened;
};

Cut Escape(std::string_view text, std::size_t maxBytes) {
  std::size_t cut = text.size();
  if (cut > maxBytes) {
    cut = maxBytes;
    // text[cut] is the first byte dropped; while it is a continuation byte the cut moves back.
    // With bytes 61 C3 A9 and a limit of 2, the cut ends at 1.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
      --cut;  // not inside a character
    }
  }
  const nlohmann::json value = std::string(text.substr(0, cut));
  // The replace handler keeps dump from throwing on invalid UTF-8.
  const std::string quoted = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return {quoted.substr(1, quoted.size() - 2), cut < text.size()};
}

}  // namespace

std::string Excerpt(std::string_view text, std::size_t maxBytes) {
  Cut cut = Escape(text, maxBytes);
  return cut.shortened ? cut.escaped + "..." : cut.escaped;
}

std::string QuotedExcerpt(std::string_view text, std::size_t maxBytes) {
  Cut cut = Escape(text, maxBytes);
  return "\"" + cut.escaped + "\"" + (cut.shortened ? "..." : "");
}

}  // namespace mb
