/*
 * Opens the file, checks its type and size on the open descriptor, then reads to the end into a
 * buffer that grows up to one byte past the limit. Failures return with the reason in error and no
 * text.
 */
#include "engine/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace mb {

namespace {

std::string SizeText(std::size_t bytes) {
  return bytes % (1024 * 1024) == 0 ? std::to_string(bytes / (1024 * 1024)) + " MiB" : std::to_string(bytes) + " bytes";
}

// Closes the descriptor on every return path; copying is disabled because two owners would close
// it twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

FileText ReadBoundedFile(const std::string& path, std::size_t maxBytes) {
  FileText out;
  // Non-blocking, so that opening a FIFO without a writer returns at once; fstat then refuses it.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    out.error = std::strerror(errno);
    return out;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    out.error = std::strerror(errno);
    return out;
  }
  if (!S_ISREG(info.st_mode)) {
    out.error = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
    return out;
  }
  // Refused before the buffer is allocated.
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    out.error = "it is larger than " + SizeText(maxBytes);
    return out;
  }
  // The size may change while reading: read at most one byte past the limit to notice.
  out.text.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  while (true) {
    if (filled == out.text.size()) {
      if (filled > maxBytes) {
        out.text.clear();
        out.error = "it is larger than " + SizeText(maxBytes);
        return out;
      }
      // With a limit of 10000 and a full buffer of 101 bytes, this grows to 4298, then to 10001;
      // filling that proves the file too large.
      out.text.resize(std::min(maxBytes + 1, filled * 2 + 4096));
    }
    const ssize_t n = ::read(fd.get(), out.text.data() + filled, out.text.size() - filled);
    // A signal interrupted the read before any data came, so it is simply tried again.
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      out.text.clear();
      out.error = std::strerror(errno);
      return out;
    }
    if (n == 0) {
      break;
    }
    filled += static_cast<std::size_t>(n);
  }
  // Drops the unused tail, including the spare byte.
  out.text.resize(filled);
  return out;
}

}  // namespace mb
