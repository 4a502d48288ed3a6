#include "orvane/render/map_painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "help_overlay.h"
#include "pixel_scope.h"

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

constexpr double kAdvance = 7.25;  // pixels, at least the bitmap font's advance
constexpr int kDiscSegments = 24;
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

void outlineVertices(MapPoint c) {
  const double h = std::sqrt(3.0) / 2 * kHexSide;
  glVertex2d(c.x - kHexSide, c.y);
  glVertex2d(c.x - kHexSide / 2, c.y - h);
  glVertex2d(c.x + kHexSide / 2, c.y - h);
  glVertex2d(c.x + kHexSide, c.y);
  glVertex2d(c.x + kHexSide / 2, c.y + h);
  glVertex2d(c.x - kHexSide / 2, c.y + h);
}

void circle(GLenum mode, MapPoint c, double r) {
  glBegin(mode);
  for (int i = 0; i < kDiscSegments; ++i) {
    const double a = 2 * M_PI * i / kDiscSegments;
    glVertex2d(c.x + r * std::cos(a), c.y + r * std::sin(a));
  }
  glEnd();
}

void disc(MapPoint c, double r, const MapColour& fill, bool passes) {
  colour({fill.r, fill.g, fill.b}, passes);
  circle(GL_POLYGON, c, r);
  colour({0.0f, 0.0f, 0.0f}, passes);
  circle(GL_LINE_LOOP, c, r);
}

void star(const MapHex& h) {
  const MapPoint at = {h.centre.x + kMapStarAt.x, h.centre.y + kMapStarAt.y};
  switch (h.glyph) {
    case StarGlyph::Disc:
      disc(at, h.radius, h.colour, h.passes);
      break;
    case StarGlyph::Cluster:
      for (const MapPoint& o : kClusterDiscs) {
        disc({at.x + o.x, at.y + o.y}, kClusterDiscRadius, h.colour, h.passes);
      }
      break;
    case StarGlyph::Ring:
      colour({0.85f, 0.85f, 0.85f}, h.passes);
      glEnable(GL_LINE_STIPPLE);
      glLineStipple(2, 0x3333);
      circle(GL_LINE_LOOP, at, h.radius);
      glDisable(GL_LINE_STIPPLE);
      break;
  }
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

double textWidth(std::size_t characters) { return static_cast<double>(characters) * kAdvance; }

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
  const std::size_t cells = static_cast<std::size_t>(std::max(1.0, (view.width() - 12) / kAdvance));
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
  const double hexPixels = 2 * kHexSide * view.pixelsPerUnit();
  const std::size_t cells =
      std::min(kMostNameCharacters, static_cast<std::size_t>(kNameHexes * hexPixels / kAdvance));
  for (const MapHex& h : map.hexes()) {
    if (h.name.empty()) continue;
    const MapPoint p = view.toPixel(h.centre);
    if (p.x < -hexPixels || p.y < -hexPixels || p.x > view.width() + hexPixels ||
        p.y > view.height() + hexPixels) {
      continue;
    }
    const std::string shown = fittedName(h.name, cells);
    const int width = static_cast<int>(std::ceil(fonts.utf8Width(shown)));
    const int left = static_cast<int>(std::round(p.x)) - width / 2;
    const int baseline = view.height() - static_cast<int>(std::round(p.y + 0.15 * hexPixels));
    glEnable(GL_BLEND);
    glColor4fv(kNameStrip);
    glRecti(left - 2, baseline - 3, left + width + 2, baseline + 10);
    glDisable(GL_BLEND);
    colour(kName, h.passes);
    setTextPosition(left, baseline);
    fonts.drawUtf8(shown);
  }
}

}  // namespace

MapPainter::~MapPainter() { release(); }

void MapPainter::release() {
  if (shapes_ != 0) glDeleteLists(shapes_, 3);
  shapes_ = numbers_ = counts_ = 0;
  builtFor_ = 0;
}

void MapPainter::build(const HexMap& map, const FontLists& fonts) {
  release();
  shapes_ = glGenLists(3);
  if (shapes_ == 0) return;
  numbers_ = shapes_ + 1;
  counts_ = shapes_ + 2;

  glNewList(shapes_, GL_COMPILE);
  for (const MapHex& h : map.hexes()) {
    const Rgb fill = h.passes ? kHexFill : kFailFill;
    glColor3f(fill.r, fill.g, fill.b);
    glBegin(GL_POLYGON);
    outlineVertices(h.centre);
    glEnd();
    const Rgb edge = h.passes ? kHexEdge : kFailEdge;
    glColor3f(edge.r, edge.g, edge.b);
    glBegin(GL_LINE_LOOP);
    outlineVertices(h.centre);
    glEnd();
    star(h);
  }
  glEndList();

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
  // Map units over the window, y downwards as the map counts it.
  const MapPoint topLeft = view.toUnit(0, 0);
  const MapPoint bottomRight = view.toUnit(view.width(), view.height());
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(topLeft.x, bottomRight.x, bottomRight.y, topLeft.y, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glLineWidth(1.0f);
  glCallList(shapes_);

  const double hexPixels = 2 * kHexSide * view.pixelsPerUnit();
  if (hexPixels >= kNumberedHexPixels) glCallList(numbers_);
  if (hexPixels >= kCountedHexPixels) glCallList(counts_);

  // The shown hex, then the highlight over it.
  if (marks.shown) {
    glColor3f(kShownEdge.r, kShownEdge.g, kShownEdge.b);
    glLineWidth(2.0f);
    glBegin(GL_LINE_LOOP);
    outlineVertices(hexCentre(*marks.shown));
    glEnd();
  }
  if (marks.highlight) {
    glColor3f(kHighlight.r, kHighlight.g, kHighlight.b);
    glLineWidth(3.0f);
    glBegin(GL_LINE_LOOP);
    outlineVertices(hexCentre(*marks.highlight));
    glEnd();
  }

  // Names, the caption and the help, in window pixels (y up).
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, view.width(), 0, view.height(), -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (hexPixels >= kLeastNamedHexPixels) names(map, view, fonts);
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

}  // namespace orvane
