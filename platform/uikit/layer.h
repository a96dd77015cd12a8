#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/uikit/bezier_path.h"
#include "platform/uikit/color.h"

namespace uikit {

// The layer behind a view: what is drawn around and over its contents.
// Main thread only, like its view.
class Layer {
 public:
  virtual ~Layer() = default;

  std::shared_ptr<Layer> mask;  // only the mask's shape matters
  Color borderColor = Color::black();
  double borderWidth = 0;
  double cornerRadius = 0;
  bool masksToBounds = false;

  // {"borderColor", "borderWidth", "cornerRadius", "masksToBounds", "mask"}:
  // the mask is null or the mask layer's own snapshot.
  virtual nlohmann::json snapshot() const;
};

// A layer that is a path, as used for masks.
class ShapeLayer : public Layer {
 public:
  std::optional<BezierPath> path;

  // The layer's keys plus "path": null or {"rect", "roundedCorners": ["topLeft", ...], "cornerRadii"}.
  nlohmann::json snapshot() const override;
};

}  // namespace uikit
