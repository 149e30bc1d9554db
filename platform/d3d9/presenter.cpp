#include "d3d9/presenter.h"

#include "d3d9/single_target_presenter.h"
#ifndef PELTO_GL_ES  // the browser's canvas shows what WebGL drew: it swaps
#include "d3d9/pixel_presenter.h"
#endif

namespace pelto::d3d9 {

platform::PresentPath PresentPathOffered(platform::GlSurface& surface) {
  if (surface.pixel_sink() != nullptr) return platform::PresentPath::kCopyOut;
  return surface.IsHeadless() ? platform::PresentPath::kHeadless : platform::PresentPath::kSwap;
}

std::unique_ptr<Presenter> MakePresenter(const platform::PresentOptions& options,
                                         gl::GlContext& context, std::string* why) {
  switch (options.path) {
    case platform::PresentPath::kSwap:
      return MakeSwapPresenter(context, options.paced);
    case platform::PresentPath::kHeadless:
      return MakeHeadlessPresenter(context);
    case platform::PresentPath::kCopyOut:
      break;
  }
#ifdef PELTO_GL_ES
  *why = "frames cannot be copied out in the browser";
  return nullptr;
#else
  platform::PixelSink* sink = context.surface().pixel_sink();
  if (sink == nullptr) {
    *why = "frames are to be copied out, but the surface takes no pixels";
    return nullptr;
  }
  return std::make_unique<PixelPresenter>(context, *sink, options.paced);
#endif
}

}  // namespace pelto::d3d9
