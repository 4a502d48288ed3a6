// The viewer's window: the platform window, its GL context and the scene built in it, created
// and destroyed as one. Set-up failures are reported in boxes here; the caller only ends the
// program.
#pragma once

#include <optional>
#include <string>

#include "app/status_channel.h"
#include "orvane/image/png_file.h"
#include "orvane/controls/view_state.h"
#include "orvane/generation/star.h"
#include "platform/platform.h"
#include "orvane/render/scene.h"

namespace orvane {

struct WindowSettings {
  const char* title = "Orvane";
  int width = 640;  // client area, and the full-screen mode asked for
  int height = 480;
  int bits = 16;
  bool vsync = true;
  std::string dataDir = "Data";
  // The images' problems were said already, by the search's one line naming every folder tried:
  // the loader's line for each image of dataDir would only repeat it.
  bool imageProblemsSaid = false;
};

class ViewerWindow {
 public:
  // What the window system has to say beyond its boxes goes to `status`.
  ViewerWindow(WindowSettings settings, StatusChannel& status)
      : settings_(std::move(settings)), status_(status) {}
  ViewerWindow(const ViewerWindow&) = delete;
  ViewerWindow& operator=(const ViewerWindow&) = delete;
  ~ViewerWindow() { destroy(); }

  // Opens the window (full screen, or windowed if the user accepts the fallback), makes its
  // context current, sizes the view and builds the scene. False once a failure has been shown
  // to the user; everything built is released by then.
  bool create(bool fullscreen);
  // Releases whatever is held, in reverse order of creation; safe at any stage and repeatable.
  void destroy();

  // Whether the window is (or was last asked to be, and accepted as) full screen.
  bool fullscreen() const { return fullscreen_; }
  bool exists() const { return window_.has_value(); }

  // A new drawable size; ignored while there is no current context.
  void resize(int width, int height);
  // Draws one frame of `star`, with `text` along the bottom, and presents it. With `picture`, the
  // frame is read into it first: the pixels that are then on screen.
  void drawFrame(const Star& star, ViewState& view, const WindowText& text,
                 PixelImage* picture = nullptr);
  // The same for a frame of a sector's map.
  void drawMap(const HexMap& map, const MapView& view, const MapMarks& marks,
               const WindowText& text, PixelImage* picture = nullptr);
  // The drawable area in pixels; 0 x 0 while there is no window.
  void drawableSize(int& width, int& height) const;
  // Replaces the title, also for a window created later; empty gives back the settings' title.
  void setTitle(const std::string& title);
  // What setTitle last set: empty while the settings' title shows.
  const std::string& title() const { return title_; }
  const char* baseTitle() const { return settings_.title; }

 private:
  bool fail(const char* text, const std::string& reason);
  // The fallback question when the full-screen mode cannot be had: true to go on windowed.
  bool acceptWindowed();

  WindowSettings settings_;
  StatusChannel& status_;
  std::string title_;  // empty: the settings' title
  bool fullscreen_ = false;
  // Declared in creation order so that they also go in reverse: the scene's GL objects need
  // the context, and the context needs the window.
  std::optional<platform::Window> window_;
  std::optional<platform::GlContext> context_;
  std::optional<Scene> scene_;
};

}  // namespace orvane
