#pragma once
// Splitting one fuzz input into steps: a tag byte, then for a step that carries bytes a 16-bit
// little-endian length and that many bytes (cut short at the end of the input). The seed
// generator writes inputs in the same form with StepWriter.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mb::fuzz {

struct Step {
  std::uint8_t tag = 0;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

class StepReader {
 public:
  StepReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return pos_ >= size_; }
  std::uint8_t Tag() { return data_[pos_++]; }
  // The bytes of a step that carries them.
  Step Bytes(std::uint8_t tag) {
    std::size_t length = 0;
    for (int i = 0; i < 2 && pos_ < size_; ++i) {
      length |= static_cast<std::size_t>(data_[pos_++]) << (8 * i);
    }
    const std::size_t take = length < size_ - pos_ ? length : size_ - pos_;
    Step step{tag, data_ + pos_, take};
    pos_ += take;
    return step;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

class StepWriter {
 public:
  void Tag(std::uint8_t tag) { out.push_back(tag); }
  void Bytes(std::uint8_t tag, const std::vector<std::uint8_t>& bytes) {
    out.push_back(tag);
    out.push_back(static_cast<std::uint8_t>(bytes.size() & 0xFF));
    out.push_back(static_cast<std::uint8_t>(bytes.size() >> 8));
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  std::vector<std::uint8_t> out;
};

}  // namespace mb::fuzz
