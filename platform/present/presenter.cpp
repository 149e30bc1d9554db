/*
 * Chooses and builds the presenter for a surface, and turns the frame presented last into RGB
 * bytes. PresentPathOffered only names the path a surface supports; MakePresenter builds the path
 * its options name and never falls back to another. The presenter it returns still needs Init,
 * which sets the shape that ReadRgb sizes its buffer from.
 */
#include "present/presenter.h"

#include "present/pixel_sink.h"

#include "present/single_target_presenter.h"
#ifndef PELTO_GL_ES  // the browser's canvas shows what WebGL drew: it swaps
#include "present/pixel_presenter.h"
#endif

namespace pelto::present {

bool Presenter::ReadRgb(std::vector<std::uint8_t>* rgb, int* width, int* height) {
  if (rgb == nullptr || width == nullptr || height == nullptr) return false;
  if (!context_.MakeCurrent()) return false;
  const std::size_t pixels = static_cast<std::size_t>(shape_.width) * shape_.height;
  rgb->resize(pixels * 3);
  // Virtual, and it may block: the copy-out presenter first waits here for its reader thread to
  // finish every queued job.
  BindLastFrameForReading();
#ifdef PELTO_GL_ES
  // ES reads RGBA bytes only.
  std::vector<std::uint8_t> rgba(pixels * 4);
  GL_CALL(glReadPixels(0, 0, shape_.width, shape_.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()));
  for (std::size_t i = 0; i < pixels; ++i) {
    // Drops each fourth byte: pixel 2 moves from rgba bytes 8 to 10 into rgb bytes 6 to 8.
    for (std::size_t c = 0; c < 3; ++c) (*rgb)[i * 3 + c] = rgba[i * 4 + c];
  }
#else
  GL_CALL(glReadPixels(0, 0, shape_.width, shape_.height, GL_RGB, GL_UNSIGNED_BYTE, rgb->data()));
#endif
  *width = static_cast<int>(shape_.width);
  *height = static_cast<int>(shape_.height);
  return true;
}

platform::PresentPath PresentPathOffered(platform::GlSurface& surface) {
  // Tested before IsHeadless, so a surface that takes pixels gets copy-out whatever it says about
  // being headless.
  if (platform::PixelSinkOf(surface) != nullptr) return platform::PresentPath::kCopyOut;
  return surface.IsHeadless() ? platform::PresentPath::kHeadless : platform::PresentPath::kSwap;
}

std::unique_ptr<Presenter> MakePresenter(const platform::PresentOptions& options,
                                         gl::GlContext& context, std::string* why) {
  switch (options.path) {
    case platform::PresentPath::kSwap:
      return MakeSwapPresenter(context);
    case platform::PresentPath::kHeadless:
      return MakeHeadlessPresenter(context);
    case platform::PresentPath::kCopyOut:
      break;
  }
#ifdef PELTO_GL_ES
  *why = "frames cannot be copied out in the browser";
  return nullptr;
#else
  platform::PixelSink* sink = platform::PixelSinkOf(context.surface());
  if (sink == nullptr) {
    *why = "frames are to be copied out, but the surface takes no pixels";
    return nullptr;
  }
  // Any pacing but kUnpaced counts as paced, which keeps the reads on the device thread.
  return std::make_unique<PixelPresenter>(context, *sink,
                                          options.pacing != platform::PresentPacing::kUnpaced);
#endif
}

}  // namespace pelto::present
