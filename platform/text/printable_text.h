// Text from outside (a variable's name or value) made safe to print on one
// line of a message.
#ifndef PELTO_PLATFORM_TEXT_PRINTABLE_TEXT_H_
#define PELTO_PLATFORM_TEXT_PRINTABLE_TEXT_H_

#include <string>
#include <string_view>

namespace pelto::platform {

// `text` with each control character written as \xHH.
std::string PrintableText(std::string_view text);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_TEXT_PRINTABLE_TEXT_H_
