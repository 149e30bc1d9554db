#include "d3dx9/load_warning.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>

namespace pelto::d3dx {

std::string LoadWarningLine(const std::string& path, const std::string& reason) {
  std::string line = "pelto: " + path + ": " + reason + "; drawing without it";
  // One line whatever the path holds.
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return line;
}

std::string WhereLookedFor(const std::string& path) {
  if (path.empty() || path.front() == '/') return {};
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  if (error || folder.empty()) return {};
  return " in " + folder.string();
}

void WarnImageNotLoaded(const std::string& path, const std::string& reason) {
  static std::mutex mutex;
  static std::set<std::string> reported;
  const std::lock_guard<std::mutex> lock(mutex);
  if (!reported.insert(path).second) return;
  std::fprintf(stderr, "%s\n", LoadWarningLine(path, reason).c_str());
}

}  // namespace pelto::d3dx
