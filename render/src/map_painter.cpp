#include "orvane/render/map_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "help_overlay.h"
#include "pixel_scope.h"
#include "text_cell.h"

namespace orvane {

const MapHelpLine kMapHelpLines[8] = {
    {"W / S", "highlight the hex above / below"},
    {"A / D", "highlight the hex to the left / right"},
    {"Enter", "show the highlighted system"},
    {"click", "show the system of the hex clicked"},
    {"wheel", "zoom in / out around the pointer"},
    {"drag", "move the map"},
    {"Tab, Escape", "back to the scene, nothing moved"},
    {"H", "this list on / off"},
};

namespace {

// A disc's rim has this many sides, or the rough number while every disc is at most a few pixels
// across, where more sides would change no pixel and cost a software renderer dearly.
constexpr int kDiscSegments = 24;
constexpr int kRoughDiscSegments = 8;
constexpr double kRoughDiscPixels = 4;  // the largest radius drawn rough
// A hex this many pixels across, or more, shows its number, and from the second its slot count
// and marks too; with less, they would cover each other. Names need only a few characters' room.
constexpr double kNumberedHexPixels = 48;
constexpr double kCountedHexPixels = 100;
// Names reach across their neighbours on a dark strip, up to this many hexes wide and 24
// characters long; on hexes smaller than the least, only the caption names the highlighted one.
constexpr double kNameHexes = 2.2;
constexpr std::size_t kMostNameCharacters = 24;
constexpr double kLeastNamedHexPixels = 40;
constexpr GLfloat kNameStrip[] = {0.0f, 0.0f, 0.05f, 0.8f};

struct Rgb {
  float r, g, b;
};
constexpr Rgb kBackground = {0.0f, 0.0f, 0.0f};
constexpr Rgb kHexFill = {0.09f, 0.12f, 0.20f};
constexpr Rgb kFailFill = {0.05f, 0.05f, 0.06f};
constexpr Rgb kHexEdge = {0.32f, 0.38f, 0.50f};
constexpr Rgb kFailEdge = {0.17f, 0.17f, 0.19f};
constexpr Rgb kNumber = {0.62f, 0.66f, 0.74f};
constexpr Rgb kSlots = {1.0f, 1.0f, 1.0f};
constexpr Rgb kMarks = {0.45f, 0.90f, 0.50f};
constexpr Rgb kName = {1.0f, 0.85f, 0.3f};
constexpr Rgb kHighlight = {1.0f, 0.85f, 0.3f};
constexpr Rgb kShownEdge = {1.0f, 1.0f, 1.0f};
// Failing hexes keep this much of every colour: still readable, plainly out of the running.
constexpr float kDimmed = 0.38f;

void colour(Rgb c, bool passes) {
  const float k = passes ? 1.0f : kDimmed;
  glColor3f(c.r * k, c.g * k, c.b * k);
}

using DiscRim = std::vector<MapPoint>;

// A hex's width in window pixels at the view's zoom.
double hexPixels(const MapView& view) { return 2 * kHexSide * view.pixelsPerUnit(); }

MapPoint starAt(const MapHex& h) { return {h.centre.x + kMapStarAt.x, h.centre.y + kMapStarAt.y}; }

DiscRim discRim(MapPoint c, double r, int sides) {
  DiscRim rim(static_cast<std::size_t>(sides));
  for (int i = 0; i < sides; ++i) {
    const double a = 2 * M_PI * i / sides;
    rim[static_cast<std::size_t>(i)] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
  }
  return rim;
}

void vertex(MapPoint p) { glVertex2d(p.x, p.y); }

// Inside glBegin(GL_TRIANGLES): the convex outline filled as a fan from its first corner, the
// triangles GL_POLYGON would make of it.
template <typename Corners>
void fan(const Corners& corners) {
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
    vertex(corners[0]);
    vertex(corners[i]);
    vertex(corners[i + 1]);
  }
}

// Inside glBegin(GL_LINES): the closed outline, a segment per side.
template <typename Corners>
void rim(const Corners& corners) {
  for (std::size_t i = 0; i < corners.size(); ++i) {
    vertex(corners[i]);
    vertex(corners[(i + 1) % corners.size()]);
  }
}

void loop(const std::array<MapPoint, 6>& corners) {
  glBegin(GL_LINE_LOOP);
  for (const MapPoint& p : corners) vertex(p);
  glEnd();
}

// The discs of a hex's star: one, three for a cluster, none for a ring.
template <typename Each>
void forEachDisc(const MapHex& h, int sides, Each each) {
  const MapPoint at = starAt(h);
  switch (h.glyph) {
    case StarGlyph::Disc:
      each(discRim(at, h.radius, sides));
      break;
    case StarGlyph::Cluster:
      for (const MapPoint& o : kClusterDiscs) {
        each(discRim({at.x + o.x, at.y + o.y}, kClusterDiscRadius, sides));
      }
      break;
    case StarGlyph::Ring:
      break;
  }
}

// The map's shapes, each kind gathered into one primitive: a software renderer pays far more per
// primitive than per triangle, and a 32x40 map drawn hex by hex costs ten scene frames. Shapes of
// one kind never overlap (stars keep inside their hexes), so the order within a kind is free.
void compileShapes(const HexMap& map, int discSides) {
  glBegin(GL_TRIANGLES);
  for (const MapHex& h : map.hexes()) {
    colour(h.passes ? kHexFill : kFailFill, true);
    fan(hexCorners(h.centre));
  }
  glEnd();
  glBegin(GL_LINES);
  for (const MapHex& h : map.hexes()) {
    colour(h.passes ? kHexEdge : kFailEdge, true);
    rim(hexCorners(h.centre));
  }
  glEnd();
  glBegin(GL_TRIANGLES);
  for (const MapHex& h : map.hexes()) {
    colour({h.colour.r, h.colour.g, h.colour.b}, h.passes);
    forEachDisc(h, discSides, [](const DiscRim& r) { fan(r); });
  }
  glEnd();
  glBegin(GL_LINES);
  glColor3f(0.0f, 0.0f, 0.0f);
  for (const MapHex& h : map.hexes()) {
    forEachDisc(h, discSides, [](const DiscRim& r) { rim(r); });
  }
  glEnd();
  // Rings are few; each is its own loop so that the dashes run on around it.
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(2, 0x3333);
  for (const MapHex& h : map.hexes()) {
    if (h.glyph != StarGlyph::Ring) continue;
    colour({0.85f, 0.85f, 0.85f}, h.passes);
    glBegin(GL_LINE_LOOP);
    for (const MapPoint& p : discRim(starAt(h), h.radius, kDiscSegments)) vertex(p);
    glEnd();
  }
  glDisable(GL_LINE_STIPPLE);
}

double largestDisc(const HexMap& map) {
  double largest = 0;
  for (const MapHex& h : map.hexes()) {
    if (h.glyph == StarGlyph::Disc) largest = std::max(largest, h.radius);
    if (h.glyph == StarGlyph::Cluster) largest = std::max(largest, kClusterDiscRadius);
  }
  return largest;
}

// Moves the raster position by whole pixels, right and up. A list does not keep a move made with
// no bitmap, so the move carries one blank pixel.
void moveRaster(double dx, double dy) {
  static const GLubyte kBlank[4] = {0, 0, 0, 0};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glBitmap(1, 1, 0, 0, static_cast<GLfloat>(std::round(dx)), static_cast<GLfloat>(std::round(dy)),
           kBlank);
}

// The text at a map point, moved by whole pixels from there.
void textAt(MapPoint at, double dx, double dy, const std::string& text, const FontLists& fonts) {
  glRasterPos2d(at.x, at.y);
  moveRaster(dx, dy);
  fonts.printText("%s", text.c_str());
}

double textWidth(std::size_t characters) { return static_cast<double>(characters) * kCharWidth; }

// The name in the cells it has: whole when it fits, else cut before a whole character with an
// ellipsis. Every letter a font of the system has is drawn (FontLists::drawUtf8).
std::string fittedName(const std::string& name, std::size_t cells) { return cutName(name, cells); }

void caption(const HexMap& map, const MapMarks& marks, const MapView& view,
             const FontLists& fonts) {
  // Window pixels, y up; the strip across the top keeps the line readable over any hex.
  std::string line = "Sector " + sectorSizeText(map.sector().size()) + " from key " +
                     std::to_string(map.sector().first());
  if (marks.highlight) {
    const MapHex& h = map.at(*marks.highlight);
    line += "   hex " + hexNumber(h.hex) + ", key " + std::to_string(h.key);
    if (!h.name.empty()) line += ": " + h.name;
    if (!h.passes) line += " (fails the filters)";
  }
  line += "   H: keys";
  const std::size_t cells =
      static_cast<std::size_t>(std::max(1.0, (view.width() - 12) / kCharWidth));
  const std::string shown = fittedName(line, cells);
  glEnable(GL_BLEND);
  glColor4f(0.0f, 0.0f, 0.05f, 0.85f);
  glRecti(0, view.height() - MapView::kCaptionPixels, view.width(), view.height());
  glDisable(GL_BLEND);
  glColor3f(1.0f, 1.0f, 1.0f);
  glRasterPos2i(6, view.height() - 15);
  fonts.drawUtf8(shown);
}

// Each name under its hex's middle, centred, on a strip that keeps it readable over the
// neighbours it reaches across.
void names(const HexMap& map, const MapView& view, const FontLists& fonts) {
  const double hex = hexPixels(view);
  const std::size_t cells =
      std::min(kMostNameCharacters, static_cast<std::size_t>(kNameHexes * hex / kCharWidth));
  for (const MapHex& h : map.hexes()) {
    if (h.name.empty()) continue;
    const MapPoint p = view.toPixel(h.centre);
    if (p.x < -hex || p.y < -hex || p.x > view.width() + hex || p.y > view.height() + hex) {
      continue;
    }
    const std::string shown = fittedName(h.name, cells);
    const int width = static_cast<int>(std::ceil(fonts.utf8Width(shown)));
    const int left = static_cast<int>(std::round(p.x)) - width / 2;
    const int baseline = view.height() - static_cast<int>(std::round(p.y + 0.15 * hex));
    glEnable(GL_BLEND);
    glColor4fv(kNameStrip);
    glRecti(left - 2, baseline - 3, left + width + 2, baseline + 10);
    glDisable(GL_BLEND);
    colour(kName, h.passes);
    setTextPosition(left, baseline);
    fonts.drawUtf8(shown);
  }
}

// Map units over the window, y downwards as the map counts it.
void inMapUnits(const MapView& view) {
  const MapPoint topLeft = view.toUnit(0, 0);
  const MapPoint bottomRight = view.toUnit(view.width(), view.height());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(topLeft.x, bottomRight.x, bottomRight.y, topLeft.y, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Window pixels, y up.
void inWindowPixels(int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// GL 1.1 textures have sides of a power of two.
int powerOfTwoFrom(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

}  // namespace

MapPainter::~MapPainter() {
  release();
  if (kept_.texture != 0) glDeleteTextures(1, &kept_.texture);
}

void MapPainter::release() {
  if (shapes_ != 0) glDeleteLists(shapes_, 4);
  shapes_ = roughShapes_ = numbers_ = counts_ = 0;
  builtFor_ = 0;
  kept_.view = {};
}

void MapPainter::build(const HexMap& map, const FontLists& fonts) {
  release();
  shapes_ = glGenLists(4);
  if (shapes_ == 0) return;
  roughShapes_ = shapes_ + 1;
  numbers_ = shapes_ + 2;
  counts_ = shapes_ + 3;

  glNewList(shapes_, GL_COMPILE);
  compileShapes(map, kDiscSegments);
  glEndList();
  glNewList(roughShapes_, GL_COMPILE);
  compileShapes(map, kRoughDiscSegments);
  glEndList();
  largestDisc_ = largestDisc(map);

  // Placed at map points, moved in pixels: the text keeps its size whatever the zoom, and each
  // list is drawn only when hexes are large enough to hold it.
  glNewList(numbers_, GL_COMPILE);
  for (const MapHex& h : map.hexes()) {
    const std::string number = hexNumber(h.hex);
    colour(kNumber, h.passes);
    textAt({h.centre.x, h.centre.y - 0.5 * kHexSide}, -textWidth(number.size()) / 2, 0, number,
           fonts);
  }
  glEndList();
  glNewList(counts_, GL_COMPILE);
  for (const MapHex& h : map.hexes()) {
    colour(kSlots, h.passes);
    textAt({h.centre.x + 0.2 * kHexSide, h.centre.y - 0.3 * kHexSide}, 0, 0,
           std::to_string(h.slots), fonts);
    if (!h.marks.empty()) {
      colour(kMarks, h.passes);
      textAt({h.centre.x + 0.2 * kHexSide, h.centre.y - 0.3 * kHexSide}, 0, -13, h.marks, fonts);
    }
  }
  glEndList();
  builtFor_ = map.id();
}

void MapPainter::draw(const HexMap& map, const MapView& view, const MapMarks& marks,
                      const FontLists& fonts) {
  if (builtFor_ != map.id()) build(map, fonts);
  glClearColor(kBackground.r, kBackground.g, kBackground.b, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const WindowPixelScope pixels(view.width(), view.height());
  const StillView still = {map.id(), view.width(), view.height(), view.pixelsPerUnit(),
                           view.toUnit(0, 0)};
  if (kept_.view == still) {
    paintKept(still);
  } else {
    drawStill(view);
    // Kept once the view stands still for a second frame: a drag would only copy in vain.
    if (still == lastStill_) keep(still);
  }
  lastStill_ = still;

  inMapUnits(view);
  // The shown hex, then the highlight over it.
  if (marks.shown) {
    glColor3f(kShownEdge.r, kShownEdge.g, kShownEdge.b);
    glLineWidth(2.0f);
    loop(hexCorners(hexCentre(*marks.shown)));
  }
  if (marks.highlight) {
    glColor3f(kHighlight.r, kHighlight.g, kHighlight.b);
    glLineWidth(3.0f);
    loop(hexCorners(hexCentre(*marks.highlight)));
  }

  // Names, the caption and the help, in window pixels (y up).
  inWindowPixels(view.width(), view.height());
  if (hexPixels(view) >= kLeastNamedHexPixels) names(map, view, fonts);
  caption(map, marks, view, fonts);
  if (marks.help) {
    static const std::vector<HelpLine> kLines = [] {
      std::vector<HelpLine> lines;
      for (const MapHelpLine& l : kMapHelpLines) lines.push_back({l.input, l.does});
      return lines;
    }();
    drawHelpOverlay(fonts, "Keys on the map (H closes)", kLines);
  }
}

void MapPainter::drawStill(const MapView& view) const {
  inMapUnits(view);
  glLineWidth(1.0f);
  glCallList(largestDisc_ * view.pixelsPerUnit() <= kRoughDiscPixels ? roughShapes_ : shapes_);
  if (hexPixels(view) >= kNumberedHexPixels) glCallList(numbers_);
  if (hexPixels(view) >= kCountedHexPixels) glCallList(counts_);
}

void MapPainter::keep(const StillView& still) {
  kept_.view = {};
  GLint most = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
  const int width = powerOfTwoFrom(still.width);
  const int height = powerOfTwoFrom(still.height);
  if (width > most || height > most) return;  // drawn afresh each frame, as before
  if (kept_.texture == 0) glGenTextures(1, &kept_.texture);
  glBindTexture(GL_TEXTURE_2D, kept_.texture);
  if (width != kept_.width || height != kept_.height) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    if (glGetError() != GL_NO_ERROR) {
      kept_.width = kept_.height = 0;
      return;
    }
    kept_.width = width;
    kept_.height = height;
  }
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, still.width, still.height);
  kept_.view = still;
}

// Texel (i, j) lands on pixel (i, j) exactly: nearest filtering, texture coordinates at pixel
// centres, the colour replaced rather than lit or blended. The frame is the one drawn afresh.
void MapPainter::paintKept(const StillView& still) const {
  inWindowPixels(still.width, still.height);
  glDisable(GL_BLEND);
  glDisable(GL_DITHER);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, kept_.texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  const float s = static_cast<float>(still.width) / static_cast<float>(kept_.width);
  const float t = static_cast<float>(still.height) / static_cast<float>(kept_.height);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2i(0, 0);
  glTexCoord2f(s, 0);
  glVertex2i(still.width, 0);
  glTexCoord2f(s, t);
  glVertex2i(still.width, still.height);
  glTexCoord2f(0, t);
  glVertex2i(0, still.height);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_DITHER);
}

}  // namespace orvane
