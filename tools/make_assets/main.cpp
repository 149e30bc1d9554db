// make_assets OUTDIR: draws the viewer's tile atlas and character sprite and
// writes them as OUTDIR/tile.bmp and OUTDIR/chara.png. The output depends on
// nothing but this program, so every run writes the same bytes.
#include <cstdio>
#include <string>

#include "tools/make_assets/atlas.h"
#include "tools/make_assets/bmp_writer.h"
#include "tools/make_assets/character.h"
#include "tools/make_assets/file_output.h"
#include "tools/make_assets/png_writer.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "make_assets: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pelto::assets;
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr,
                 "usage: make_assets OUTDIR\n"
                 "writes OUTDIR/tile.bmp and OUTDIR/chara.png\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::string error;

  if (!WriteWholeFile(dir + "/tile.bmp", EncodeBmp24(BuildAtlas()), &error)) return Fail(error);

  const auto png = EncodePngRgba(DrawCharacter(), &error);
  if (!png) return Fail(error);
  if (!WriteWholeFile(dir + "/chara.png", *png, &error)) return Fail(error);
  return 0;
}
