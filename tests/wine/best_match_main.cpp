// best_match A.png CANDIDATE.png... [--tolerance N] [--min-fraction F]
// Compares A with each candidate (as compare_frames does) and prints the
// candidate that matches best, with its figures:
//   best: PATH  within 8/255: 0.99912  exact: 0.98100  largest difference: 14
// Exit 0 when that one reaches F (default 0.99), 1 when none does, 2 when a
// picture cannot be read or is of another size than A. Used where a frame
// of another build is one of a run's frames, but not known which.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/wine/frame_compare.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: best_match A.png CANDIDATE.png... [--tolerance N] [--min-fraction F]\n");
  return 2;
}

bool ParseNumber(const char* text, double low, double high, double* value) {
  char* end = nullptr;
  *value = std::strtod(text, &end);
  return end != text && *end == '\0' && *value >= low && *value <= high;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> paths;
  double tolerance = 8;
  double min_fraction = 0.99;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--tolerance" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], 0, 255, &tolerance)) return Usage();
    } else if (arg == "--min-fraction" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], 0, 1, &min_fraction)) return Usage();
    } else if (!arg.starts_with("--")) {
      paths.push_back(arg);
    } else {
      return Usage();
    }
  }
  if (paths.size() < 2) return Usage();

  std::string error;
  const auto a = pelto::test::ReadPng(paths[0], &error);
  if (!a) {
    std::fprintf(stderr, "best_match: %s\n", error.c_str());
    return 2;
  }
  std::string best_path;
  pelto::frames::FrameDifference best;
  for (std::size_t i = 1; i < paths.size(); ++i) {
    const auto candidate = pelto::test::ReadPng(paths[i], &error);
    if (!candidate) {
      std::fprintf(stderr, "best_match: %s\n", error.c_str());
      return 2;
    }
    const auto difference =
        pelto::frames::CompareFrames(*a, *candidate, static_cast<int>(tolerance));
    if (!difference) {
      std::fprintf(stderr, "best_match: %s is %dx%d, %s is %dx%d\n", paths[0].c_str(), a->width,
                   a->height, paths[i].c_str(), candidate->width, candidate->height);
      return 2;
    }
    if (best_path.empty() || difference->within_tolerance > best.within_tolerance) {
      best_path = paths[i];
      best = *difference;
    }
  }
  std::printf("best: %s  within %d/255: %.5f  exact: %.5f  largest difference: %d\n",
              best_path.c_str(), static_cast<int>(tolerance), best.within_tolerance, best.exact,
              best.largest);
  return best.within_tolerance >= min_fraction ? 0 : 1;
}
