/*
 * Turns untrusted JSON text into either a document or one short error line, and gives callers
 * checked ways to read and quote its values. Callers must test the error and not the document: a
 * failed parse leaves doc null, but the text "null" also parses to null.
 */
#include "replay/JsonInput.h"

#include "engine/TextExcerpt.h"

namespace mb {

namespace {

using nlohmann::json;

// Not derived from json::exception, so the depth limit gets its own catch and its own message.
struct TooDeep {};

// The library's messages start with "[json.exception.<kind>.<id>] "; the rest is for people.
std::string Reason(const json::exception& e) {
  std::string text = e.what();
  if (text.rfind("[json.exception.", 0) == 0) {
    if (const auto end = text.find("] "); end != std::string::npos) {
      text.erase(0, end + 2);
    }
  }
  return Excerpt(text, 160);
}

}  // namespace

ParsedJson ParseJsonInput(const std::string& text, int maxDepth) {
  ParsedJson out;
  // The outermost container is reported at depth 0, so maxDepth containers may nest. With a limit
  // of 2, [[1]] passes and [[[1]]] stops at its third bracket, before the rest is read.
  const json::parser_callback_t limit = [maxDepth](int depth, json::parse_event_t event, json&) {
    if (depth >= maxDepth && (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)) {
      throw TooDeep{};
    }
    return true;
  };
  try {
    out.doc = json::parse(text, limit);
  } catch (const TooDeep&) {
    out.error = "not valid here: nested deeper than " + std::to_string(maxDepth) + " levels";
  } catch (const json::exception& e) {
    out.error = "not valid JSON: " + Reason(e);
  }
  return out;
}

std::optional<long long> WholeNumberIn(const json& value, long long low, long long high) {
  if (value.is_number_unsigned()) {
    // Compared as unsigned before the cast, since 2^64 - 1 would turn into -1 as a long long. A
    // negative high is refused first because it would become a huge unsigned bound.
    const auto n = value.get<unsigned long long>();
    if (high < 0 || n > static_cast<unsigned long long>(high) || static_cast<long long>(n) < low) {
      return std::nullopt;
    }
    return static_cast<long long>(n);
  }
  if (!value.is_number_integer()) {
    return std::nullopt;
  }
  const auto n = value.get<long long>();
  if (n < low || n > high) {
    return std::nullopt;
  }
  return n;
}

std::string ShownValue(const json& value) {
  switch (value.type()) {
    case json::value_t::array:
      return "an array of " + std::to_string(value.size()) + " entries";
    case json::value_t::object:
      return "an object";
    case json::value_t::string:
      return QuotedExcerpt(value.get_ref<const std::string&>());
    default:
      return Excerpt(value.dump(), 40);  // null, true, false or a number: short already
  }
}

}  // namespace mb
