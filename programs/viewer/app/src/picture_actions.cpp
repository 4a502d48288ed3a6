/*
 * Saves the current picture under a timestamped name for the shown key and tells the saved path or
 * the failure reason on the status channel; an empty picture only clears the pending request.
 */
#include "app/picture_actions.h"

#include <ctime>

#include "app/picture_file.h"

namespace orvane {

void PictureActions::save(const PixelImage& picture) {
  wanted_ = false;
  if (picture.pixels.empty()) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const SavedPicture saved = savePicture(picture, "", context_.shown().key, local);
  if (saved.saved) {
    context_.status().tell("saved the picture as " + saved.path);
  } else {
    context_.status().tell("could not save the picture: " + saved.reason);
  }
}

}  // namespace orvane
