/*
 * Turns layers into JSON snapshots, with the shape layer adding its path to the base layer's keys.
 */
#include "platform/uikit/layer.h"

#include "platform/uikit/snapshot_json.h"

namespace uikit {

nlohmann::json Layer::snapshot() const {
  // The mask goes through its own virtual snapshot, so a shape-layer mask brings its path along.
  return {{"borderColor", toJson(borderColor)},
          {"borderWidth", borderWidth},
          {"cornerRadius", cornerRadius},
          {"masksToBounds", masksToBounds},
          {"mask", mask ? mask->snapshot() : nlohmann::json()}};
}

nlohmann::json ShapeLayer::snapshot() const {
  auto json = Layer::snapshot();
  json["path"] = path ? toJson(*path) : nlohmann::json();
  return json;
}

}  // namespace uikit
