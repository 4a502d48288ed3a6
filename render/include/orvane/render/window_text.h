// What the viewer writes in the window besides the scene: along the bottom a message for the user
// and the one-line name editor, in the top right corner where the user is. The lines are laid out
// here for the bitmap font, one column per character; Scene::draw draws them. GL-free layout.
#pragma once

#include <string>
#include <vector>

namespace orvane {

struct WindowText {
  // UTF-8, wrapped at spaces to the window's width, a new line after each '\n'; empty: none
  std::string message;
  std::string prompt;  // the name editor's prompt; empty while it is closed
  std::string field;   // the name being typed (UTF-8); its end stays in view when too long
  // One line in the top right corner (UTF-8), above the panel's first line; empty: none. Cut at
  // its start when the window is too narrow, so that it never reaches the panel.
  std::string corner = {};

  bool empty() const { return message.empty() && prompt.empty() && corner.empty(); }
};

// The lines drawn along the bottom for `text` in a window `columns` characters wide, top to
// bottom: the message, then the prompt and the field with a cursor ('_') after it.
std::vector<std::string> windowTextLines(const WindowText& text, int columns);

// The corner line as drawn in a window `columns` characters wide: whole, or its end after a '<'.
std::string cornerTextLine(const std::string& corner, int columns);

}  // namespace orvane
