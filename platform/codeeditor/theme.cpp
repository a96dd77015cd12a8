/*
 * The gutter hairline width is one over the simulated screenScale (2 by default, giving 0.5), or 1
 * when that scale is not positive.
 */
#include "platform/codeeditor/theme.h"

#include "platform/foundation/simulated_device.h"

namespace codeeditor {

double Theme::gutterHairlineWidth() const {
  double scale = foundation::SimulatedDevice::setting<double>("screenScale", 2.0);
  return scale > 0 ? 1.0 / scale : 1.0;
}

}  // namespace codeeditor
