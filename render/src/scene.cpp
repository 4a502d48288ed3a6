// Set-up and drawing of a frame: panel and readouts fixed before the viewer, then the star and
// every slot in the zoomed, tilted frame. No matrix stack: each slot's transforms are undone by
// their inverses in reverse order, and every frame starts from the identity.
#include "orvane/render/scene.h"

#include <GL/gl.h>

#include "bodies.h"
#include "help_overlay.h"
#include "labels.h"
#include "panels.h"
#include "pixel_scope.h"
#include "scene_layout.h"
#include "window_text_draw.h"

namespace orvane {
namespace {

constexpr GLfloat kLightAmbient[] = {0.5f, 0.5f, 0.5f, 1.0f};
constexpr GLfloat kLightDiffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
// Given under the identity model-view matrix: just behind the viewer, for the context's life.
constexpr GLfloat kLightPosition[] = {0.0f, 0.0f, 2.0f, 1.0f};

bool ringed(int satelliteType) { return satelliteType == GasGiant || satelliteType == RockPlanet; }

void setColour(const Rgba& c) { glColor4f(c.r, c.g, c.b, c.a); }

void drawSelectionMarker() {
  glColor4f(1.0f, 0.0f, 1.0f, 1.0f);
  glLineWidth(2.0f);
  glBegin(GL_LINE_LOOP);
  glVertex2d(-0.7, -0.7);
  glVertex2d(-0.7, 0.7);
  glVertex2d(0.7, 0.7);
  glVertex2d(0.7, -0.7);
  glEnd();
}

}  // namespace

bool Scene::init(const std::string& dataDir) {
  problems_.clear();
  if (!textures_.load(dataDir, &problems_)) return false;
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal: the cloud layer draws the same sphere twice at the same depth.
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glLightfv(GL_LIGHT1, GL_AMBIENT, kLightAmbient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, kLightDiffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, kLightPosition);
  glEnable(GL_LIGHT1);
  // Default face and mode: every glColor becomes the lit material colour.
  glEnable(GL_COLOR_MATERIAL);
  // Without a font the scene still draws; the program says why.
  std::string why;
  if (!fonts_.create(&why)) problems_.push_back(why);
  return true;
}

void Scene::draw(const Star& star, ViewState& view, const WindowText& text) {
  if (view.lighting) {
    glEnable(GL_LIGHTING);
  } else {
    glDisable(GL_LIGHTING);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();

  glTranslatef(0.0f, 0.0f, -1.0f);
  glColor3f(1.0f, 1.0f, 1.0f);
  drawInfoPanel(star, view.selectedPlanet, fonts_, 1.0, 1.0, -0.02);
  setTextPosition(0.2f, -0.4f);
  fonts_.printText("%f, %f, %f", view.xRotation, view.yRotation, view.zoom);

  glTranslatef(0.0f, 0.0f, view.zoom);
  glRotatef(view.xRotation, 1.0f, 0.0f, 0.0f);

  glRotated(view.yRotation * kStarSpin, 0.0, 1.0, 0.0);
  drawStar(star, view);
  glRotated(view.yRotation * kStarSpin, 0.0, -1.0, 0.0);

  const int slots = shownSlots(star);
  for (int i = 0; i < slots; ++i) {
    const Planet& planet = star.planets[static_cast<size_t>(i)];
    const float distance = static_cast<float>((i + 1) * kOrbitSpacing);
    const double revolution = view.yRotation * planet.orbitalSpeed;
    const double spin = view.yRotation * planet.rotationalSpeed;

    if (view.orbits && ringed(planet.satelliteType)) drawOrbit((i + 1) * 3);
    glRotated(revolution, 0.0, 1.0, 0.0);
    glTranslatef(distance, 0.0f, 0.0f);
    glRotated(revolution, 0.0, -1.0, 0.0);
    // Drawn before the body turns, so the marker faces the tilted frame's viewer side.
    if (view.selectedPlanet == i + 1 && ringed(planet.satelliteType)) drawSelectionMarker();
    glRotated(revolution, 0.0, 1.0, 0.0);
    glRotated(spin, 0.0, 1.0, 0.0);
    drawPlanet(planet, view);
    glRotated(spin, 0.0, -1.0, 0.0);
    glTranslatef(-distance, 0.0f, 0.0f);
    glRotated(revolution, 0.0, -1.0, 0.0);
  }

  glColor4f(1.0f, 1.0f, 1.0f, 0.2f);
  glTranslatef(0.0f, 0.0f, 4.0f);
  // In the moved, tilted frame: the number follows zoom and tilt.
  glRasterPos2f(0.2f, -0.4f);
  fonts_.printText("%i", view.selectedPlanet);

  // Labels go over everything of the system, the help over them, the window's text over all.
  if (view.labels) drawBodyLabels(star, view, fonts_);
  if (view.help) drawHelpOverlay(fonts_);
  const auto [width, height] = viewportSize();
  const int cornerLeftmost = text.corner.empty()
                                 ? 0
                                 : panelRightInTopRows(star, view.selectedPlanet, fonts_, width,
                                                       height, kWindowCornerRows);
  drawWindowText(text, fonts_, cornerLeftmost);

  view.xRotation += view.xSpeed;
  view.yRotation += view.ySpeed;
  meshes_.endFrame();
}

void Scene::drawMap(const HexMap& map, const MapView& view, const MapMarks& marks,
                    const WindowText& text) {
  map_.draw(map, view, marks, fonts_);
  drawWindowText(text, fonts_);
}

void Scene::drawStar(const Star& star, const ViewState& view) {
  if (const auto colour = starColour(star.getColourIndex())) setColour(*colour);
  bind(TextureImage::Sun, view.filter);
  drawSphere(starSphereRadius(star.getRadiusVsSol()));
}

void Scene::drawPlanet(const Planet& planet, const ViewState& view) {
  const auto look = bodyLook(planet.satelliteType);
  if (!look) return;
  const BodyRadii radii = bodyRadii(planet.circumferenceMantissa, planet.circumferenceExponent);
  if (look->texture) bind(*look->texture, view.filter);
  setColour(look->colour);
  drawSphere(radii.body);
  if (!(look->canHaveClouds && planet.atmosphere > 0 && view.clouds)) return;

  // Darken the body where the clouds are, then add the tinted clouds there.
  glEnable(GL_BLEND);
  glBlendFunc(GL_DST_COLOR, GL_ZERO);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  bind(TextureImage::EarthCloudMask, view.filter);
  drawSphere(radii.cloud);
  setColour(cloudTint(planet.atmosphere));
  glBlendFunc(GL_ONE, GL_ONE);
  bind(TextureImage::EarthCloud, view.filter);
  drawSphere(radii.cloud);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

void Scene::drawOrbit(int radius) {
  glColor4f(1.0f, 0.0f, 1.0f, 1.0f);
  glLineWidth(0.3f);
  if (path_ == MeshPath::Cached) {
    meshes_.drawOrbit(radius);
  } else {
    drawOrbitImmediate(radius);
  }
}

void Scene::drawSphere(double radius) {
  if (path_ == MeshPath::Cached) {
    meshes_.drawSphere(0.0, 0.0, 0.0, radius, kSphereResolution);
  } else {
    drawSphereImmediate(0.0, 0.0, 0.0, radius, kSphereResolution);
  }
}

void Scene::bind(TextureImage image, int filter) const {
  glBindTexture(GL_TEXTURE_2D, textures_.name(image, filter));
}

}  // namespace orvane
