// compare_frames A.png B.png [--tolerance N] [--min-fraction F]
// Prints the fraction of pixels whose channels all lie within N levels
// (default 8) of the other picture's, the fraction that match exactly and the
// largest channel difference. Exit 0 when the first fraction is at least F
// (default 0.99), 1 when it is not, 2 when the pictures cannot be compared.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/wine/frame_compare.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: compare_frames A.png B.png [--tolerance N] [--min-fraction F]\n");
  return 2;
}

bool ParseNumber(const char* text, double low, double high, double* value) {
  char* end = nullptr;
  *value = std::strtod(text, &end);
  return end != text && *end == '\0' && *value >= low && *value <= high;
}

}  // namespace

int main(int argc, char** argv) {
  std::string paths[2];
  int path_count = 0;
  double tolerance = 8;
  double min_fraction = 0.99;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--tolerance" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], 0, 255, &tolerance)) return Usage();
    } else if (arg == "--min-fraction" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], 0, 1, &min_fraction)) return Usage();
    } else if (path_count < 2 && !arg.starts_with("--")) {
      paths[path_count++] = arg;
    } else {
      return Usage();
    }
  }
  if (path_count != 2) return Usage();

  std::string error;
  const auto a = pelto::test::ReadPng(paths[0], &error);
  const auto b = a ? pelto::test::ReadPng(paths[1], &error) : std::nullopt;
  if (!a || !b) {
    std::fprintf(stderr, "compare_frames: %s\n", error.c_str());
    return 2;
  }
  const auto difference = pelto::frames::CompareFrames(*a, *b, static_cast<int>(tolerance));
  if (!difference) {
    std::fprintf(stderr, "compare_frames: %s is %dx%d, %s is %dx%d\n", paths[0].c_str(), a->width,
                 a->height, paths[1].c_str(), b->width, b->height);
    return 2;
  }
  std::printf("within %d/255: %.5f  exact: %.5f  largest difference: %d\n",
              static_cast<int>(tolerance), difference->within_tolerance, difference->exact,
              difference->largest);
  return difference->within_tolerance >= min_fraction ? 0 : 1;
}
