// Variables that look like settings but are none (a misspelt PELTO_FRAMES
// would otherwise be ignored without a word): one warning line each, with
// the setting meant where one is near enough to guess.
#ifndef PELTO_PLATFORM_SETTINGS_UNKNOWN_SETTINGS_H_
#define PELTO_PLATFORM_SETTINGS_UNKNOWN_SETTINGS_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelto::platform {

// The setting of `settings` nearest to `name`, or an empty view when none is
// near. Names are compared without case, after "PELTO_", by edit distance
// (insert, delete, replace or swap two neighbouring characters); a setting
// is near when at most a third of its letters, and at least one, differ.
// Ties go to the earlier setting.
std::string_view NearestSetting(std::string_view name, std::span<const char* const> settings);

// One line for each variable of `environment` ("NAME=VALUE" entries, ended by
// a null) whose name starts with "PELTO_" and is not one of `settings`,
// sorted by name: "pelto: PELTO_FRAMEZ is not a setting; did you mean
// PELTO_FRAMES?", or without the question when no setting is near.
std::vector<std::string> UnknownSettingLines(const char* const* environment,
                                             std::span<const char* const> settings);

// Writes those lines for the process environment to stderr.
void WarnOfUnknownSettings();

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_SETTINGS_UNKNOWN_SETTINGS_H_
