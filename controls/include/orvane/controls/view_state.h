// The viewer's explicit state: what the keys change and what the frame reads.
// Shared by the key table and the viewer's app/ (which write it) and render/ (which reads it,
// and advances the two angles).
// No SDL, no GL here.
#pragma once

namespace orvane {

struct ViewState {
  bool lighting = true;
  bool clouds = true;
  bool orbits = true;
  bool help = false;    // the list of keys over the scene
  bool labels = false;  // a label beside each body
  int filter = 2;       // texture triple entry: 0 nearest, 1 linear, 2 mipmapped
  float zoom = -5.0f;
  float xSpeed = 0.0f;  // degrees added to xRotation per frame
  float ySpeed = 0.0f;
  int selectedPlanet = 0;  // 0 the star, k > 0 orbit slot k; never clamped
  // Animation angles, advanced by the frame itself (degrees).
  float xRotation = 15.0f;
  float yRotation = 0.0f;
};

}  // namespace orvane
