// Bitmap-font text drawn at the current raster position through 96 display lists (characters
// 32..127), built with FreeType from a fontconfig-chosen bold monospace face. GL only, no SDL.
#pragma once

#include <GL/gl.h>

#include <string>

namespace orvane {

class FontLists {
 public:
  FontLists() = default;
  FontLists(const FontLists&) = delete;
  FontLists& operator=(const FontLists&) = delete;
  FontLists(FontLists&& other) noexcept;
  FontLists& operator=(FontLists&& other) noexcept;
  ~FontLists();  // deletes the lists; needs the context still current

  // Builds the lists in the current context. False when no font is found (and `why`, when
  // given, says why in a line for the program to print); text is then not drawn and the program
  // keeps running.
  bool create(std::string* why = nullptr);

  // printf-style text (at most 255 characters) at the current raster position. A null format
  // draws nothing; characters outside 32..127 draw nothing.
  void printText(const char* format, ...) const __attribute__((format(printf, 2, 3)));

 private:
  GLuint base_ = 0;  // first of 96 lists, 0 when none
};

// glRasterPos2d(x, y) for text, except that a point outside the view still places it: the text is
// then clipped at the view's edge instead of dropped whole. Where glRasterPos2d would be valid it
// is exactly that call. Changes the raster position only.
void setTextPosition(double x, double y);

}  // namespace orvane
