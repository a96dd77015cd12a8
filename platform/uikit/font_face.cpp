#include "platform/uikit/font_face.h"

#include <ft2build.h>

#include <cstdio>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace uikit {

namespace {

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Unscaled: the layout scales advances itself, so text measures the same at
// every size instead of being rounded to whole pixels of some resolution.
std::int32_t glyphAdvance(FT_Face face, FT_UInt glyph) {
  FT_Fixed advance = 0;
  if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
  return static_cast<std::int32_t>(advance);
}

}  // namespace

// The face is closed before its library.
struct FontFace::Handles {
  std::unique_ptr<FT_LibraryRec_, LibraryCloser> library;
  std::unique_ptr<FT_FaceRec_, FaceCloser> face;
};

FontFace::~FontFace() = default;

std::shared_ptr<const FontFace> FontFace::open(const std::string& path) {
  std::shared_ptr<FontFace> result(new FontFace());
  // Until the file is read: the proportions of a common monospaced face, so
  // that text without its font still takes room.
  result->ascender_ = result->unitsPerEm_ * 4 / 5;
  result->descender_ = -result->unitsPerEm_ / 5;
  result->replacementAdvance_ = result->unitsPerEm_ * 3 / 5;
  auto handles = std::make_unique<Handles>();
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    std::fprintf(stderr, "FreeType could not start; fonts have no face\n");
    return result;
  }
  handles->library.reset(library);
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "Font file %s could not be opened\n", path.c_str());
    return result;
  }
  handles->face.reset(face);

  result->name_ = face->family_name ? face->family_name : "";
  if (face->style_name && std::string(face->style_name) != "Book") {
    result->name_ += std::string(" ") + face->style_name;
  }
  if (face->units_per_EM > 0) result->unitsPerEm_ = face->units_per_EM;
  result->ascender_ = face->ascender;
  result->descender_ = face->descender;
  result->lineGap_ = face->height - (face->ascender - face->descender);
  if (result->lineGap_ < 0) result->lineGap_ = 0;
  result->replacementAdvance_ = glyphAdvance(face, FT_Get_Char_Index(face, 0xFFFD));
  result->handles_ = std::move(handles);
  return result;
}

std::vector<std::int32_t> FontFace::advances(char32_t first, std::size_t count) const {
  std::vector<std::int32_t> result(count, kNoGlyph);
  std::lock_guard guard(lock_);
  if (!handles_) return result;
  FT_Face face = handles_->face.get();
  for (std::size_t i = 0; i < count; ++i) {
    FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(first + i));
    if (glyph != 0) result[i] = glyphAdvance(face, glyph);
  }
  return result;
}

}  // namespace uikit
