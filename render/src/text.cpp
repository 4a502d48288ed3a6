// The bitmap font: fontconfig picks a bold monospace face, FreeType renders characters 32..127 as
// 1-bit glyphs at a 12-pixel em, and each glyph becomes one display list of glBitmap. Characters
// beyond those are rendered the same way when first drawn, from the same face when it has them,
// else from the face fontconfig ranks best for them: names are typed in every script. GL only,
// never SDL.
#include "orvane/render/text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <strings.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvane/text/utf8.h"

namespace orvane {

// FreeType's library and faces, owned (fields of FontLists::MoreGlyphs).
struct FreeTypeLibraryDeleter {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, FreeTypeLibraryDeleter>;

struct FreeTypeFaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FreeTypeFaceDeleter>;

namespace {

constexpr int kFirstChar = 32;
constexpr int kCharCount = 96;        // 32..127
constexpr FT_UInt kPixelHeight = 12;  // em height, matched against the character, not the cell
constexpr int kBufferSize = 256;      // 255 characters and the terminator

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontFile {
  std::string path;
  int index = 0;
};

// fontconfig's best font for `pattern`, after its usual substitutions; null when there is none.
PatternPtr bestMatch(FcPattern* pattern) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, pattern, &result));
  if (result != FcResultMatch) return nullptr;
  return match;
}

// The font file a match names.
std::optional<FontFile> fileOf(const FcPattern* match) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  FontFile found;
  found.path = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
  return found;
}

// The best match for `name`, or nothing when fontconfig has no font file for it. With
// `requiredFamily` set, a match of another family (fontconfig always offers something) is refused.
std::optional<FontFile> matchFont(const char* name, const char* requiredFamily) {
  PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(name)));
  if (!pattern) return std::nullopt;
  const PatternPtr match = bestMatch(pattern.get());
  if (!match) return std::nullopt;

  if (requiredFamily != nullptr) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
        strcasecmp(reinterpret_cast<const char*>(family), requiredFamily) != 0) {
      return std::nullopt;
    }
  }
  return fileOf(match.get());
}

// Liberation Mono has the metrics of the classic bold typewriter face the panels were laid out
// for; any bold monospace face will do when it is missing.
std::optional<FontFile> findFont() {
  if (auto font = matchFont("Liberation Mono:bold", "Liberation Mono")) return font;
  return matchFont("monospace:bold", nullptr);
}

// FreeType keeps 1-bit rows top first with a pitch of its own choosing; glBitmap wants them
// bottom first. Packs them tightly (alignment 1) in glBitmap's order.
std::vector<GLubyte> bottomUpRows(const FT_Bitmap& bitmap) {
  const unsigned rowBytes = (bitmap.width + 7) / 8;
  std::vector<GLubyte> rows(static_cast<size_t>(rowBytes) * bitmap.rows);
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    const unsigned char* src = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
    GLubyte* dst = rows.data() + static_cast<size_t>(bitmap.rows - 1 - y) * rowBytes;
    std::copy(src, src + rowBytes, dst);
  }
  return rows;
}

// One list per character: the glyph drawn with its origin at the raster position, which then
// moves right by the advance. A glyph FreeType cannot render gets an empty list. Returns the
// advance in pixels.
float compileGlyph(FT_Face face, unsigned long code, GLuint list) {
  float advance = 0.0f;
  glNewList(list, GL_COMPILE);
  if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0 &&
      face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
    const FT_GlyphSlot glyph = face->glyph;
    const std::vector<GLubyte> rows = bottomUpRows(glyph->bitmap);
    const auto height = static_cast<GLfloat>(glyph->bitmap.rows);
    advance = static_cast<GLfloat>(glyph->advance.x) / 64.0f;
    glBitmap(static_cast<GLsizei>(glyph->bitmap.width), static_cast<GLsizei>(glyph->bitmap.rows),
             static_cast<GLfloat>(-glyph->bitmap_left),
             height - static_cast<GLfloat>(glyph->bitmap_top), advance, 0.0f,
             rows.empty() ? nullptr : rows.data());
  }
  glEndList();
  return advance;
}

// Glyph rows are packed to single bytes; the textures keep their alignment of 4 (restored when
// this goes).
class GlyphUnpacking {
 public:
  GlyphUnpacking() {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  }
  GlyphUnpacking(const GlyphUnpacking&) = delete;
  GlyphUnpacking& operator=(const GlyphUnpacking&) = delete;
  ~GlyphUnpacking() { glPopClientAttrib(); }
};

