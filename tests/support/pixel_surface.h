// A surface that takes frames as pixels, as a window does where GL runs in
// software: the surfaceless context, with a sink in place of a drawable.
#ifndef PELTO_TESTS_SUPPORT_PIXEL_SURFACE_H_
#define PELTO_TESTS_SUPPORT_PIXEL_SURFACE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gl/gl_surface.h"
#include "present/pixel_sink.h"

namespace pelto::test {

// Images in memory, shown to nobody: for tests that look at the device.
class MemorySink final : public platform::PixelSink {
 public:
  bool BeginFrame(int width, int height, Frame* frame) override {
    std::vector<std::uint8_t>& image = images_[next_];
    image.resize(static_cast<std::size_t>(width) * height * 4);
    *frame = Frame{image.data(), width, height, width * 4, next_};
    next_ = (next_ + 1) % kFramesInHand;
    return true;
  }
  void EndFrame(const Frame&) override { ++shown_; }
  int shown() const { return shown_; }

 private:
  std::vector<std::uint8_t> images_[kFramesInHand];
  int next_ = 0;
  int shown_ = 0;
};

class PixelSurface final : public platform::GlSurface, public platform::PixelSink {
 public:
  // `sink` outlives the surface, which hands it the frames; the drawable is
  // width x height.
  PixelSurface(std::unique_ptr<platform::GlSurface> context, platform::PixelSink* sink, int width,
               int height)
      : context_(std::move(context)), sink_(sink), width_(width), height_(height) {}
  bool MakeCurrent() override { return context_->MakeCurrent(); }
  bool IsHeadless() const override { return false; }
  void GetDrawableSize(int* width, int* height) const override {
    *width = width_;
    *height = height_;
  }
  void Swap() override {}
  bool SetSwapInterval(bool /*vsync*/) override { return false; }
  int RefreshRateHz() const override { return 0; }
  bool BeginFrame(int width, int height, Frame* frame) override {
    return sink_->BeginFrame(width, height, frame);
  }
  void EndFrame(const Frame& frame) override { sink_->EndFrame(frame); }
  std::unique_ptr<platform::GlSurface> CreateSharedContext(std::string* error) override {
    return context_->CreateSharedContext(error);
  }

 private:
  std::unique_ptr<platform::GlSurface> context_;
  platform::PixelSink* sink_;
  int width_;
  int height_;
};

}  // namespace pelto::test

#endif  // PELTO_TESTS_SUPPORT_PIXEL_SURFACE_H_
