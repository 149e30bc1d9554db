// Parsers for the values of the PELTO_* settings, one per kind of value.
// Each accepts exactly the documented form and nothing else: no signs, no
// spaces, no trailing junk.
#ifndef PELTO_PLATFORM_SETTINGS_SETTING_VALUES_H_
#define PELTO_PLATFORM_SETTINGS_SETTING_VALUES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace pelto::platform {

// Decimal digits only, at most INT64_MAX. Sets *why when it fails.
bool ParseNonNegativeInteger(std::string_view text, std::int64_t* out, std::string* why);

// As above, and not zero.
bool ParsePositiveInteger(std::string_view text, std::int64_t* out, std::string* why);

// "KEY@N" or "KEY@N-M" items separated by commas; KEY one of
// left right up down a z space escape; 1 <= N <= M.
bool ParseKeyScript(std::string_view text, std::vector<KeyRange>* out, std::string* why);

// "WxH": two positive decimal numbers, each at most kMaxClientSide,
// joined by a lower-case x.
inline constexpr int kMaxClientSide = 4096;
bool ParseClientSize(std::string_view text, ClientSize* out, std::string* why);

// The virtual-key code of a key name of the script, or 0 when unknown.
int VirtualKeyForScriptName(std::string_view name);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_SETTINGS_SETTING_VALUES_H_
