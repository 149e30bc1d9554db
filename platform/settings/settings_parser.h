// Settings parsed from any lookup of variables, so tests need not touch the
// process environment. ParseSettings (common/settings.h) uses getenv.
#ifndef PELTO_PLATFORM_RUNTIME_SETTINGS_PARSER_H_
#define PELTO_PLATFORM_RUNTIME_SETTINGS_PARSER_H_

#include <functional>
#include <string>

#include "common/settings.h"

namespace pelto::platform {

// Returns the value of a variable, or null when it is unset.
using EnvLookup = std::function<const char*(const char* name)>;

bool ParseSettingsFrom(const EnvLookup& env, Settings* out, std::string* error);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUNTIME_SETTINGS_PARSER_H_
