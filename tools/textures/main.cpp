// orvane-make-textures: writes the viewer's six surface maps as 24-bit BMP files.
//   orvane-make-textures <folder>   (the build runs it with build/Data)
#include <cstdio>

#include "maps.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: %s <folder>\n  writes the six 1024x512 surface maps into <folder>\n",
                 argv[0]);
    return 2;
  }
  return orvane::textures::writeMaps(argv[1], 1024, 512) ? 0 : 1;
}
