// The picture just drawn, read back from GL as plain pixels for a PNG file. Knows GL only.
#pragma once

#include "orvane/image/png_file.h"

namespace orvane {

// The width x height RGB pixels of the buffer GL reads from (the back buffer right after a frame
// is drawn, before it is swapped), rows bottom first. Leaves the pack alignment as it found it.
PixelImage readFrame(int width, int height);

}  // namespace orvane
