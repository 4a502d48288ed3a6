#include "orvane/render/projection.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace orvane {

Perspective perspectiveFor(int width, int height) {
  // A minimized or collapsed window reports height 0; never divide by it.
  if (height == 0) height = 1;
  Perspective p;
  p.viewportWidth = width;
  p.viewportHeight = height;
  // Single-precision division and near plane, widened for GLU, as the projection always had.
  p.aspect = static_cast<double>(static_cast<float>(width) / static_cast<float>(height));
  p.zNear = static_cast<double>(0.1f);
  return p;
}

void resizeScene(int width, int height) {
  const Perspective p = perspectiveFor(width, height);
  glViewport(0, 0, p.viewportWidth, p.viewportHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(p.fovY, p.aspect, p.zNear, p.zFar);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

}  // namespace orvane
