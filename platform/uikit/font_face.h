#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace uikit {

// One FreeType face of a font file, shared by every font of that face.
// FreeType faces are not thread-safe, so every call into the face takes its
// lock: the threads that measure text take turns.
class FontFace {
 public:
  // Never null: a file that cannot be opened gives a face without glyphs
  // (reported once on standard error), since text still has to be measured.
  static std::shared_ptr<const FontFace> open(const std::string& path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Family and style as FreeType reads them, e.g. "DejaVu Sans Mono Bold"; empty when not open.
  const std::string& name() const { return name_; }

  // Face-wide metrics in font units (hhea): ascender above the baseline
  // (positive), descender below it (negative), gap between lines.
  int unitsPerEm() const { return unitsPerEm_; }
  int ascender() const { return ascender_; }
  int descender() const { return descender_; }
  int lineGap() const { return lineGap_; }

  static constexpr std::int32_t kNoGlyph = -1;
  // Horizontal advances in font units of the glyphs of `count` code points
  // from `first` on, kNoGlyph where the face has no glyph; one lock for all.
  std::vector<std::int32_t> advances(char32_t first, std::size_t count) const;
  // The advance of the glyph drawn for a character the face does not cover:
  // its U+FFFD glyph when it has one, else its missing-glyph box.
  std::int32_t replacementAdvance() const { return replacementAdvance_; }

  struct Handles;

 private:
  FontFace() = default;

  std::string name_;
  int unitsPerEm_ = 2048;
  int ascender_ = 0;
  int descender_ = 0;
  int lineGap_ = 0;
  std::int32_t replacementAdvance_ = 0;
  mutable std::mutex lock_;
  std::unique_ptr<Handles> handles_;  // none when the file could not be opened
};

}  // namespace uikit
