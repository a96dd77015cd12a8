#include "platform/uikit/font.h"

namespace uikit {

Font Font::monospacedSystemFont(double pointSize, FontWeight weight) {
  // Never destroyed: layout and state-building queues may still ask for fonts while the process exits.
  static const auto& regular =
      *new const std::shared_ptr<const FontFace>(FontFace::open("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
  static const auto& bold = *new const std::shared_ptr<const FontFace>(
      FontFace::open("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"));
  return Font(pointSize, weight, weight == FontWeight::bold ? bold : regular);
}

}  // namespace uikit
