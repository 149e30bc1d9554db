/*
 * Reads rendered frames back into memory on a worker thread with its own shared GL context. Start
 * waits until that thread reports whether its context is current; Submit then queues jobs, which
 * the thread reads in order. One mutex guards the queue, counters and flags, and one condition
 * variable signals every change, hence notify_all throughout.
 */
#include "present/frame_reader.h"

namespace pelto::present {

void ReadFrameInto(const platform::PixelSink::Frame& frame) {
  // GL counts row length in pixels and the stride is in bytes, at 4 per BGRA pixel: a stride of
  // 512 gives 128. Resetting to 0 restores tightly packed rows.
  GL_CALL(glPixelStorei(GL_PACK_ROW_LENGTH, frame.stride / 4));
  GL_CALL(glReadPixels(0, 0, frame.width, frame.height, GL_BGRA, GL_UNSIGNED_BYTE, frame.pixels));
  GL_CALL(glPixelStorei(GL_PACK_ROW_LENGTH, 0));
}

std::unique_ptr<FrameReader> FrameReader::Start(platform::GlSurface& surface, std::string* error) {
  std::unique_ptr<platform::GlSurface> context = surface.CreateSharedContext(error);
  if (context == nullptr) return nullptr;
  std::unique_ptr<FrameReader> reader(new FrameReader(std::move(context)));
  std::unique_lock lock(reader->mutex_);
  reader->changed_.wait(lock, [&] { return reader->started_ != 0; });
  if (reader->started_ < 0) {
    lock.unlock();
    *error = "the frame reader cannot make its context current";
    return nullptr;  // the thread has ended; the destructor joins it
  }
  return reader;
}

// Run can start before this constructor returns, so the members it uses must be initialised before
// thread_.
FrameReader::FrameReader(std::unique_ptr<platform::GlSurface> context)
    : context_(std::move(context)), thread_([this] { Run(); }) {}

FrameReader::~FrameReader() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

std::uint64_t FrameReader::Submit(const Job& job) {
  std::uint64_t number = 0;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
    number = ++submitted_;
  }
  changed_.notify_all();
  return number;
}

bool FrameReader::IsDone(std::uint64_t number) {
  std::lock_guard lock(mutex_);
  // Jobs finish in submission order, so one counter is enough: job 3 is done once finished_
  // reaches 3.
  return finished_ >= number;
}

void FrameReader::WaitFor(std::uint64_t number) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return finished_ >= number; });
}

void FrameReader::WaitForAll() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return finished_ >= submitted_; });
}

void FrameReader::Read(const Job& job) {
  // No flush flag is passed, so the submitting context must have flushed its fence, or this wait
  // may never end.
  GL_CALL(glClientWaitSync(job.fence, 0, ~GLuint64{0}));
  GL_CALL(glDeleteSync(job.fence));
  GL_CALL(glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                    job.color_buffer));
  ReadFrameInto(job.frame);
}

void FrameReader::Run() {
  const bool current = context_->MakeCurrent();
  GLuint framebuffer = 0;
  if (current) {
    GL_CALL(glGenFramebuffers(1, &framebuffer));
    GL_CALL(glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer));
  }
  {
    std::lock_guard lock(mutex_);
    started_ = current ? 1 : -1;
  }
  changed_.notify_all();
  while (current) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) break;  // stopping, and every job is done
      job = queue_.front();
    }
    Read(job);
    {
      std::lock_guard lock(mutex_);
      // Counted only after the read, so a waiter that wakes finds the pixels already written.
      queue_.pop_front();
      ++finished_;
    }
    changed_.notify_all();
  }
  if (current) GL_CALL(glDeleteFramebuffers(1, &framebuffer));
  context_.reset();  // released on the thread it was current on
}

}  // namespace pelto::present
