// Writes a sequence of PNG files on worker threads, so that a run asked to
// keep every frame does not wait for zlib: the frame thread hands over the
// pixels and goes on. The queue is bounded; when the workers fall behind,
// Write waits for room rather than letting memory grow with the run.
// Every image handed over is written before Finish returns, except those
// that reach a worker after an earlier one failed: once a disk is full,
// the images that follow are not tried on the room a failed one freed.
#ifndef PELTO_PLATFORM_RUN_PNG_WRITER_POOL_H_
#define PELTO_PLATFORM_RUN_PNG_WRITER_POOL_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelto::platform {

class PngWriterPool {
 public:
  // `workers` threads; at most `max_waiting` images wait for one of them.
  PngWriterPool(int workers, std::size_t max_waiting);
  ~PngWriterPool();  // finishes, as Finish does
  PngWriterPool(const PngWriterPool&) = delete;
  PngWriterPool& operator=(const PngWriterPool&) = delete;

  // The workers for this machine: enough to keep up with the frame loop,
  // leaving cores to the renderer.
  static int DefaultWorkers();

  // Queues one image (as WritePngFile takes it); waits while the queue is full.
  void Write(std::string path, std::vector<std::uint8_t> rgb, int width, int height);

  // The failure of the earliest image handed over that failed so far
  // (WritePngFile's sentence), or "". Workers write images side by side, so
  // a later one may fail first; until Finish, an earlier one may still fail.
  std::string FirstError();

  // Writes everything queued (but what follows a failed image), stops the
  // workers and returns the failure of the earliest image that failed, or
  // "". Later calls return the same.
  std::string Finish();

 private:
  struct Job {
    std::size_t order = 0;  // the count of images handed over before it
    std::string path;
    std::vector<std::uint8_t> rgb;
    int width = 0;
    int height = 0;
  };
  void Work();
  // True when an image handed over before the one of `order` failed.
  bool FailedBefore(std::size_t order);

  const std::size_t max_waiting_;
  std::mutex mutex_;
  std::condition_variable job_ready_;
  std::condition_variable room_ready_;
  std::deque<Job> jobs_;
  bool closing_ = false;
  std::size_t handed_over_ = 0;
  std::size_t first_failed_ = 0;  // the order of first_error_'s image
  std::string first_error_;
  std::vector<std::thread> workers_;
};

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUN_PNG_WRITER_POOL_H_
