/*
 * Turns match calls into positional wire arguments and back. EncodeArgs writes a struct's fields
 * in order; DecodeMatchCall finds the name in the catalogue and runs the decoder at the same
 * index, which pulls its arguments through one ArgReader. The variant, the catalogue and the
 * decoder list are tied together by position alone, so a new call has to go in at the same place
 * in all three. A decoder runs to its end even after a failure, working on neutral values, and
 * Finish then returns the error instead of the call.
 */
#include "online/MatchProtocol.h"

#include <cmath>
#include <functional>
#include <numeric>
#include <optional>

namespace mb {
namespace {

// Depends on a template parameter, so the static_assert in EncodeArgs fires only when a call type
// reaches the last branch, not as soon as the lambda is parsed.
template <class>
[[maybe_unused]] inline constexpr bool kAlwaysFalse = false;

// Reads the positional arguments of one call in order; the first problem wins and names the
// call and the argument.
class ArgReader {
 public:
  // Keeps references, so the name and the arguments must outlive the reader, as they do inside
  // DecodeMatchCall.
  ArgReader(const std::string& name, const CallArgs& args) : name_(name), args_(args) {}

  // After a failure these return zero, false or an empty array, so decoders need no check between
  // arguments. Such a value means nothing until Ok or Finish has confirmed that no error is set.
  int Int(const char* field) { return Take<std::int32_t>(field, "an int").value_or(0); }
  float Float(const char* field) { return Take<float>(field, "a float").value_or(0.0f); }
  bool Bool(const char* field) { return Take<bool>(field, "a bool").value_or(false); }
  std::vector<int> Array(const char* field) {
    auto values = Take<std::vector<std::int32_t>>(field, "an int array");
    return values ? std::vector<int>(values->begin(), values->end()) : std::vector<int>{};
  }

  // Both bounds are included. A value outside them is still returned, but the recorded error makes
  // Finish discard the call that holds it.
  int InRange(const char* field, int value, int min, int max) {
    if (value < min || value > max) {
      Fail(field, "is " + std::to_string(value) + ", outside " + std::to_string(min) + "-" + std::to_string(max));
    }
    return value;
  }
  int BlockType(const char* field) { return InRange(field, Int(field), 0, kBlockTypeCount - 1); }
  int Slot(const char* field) { return InRange(field, Int(field), 0, kSlotCount - 1); }
  // An array of exactly size codes (size < 0: any length), each a block code.
  std::vector<int> BlockTypes(const char* field, int size) {
    std::vector<int> codes = Array(field);
    // A failed read also leaves the array empty; its error already stands, so no complaint about
    // the length is built.
    if (size >= 0 && static_cast<int>(codes.size()) != size && !error_) {
      Fail(field, "holds " + std::to_string(codes.size()) + " entries, not " + std::to_string(size));
    }
    for (int code : codes) {
      InRange(field, code, 0, kBlockTypeCount - 1);
    }
    return codes;
  }

  bool Ok() const { return !error_; }

  // Take has already moved next_ past the argument, so the number in the message counts from 1.
  // Call this before reading another argument, or the message names the wrong position.
  void Fail(const char* field, const std::string& problem) {
    if (!error_) {
      error_ = "\"" + name_ + "\" argument " + std::to_string(next_) + " (" + field + ") " + problem;
    }
  }

  // The result: the call, unless something was wrong or arguments are left over.
  DecodedMatchCall Finish(MatchCall call) {
    // next_ now equals the number of arguments the decoder read. SpawnBlock sent with two ints
    // reads one and is refused as having 2 arguments, not 1.
    if (!error_ && next_ != args_.size()) {
      error_ = "\"" + name_ + "\" has " + std::to_string(args_.size()) + " arguments, not " + std::to_string(next_);
    }
    if (error_) return MatchCallError{*error_};
    return call;
  }

 private:
  template <class T>
  std::optional<T> Take(const char* field, const char* kind) {
    if (error_) return std::nullopt;
    if (next_ >= args_.size()) {
      // The missing argument is counted too, so that Fail names its position: a SpawnBlock without
      // arguments reports argument 1.
      ++next_;
      Fail(field, "is missing");
      return std::nullopt;
    }
    const CallArg& arg = args_[next_++];
    // The held type must match exactly; nothing is converted, so an int sent where a float is
    // expected is refused.
    if (const T* value = std::get_if<T>(&arg)) return *value;
    Fail(field, std::string("is not ") + kind);
    return std::nullopt;
  }

