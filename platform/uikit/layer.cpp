#include "platform/uikit/layer.h"

#include "platform/uikit/snapshot_json.h"

namespace uikit {

nlohmann::ordered_json Layer::snapshot() const {
  return {{"borderColor", toJson(borderColor)},
          {"borderWidth", borderWidth},
          {"cornerRadius", cornerRadius},
          {"masksToBounds", masksToBounds},
          {"mask", mask ? mask->snapshot() : nlohmann::ordered_json()}};
}

nlohmann::ordered_json ShapeLayer::snapshot() const {
  auto json = Layer::snapshot();
  json["path"] = path ? toJson(*path) : nlohmann::ordered_json();
  return json;
}

}  // namespace uikit
