// An integer as decimal text, through snprintf: the platform's messages use
// this in place of std::to_string, so that the browser build needs no more
// of the C++ library's formatting than printf.
#ifndef PELTO_PLATFORM_TEXT_DECIMAL_TEXT_H_
#define PELTO_PLATFORM_TEXT_DECIMAL_TEXT_H_

#include <cstdio>
#include <string>

namespace pelto::platform {

inline std::string DecimalText(long long value) {
  char text[24];  // 20 digits, a sign and the terminator
  std::snprintf(text, sizeof text, "%lld", value);
  return text;
}

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_TEXT_DECIMAL_TEXT_H_
