// The frame just presented, as the run's observer of presented frames reads
// it when a screenshot needs it.
#ifndef PELTO_PLATFORM_HOST_FRAME_SOURCE_H_
#define PELTO_PLATFORM_HOST_FRAME_SOURCE_H_

#include <cstdint>
#include <vector>

namespace pelto::platform {

class FrameSource {
 public:
  // 8-bit RGB rows from the top down.
  virtual bool ReadRgb(std::vector<std::uint8_t>* rgb, int* width, int* height) = 0;

 protected:
  ~FrameSource() = default;
};

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_HOST_FRAME_SOURCE_H_
