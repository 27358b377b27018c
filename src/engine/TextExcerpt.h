#pragma once
// Outside text quoted in a message: a short, escaped, valid UTF-8 excerpt, so that no file or
// peer can put control bytes, broken characters or megabytes into a log line.

#include <cstddef>
#include <string>
#include <string_view>

namespace mb {

// The text escaped as inside a JSON string, cut to at most maxBytes of the original (on a
// character boundary) with "..." appended when it was cut; invalid bytes become U+FFFD.
std::string Excerpt(std::string_view text, std::size_t maxBytes = 40);
// The same excerpt in double quotes, for a value named in a message.
std::string QuotedExcerpt(std::string_view text, std::size_t maxBytes = 40);

}  // namespace mb
