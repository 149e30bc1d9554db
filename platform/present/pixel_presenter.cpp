#include "present/pixel_presenter.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace pelto::present {
namespace {

// Frames being read while the next is drawn: with the one being drawn,
// every image the sink hands out.
constexpr std::size_t kReadsInFlight = platform::PixelSink::kFramesInHand - 1;

}  // namespace

PixelPresenter::PixelPresenter(gl::GlContext& context, platform::PixelSink& sink, bool paced)
    : Presenter(context), sink_(sink), paced_(paced) {}

PixelPresenter::~PixelPresenter() {
  if (!context_.MakeCurrent()) return;
  ShowAll();
  reader_.reset();
  gl::GlStateCache& cache = context_.cache();
  for (ColourTarget& target : targets_) DeleteColourTarget(cache, &target);
  DeleteColourTarget(cache, &scaled_);
}

bool PixelPresenter::Init(const BackBufferShape& shape, std::string* why) {
  shape_ = shape;
  return MakeColourTarget(context_.cache(), GL_RGBA8, shape.width, shape.height, shape.depth_buffer,
                          shape.depth_has_stencil, &targets_[0], why);
}

bool PixelPresenter::StartReader() {
  if (reader_tried_) return reader_ != nullptr;
  reader_tried_ = true;
  std::string error;
  reader_ = FrameReader::Start(context_.surface(), &error);
  if (reader_ != nullptr) {
    for (std::size_t i = 1; i < targets_.size() && error.empty(); ++i) {
      MakeColourTarget(context_.cache(), GL_RGBA8, shape_.width, shape_.height, shape_.depth_buffer,
                       shape_.depth_has_stencil, &targets_[i], &error);
    }
    if (!error.empty()) reader_.reset();
  }
  if (reader_ == nullptr) {
    std::fprintf(stderr, "pelto: frames are read on the drawing thread: %s\n", error.c_str());
    for (std::size_t i = 1; i < targets_.size(); ++i)
      DeleteColourTarget(context_.cache(), &targets_[i]);
    return false;
  }
  return true;
}

void PixelPresenter::Present(const FrameInfo& frame) {
  if (frame.minimized) {
    // Nobody can see it: the frames being read go up, this one stays
    // where it was drawn, for reading back.
    ShowAll();
    presented_ = current_;
    return;
  }
  int drawable_width = 0;
  int drawable_height = 0;
  context_.surface().GetDrawableSize(&drawable_width, &drawable_height);
  const bool same_size = drawable_width == shape_.width && drawable_height == shape_.height;
  // The first frame goes up at once, as do paced and stretched ones.
  if (paced_ || !same_size || !first_shown_ || !StartReader()) {
    first_shown_ = true;
    PresentNow(drawable_width, drawable_height);
    return;
  }
  QueueRead();
}

void PixelPresenter::PresentNow(int drawable_width, int drawable_height) {
  ShowAll();
  presented_ = current_;
  if (drawable_width <= 0 || drawable_height <= 0) return;
  platform::PixelSink::Frame frame;
  if (!sink_.BeginFrame(drawable_width, drawable_height, &frame)) return;
  gl::GlStateCache& cache = context_.cache();
  const GLuint drawn = targets_[current_].framebuffer;
  if (drawable_width == shape_.width && drawable_height == shape_.height) {
    cache.BindReadFramebuffer(drawn);
  } else {
    // Stretched to the window as it is now; rows stay top first.
    if (scaled_width_ != drawable_width || scaled_height_ != drawable_height) {
      DeleteColourTarget(cache, &scaled_);
      std::string error;
      if (!MakeColourTarget(cache, GL_RGBA8, drawable_width, drawable_height, 0, false, &scaled_,
                            &error)) {
        DeleteColourTarget(cache, &scaled_);
        scaled_width_ = scaled_height_ = 0;
        sink_.EndFrame(frame);
        return;
      }
      scaled_width_ = drawable_width;
      scaled_height_ = drawable_height;
    }
    cache.BindReadFramebuffer(drawn);
    cache.BindDrawFramebuffer(scaled_.framebuffer);
    cache.SetScissor({0, 0, drawable_width, drawable_height});
    cache.SetColorMask(0xF);
    GL_CALL(glBlitFramebuffer(0, 0, shape_.width, shape_.height, 0, 0, drawable_width,
                              drawable_height, GL_COLOR_BUFFER_BIT, GL_LINEAR));
    cache.BindReadFramebuffer(scaled_.framebuffer);
  }
  ReadFrameInto(frame);
  sink_.EndFrame(frame);
}

void PixelPresenter::QueueRead() {
  platform::PixelSink::Frame frame;
  if (!sink_.BeginFrame(shape_.width, shape_.height, &frame)) {
    presented_ = current_;
    return;
  }
  FrameReader::Job job;
  job.fence = GL_CALL(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  GL_CALL(glFlush());  // the reader waits on the fence: it must reach the driver
  job.color_buffer = targets_[current_].colour;
  job.frame = frame;
  pending_.push_back(Pending{reader_->Submit(job), current_, frame});
  presented_ = current_;
  ShowFinished(kReadsInFlight);
  // The next frame is drawn into a buffer no read is using.
  for (int i = 0; i < static_cast<int>(targets_.size()); ++i) {
    if (!InUse(i)) {
      current_ = i;
      return;
    }
  }
}

void PixelPresenter::ShowFinished(std::size_t keep_at_most) {
  while (!pending_.empty()) {
    const Pending& oldest = pending_.front();
    if (pending_.size() > keep_at_most) {
      reader_->WaitFor(oldest.job);
    } else if (!reader_->IsDone(oldest.job)) {
      return;
    }
    sink_.EndFrame(oldest.frame);
    pending_.pop_front();
  }
}

void PixelPresenter::ShowAll() {
  if (!pending_.empty()) ShowFinished(0);
}

bool PixelPresenter::InUse(int buffer) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [&](const Pending& p) { return p.buffer == buffer; });
}

void PixelPresenter::BindLastFrameForReading() {
  // Two threads reading the same buffer at once are more than the software
  // driver copes with; the reads are short, so wait them out.
  if (reader_ != nullptr) reader_->WaitForAll();
  context_.cache().BindReadFramebuffer(targets_[presented_].framebuffer);
}

}  // namespace pelto::present
