#pragma once
// The folder of static files the WebSocket listener serves over HTTP (the browser build of the
// game): request targets map to regular files inside it and nowhere else, never to a listing.

#include <optional>
#include <string>
#include <string_view>

namespace mb {

// The path below the root that a request target names ("index.html" for "/" or a folder's
// "/"), or nothing when the target must be refused: not absolute, a bad escape, an encoded
// slash, backslash or NUL, a "." or ".." segment, a hidden name, or too long.
std::optional<std::string> WebRelativePath(std::string_view target);

// The Content-Type for a file name, by its extension.
std::string_view WebContentType(std::string_view path);

// Whether an Accept-Encoding header takes gzip ("gzip" or "*", with no q of 0).
bool AcceptsGzip(std::string_view acceptEncoding);

class WebRoot {
 public:
  // An empty or missing folder serves nothing.
  explicit WebRoot(const std::string& folder);
  bool Serves() const { return !root_.empty(); }
  const std::string& Folder() const { return root_; }
  // The absolute path of the regular file the target names, after links are followed, when it
  // lies inside the folder.
  std::optional<std::string> Resolve(std::string_view target) const;
  // The gzip-compressed copy beside a resolved file (its name and ".gz"), when there is one
  // inside the folder: the page's large files, compressed once at build time.
  std::optional<std::string> Compressed(const std::string& file) const;

 private:
  std::optional<std::string> Inside(const std::string& path) const;

  std::string root_;  // canonical, without a trailing slash
};

}  // namespace mb
