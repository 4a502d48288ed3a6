// Which body is under a point of the window: the star and the slot bodies placed exactly as the
// scene draws them, projected as the window's perspective does. Plain arithmetic (the maths of
// glTranslate, glRotate and gluProject in double precision), so it runs without a context.
#pragma once

#include <optional>
#include <vector>

#include "orvane/controls/view_state.h"
#include "orvane/generation/star.h"

namespace orvane {

// A body as drawn in a frame of `view`, in eye coordinates (the viewer at the origin looking
// down -z).
struct PlacedBody {
  int selection = 0;  // what Home / End would set to select it: 0 the star, k slot k
  double x = 0.0;     // the centre
  double y = 0.0;
  double z = 0.0;
  double radius = 0.0;  // the outermost sphere drawn for it (a cloud layer may be larger)
};

// Every body the frame draws, star first.
std::vector<PlacedBody> placeBodies(const Star& star, const ViewState& view);

struct WindowPoint {
  double x = 0.0;      // pixels from the left edge
  double y = 0.0;      // pixels from the top edge (window systems count downwards; GL upwards)
  double depth = 0.0;  // 0 at the near plane, 1 at the far plane
};

// Where an eye-space point lands in a width x height window, as gluProject would put it (with
// y turned to count from the top).
WindowPoint projectToWindow(double x, double y, double z, int width, int height);

// The body whose drawn sphere covers the window point (x, y), the front-most where several do:
// its selection number, or nothing over empty space.
std::optional<int> pickBody(const Star& star, const ViewState& view, int width, int height,
                            double x, double y);

}  // namespace orvane
