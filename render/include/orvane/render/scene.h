// The scene of one GL context: its textures, fonts and fixed pipeline state, and the drawing of a
// frame of the system from plain data. Knows GL and GLU only, no window system.
#pragma once

#include <string>
#include <vector>

#include "orvane/controls/view_state.h"
#include "orvane/generation/star.h"
#include "orvane/render/map_painter.h"
#include "orvane/render/sphere.h"
#include "orvane/render/text.h"
#include "orvane/render/textures.h"
#include "orvane/render/window_text.h"

namespace orvane {

class Scene {
 public:
  // Which way the spheres and orbit rings reach GL. Both make the same pixels: Straightforward
  // recomputes every vertex of every sphere each frame and is kept only as the benchmark's
  // baseline and the pixel tests' reference; Cached replays display lists built once per size.
  enum class MeshPath { Cached, Straightforward };

  // One Scene per GL context: make it for a new context, call init once with the context current,
  // and destroy it while that context is still current (its GL names die with it).
  //
  // Loads the textures from `dataDir`, sets the pipeline state and the light, builds the font
  // lists. False when the scene cannot be drawn (no image loaded); nothing else is set up then.
  bool init(const std::string& dataDir);
  // What init passed over (an image GL refused, no font), one line each, for the program to
  // print after its own name.
  const std::vector<std::string>& problems() const { return problems_; }
  // True when every image became textures: no surface is drawn without its own.
  bool texturesComplete() const { return textures_.complete(); }

  // Draws one frame and advances the animation angles in `view`; `text` goes along the bottom,
  // over everything else.
  void draw(const Star& star, ViewState& view, const WindowText& text = {});

  // Draws the sector's map in place of the system (nothing of it advances), `text` along the
  // bottom as draw does. The map's lists are built in the first frame of each map.
  void drawMap(const HexMap& map, const MapView& view, const MapMarks& marks,
               const WindowText& text = {});

  void setMeshPath(MeshPath path) { path_ = path; }

 private:
  void drawStar(const Star& star, const ViewState& view);
  void drawPlanet(const Planet& planet, const ViewState& view);
  void drawOrbit(int radius);
  void drawSphere(double radius);
  void bind(TextureImage image, int filter) const;

  MeshPath path_ = MeshPath::Cached;
  std::vector<std::string> problems_;
  // GL objects of this context, declared in the order they are made so that they go in reverse.
  TextureSet textures_;
  MeshCache meshes_;
  FontLists fonts_;
  MapPainter map_;
};

}  // namespace orvane
