#pragma once

#include <memory>
#include <string>

namespace uikit {

enum class FontWeight { regular, bold };

// A font of the monospaced system family at a size in points. The family is
// DejaVu Sans Mono, opened through FreeType; the bold weight uses its bold face.
class Font {
 public:
  static Font monospacedSystemFont(double pointSize, FontWeight weight);

  double pointSize() const { return pointSize_; }
  FontWeight weight() const { return weight_; }
  // The face's family and style as FreeType reads them, e.g. "DejaVu Sans Mono Bold";
  // empty when the face file could not be opened (reported once).
  const std::string& fontName() const;

  Font withWeight(FontWeight weight) const { return monospacedSystemFont(pointSize_, weight); }

  bool operator==(const Font& other) const { return pointSize_ == other.pointSize_ && weight_ == other.weight_; }

  struct Face;

 private:
  Font(double pointSize, FontWeight weight, std::shared_ptr<const Face> face)
      : pointSize_(pointSize), weight_(weight), face_(std::move(face)) {}

  double pointSize_;
  FontWeight weight_;
  std::shared_ptr<const Face> face_;
};

}  // namespace uikit
