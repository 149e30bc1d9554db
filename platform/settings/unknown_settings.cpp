#include "settings/unknown_settings.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "text/printable_text.h"
#include "settings/settings_parser.h"

namespace pelto::platform {
namespace {

constexpr std::string_view kPrefix = "PELTO_";

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Edit distance without case, a swap of neighbours counting as one edit
// (the optimal string alignment distance).
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Three rows of the table: i - 2, i - 1 and i.
  std::vector<std::size_t> before(b.size() + 1);
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(previous.begin(), previous.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = Upper(a[i - 1]) == Upper(b[j - 1]);
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && Upper(a[i - 1]) == Upper(b[j - 2]) &&
          Upper(a[i - 2]) == Upper(b[j - 1])) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
    }
    std::swap(before, previous);
    std::swap(previous, row);
  }
  return previous[b.size()];
}

std::string_view AfterPrefix(std::string_view name) {
  return name.substr(std::min(name.size(), kPrefix.size()));
}

}  // namespace

std::string_view NearestSetting(std::string_view name, std::span<const char* const> settings) {
  const std::string_view typed = AfterPrefix(name);
  std::string_view nearest;
  std::size_t nearest_distance = 0;
  for (const char* setting : settings) {
    const std::string_view wanted = AfterPrefix(setting);
    const std::size_t allowed = std::max<std::size_t>(1, wanted.size() / 3);
    // The distance is at least the difference in length: a long name need
    // not be compared at all.
    const std::size_t shortest = std::min(typed.size(), wanted.size());
    if (std::max(typed.size(), wanted.size()) - shortest > allowed) continue;
    const std::size_t distance = EditDistance(typed, wanted);
    if (distance <= allowed && (nearest.empty() || distance < nearest_distance)) {
      nearest = setting;
      nearest_distance = distance;
    }
  }
  return nearest;
}

std::vector<std::string> UnknownSettingLines(const char* const* environment,
                                             std::span<const char* const> settings) {
  std::vector<std::string_view> unknown;
  for (const char* const* entry = environment; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    if (!name.starts_with(kPrefix)) continue;
    if (std::find(settings.begin(), settings.end(), name) != settings.end()) continue;
    unknown.push_back(name);
  }
  std::sort(unknown.begin(), unknown.end());
  unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());

  std::vector<std::string> lines;
  for (const std::string_view name : unknown) {
    std::string line = "pelto: " + PrintableText(name) + " is not a setting";
    const std::string_view nearest = NearestSetting(name, settings);
    if (!nearest.empty()) line += "; did you mean " + std::string(nearest) + "?";
    lines.push_back(std::move(line));
  }
  return lines;
}

void WarnOfUnknownSettings() {
  for (const std::string& line : UnknownSettingLines(environ, SettingNames())) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace pelto::platform
