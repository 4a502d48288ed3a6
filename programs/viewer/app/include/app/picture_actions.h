// F10: the picture on screen into a PNG file in the current folder. The key only asks; the picture
// is taken from the frame that settles what the key table changed in the same pass, the one left
// on screen.
#pragma once

#include "app/action_context.h"
#include "orvane/image/png_file.h"

namespace orvane {

class PictureActions {
 public:
  explicit PictureActions(ActionContext& context) : context_(context) {}

  // F10 was pressed.
  void want() { wanted_ = true; }
  // A picture is to be taken from the next settled frame.
  bool wanted() const { return wanted_; }
  // The picture just drawn (and now on screen) into a file named after the shown system's key
  // and the time, and a line that says where (or why not).
  void save(const PixelImage& picture);

 private:
  ActionContext& context_;
  bool wanted_ = false;
};

}  // namespace orvane