  const std::string& name_;
  const CallArgs& args_;
  std::size_t next_ = 0;
  std::optional<std::string> error_;
};

using Decoder = std::function<DecodedMatchCall(ArgReader&)>;

// The first array says how many cells each column gets, the second lists their codes. Rows 1, 0,
// 2, 0, 0 therefore need exactly 3 codes.
DecodedMatchCall DecodeRefill(ArgReader& in) {
  RefillFieldCall call;
  const std::vector<int> rows = in.Array("fillRows");
  if (rows.size() != call.rows.size()) {
    in.Fail("fillRows", "holds " + std::to_string(rows.size()) + " entries, not 5");
  }
  // A wrong length has been recorded but does not end the function, so the loop is bounded by both
  // sizes to stay inside the fixed array.
  for (std::size_t i = 0; i < rows.size() && i < call.rows.size(); ++i) {
    call.rows[i] = in.InRange("fillRows", rows[i], 0, kBoardSize);
  }
  call.types = in.BlockTypes("fieldCubeTypeList", -1);
  // Counts are added only once each is known to be 0-5: huge ones would overflow the sum.
  const int cells = in.Ok() ? std::accumulate(call.rows.begin(), call.rows.end(), 0) : 0;
  if (in.Ok() && cells != static_cast<int>(call.types.size())) {
    in.Fail("fieldCubeTypeList", "holds " + std::to_string(call.types.size()) + " codes for " +
                                     std::to_string(cells) + " cells");
  }
  return in.Finish(call);
}

DecodedMatchCall DecodeSetTurn(ArgReader& in) {
  SetTurnCall call;
  call.userID = in.Int("userID");
  call.pm = in.Float("pm");
  // The finite test is needed for NaN, which would pass a plain comparison with zero, and for
  // infinity, which is positive.
  if (!std::isfinite(call.pm) || call.pm <= 0.0f) {
    in.Fail("pm", "is not a finite positive multiplier");
  }
  return in.Finish(call);
}

DecodedMatchCall DecodePreview(ArgReader& in) {
  SetPreviewBlocksCall call;
  const std::vector<int> codes = in.BlockTypes("blocks", kPreviewLength);
  // Codes may be shorter or longer than the preview after an error, so the copy stops at the
  // smaller size.
  for (std::size_t i = 0; i < codes.size() && i < call.blocks.size(); ++i) {
    call.blocks[i] = codes[i];
  }
  return in.Finish(call);
}

// The variant's order; MatchCallCatalogue lists the same calls in the same order.
const std::vector<Decoder>& Decoders() {
  // Each braced call lists its reads in wire order; braces fix left-to-right evaluation, which the
  // reader's running position relies on.
  static const std::vector<Decoder> decoders = {
      [](ArgReader& in) { return in.Finish(OpponentSceneLoadIsDoneCall{in.Bool("isDone")}); },
      [](ArgReader& in) { return in.Finish(SetRemoteLevelCall{in.Int("level")}); },
      [](ArgReader& in) { return in.Finish(BuildFieldCall{in.BlockTypes("blocks", kCellCount)}); },
      DecodePreview,
      [](ArgReader& in) {
        const int type = in.BlockType("type");
        return in.Finish(AddPreviewBlockCall{type, in.Bool("removeLast")});
      },
      [](ArgReader& in) { return in.Finish(SpawnBlockCall{in.BlockType("type")}); },
      DecodeSetTurn,
      [](ArgReader& in) { return in.Finish(UpdateSlotSelectionCall{in.Slot("slotID")}); },
      [](ArgReader& in) { return in.Finish(UpdateTurnCall{in.Slot("slotID")}); },
      [](ArgReader& in) { return in.Finish(UpdateTurnDoneCall{in.Int("userID")}); },
      DecodeRefill,
      [](ArgReader& in) { return in.Finish(HandleRematchRequestCall{in.Bool("rematch")}); },
      [](ArgReader& in) { return in.Finish(StartRematchCall{in.Bool("rematch")}); },
      [](ArgReader& in) {
        return in.Finish(ChatMessageRecievedCall{in.InRange("messageType", in.Int("messageType"), 0,
                                                             kChatMessageCount - 1)});
      },
  };
  return decoders;
}

// Gives a list with a single array argument in it, however many values the array holds.
CallArgs Ints(const std::vector<int>& values) { return {std::vector<std::int32_t>(values.begin(), values.end())}; }

}  // namespace

const std::vector<MatchCallInfo>& MatchCallCatalogue() {
  using T = MatchCallTarget;
  static const std::vector<MatchCallInfo> catalogue = {
      {"OpponentSceneLoadIsDone", "b", T::Opponent},
      {"SetRemoteLevel", "i", T::Opponent},
      {"BuildField", "a", T::Opponent},
      {"SetPreviewBlocks", "a", T::Opponent},
      {"AddPreviewBlock", "ib", T::Opponent},
      {"SpawnBlock", "i", T::Opponent},
      {"SetTurn", "if", T::Opponent},
      {"UpdateSlotSelection", "i", T::Opponent},
      {"UpdateTurn", "i", T::Opponent},
      {"UpdateTurnDone", "i", T::Opponent},
      {"RefillField", "aa", T::Others},
      {"HandleRematchRequest", "b", T::Opponent},
      {"StartRematch", "b", T::Opponent},
      {"ChatMessageRecieved", "i", T::Opponent},
  };
  // Adding a call to the variant stops the build here until the number is raised. The entries'
  // order is not covered by this check and has to be kept by hand.
  static_assert(std::variant_size_v<MatchCall> == 14);
  return catalogue;
}

// The variant's index is the position in the catalogue: a SpawnBlockCall has index 5 and finds the
// sixth entry, "SpawnBlock".
const MatchCallInfo& InfoOf(const MatchCall& call) { return MatchCallCatalogue()[call.index()]; }

const char* CallName(const MatchCall& call) { return InfoOf(call).name; }

// Checks no ranges: the fields go out as they are and the receiver's decoder judges them. Each
// field's type must be the one its decoder takes, so pm has to stay a float and flags have to stay
// bools.
CallArgs EncodeArgs(const MatchCall& call) {
  return std::visit(
      [](const auto& c) -> CallArgs {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, OpponentSceneLoadIsDoneCall>) return {c.isDone};
        else if constexpr (std::is_same_v<C, SetRemoteLevelCall>) return {c.level};
        else if constexpr (std::is_same_v<C, BuildFieldCall>) return Ints(c.blocks);
        else if constexpr (std::is_same_v<C, SetPreviewBlocksCall>) return Ints({c.blocks.begin(), c.blocks.end()});
        else if constexpr (std::is_same_v<C, AddPreviewBlockCall>) return {c.type, c.removeLast};
        else if constexpr (std::is_same_v<C, SpawnBlockCall>) return {c.type};
        else if constexpr (std::is_same_v<C, SetTurnCall>) return {c.userID, c.pm};
        else if constexpr (std::is_same_v<C, UpdateSlotSelectionCall>) return {c.slotID};
        else if constexpr (std::is_same_v<C, UpdateTurnCall>) return {c.slotID};
        else if constexpr (std::is_same_v<C, UpdateTurnDoneCall>) return {c.userID};
        else if constexpr (std::is_same_v<C, RefillFieldCall>) {
          // Two array arguments, rows first. Ints wraps each array in a list of one, so front()
          // takes the codes as a whole rather than their first entry.
          CallArgs args = Ints({c.rows.begin(), c.rows.end()});
          args.push_back(Ints(c.types).front());
          return args;
        } else if constexpr (std::is_same_v<C, HandleRematchRequestCall>) return {c.rematch};
        else if constexpr (std::is_same_v<C, StartRematchCall>) return {c.rematch};
        else if constexpr (std::is_same_v<C, ChatMessageRecievedCall>) return {c.messageType};
        else static_assert(kAlwaysFalse<C>, "every call has an encoding");
      },
      call);
}

// Names are compared exactly, including case and the odd spelling of some. The index found here
// also picks the decoder, which is why both lists share one order.
DecodedMatchCall DecodeMatchCall(const std::string& name, const CallArgs& args) {
  const auto& catalogue = MatchCallCatalogue();
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    if (name == catalogue[i].name) {
      ArgReader in(name, args);
      return Decoders()[i](in);
    }
  }
  return MatchCallError{"\"" + name + "\" is no match call"};
}

}  // namespace mb
