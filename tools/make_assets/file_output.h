// Writes a finished file in one go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelto::assets {

// True when every byte reached the file; otherwise false with a reason in
// *error (the file may then be incomplete).
bool WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    std::string* error);

}  // namespace pelto::assets
