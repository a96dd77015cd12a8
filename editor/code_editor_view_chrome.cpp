/*
 * Handles the view's corner radii and its layout pass. Each corner setter stores its radius and
 * then rebuilds the layer mask from the current bounds. `layoutEditor` sizes the text view to the
 * bounds and rebuilds the mask, so the mask follows size changes; it also sets the border and the
 * editor's selection colours.
 */
#include <algorithm>

#include "editor/code_editor_view.h"

namespace editor {

double CodeEditorView::borderRadius() const {
  // Example: radii of 4, 0, 8 and 0 give 8.
  return std::max({borderTopLeftRadius_, borderTopRightRadius_, borderBottomLeftRadius_, borderBottomRightRadius_});
}

// Each of these calls rebuilds the mask, so a uniform radius builds it four times.
void CodeEditorView::setBorderRadius(double radius) {
  setBorderTopLeftRadius(radius);
  setBorderTopRightRadius(radius);
  setBorderBottomLeftRadius(radius);
  setBorderBottomRightRadius(radius);
}

void CodeEditorView::storeCornerRadius(double& corner, double radius) {
  corner = radius;
  layer().mask = cornerMask();
}

std::shared_ptr<uikit::ShapeLayer> CodeEditorView::cornerMask() const {
  // Example: top-left 4 and bottom-right 10 round only those two corners, both with radius 10; all
  // zeros leave a plain rectangle.
  unsigned corners = 0;
  if (borderTopLeftRadius_ > 0) corners |= uikit::rectCornerTopLeft;
  if (borderTopRightRadius_ > 0) corners |= uikit::rectCornerTopRight;
  if (borderBottomLeftRadius_ > 0) corners |= uikit::rectCornerBottomLeft;
  if (borderBottomRightRadius_ > 0) corners |= uikit::rectCornerBottomRight;
  double radius = borderRadius();
  auto mask = std::make_shared<uikit::ShapeLayer>();
  mask->path = uikit::BezierPath::withRoundedRect(bounds(), corners, {radius, radius});
  return mask;
}

void CodeEditorView::layoutEditor() {
  textView_->setFrame(bounds());
  // A mask built by a corner setter before this used the bounds of that moment, which are zero at
  // construction.
  layer().mask = cornerMask();
  layer().borderColor = uikit::Color::genericRGB(0, 0, 0, 0.16);
  layer().borderWidth = 0.5;
  layer().cornerRadius = borderRadius();
  textView_->insertionPointColor = uikit::Color::systemBlue();
  textView_->selectionHighlightColor = uikit::Color::systemBlue().withAlphaComponent(0.2);
  textView_->selectionBarColor = uikit::Color::systemBlue();
}

}  // namespace editor
