/*
 * Builds the base export table every component takes, and maps a module name to the component it
 * places. Each prop entry pairs a name and exported type text with a setter closure. The closure
 * reads the `PropValue` variant and falls back to a default when the variant holds another type.
 */
#include "platform/host/view_manager.h"

namespace host {
namespace {

using RadiusSetter = void (BorderRadiusView::*)(double);

// Makes a view prop for one border radius from a member pointer into `BorderRadiusView`, so one
// helper serves all five radii. A view that is not a `BorderRadiusView` is left untouched, and a
// value that is not a double sets 0.
ExportEntry radius(const char* name, RadiusSetter setter) {
  return ViewPropEntry{name, "CGFloat", [setter](uikit::View& view, const PropValue& value) {
                         auto* target = dynamic_cast<BorderRadiusView*>(&view);
                         if (!target) return;
                         const double* given = std::get_if<double>(&value);
                         (target->*setter)(given ? *given : 0.0);
                       }};
}

}  // namespace

std::vector<ExportEntry> ViewManager::baseExportEntries() {
  return {
      ViewPropEntry{"nativeID", "NSString",
                    [](uikit::View& view, const PropValue& value) {
                      // A value that is not a string, such as null, clears `nativeID` to an empty
                      // string.
                      const auto* text = std::get_if<std::string>(&value);
                      view.nativeID = text ? *text : std::string();
                    }},
      LayoutPropEntry{"height", "CGFloat",
                      [](ShadowView& node, const PropValue& value) {
                        const double* given = std::get_if<double>(&value);
                        // A value that is not a number clears the height to none, not to zero, so
                        // the layout node is left with no height set.
                        node.height = given ? std::optional<double>(*given) : std::nullopt;
                      }},
      radius("borderRadius", &BorderRadiusView::setBorderRadius),
      radius("borderTopLeftRadius", &BorderRadiusView::setBorderTopLeftRadius),
      radius("borderTopRightRadius", &BorderRadiusView::setBorderTopRightRadius),
      radius("borderBottomLeftRadius", &BorderRadiusView::setBorderBottomLeftRadius),
      radius("borderBottomRightRadius", &BorderRadiusView::setBorderBottomRightRadius),
  };
}

std::string componentNameForModule(const std::string& moduleName) {
  constexpr std::string_view suffix = "Manager";
  // The strict size check keeps a module named exactly "Manager" from mapping to an empty name;
  // that name is returned unchanged.
  if (moduleName.size() > suffix.size() && moduleName.ends_with(suffix)) {
    return moduleName.substr(0, moduleName.size() - suffix.size());
  }
  return moduleName;
}

}  // namespace host
