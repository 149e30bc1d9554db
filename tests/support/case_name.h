// Names for the cases of parameterised tests: GoogleTest takes only letters,
// digits and underscores, and a name made from the case (not its index)
// stays the same when cases are added or reordered.
#ifndef PELTO_TESTS_SUPPORT_CASE_NAME_H_
#define PELTO_TESTS_SUPPORT_CASE_NAME_H_

#include <string>

namespace pelto::test {

// `text` with letters and digits kept and every other character spelt out
// ("left@5-3" gives "left_at_5_minus_3", a quote "x22"); "empty" for an
// empty text. Should two cases still meet in one name, GoogleTest refuses
// the suite at start-up.
std::string CaseName(const std::string& text);

// "PELTO_FRAMES" and "-3" give "PELTO_FRAMES_minus_3": the variable and
// the value tried.
std::string SettingCaseName(const std::string& variable, const std::string& value);

}  // namespace pelto::test

#endif  // PELTO_TESTS_SUPPORT_CASE_NAME_H_
