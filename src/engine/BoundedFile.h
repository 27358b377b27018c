#pragma once
// Reading a whole file that came from outside: only a regular file, and only up to a size, so a
// FIFO, a device or a huge file is refused with a reason instead of blocking or eating memory.

#include <cstddef>
#include <string>

namespace mb {

struct FileText {
  std::string text;
  std::string error;  // empty when text holds the whole file; else why it was refused
};

FileText ReadBoundedFile(const std::string& path, std::size_t maxBytes);

}  // namespace mb
