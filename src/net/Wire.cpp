/*
 * Writes and reads the wire's fields as little-endian bytes, with strings, arrays and argument
 * lists carrying their length in front. ByteWriter appends to the caller's buffer and cuts what a
 * length field cannot hold. ByteReader moves a position through borrowed bytes: its reads go
 * through Take, which refuses to pass the end, and Fail keeps the first error, so a failure stops
 * all later reads. ByteReader::Args must stay the mirror image of ByteWriter::Args.
 */
#include "net/Wire.h"

#include <cstring>

namespace mb {
namespace wire {

// Low byte first: 0x1234 goes out as 34 12.
void ByteWriter::U16(std::uint16_t value) {
  out_.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::U32(std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out_.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
  }
}

void ByteWriter::F32(float value) {
  static_assert(sizeof(float) == sizeof(std::uint32_t), "binary32 floats");
  std::uint32_t bits = 0;
  // Copies the bit pattern rather than converting the number, so 1.0f is sent as 0x3F800000 and
  // comes back exactly.
  std::memcpy(&bits, &value, sizeof bits);
  U32(bits);
}

void ByteWriter::Str(const std::string& value) {
  // The cut size is used for both the prefix and the bytes; if they differed, the reader would
  // lose its place in all that follows.
  const std::size_t size = value.size() > 0xFFFF ? 0xFFFF : value.size();
  U16(static_cast<std::uint16_t>(size));
  Bytes(reinterpret_cast<const std::uint8_t*>(value.data()), size);
}

void ByteWriter::IntArray(const std::vector<std::int32_t>& values) {
  const std::size_t count = values.size() > 0xFFFF ? 0xFFFF : values.size();
  U16(static_cast<std::uint16_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    I32(values[i]);
  }
}

void ByteWriter::Args(const CallArgs& args) {
  const std::size_t count = args.size() > 0xFF ? 0xFF : args.size();
  U8(static_cast<std::uint8_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const CallArg& arg = args[i];
    // The tag is the alternative's place in the CallArg variant plus one, so reordering the
    // variant changes the wire and must go along with ArgTag.
    U8(static_cast<std::uint8_t>(arg.index() + 1));
    if (const auto* v = std::get_if<std::int32_t>(&arg)) {
      I32(*v);
    } else if (const auto* f = std::get_if<float>(&arg)) {
      F32(*f);
    } else if (const auto* b = std::get_if<bool>(&arg)) {
      Bool(*b);
    } else if (const auto* a = std::get_if<std::vector<std::int32_t>>(&arg)) {
      IntArray(*a);
    } else {
      Str(std::get<std::string>(arg));
    }
  }
}

void ByteWriter::Bytes(const std::uint8_t* data, std::size_t size) {
  out_.insert(out_.end(), data, data + size);
}

bool ByteReader::Fail(ErrorCode code, const char* field) {
  // Later failures do not overwrite the first, which names the field that really went wrong. The
  // result is false so that callers can return it directly.
  if (!error_) {
    error_ = DecodeError{code, field};
  }
  return false;
}

bool ByteReader::Take(std::size_t count, const char* field) {
  if (error_) {
    return false;
  }
  // Compares with the bytes left instead of adding to pos_, which could wrap for a huge count.
  // pos_ does not pass size_, so the subtraction cannot go below zero. Nothing is consumed here;
  // the caller moves pos_.
  if (count > size_ - pos_) {
    return Fail(ErrorCode::Malformed, field);
  }
  return true;
}

bool ByteReader::U8(std::uint8_t& value, const char* field) {
  if (!Take(1, field)) {
    return false;
  }
  value = data_[pos_++];
  return true;
}

bool ByteReader::Bool(bool& value, const char* field) {
  std::uint8_t raw = 0;
  if (!U8(raw, field)) {
    return false;
  }
  // Only 0 and 1 are accepted, so each bool has a single encoding; value is left alone on failure.
  if (raw > 1) {
    return Fail(ErrorCode::Malformed, field);
  }
  value = raw == 1;
  return true;
}

bool ByteReader::U16(std::uint16_t& value, const char* field) {
  if (!Take(2, field)) {
    return false;
  }
  value = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return true;
}

bool ByteReader::U32(std::uint32_t& value, const char* field) {
  if (!Take(4, field)) {
    return false;
  }
  value = 0;
  // Starts from the last byte, the most significant: 78 56 34 12 becomes 0x12345678.
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | data_[pos_ + static_cast<std::size_t>(i)];
  }
  pos_ += 4;
  return true;
}

bool ByteReader::I32(std::int32_t& value, const char* field) {
  std::uint32_t raw = 0;
  if (!U32(raw, field)) {
    return false;
  }
  value = static_cast<std::int32_t>(raw);
  return true;
}

bool ByteReader::F32(float& value, const char* field) {
  std::uint32_t raw = 0;
  if (!U32(raw, field)) {
    return false;
  }
  std::memcpy(&value, &raw, sizeof value);
  return true;
}

bool ByteReader::SkipStr(std::size_t maxLength, const char* field) {
  std::uint16_t length = 0;
  if (!U16(length, field)) {
    return false;
  }
  // The limit is tested before the bytes left, so an overlong length is reported as StringTooLong
  // even when the message is cut short.
  if (length > maxLength) {
    return Fail(ErrorCode::StringTooLong, field);
  }
  if (!Take(length, field)) {
    return false;
  }
  pos_ += length;
  return true;
}

bool ByteReader::Str(std::string& value, std::size_t maxLength, const char* field) {
  // Where the text will begin, past the 2-byte length. At position 10 with length 3, start is 12
  // and SkipStr leaves pos_ at 15, so 3 bytes are copied.
  const std::size_t start = pos_ + 2;
  if (!SkipStr(maxLength, field)) {
    return false;
  }
  value.assign(reinterpret_cast<const char*>(data_ + start), pos_ - start);
  return true;
}

// Validation takes the same path with or without out. When an argument fails, out keeps those read
// before it, so its contents count only if the result is true.
bool ByteReader::Args(CallArgs* out, const Limits& limits) {
  std::uint8_t count = 0;
  if (!U8(count, "argument count")) {
    return false;
  }
  if (count > limits.MaxArguments) {
    return Fail(ErrorCode::TooManyArguments, "argument count");
  }
  if (out) {
    out->clear();
    out->reserve(count);
  }
  for (std::uint8_t i = 0; i < count; ++i) {
    std::uint8_t tag = 0;
    if (!U8(tag, "argument tag")) {
      return false;
    }
    switch (static_cast<ArgTag>(tag)) {
      case ArgTag::Int: {
        std::int32_t v = 0;
        if (!I32(v, "int argument")) return false;
        if (out) out->emplace_back(v);
        break;
      }
      case ArgTag::Float: {
        float v = 0;
        if (!F32(v, "float argument")) return false;
        if (out) out->emplace_back(v);
        break;
      }
      case ArgTag::Bool: {
        bool v = false;
        if (!Bool(v, "bool argument")) return false;
        if (out) out->emplace_back(v);
        break;
      }
      case ArgTag::IntArray: {
        std::uint16_t n = 0;
        if (!U16(n, "int array length")) return false;
        if (n > limits.MaxArrayLength) return Fail(ErrorCode::ArrayTooLong, "int array length");
        // All the bytes must be there before the vector is allocated, so a large length with no
        // data behind it costs no memory. This check also covers the element reads below, whose
        // results are therefore not looked at. For n = 3 it asks for 12 bytes.
        if (!Take(std::size_t{n} * 4, "int array")) return false;
        if (out) {
          std::vector<std::int32_t> values(n);
          for (auto& v : values) I32(v, "int array");
          out->emplace_back(std::move(values));
        } else {
          pos_ += std::size_t{n} * 4;
        }
        break;
      }
      case ArgTag::String: {
        if (out) {
          std::string v;
          if (!Str(v, limits.MaxStringLength, "string argument")) return false;
          out->emplace_back(std::move(v));
        } else if (!SkipStr(limits.MaxStringLength, "string argument")) {
          return false;
        }
        break;
      }
      default:
        return Fail(ErrorCode::Malformed, "argument tag");
    }
  }
  return true;
}

// To be called after the last field: bytes left over mean that sender and reader disagree about
// the message's layout.
bool ByteReader::End() {
  if (error_) {
    return false;
  }
  if (pos_ != size_) {
    return Fail(ErrorCode::Malformed, "trailing bytes");
  }
  return true;
}

// Applies the same count and length limits as ByteReader::Args and returns the first one broken,
// or an empty error. The size of the whole message is not checked here.
DecodeError CheckArgs(const CallArgs& args, const Limits& limits) {
  if (args.size() > limits.MaxArguments) {
    return {ErrorCode::TooManyArguments, "argument count"};
  }
  for (const CallArg& arg : args) {
    if (const auto* a = std::get_if<std::vector<std::int32_t>>(&arg)) {
      if (a->size() > limits.MaxArrayLength) return {ErrorCode::ArrayTooLong, "int array length"};
    } else if (const auto* s = std::get_if<std::string>(&arg)) {
      if (s->size() > limits.MaxStringLength) return {ErrorCode::StringTooLong, "string argument"};
    }
  }
  return {};
}

}  // namespace wire
}  // namespace mb
