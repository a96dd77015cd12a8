#include "platform/uikit/font.h"

namespace uikit {

Font Font::monospacedSystemFont(double pointSize, FontWeight weight) {
  static const auto regular = FontFace::open("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
  static const auto bold = FontFace::open("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf");
  return Font(pointSize, weight, weight == FontWeight::bold ? bold : regular);
}

}  // namespace uikit
