// What the viewer writes along the bottom of the window besides the scene: a message for the
// user and the one-line name editor. The lines are laid out here for the bitmap font (printable
// ASCII only; any other character shows as '?'); Scene::draw draws them. GL-free layout.
#pragma once

#include <string>
#include <vector>

namespace orvane {

struct WindowText {
  std::string message;  // UTF-8, wrapped at spaces to the window's width; empty: none
  std::string prompt;   // the name editor's prompt; empty while it is closed
  std::string field;    // the name being typed (UTF-8); its end stays in view when too long

  bool empty() const { return message.empty() && prompt.empty(); }
};

// The lines drawn for `text` in a window `columns` characters wide, top to bottom: the message,
// then the prompt and the field with a cursor ('_') after it.
std::vector<std::string> windowTextLines(const WindowText& text, int columns);

}  // namespace orvane
