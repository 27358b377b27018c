#pragma once
// The positional arguments of a remote call. The variant's order is the wire's argument tag
// order (tag = index + 1), so adding a type means adding a tag.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace mb {

using CallArg = std::variant<std::int32_t, float, bool, std::vector<std::int32_t>, std::string>;
using CallArgs = std::vector<CallArg>;

}  // namespace mb
