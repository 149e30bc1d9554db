#include "d3d9/pixel_presenter.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace pelto::d3d9 {
namespace {

// Frames being read while the next is drawn: with the one being drawn,
// every image the sink hands out.
constexpr std::size_t kReadsInFlight = platform::PixelSink::kFramesInHand - 1;

}  // namespace

PixelPresenter::PixelPresenter(GlContext& context, platform::PixelSink& sink,
                               const BackBuffer& back_buffer, bool paced)
    : context_(context), sink_(sink), back_(back_buffer), paced_(paced) {
  buffers_[0] = back_.color_buffer;
}

PixelPresenter::~PixelPresenter() {
  if (!context_.MakeCurrent()) return;
  ShowAll();
  reader_.reset();
  gl::GlStateCache& cache = context_.cache();
  // The device's own colour buffer goes back to its framebuffer, which
  // deletes it; the spares are ours.
  DrawInto(0);
  for (std::size_t i = 1; i < buffers_.size(); ++i) {
    if (buffers_[i] != 0) GL_CALL(glDeleteRenderbuffers(1, &buffers_[i]));
  }
  cache.BindReadFramebuffer(back_.framebuffer);
  if (read_framebuffer_ != 0) GL_CALL(glDeleteFramebuffers(1, &read_framebuffer_));
  if (scaled_framebuffer_ != 0) GL_CALL(glDeleteFramebuffers(1, &scaled_framebuffer_));
  if (scaled_buffer_ != 0) GL_CALL(glDeleteRenderbuffers(1, &scaled_buffer_));
}

bool PixelPresenter::StartReader() {
  if (reader_tried_) return reader_ != nullptr;
  reader_tried_ = true;
  std::string error;
  reader_ = FrameReader::Start(context_.surface(), &error);
  if (reader_ == nullptr) {
    std::fprintf(stderr, "pelto: frames are read on the drawing thread: %s\n", error.c_str());
    return false;
  }
  // The spares start as the device's own buffer did: black, alpha 1.
  gl::GlStateCache& cache = context_.cache();
  for (int i = 1; i < static_cast<int>(buffers_.size()); ++i) {
    GL_CALL(glGenRenderbuffers(1, &buffers_[i]));
    GL_CALL(glBindRenderbuffer(GL_RENDERBUFFER, buffers_[i]));
    GL_CALL(glRenderbufferStorage(GL_RENDERBUFFER, back_.color_format, back_.width, back_.height));
    DrawInto(i);
    cache.SetColorMask(0xF);
    cache.SetScissor({0, 0, back_.width, back_.height});
    cache.SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    GL_CALL(glClear(GL_COLOR_BUFFER_BIT));
  }
  DrawInto(0);
  return true;
}

void PixelPresenter::Present(int drawable_width, int drawable_height) {
  const bool same_size = drawable_width == back_.width && drawable_height == back_.height;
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
  if (drawable_width == back_.width && drawable_height == back_.height) {
    cache.BindReadFramebuffer(back_.framebuffer);
  } else {
    // Stretched to the window as it is now; rows stay top first.
    if (scaled_width_ != drawable_width || scaled_height_ != drawable_height) {
      if (scaled_framebuffer_ == 0) GL_CALL(glGenFramebuffers(1, &scaled_framebuffer_));
      if (scaled_buffer_ == 0) GL_CALL(glGenRenderbuffers(1, &scaled_buffer_));
      GL_CALL(glBindRenderbuffer(GL_RENDERBUFFER, scaled_buffer_));
      GL_CALL(glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, drawable_width, drawable_height));
      cache.BindDrawFramebuffer(scaled_framebuffer_);
      GL_CALL(glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                        scaled_buffer_));
      scaled_width_ = drawable_width;
      scaled_height_ = drawable_height;
    }
    cache.BindReadFramebuffer(back_.framebuffer);
    cache.BindDrawFramebuffer(scaled_framebuffer_);
    cache.SetScissor({0, 0, drawable_width, drawable_height});
    cache.SetColorMask(0xF);
    GL_CALL(glBlitFramebuffer(0, 0, back_.width, back_.height, 0, 0, drawable_width,
                              drawable_height, GL_COLOR_BUFFER_BIT, GL_LINEAR));
    cache.BindDrawFramebuffer(back_.framebuffer);
    cache.BindReadFramebuffer(scaled_framebuffer_);
  }
  ReadFrameInto(frame);
  cache.BindReadFramebuffer(back_.framebuffer);
  sink_.EndFrame(frame);
}

void PixelPresenter::QueueRead() {
  platform::PixelSink::Frame frame;
  if (!sink_.BeginFrame(back_.width, back_.height, &frame)) {
    presented_ = current_;
    return;
  }
  FrameReader::Job job;
  job.fence = GL_CALL(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  GL_CALL(glFlush());  // the reader waits on the fence: it must reach the driver
  job.color_buffer = buffers_[current_];
  job.frame = frame;
  pending_.push_back(Pending{reader_->Submit(job), current_, frame});
  presented_ = current_;
  ShowFinished(kReadsInFlight);
  // The next frame is drawn into a buffer no read is using.
  for (int i = 0; i < static_cast<int>(buffers_.size()); ++i) {
    if (!InUse(i)) {
      DrawInto(i);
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

void PixelPresenter::DrawInto(int buffer) {
  if (buffer == current_) return;
  gl::GlStateCache& cache = context_.cache();
  cache.BindDrawFramebuffer(back_.framebuffer);
  GL_CALL(glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                    buffers_[buffer]));
  current_ = buffer;
}

void PixelPresenter::BindLastFrameForReading() {
  // Two threads reading the same buffer at once are more than the software
  // driver copes with; the reads are short, so wait them out.
  if (reader_ != nullptr) reader_->WaitForAll();
  gl::GlStateCache& cache = context_.cache();
  if (presented_ == current_) {
    cache.BindReadFramebuffer(back_.framebuffer);
    return;
  }
  if (read_framebuffer_ == 0) GL_CALL(glGenFramebuffers(1, &read_framebuffer_));
  cache.BindReadFramebuffer(read_framebuffer_);
  GL_CALL(glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                    buffers_[presented_]));
}

}  // namespace pelto::d3d9