// `font` at the font's size, or null when FreeType cannot use it (a colour bitmap face has no
// such size, for one).
FacePtr openFace(FT_Library library, const FontFile& font) {
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library, font.path.c_str(), font.index, &rawFace) != 0) return nullptr;
  FacePtr face(rawFace);
  if (FT_Set_Pixel_Sizes(face.get(), 0, kPixelHeight) != 0) return nullptr;
  return face;
}

// Opens the face and compiles the 96 lists from `base`, their advances into `advances`. False
// when FreeType cannot use the file.
bool compileFont(const FontFile& font, GLuint base, float* advances) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) return false;
  LibraryPtr library(rawLibrary);
  FacePtr face = openFace(library.get(), font);
  if (!face) return false;
  const GlyphUnpacking unpacking;
  for (int i = 0; i < kCharCount; ++i) {
    advances[i] = compileGlyph(face.get(), static_cast<unsigned long>(kFirstChar + i), base + i);
  }
  return true;
}

// The bold face fontconfig ranks best among those that have `code`; nothing when none has it.
std::optional<FontFile> fontWith(char32_t code) {
  PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>("monospace:bold")));
  if (!pattern) return std::nullopt;
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, code);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  const PatternPtr match = bestMatch(pattern.get());
  if (!match) return std::nullopt;
  // fontconfig always offers something: the charset is only one of the things it weighs.
  FcCharSet* has = nullptr;
  if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &has) != FcResultMatch ||
      !FcCharSetHasChar(has, code)) {
    return std::nullopt;
  }
  return fileOf(match.get());
}

}  // namespace

// The characters beyond the 96: their lists, and FreeType with each face opened for them (by
// file; null when FreeType could not use it), kept while the lists live.
struct FontLists::MoreGlyphs {
  LibraryPtr library;
  std::map<std::string, FacePtr> faces;
  std::map<char32_t, Glyph> glyphs;

  ~MoreGlyphs() {
    for (const auto& entry : glyphs) {
      if (entry.second.list != 0) glDeleteLists(entry.second.list, 1);
    }
  }

  FT_Face face(const FontFile& font) {
    const std::string id = font.path + "#" + std::to_string(font.index);
    auto found = faces.find(id);
    if (found == faces.end()) found = faces.emplace(id, openFace(library.get(), font)).first;
    return found->second.get();
  }
};

FontLists::FontLists() = default;

FontLists::FontLists(FontLists&& other) noexcept { *this = std::move(other); }

FontLists& FontLists::operator=(FontLists&& other) noexcept {
  if (this != &other) {
    release();
    base_ = other.base_;
    other.base_ = 0;
    std::copy(std::begin(other.advances_), std::end(other.advances_), std::begin(advances_));
    path_ = std::move(other.path_);
    index_ = other.index_;
    more_ = std::move(other.more_);
  }
  return *this;
}

FontLists::~FontLists() { release(); }

void FontLists::release() {
  if (base_ != 0) glDeleteLists(base_, kCharCount);
  base_ = 0;
  more_.reset();
}

bool FontLists::create(std::string* why) {
  auto fail = [why](std::string reason) {
    if (why != nullptr) *why = std::move(reason);
    return false;
  };
  release();
  const std::optional<FontFile> font = findFont();
  if (!font) {
    return fail(
        "no bold monospace font found, so no text is drawn. Install a font such as "
        "Liberation Mono (Debian package fonts-liberation).");
  }
  const GLuint base = glGenLists(kCharCount);
  if (base == 0) {
    return fail("OpenGL has no room for the font's display lists; no text is drawn.");
  }
  if (!compileFont(*font, base, advances_)) {
    glDeleteLists(base, kCharCount);
    return fail("cannot read the font file " + font->path + ", so no text is drawn. Reinstall it.");
  }
  base_ = base;
  path_ = font->path;
  index_ = font->index;
  return true;
}

FontLists::Glyph FontLists::glyph(char32_t code) const {
  if (!more_) {
    more_ = std::make_unique<MoreGlyphs>();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) more_->library.reset(library);
  }
  const auto known = more_->glyphs.find(code);
  if (known != more_->glyphs.end()) return known->second;

  Glyph made;
  if (more_->library) {
    // The panels' own face first, so that its letters and the others match where it can.
    FontFile font{path_, index_};
    FT_Face face = more_->face(font);
    if (face == nullptr || FT_Get_Char_Index(face, code) == 0) {
      const std::optional<FontFile> other = fontWith(code);
      face = other ? more_->face(*other) : nullptr;
    }
    if (face != nullptr && FT_Get_Char_Index(face, code) != 0) {
      const GLuint list = glGenLists(1);
      if (list != 0) {
        const GlyphUnpacking unpacking;
        made.advance = compileGlyph(face, code, list);
        made.list = list;
      }
    }
  }
  more_->glyphs.emplace(code, made);
  return made;
}

