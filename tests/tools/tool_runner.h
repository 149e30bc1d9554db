// Runs the built make_assets program in a scratch directory and reads files back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pelto::assets::testing {

// A fresh empty directory, removed with everything in it on destruction.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

struct RunResult {
  int exit_code = -1;  // -1 when the program did not exit normally
  std::string error_output;
};

// Runs make_assets with the given arguments (each passed as one word).
RunResult RunMakeAssets(const std::vector<std::string>& args, const ScratchDir& scratch);

// The whole file, or empty if it cannot be read.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

}  // namespace pelto::assets::testing
