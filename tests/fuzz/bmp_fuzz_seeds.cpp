// Writes a few small valid BMP files into the folder given, as starting points for the fuzzer:
// each header version, top-down rows, padding, a colour table, a gap and trailing bytes.
#include <cstdio>
#include <filesystem>
#include <string>

#include "bmp_variants.h"
#include "files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  using orvane::test_support::BmpLayout;
  const fs::path dir = argv[1];
  std::error_code ec;
  fs::create_directories(dir, ec);

  struct Seed {
    const char* name;
    int width, height;
    unsigned headerSize, colorsUsed, gap, trailing;
    bool imageSizeZero;
  };
  const Seed seeds[] = {
      {"seed-1x1", 1, 1, 40, 0, 0, 0, false},
      {"seed-3x2-padded", 3, 2, 40, 0, 0, 0, false},
      {"seed-5x3-top-down-v5", 5, -3, 124, 0, 0, 0, false},
      {"seed-4x2-v4-size-zero", 4, 2, 108, 0, 0, 0, true},
      {"seed-2x2-v3-table-gap", 2, 2, 52, 2, 6, 0, false},
      {"seed-3x3-56-trailing", 3, 3, 56, 1, 0, 9, false},
  };
  for (const Seed& s : seeds) {
    BmpLayout layout;
    layout.width = s.width;
    layout.height = s.height;
    layout.headerSize = s.headerSize;
    layout.colorsUsed = s.colorsUsed;
    layout.gap = s.gap;
    layout.trailing = s.trailing;
    layout.imageSizeZero = s.imageSizeZero;
    const std::string path = (dir / s.name).string();
    if (!orvane::test_support::writeFile(path, orvane::test_support::writeBmp(layout))) {
      std::fprintf(stderr, "%s: cannot write\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
