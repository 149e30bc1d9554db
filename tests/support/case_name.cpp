/*
 * Turns arbitrary setting values into names GoogleTest accepts. CaseName walks the text once,
 * keeping letters and digits and asking Word for a spelling of anything else, with a hex code
 * where Word has none; SettingCaseName puts the variable in front.
 */
#include "tests/support/case_name.h"

#include <cstdio>

namespace pelto::test {
namespace {

const char* Word(char c) {
  switch (c) {
    case '_':
      return "underscore";
    case ' ':
      return "space";
    case '@':
      return "at";
    case '-':
      return "minus";
    case '+':
      return "plus";
    case ',':
      return "comma";
    case '.':
      return "dot";
    case '/':
      return "slash";
    case '%':
      return "percent";
    default:
      return nullptr;
  }
}

bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string CaseName(const std::string& text) {
  if (text.empty()) return "empty";
  // Runs of letters and digits are kept; each other character becomes its
  // word (or its code in hex), set off by underscores.
  std::string name;
  // Delays the underscore after a word until a letter or digit follows, so "5-" ends as "5_minus"
  // with no trailing underscore.
  bool after_word = false;
  for (const char c : text) {
    if (IsAlnum(c)) {
      if (after_word) name += '_';
      name += c;
      after_word = false;
      continue;
    }
    if (!name.empty()) name += '_';
    if (const char* word = Word(c)) {
      name += word;
    } else {
      char hex[8];
      // Without the cast, a byte above 0x7F could be sign-extended and print as eight hex digits.
      std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned char>(c));
      name += hex;
    }
    after_word = true;
  }
  return name;
}

std::string SettingCaseName(const std::string& variable, const std::string& value) {
  return variable + "_" + CaseName(value);
}

}  // namespace pelto::test