void FontLists::drawUtf8(std::string_view text) const {
  if (base_ == 0) return;
  const GLuint question = base_ + ('?' - kFirstChar);
  for (const char32_t code : text::codePoints(text)) {
    if (code >= static_cast<char32_t>(kFirstChar) &&
        code < static_cast<char32_t>(kFirstChar + kCharCount)) {
      glCallList(base_ + (code - kFirstChar));
    } else if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
      continue;  // control characters: nothing, as printText
    } else if (code == text::kReplacementCharacter) {
      glCallList(question);  // not UTF-8: the '?' that has always stood for it
    } else {
      const Glyph g = glyph(code);
      glCallList(g.list != 0 ? g.list : question);
    }
  }
}

double FontLists::utf8Width(std::string_view text) const {
  if (base_ == 0) return 0.0;
  double width = 0.0;
  for (const char32_t code : text::codePoints(text)) {
    if (code >= static_cast<char32_t>(kFirstChar) &&
        code < static_cast<char32_t>(kFirstChar + kCharCount)) {
      width += advances_[code - kFirstChar];
    } else if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
      continue;
    } else if (code == text::kReplacementCharacter) {
      width += advances_['?' - kFirstChar];
    } else {
      const Glyph g = glyph(code);
      width += g.list != 0 ? g.advance : advances_['?' - kFirstChar];
    }
  }
  return width;
}

void FontLists::printText(const char* format, ...) const {
  if (format == nullptr || base_ == 0) return;
  char text[kBufferSize];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (written <= 0) return;

  // Only the font's own lists may be called: the scene keeps display lists too, and a character
  // outside 32..127 would otherwise address one of them. Such characters (a trailing newline, bytes
  // above 127) draw nothing and do not move the raster position, so they are simply left out.
  const int length = written < kBufferSize ? written : kBufferSize - 1;
  GLubyte codes[kBufferSize];
  int count = 0;
  for (int i = 0; i < length; ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    if (code >= kFirstChar && code < kFirstChar + kCharCount) codes[count++] = code - kFirstChar;
  }
  if (count == 0) return;

  glPushAttrib(GL_LIST_BIT);
  glListBase(base_);
  glCallLists(count, GL_UNSIGNED_BYTE, codes);
  glPopAttrib();
}

void setTextPosition(double x, double y) {
  glRasterPos2d(x, y);
  GLint valid = GL_FALSE;
  glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
  if (valid == GL_TRUE) return;

  GLdouble model[16];
  GLdouble projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Column-major, as GL keeps them: m[column * 4 + row].
  double eye[4];
  double clip[4];
  for (int row = 0; row < 4; ++row)
    eye[row] = model[row] * x + model[4 + row] * y + model[12 + row];
  for (int row = 0; row < 4; ++row) {
    clip[row] = 0.0;
    for (int k = 0; k < 4; ++k) clip[row] += projection[k * 4 + row] * eye[k];
  }
  // Behind the eye, or beyond the near or far plane: there is no place to draw, as before.
  if (clip[3] <= 0.0 || clip[2] < -clip[3] || clip[2] > clip[3]) return;
  const double ndcX = clip[0] / clip[3];
  const double ndcY = clip[1] / clip[3];
  const double windowX = viewport[0] + (ndcX + 1.0) * 0.5 * viewport[2];
  const double windowY = viewport[1] + (ndcY + 1.0) * 0.5 * viewport[3];

  // The same point under a projection shifted to the view's centre: the eye-space position, and
  // so the lit raster colour and the depth, stay those of the real point.
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  GLdouble shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -ndcX, -ndcY, 0, 1};
  glLoadMatrixd(shift);
  glMultMatrixd(projection);
  glMatrixMode(GL_MODELVIEW);
  glRasterPos2d(x, y);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(static_cast<GLenum>(mode));

  glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
  if (valid != GL_TRUE) return;
  GLfloat centre[4];
  glGetFloatv(GL_CURRENT_RASTER_POSITION, centre);
  // An empty bitmap only moves the raster position, and a moved position stays valid outside
  // the view: the glyphs drawn from it are clipped pixel by pixel.
  glBitmap(0, 0, 0.0f, 0.0f, static_cast<GLfloat>(windowX - centre[0]),
           static_cast<GLfloat>(windowY - centre[1]), nullptr);
}

}  // namespace orvane
