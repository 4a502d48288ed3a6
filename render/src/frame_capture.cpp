/*
 * Copies the width x height frame out of GL as tightly packed RGB bytes. A non-positive size
 * returns an empty image without any GL call.
 */
#include "orvane/render/frame_capture.h"

#include <GL/gl.h>

#include <cstddef>

namespace orvane {

PixelImage readFrame(int width, int height) {
  PixelImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  image.channels = 3;
  image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  // Alignment 1 pads no rows, so a width of 5 (15 bytes a row) fits the buffer sized width x
  // height x 3.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, image.pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  return image;
}

}  // namespace orvane
