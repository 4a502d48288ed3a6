/*
 * Builds the scene tests' rig. A DataFolder writes one generated 64x64 BMP for each name in
 * kImageFiles into a fresh /tmp folder, and removes the folder along with itself. SceneRig opens
 * an offscreen GL context, gives it the window's viewport and perspective projection, and
 * initialises its Scene from that folder or from a given one. frame draws one frame and reads it
 * back, and project maps a point to the screen. The star helpers fill a Star with fixed test
 * values.
 */
#include "scene_fixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "orvane/assets/image_files.h"
#include "orvane/image/bmp_writer.h"

namespace orvane::test_support {
namespace {

// A 64x64 image file; `seed` varies the pattern between images.
void writeImage(const std::string& path, Images images, int seed) {
  constexpr int kSide = 64;
  std::vector<std::uint8_t> rgb;
  rgb.reserve(3 * kSide * kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (images == Images::White) {
        rgb.insert(rgb.end(), {255, 255, 255});
      } else {
        // Patterned pixel: red alternates between 255 and 40 in 4x4 checks that shift with seed.
        // Green ramps with y, so y=63 gives 252. Blue ramps with x plus seed*40 and wraps past 255
        // in the uint8_t cast: x=63 with seed=1 gives 292, stored as 36.
        rgb.push_back(((x / 4 + y / 4 + seed) % 2) != 0 ? 255 : 40);
        rgb.push_back(static_cast<std::uint8_t>(y * 4));
        rgb.push_back(static_cast<std::uint8_t>(x * 4 + seed * 40));
      }
    }
  }
  const std::vector<std::uint8_t> out = encodeBmp(kSide, kSide, rgb.data());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

}  // namespace

DataFolder::DataFolder(Images images) {
  char pattern[] = "/tmp/orvane-scene-XXXXXX";
  // If mkdtemp fails, path_ stays empty, so no images are written and the destructor removes
  // nothing.
  if (mkdtemp(pattern) == nullptr) return;
  path_ = pattern;
  int seed = 0;
  // seed goes up by one per file, so each image gets a different pattern.
  for (const char* name : kImageFiles) writeImage(path_ + "/" + name, images, seed++);
}

DataFolder::~DataFolder() {
  if (!path_.empty()) {
    std::error_code ignored;
    // Errors are ignored here so that the destructor never throws.
    std::filesystem::remove_all(path_, ignored);
  }
}

SceneRig::SceneRig(Images images)
    : gl_(kWidth, kHeight), made_(std::make_unique<DataFolder>(images)) {
  setUp(made_->path());
}

SceneRig::SceneRig(Images images, int width, int height)
    : width_(width),
      height_(height),
      gl_(width, height),
      made_(std::make_unique<DataFolder>(images)) {
  setUp(made_->path());
}

SceneRig::SceneRig(const std::string& dataDir) : gl_(kWidth, kHeight) { setUp(dataDir); }

const char* SceneRig::renderer() const {
  const GLubyte* name = glGetString(GL_RENDERER);
  return name == nullptr ? "none" : reinterpret_cast<const char*>(name);
}

void SceneRig::setUp(const std::string& dataDir) {
  // Without a context, ready_ stays false, and ok() reports that.
  if (!gl_.ok()) return;
  // As the window sets it up for its size.
  glViewport(0, 0, width_, height_);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The aspect ratio comes from the rig's own size: 640/480 gives about 1.333.
  gluPerspective(45.0, static_cast<double>(width_) / height_, 0.1f, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  ready_ = scene_.init(dataDir);
}

std::vector<std::uint8_t> SceneRig::frame(const Star& star, ViewState& view,
                                          const WindowText& text) {
  scene_.draw(star, view, text);
  auto pixels = gl_.readPixels();
  // To look at the frames: ORVANE_SCENE_DUMP=<folder>, then convert each .raw to PNG.
  if (const char* folder = std::getenv("ORVANE_SCENE_DUMP")) {
    // dumped_ numbers the files per rig: frame-0.raw, frame-1.raw and so on.
    dumpRaw(pixels, std::string(folder) + "/frame-" + std::to_string(dumped_++) + ".raw");
  }
  return pixels;
}

void SceneRig::project(const ViewState& view, double x, double y, double z, double* winX,
                       double* winY) const {
  GLdouble modelView[16];
  GLdouble projection[16];
  GLint viewport[4];
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Moves z by -1 and then by view.zoom, then tilts by xRotation degrees about x. The matrix is
  // read before the modelview is reset to identity.
  glTranslatef(0.0f, 0.0f, -1.0f);
  glTranslatef(0.0f, 0.0f, view.zoom);
  glRotatef(view.xRotation, 1.0f, 0.0f, 0.0f);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glLoadIdentity();
  GLdouble winZ = 0.0;
  gluProject(x, y, z, modelView, projection, viewport, winX, winY, &winZ);
}

void makeBareStar(Star& star) {
  star.starClass = 'G';
  star.colourIndex = 7;
  star.description = "Yellow";
  star.radiusVsSol = 1.0;
  star.naturalSatellites = 0;
  star.naturalSatellitesHabitable = 0;
  star.planets.clear();
}

void makeStarWithSlots(Star& star, const std::vector<int>& satelliteTypes, int atmosphere) {
  makeBareStar(star);
  star.naturalSatellites = static_cast<int>(satelliteTypes.size());
  star.naturalSatellitesHabitable = star.naturalSatellites;
  // Each slot gets a default Planet that takes its index as its number and shares the same speeds,
  // size and atmosphere.
  star.planets.assign(satelliteTypes.size(), Planet{});
  for (size_t i = 0; i < satelliteTypes.size(); ++i) {
    Planet& planet = star.planets[i];
    planet.planetNumber = static_cast<int>(i);
    planet.satelliteType = satelliteTypes[i];
    planet.orbitalSpeed = 1.0;
    planet.rotationalSpeed = 1.0;
    planet.circumferenceMantissa = 4.0;
    planet.circumferenceExponent = 4;
    planet.atmosphere = atmosphere;
  }
}

// Writes the bytes exactly as given, bottom row first, with no header; the width and height have
// to be supplied when converting.
void dumpRaw(const std::vector<std::uint8_t>& pixels, const std::string& path) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(pixels.data()),
             static_cast<std::streamsize>(pixels.size()));
}

}  // namespace orvane::test_support
