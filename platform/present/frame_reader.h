// A thread that reads finished frames out of colour buffers into window
// images, so that the device thread goes on with the next frame while the
// driver finishes drawing this one. It draws with a context of its own that
// shares the device's objects; each job waits on the fence that follows its
// frame before reading.
#ifndef PELTO_PLATFORM_PRESENT_FRAME_READER_H_
#define PELTO_PLATFORM_PRESENT_FRAME_READER_H_

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "gl/gl_api.h"
#include "gl/gl_surface.h"
#include "present/pixel_sink.h"

namespace pelto::present {

// Reads the framebuffer bound for reading into `frame`'s image, as the
// blue, green, red, unused bytes the image takes.
void ReadFrameInto(const platform::PixelSink::Frame& frame);

class FrameReader {
 public:
  struct Job {
    GLsync fence = nullptr;   // the reader deletes it
    GLuint color_buffer = 0;  // a renderbuffer of the frame's size
    platform::PixelSink::Frame frame;
  };

  // Starts the thread on a context shared with `surface`'s. Null, with
  // *error, when no shared context can be made current there.
  static std::unique_ptr<FrameReader> Start(platform::GlSurface& surface, std::string* error);
  ~FrameReader();  // finishes the jobs queued, then ends the thread
  FrameReader(const FrameReader&) = delete;
  FrameReader& operator=(const FrameReader&) = delete;

  // Queues a job; returns its number, counted from 1.
  std::uint64_t Submit(const Job& job);
  bool IsDone(std::uint64_t number);
  void WaitFor(std::uint64_t number);
  void WaitForAll();

 private:
  explicit FrameReader(std::unique_ptr<platform::GlSurface> context);
  void Run();
  // Waits for the job's fence, attaches its colour buffer to the reader's
  // read framebuffer and reads the frame into the job's image.
  static void Read(const Job& job);

  std::unique_ptr<platform::GlSurface> context_;  // used and released on the thread
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  std::uint64_t submitted_ = 0;
  std::uint64_t finished_ = 0;
  bool stopping_ = false;
  int started_ = 0;  // 0 starting, 1 running, -1 could not make its context current
  std::thread thread_;
};

}  // namespace pelto::present

#endif  // PELTO_PLATFORM_PRESENT_FRAME_READER_H_
