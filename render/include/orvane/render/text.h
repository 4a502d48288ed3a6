// Bitmap-font text drawn at the current raster position through 96 display lists (characters
// 32..127), built with FreeType from a fontconfig-chosen bold monospace face. Any other character
// is drawn from the same face when it has it, else from a face fontconfig finds for it, each one
// built into a list of its own the first time it is drawn. GL only, no SDL.
#pragma once

#include <GL/gl.h>

#include <memory>
#include <string>
#include <string_view>

namespace orvane {

class FontLists {
 public:
  FontLists();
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

  // UTF-8 text at the current raster position: every character some font on the system has, in
  // the font's bitmap style ('?' for one none has, and for bytes that are not UTF-8). Printable
  // ASCII draws exactly as printText draws it; control characters draw nothing.
  void drawUtf8(std::string_view text) const;
  // How far drawUtf8 moves the raster position for `text`, in pixels.
  double utf8Width(std::string_view text) const;

 private:
  struct Glyph {
    GLuint list = 0;  // 0: none of the system's fonts has the character
    float advance = 0.0f;
  };
  struct MoreGlyphs;
  // The list for `code`, made on first use. Needs the context current.
  Glyph glyph(char32_t code) const;
  void release();

  GLuint base_ = 0;  // first of 96 lists, 0 when none
  float advances_[96] = {};
  std::string path_;  // the face of the 96 lists, for the characters beyond them
  int index_ = 0;
  // Characters beyond the 96 drawn so far, and the faces open for them.
  mutable std::unique_ptr<MoreGlyphs> more_;
};

// glRasterPos2d(x, y) for text, except that a point outside the view still places it: the text is
// then clipped at the view's edge instead of dropped whole. Where glRasterPos2d would be valid it
// is exactly that call. Changes the raster position only.
void setTextPosition(double x, double y);

}  // namespace orvane
