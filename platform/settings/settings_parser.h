// Settings parsed from any lookup of variables, so tests need not touch the
// process environment. ParseSettings (settings/settings.h) uses getenv.
#ifndef PELTO_PLATFORM_SETTINGS_SETTINGS_PARSER_H_
#define PELTO_PLATFORM_SETTINGS_SETTINGS_PARSER_H_

#include <functional>
#include <span>
#include <string>

#include "settings/settings.h"

namespace pelto::platform {

// Returns the value of a variable, or null when it is unset.
using EnvLookup = std::function<const char*(const char* name)>;

// `backends` is the table PELTO_VIDEO chooses from; with an empty one (a
// program without a window system) PELTO_VIDEO is not read.
bool ParseSettingsFrom(const EnvLookup& env, std::span<const VideoBackendEntry> backends,
                       Settings* out, std::string* error);

// The name of every setting ParseSettingsFrom reads, developer settings included.
std::span<const char* const> SettingNames();

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_SETTINGS_SETTINGS_PARSER_H_
