#include "platform/uikit/font.h"

#include <ft2build.h>

#include <cstdio>
#include FT_FREETYPE_H

namespace uikit {

struct Font::Face {
  std::string name;
};

namespace {

constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Opens the face once to learn its name; a missing font file leaves the
// name empty and is reported, since text still has to be drawn somehow.
std::shared_ptr<const Font::Face> openFace(const char* path) {
  auto face = std::make_shared<Font::Face>();
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) {
    std::fprintf(stderr, "FreeType could not start; fonts have no face\n");
    return face;
  }
  std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), path, 0, &rawFace) != 0) {
    std::fprintf(stderr, "Font file %s could not be opened\n", path);
    return face;
  }
  std::unique_ptr<FT_FaceRec_, FaceCloser> owned(rawFace);
  face->name = owned->family_name ? owned->family_name : "";
  if (owned->style_name && std::string(owned->style_name) != "Book") {
    face->name += std::string(" ") + owned->style_name;
  }
  return face;
}

}  // namespace

Font Font::monospacedSystemFont(double pointSize, FontWeight weight) {
  // Never destroyed: layout and state-building queues may still ask for fonts while the process exits.
  static const auto& regular = *new const std::shared_ptr<const Face>(openFace(kRegularPath));
  static const auto& bold = *new const std::shared_ptr<const Face>(openFace(kBoldPath));
  return Font(pointSize, weight, weight == FontWeight::bold ? bold : regular);
}

const std::string& Font::fontName() const { return face_->name; }

}  // namespace uikit
