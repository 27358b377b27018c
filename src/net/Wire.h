#pragma once
// Bounds-checked reading and writing of the wire's field types. Every read checks the bytes
// left and the limit for its field; the first failure is kept with the field's name and every
// later read fails, so a decoder can read straight through and look once at the end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/CallArgs.h"
#include "net/Protocol.h"

namespace mb {
namespace wire {

// What a peer may send. The server announces its own in the welcome.
struct Limits {
  std::size_t MaxMessageBytes = 4096;
  std::size_t MaxStringLength = 256;
  std::size_t MaxArrayLength = 256;
  std::size_t MaxArguments = 32;

  // Only the field widths themselves bound these: what a client accepts from its server.
  static Limits Unbounded() { return Limits{SIZE_MAX, 0xFFFF, 0xFFFF, 0xFF}; }
};

struct DecodeError {
  ErrorCode Code = ErrorCode::None;
  const char* Field = "";
  explicit operator bool() const { return Code != ErrorCode::None; }
};

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void U8(std::uint8_t value) { out_.push_back(value); }
  void Bool(bool value) { out_.push_back(value ? 1 : 0); }
  void U16(std::uint16_t value);
  void U32(std::uint32_t value);
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void F32(float value);
  // Lengths past the 16-bit field are cut; callers check their limits before encoding.
  void Str(const std::string& value);
  void IntArray(const std::vector<std::int32_t>& values);
  void Args(const CallArgs& args);
  void Bytes(const std::uint8_t* data, std::size_t size);

 private:
  std::vector<std::uint8_t>& out_;
};

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool U8(std::uint8_t& value, const char* field);
  bool Bool(bool& value, const char* field);
  bool U16(std::uint16_t& value, const char* field);
  bool U32(std::uint32_t& value, const char* field);
  bool I32(std::int32_t& value, const char* field);
  bool F32(float& value, const char* field);
  bool Str(std::string& value, std::size_t maxLength, const char* field);
  // Checks the string without keeping it (the server relays call bodies as they came).
  bool SkipStr(std::size_t maxLength, const char* field);
  // Reads a call's argument list; with out == nullptr it only validates.
  bool Args(CallArgs* out, const Limits& limits);
  // Fails with Malformed unless every byte was read.
  bool End();

  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return size_ - pos_; }
  const std::uint8_t* Data() const { return data_; }
  const DecodeError& Error() const { return error_; }
  bool Failed() const { return static_cast<bool>(error_); }
  bool Fail(ErrorCode code, const char* field);

 private:
  bool Take(std::size_t count, const char* field);

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  DecodeError error_;
};

// Checks a call's arguments against limits before encoding, so a client refuses locally what
// the server would refuse.
DecodeError CheckArgs(const CallArgs& args, const Limits& limits);

}  // namespace wire
}  // namespace mb
