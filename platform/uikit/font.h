#pragma once

#include <memory>
#include <string>

#include "platform/uikit/font_face.h"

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
  const std::string& fontName() const { return face_->name(); }
  // The face shared by every font of this family and weight, whatever the size.
  const FontFace& face() const { return *face_; }
  const std::shared_ptr<const FontFace>& sharedFace() const { return face_; }

  // In points at this size: above the baseline, below it (negative), the gap
  // between lines, and their sum.
  double ascender() const { return face_->ascender() * scale(); }
  double descender() const { return face_->descender() * scale(); }
  double leading() const { return face_->lineGap() * scale(); }
  double lineHeight() const { return ascender() - descender() + leading(); }

  Font withWeight(FontWeight weight) const { return monospacedSystemFont(pointSize_, weight); }

  bool operator==(const Font& other) const { return pointSize_ == other.pointSize_ && weight_ == other.weight_; }

 private:
  Font(double pointSize, FontWeight weight, std::shared_ptr<const FontFace> face)
      : pointSize_(pointSize), weight_(weight), face_(std::move(face)) {}
  double scale() const { return pointSize_ / face_->unitsPerEm(); }

  double pointSize_;
  FontWeight weight_;
  std::shared_ptr<const FontFace> face_;
};

}  // namespace uikit
