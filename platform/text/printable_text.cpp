/*
 * Copies text byte by byte, escaping ASCII control characters.
 */
#include "text/printable_text.h"

#include <cstdio>

namespace pelto::platform {

std::string PrintableText(std::string_view text) {
  std::string out;
  // As unsigned char, bytes from 0x80 up are not negative, so UTF-8 passes unchanged.
  for (const unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace pelto::platform
