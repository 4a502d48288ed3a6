// The projection for a window size: viewport and 45-degree perspective. GL and GLU, never SDL.
#pragma once

namespace orvane {

struct Perspective {
  int viewportWidth = 0;
  int viewportHeight = 0;  // never 0: a zero height is taken as 1
  double fovY = 45.0;
  double aspect = 1.0;
  double zNear = 0.1;  // 0.1f widened to double
  double zFar = 100.0;
};

Perspective perspectiveFor(int width, int height);

// Sets the viewport and the projection matrix for the size, leaving the model-view matrix current
// and reset to the identity.
void resizeScene(int width, int height);

}  // namespace orvane
