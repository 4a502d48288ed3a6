// orvane-make-icon: writes the program's icon as PNG files in the layout of an icon theme.
//   orvane-make-icon <folder> N...   writes <folder>/<N>x<N>/apps/orvane.png for each size N
// (the build runs it into build/icons/hicolor, which the install step copies).
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "icon.h"
#include "orvane/image/png_file.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s <folder> N...\n  writes <folder>/<N>x<N>/apps/orvane.png for each N\n",
                 argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  for (int i = 2; i < argc; ++i) {
    const std::string edge = argv[i];
    int size = 0;
    if (edge.find_first_not_of("0123456789") != std::string::npos || edge.size() > 4 ||
        (size = std::stoi(edge)) < 1) {
      std::fprintf(stderr, "orvane-make-icon: bad size '%s': expected 1 to 9999\n", argv[i]);
      return 2;
    }
    const fs::path dir = fs::path(argv[1]) / (edge + "x" + edge) / "apps";
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) {
      std::fprintf(stderr, "orvane-make-icon: cannot create the folder %s: %s\n",
                   dir.string().c_str(), error.message().c_str());
      return 1;
    }
    const orvane::textures::IconImage icon = orvane::textures::paintIcon(size);
    orvane::PixelImage image;
    image.width = size;
    image.height = size;
    image.channels = 4;
    image.pixels = icon.rgba;
    const std::string path = (dir / "orvane.png").string();
    std::string reason;
    if (orvane::writePngFile(path, image, orvane::Replace::Allowed, &reason) !=
        orvane::PngWrite::Written) {
      std::fprintf(stderr, "orvane-make-icon: cannot write %s: %s\n", path.c_str(), reason.c_str());
      return 1;
    }
  }
  return 0;
}
