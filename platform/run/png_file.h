// Writes 8-bit RGB images as PNG files, all or nothing: the image goes to a
// temporary file in the same directory, which is renamed over the target
// only once it is complete, so a failure never leaves half a PNG behind.
#ifndef PELTO_PLATFORM_RUN_PNG_FILE_H_
#define PELTO_PLATFORM_RUN_PNG_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace pelto::platform {

// rgb holds height rows of width * 3 bytes, top row first. Sets *error to
// a sentence naming the path when it fails.
bool WritePngFile(const std::string& path, const std::vector<std::uint8_t>& rgb, int width,
                  int height, std::string* error);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUN_PNG_FILE_H_
