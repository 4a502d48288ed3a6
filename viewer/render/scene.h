// The scene of one GL context: its textures, fonts and fixed pipeline state, and the drawing of a
// frame of the system from plain data. Knows GL and GLU, never SDL.
#pragma once

#include <string>

#include "orvane/generation/star.h"
#include "view_state.h"

namespace orvane {

class Scene {
 public:
  // Loads the textures from `dataDir`, sets the pipeline state and the light, builds the font
  // lists. False when the scene cannot be drawn (no image loaded).
  bool init(const std::string& dataDir);

  // Draws one frame and advances the animation angles in `view`.
  void draw(const Star& star, ViewState& view);
};

}  // namespace orvane
