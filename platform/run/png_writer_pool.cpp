/*
 * Images pass from the calling thread through a bounded queue to worker threads, which encode and
 * write them outside the lock. One mutex guards the queue, the closing flag and the record of the
 * earliest failure. Finish lets the workers drain the queue and joins them, so an image queued
 * after it would find no worker.
 */
#include "run/png_writer_pool.h"

#include <algorithm>
#include <utility>

#include "run/png_file.h"

namespace pelto::platform {

PngWriterPool::PngWriterPool(int workers, std::size_t max_waiting)
    : max_waiting_(std::max<std::size_t>(max_waiting, 1)) {
  for (int i = 0; i < std::max(workers, 1); ++i) workers_.emplace_back([this] { Work(); });
}

PngWriterPool::~PngWriterPool() { Finish(); }

int PngWriterPool::DefaultWorkers() {
  // One encode takes two to three frame times of the loop's own work; four
  // workers keep up, and a small machine keeps a core for the frame loop.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  // An unknown core count is reported as 0, and 0 - 1 = -1 clamps to one worker; 3 cores give 2,
  // 16 give 4.
  return std::clamp(cores - 1, 1, 4);
}

void PngWriterPool::Write(std::string path, std::vector<std::uint8_t> rgb, int width, int height) {
  std::unique_lock<std::mutex> lock(mutex_);
  room_ready_.wait(lock, [this] { return jobs_.size() < max_waiting_; });
  jobs_.push_back(Job{handed_over_++, std::move(path), std::move(rgb), width, height});
  job_ready_.notify_one();
}

std::string PngWriterPool::FirstError() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return first_error_;
}

std::string PngWriterPool::Finish() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  job_ready_.notify_all();
  for (std::thread& worker : workers_) {
    // A joined thread is no longer joinable, so the destructor can repeat an explicit Finish.
    if (worker.joinable()) worker.join();
  }
  return FirstError();
}

bool PngWriterPool::FailedBefore(std::size_t order) {
  const std::lock_guard<std::mutex> lock(mutex_);
  return !first_error_.empty() && first_failed_ < order;
}

void PngWriterPool::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      job_ready_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // closing, and nothing left to write
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    room_ready_.notify_one();
    if (FailedBefore(job.order)) continue;
    std::string error;
    if (!WritePngFile(job.path, job.rgb, job.width, job.height, &error)) {
      const std::lock_guard<std::mutex> lock(mutex_);
      // Failures arrive out of order: if image 5 fails before image 3, 3 replaces it, and a later
      // failure of 4 changes nothing.
      if (first_error_.empty() || job.order < first_failed_) {
        first_error_ = error;
        first_failed_ = job.order;
      }
    }
  }
}

}  // namespace pelto::platform
