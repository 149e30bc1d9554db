// Writes a sequence of PNG files on worker threads, so that a run asked to
// keep every frame does not wait for zlib: the frame thread hands over the
// pixels and goes on. The queue is bounded; when the workers fall behind,
// Write waits for room rather than letting memory grow with the run.
// Every image handed over is written before Finish returns.
#ifndef PELTO_PLATFORM_RUNTIME_PNG_WRITER_POOL_H_
#define PELTO_PLATFORM_RUNTIME_PNG_WRITER_POOL_H_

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

  // The first failure so far (WritePngFile's sentence), or "".
  std::string FirstError();

  // Writes everything queued, stops the workers and returns the first
  // failure, or "". Later calls return the same.
  std::string Finish();

 private:
  struct Job {
    std::string path;
    std::vector<std::uint8_t> rgb;
    int width = 0;
    int height = 0;
  };
  void Work();

  const std::size_t max_waiting_;
  std::mutex mutex_;
  std::condition_variable job_ready_;
  std::condition_variable room_ready_;
  std::deque<Job> jobs_;
  bool closing_ = false;
  std::string first_error_;
  std::vector<std::thread> workers_;
};

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUNTIME_PNG_WRITER_POOL_H_
