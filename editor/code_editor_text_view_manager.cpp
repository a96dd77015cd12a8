/*
 * Builds the table through which the host drives the editor component, and carries out the
 * component's `blur` command. `exportEntries` maps each prop to a `CodeEditorView` setter with its
 * default, lists the event slots and the `blur` method, and then appends the shadow view's layout
 * props. `view` and `shadowView` are the factories the host calls for new views and layout nodes.
 * `blur` hops to the main queue, where `resignEditorForTag` checks the tag with `tagOf`, then
 * finds the view through the bridge's UI manager and makes it resign focus.
 */
#include "editor/code_editor_text_view_manager.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "editor/code_editor_shadow_view.h"
#include "editor/code_editor_view.h"
#include "platform/host/bridge.h"

namespace editor {
namespace {

using host::managerMethod;
using host::Value;
using host::viewProp;
using View = CodeEditorView;

// The host type name shared by every event-slot prop below.
constexpr const char* kEvent = "RCTBubblingEventBlock";

// A tag sent as a number: a positive whole number a double holds exactly, as
// the host accepts; none for anything else.
std::optional<std::int64_t> tagOf(double node) {
  constexpr double largestTag = 9'007'199'254'740'991.0;  // 2^53 - 1
  // NaN fails both comparisons, so the negated test rejects it as well. For example, 7.0 gives 7,
  // while 7.5, 0, -3 and 2^53 give none.
  if (!(node >= 1 && node <= largestTag) || std::floor(node) != node) return std::nullopt;
  return static_cast<std::int64_t>(node);
}

}  // namespace

std::vector<host::ExportEntry> CodeEditorTextViewManager::exportEntries() const {
  // Each default here equals the matching field initialiser in `CodeEditorView`;
  // `selectedSearchResult` has none, like its empty optional field.
  std::vector<host::ExportEntry> entries{
      viewProp("showLineNumbers", "BOOL", &View::setShowLineNumbers, true),
      viewProp("showPageGuide", "BOOL", &View::setShowPageGuide, false),
      viewProp("pageGuideColumn", "NSNumber", &View::setPageGuideColumn, Value(80)),
      viewProp("showTabs", "BOOL", &View::setShowTabs, false),
      viewProp("showSpaces", "BOOL", &View::setShowSpaces, false),
      viewProp("showLineBreaks", "BOOL", &View::setShowLineBreaks, false),
      viewProp("showSoftLineBreaks", "BOOL", &View::setShowSoftLineBreaks, false),
      viewProp("showsHorizontalScrollIndicator", "BOOL", &View::setShowsHorizontalScrollIndicator, false),
      viewProp("showsVerticalScrollIndicator", "BOOL", &View::setShowsVerticalScrollIndicator, false),
      viewProp("isEditable", "BOOL", &View::setIsEditable, true),
      viewProp("scrollEnabled", "BOOL", &View::setScrollEnabled, true),
      viewProp("wrapLines", "BOOL", &View::setWrapLines, true),
      viewProp("shouldFillBackground", "BOOL", &View::setShouldFillBackground, true),
      viewProp("useSpecialAccessoryView", "BOOL", &View::setUseSpecialAccessoryView, false),
      viewProp("autoFocus", "BOOL", &View::setAutoFocus, false),
      viewProp("lineHeightMultiplier", "NSNumber", &View::setLineHeightMultiplier, Value(1.0)),
      viewProp("text", "NSString", &View::setText, std::string()),
      viewProp("searchQuery", "NSString", &View::setSearchQuery, std::string()),
      viewProp("textType", "NSString", &View::setTextType, std::string("json")),
      viewProp("selectedSearchResult", "NSNumber", &View::setSelectedSearchResult),
      viewProp("textBottomInset", "NSNumber", &View::setTextBottomInset, Value(0)),
      viewProp("fontSize", "NSNumber", &View::setFontSize, Value(14)),
      viewProp("tabsWidth", "NSNumber", &View::setTabsWidth, Value(2)),
      viewProp("inputAccessoryViewID", "NSString", &View::setInputAccessoryViewID, std::string()),
      viewProp("onChangeText", kEvent, &View::setOnChangeText),
      managerMethod("", "blur:(nonnull NSNumber *)node", false, &CodeEditorTextViewManager::blur),
      viewProp("onSearchResultChange", kEvent, &View::setOnSearchResultChange),
      viewProp("onFocus", kEvent, &View::setOnFocus),
      viewProp("onBlur", kEvent, &View::setOnBlur),
  };
  // The shadow view's layout props come after all of the view's own entries.
  for (auto& entry : CodeEditorShadowView::layoutPropEntries()) entries.push_back(std::move(entry));
  return entries;
}

// `bridge()` may be null here; the view stores it as it is, and every later user of it checks for
// null first.
std::shared_ptr<uikit::View> CodeEditorTextViewManager::view() { return CodeEditorView::initWithBridge(bridge()); }

std::shared_ptr<host::ShadowView> CodeEditorTextViewManager::shadowView() {
  return std::make_shared<CodeEditorShadowView>();
}

void CodeEditorTextViewManager::blurOnMainQueue(double node) {
  // The manager lives as long as its bridge's UI manager, which the item
  // checks first, so the item never reaches a manager that is gone.
  host::UIManager* uiManager = bridge() ? bridge()->uiManager() : nullptr;
  // With no UI manager this pointer stays empty, so `expired()` is true and the queued item does
  // nothing.
  std::weak_ptr<host::UIManager> weakUIManager;
  if (uiManager) weakUIManager = uiManager->weak_from_this();
  // The raw `double` is captured and checked only on the main queue, by `resignEditorForTag`.
  foundation::DispatchQueue::main().async([this, node, weakUIManager] {
    if (weakUIManager.expired()) return;
    resignEditorForTag(node);
  });
}

void CodeEditorTextViewManager::resignEditorForTag(double node) {
  host::Bridge* bridge = this->bridge();
  if (!bridge) return;
  host::UIManager* uiManager = bridge->uiManager();
  if (!uiManager) return;
  // Any tag that is not a whole number from 1 to 2^53-1 stops here without touching the registry.
  std::optional<std::int64_t> tag = tagOf(node);
  if (!tag) return;
  // A view of another class under the same tag casts to null and is skipped.
  auto view = std::dynamic_pointer_cast<CodeEditorView>(uiManager->viewForTag(*tag));
  if (!view) return;
  view->blur();
}

}  // namespace editor
