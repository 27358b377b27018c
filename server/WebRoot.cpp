/*
 * Turns an HTTP request target into the path of a regular file below one folder. WebRelativePath
 * first decodes and checks the text segment by segment; Resolve then appends it to the root, and
 * Inside follows links and checks where the result really lies. Both checks are needed: the first
 * sees names only, the second what links on disk make of them. An empty root_ means that nothing
 * is served.
 */
#include "WebRoot.h"

#include <sys/stat.h>

#include <array>
#include <climits>
#include <cstdlib>

namespace mb {
namespace {

constexpr std::size_t kMaxTargetBytes = 1024;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one segment's escapes; refuses what could change which file the path names.
bool DecodeSegment(std::string_view raw, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '%') {
      // Both digits must lie within the segment: at i = 0, %41 has size 3 and becomes A, while %4
      // has size 2 and is refused.
      if (i + 2 >= raw.size()) return false;
      const int high = HexDigit(raw[i + 1]);
      const int low = HexDigit(raw[i + 2]);
      if (high < 0 || low < 0) return false;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    // Checked after decoding, so %2F and %5C are caught too: an escaped slash would otherwise add
    // a path level that the split never saw. A NUL would cut the path short in the C calls.
    if (c == '/' || c == '\\' || c == '\0') return false;
    out.push_back(c);
  }
  // The leading-dot test covers ".", ".." and hidden names alike, also when the dot came as %2e.
  return !out.empty() && out.front() != '.';
}

std::optional<std::string> Canonical(const std::string& path) {
  std::array<char, PATH_MAX> buffer{};
  if (!realpath(path.c_str(), buffer.data())) return std::nullopt;
  return std::string(buffer.data());
}

}  // namespace

std::optional<std::string> WebRelativePath(std::string_view target) {
  target = target.substr(0, target.find_first_of("?#"));
  if (target.empty() || target.front() != '/' || target.size() > kMaxTargetBytes) return std::nullopt;
  std::string relative;
  std::string segment;
  std::size_t start = 1;
  // The bound is inclusive because start equals the size after a trailing slash, which gives an
  // empty piece. Empty pieces are skipped, so /a//b/ yields a/b and, with the ending added below,
  // a/b/index.html.
  while (start <= target.size()) {
    const std::size_t end = std::min(target.find('/', start), target.size());
    const std::string_view raw = target.substr(start, end - start);
    if (!raw.empty()) {
      if (!DecodeSegment(raw, segment)) return std::nullopt;
      if (!relative.empty()) relative.push_back('/');
      relative += segment;
    }
    start = end + 1;
  }
  if (target.back() == '/') relative += relative.empty() ? "index.html" : "/index.html";
  return relative;
}

std::string_view WebContentType(std::string_view path) {
  struct Type {
    std::string_view Extension;
    std::string_view ContentType;
  };
  static constexpr Type kTypes[] = {
      {".html", "text/html; charset=utf-8"}, {".js", "text/javascript"},     {".wasm", "application/wasm"},
      {".data", "application/octet-stream"}, {".css", "text/css"},           {".json", "application/json"},
      {".png", "image/png"},                 {".svg", "image/svg+xml"},      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"}, {".webmanifest", "application/manifest+json"},
  };
  for (const Type& type : kTypes) {
    if (path.size() >= type.Extension.size() && path.substr(path.size() - type.Extension.size()) == type.Extension) {
      return type.ContentType;
    }
  }
  return "application/octet-stream";
}

bool AcceptsGzip(std::string_view header) {
  bool any = false;
  while (!header.empty()) {
    const std::size_t end = std::min(header.find(','), header.size());
    std::string_view item = header.substr(0, end);
    header = header.substr(std::min(end + 1, header.size()));
    const std::size_t semicolon = std::min(item.find(';'), item.size());
    std::string_view coding = item.substr(0, semicolon);
    std::string_view params = item.substr(semicolon);
    while (!coding.empty() && coding.front() == ' ') coding.remove_prefix(1);
    while (!coding.empty() && coding.back() == ' ') coding.remove_suffix(1);
    std::string lower(coding);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    std::string flat;
    for (const char c : params) {
      if (c != ' ') flat.push_back(c);
    }
    const bool refused = flat == ";q=0" || flat == ";q=0.0" || flat == ";q=0.00" || flat == ";q=0.000";
    // A gzip entry settles it at once, whatever * says: "gzip;q=0, *" is false, while "br,
    // *;q=0.5" runs to the end and is true.
    if (lower == "gzip") return !refused;
    if (lower == "*") any = !refused;
  }
  return any;
}

WebRoot::WebRoot(const std::string& folder) {
  if (folder.empty()) return;
  struct stat info {};
  const auto canonical = Canonical(folder);
  if (canonical && stat(canonical->c_str(), &info) == 0 && S_ISDIR(info.st_mode)) root_ = *canonical;
  if (root_ == "/") root_.clear();  // the whole file system is never a web root
}

std::optional<std::string> WebRoot::Resolve(std::string_view target) const {
  if (root_.empty()) return std::nullopt;
  const auto relative = WebRelativePath(target);
  if (!relative) return std::nullopt;
  return Inside(root_ + "/" + *relative);
}

std::optional<std::string> WebRoot::Compressed(const std::string& file) const {
  if (root_.empty()) return std::nullopt;
  // Checked afresh, because the .gz file may itself be a link that leads out of the folder.
  return Inside(file + ".gz");
}

// A link inside the folder may point anywhere; what it reaches must still be inside.
std::optional<std::string> WebRoot::Inside(const std::string& path) const {
  const auto file = Canonical(path);
  // The slash is part of the comparison: with root /srv/web, /srv/web/a.js passes but
  // /srv/web-old/a.js does not.
  if (!file || file->compare(0, root_.size() + 1, root_ + "/") != 0) return std::nullopt;
  struct stat info {};
  if (stat(file->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return file;
}

}  // namespace mb
