/*
 * Creates the editor's native view and keeps its text in step with JavaScript. `initWithBridge`
 * builds the view, copies each stored prop default into the text view, makes the view the editor's
 * delegate, and sets up the debounced change report and the keyboard observers. Each edit runs
 * `textViewDidChange`, which schedules `emitChangeText`; that call counts one report awaiting its
 * echo. A later `setText` from JavaScript uses up one count, and it reloads the editor only when
 * no report was outstanding. Focus requests go through the text view's first-responder calls, and
 * the delegate callbacks then send onFocus and onBlur.
 */
#include "editor/code_editor_view.h"

#include "editor/basic_character_pair.h"
#include "editor/lumenkite_light_theme.h"
#include "editor/prop_numbers.h"
#include "platform/uikit/keyboard.h"

namespace editor {

// `Passkey` is private, so only the class's own members can call this constructor; all wiring
// happens in `initWithBridge`.
CodeEditorView::CodeEditorView(Passkey)
    : uikit::View(uikit::Rect{}),
      textView_(std::make_shared<codeeditor::TextView>()),
      keyboardToolbarView_(std::make_shared<keyboardtools::KeyboardToolbarView>()) {}

CodeEditorView::~CodeEditorView() = default;

std::shared_ptr<CodeEditorView> CodeEditorView::initWithBridge(host::Bridge* bridge) {
  // Steps 1 to 3: the fields' initial values, the editor and the toolbar, a plain view of zero frame.
  auto view = std::make_shared<CodeEditorView>(Passkey{});
  view->bridge_ = bridge;
  codeeditor::TextView& editor = *view->textView_;

  // The outer view starts white, while the editor takes the theme background built for the default
  // size of 14, because `shouldFillBackground_` starts true.
  view->backgroundColor = uikit::Color::white();
  editor.backgroundColor = view->shouldFillBackground_
                               ? makeLightTheme(fontSizeValue(view->fontSize_))->backgroundColor()
                               : uikit::Color::clear();
  view->addSubview(view->textView_);

  // These lines copy the field initialisers into the editor, matching what the prop setters would
  // apply.
  editor.setLineHeightMultiplier(floatingValue(view->lineHeightMultiplier_));
  editor.lineSelectionDisplayType = view->lineSelectionDisplayType_;
  editor.setShowLineNumbers(view->showLineNumbers_);
  editor.showTabs = view->showTabs_;
  editor.showSpaces = view->showSpaces_;
  editor.showPageGuide = view->showPageGuide_;
  editor.pageGuideColumn = integerValue(view->pageGuideColumn_);
  editor.showLineBreaks = view->showLineBreaks_;
  editor.showSoftLineBreaks = view->showSoftLineBreaks_;
  editor.showsVerticalScrollIndicator = view->showsVerticalScrollIndicator_;
  editor.showsHorizontalScrollIndicator = view->showsHorizontalScrollIndicator_;
  editor.setLineWrappingEnabled(view->wrapLines_);

  editor.setDelegate(std::weak_ptr<codeeditor::TextViewDelegate>(view));

  std::weak_ptr<CodeEditorView> weakView = view;
  // The action is emplaced only after `make_shared`, so that it can capture a weak pointer; once
  // the view is gone, a pending report does nothing.
  view->debouncedChangeText_.emplace(kChangeTextInterval, foundation::DispatchQueue::main(), [weakView] {
    if (auto self = weakView.lock()) self->emitChangeText();
  });

  // This matches the default `isEditable_` of true; `setIsEditable` later switches both settings
  // together.
  editor.isAutomaticScrollEnabled = true;
  // Indentation inserts spaces, `tabsWidth_` of them (2 by default).
  editor.setIndentStrategy({codeeditor::IndentStrategy::Kind::space, integerValue(view->tabsWidth_)});
  editor.alwaysBounceVertical = true;

  editor.inputTraits.autocorrectionType = codeeditor::TextAutocorrectionType::no;
  editor.inputTraits.spellCheckingType = codeeditor::TextSpellCheckingType::no;
  editor.inputTraits.autocapitalizationType = codeeditor::TextAutocapitalizationType::none;
  editor.inputTraits.smartDashesType = codeeditor::TextSmartDashesType::no;
  editor.inputTraits.smartQuotesType = codeeditor::TextSmartQuotesType::no;
  editor.inputTraits.smartInsertDeleteType = codeeditor::TextSmartInsertDeleteType::no;

  // `textViewShouldInsertCharacterPair` always answers true, so each of these five pairs is
  // inserted whenever its leading character is typed.
  editor.characterPairs = {
      std::make_shared<BasicCharacterPair>("(", ")"), std::make_shared<BasicCharacterPair>("{", "}"),
      std::make_shared<BasicCharacterPair>("[", "]"), std::make_shared<BasicCharacterPair>("\"", "\""),
      std::make_shared<BasicCharacterPair>("'", "'"),
  };
  editor.characterPairTrailingComponentDeletionMode =
      codeeditor::CharacterPairTrailingComponentDeletionMode::immediatelyFollowingLeadingComponent;

  // The blocks hold the view weakly and end with it, so a released view hears nothing more.
  view->keyboardObservations_.push_back(std::make_unique<NotificationObservation>(
      uikit::keyboardWillChangeFrameNotification, [weakView](const foundation::Notification& notification) {
        if (auto self = weakView.lock()) self->keyboardWillChangeFrame(notification);
      }));
  view->keyboardObservations_.push_back(std::make_unique<NotificationObservation>(
      uikit::keyboardWillHideNotification, [weakView](const foundation::Notification& notification) {
        if (auto self = weakView.lock()) self->keyboardWillHide(notification);
      }));

  editor.setSelectable(true);
  editor.lineSelectionDisplayType = codeeditor::LineSelectionDisplayType::line;
  editor.setClipsToBounds(true);
  return view;
}

std::shared_ptr<CodeEditorView> CodeEditorView::initWithFrame(uikit::Rect) { return nullptr; }

std::shared_ptr<CodeEditorView> CodeEditorView::initWithCoder(const host::Value&) { return nullptr; }

void CodeEditorView::textViewDidChange(codeeditor::TextView&) {
  // `typedSinceRebuildAsked_` is set before the toolbar rebuild so the change is recorded first;
  // `debouncedChangeText_` is always engaged here, because `initWithBridge` emplaces it.
  typedSinceRebuildAsked_ = true;
  rebuildToolbarGroups();
  (*debouncedChangeText_)();
}

void CodeEditorView::emitChangeText() {
  // The count goes up before the event is sent, so that an echo arriving from inside the handler
  // finds it.
  ++updatesPending_;
  if (onChangeText_) onChangeText_(host::Value{{"text", textView_->text()}});
}

void CodeEditorView::setText(std::string value) {
  text_ = std::move(value);
  // Example: typing sends a report and the count becomes 1; the echo brings it to 0 and is not
  // applied. A set with no report outstanding takes 0 to -1, rebuilds from `text_`, and is then
  // clamped back to 0.
  --updatesPending_;
  if (updatesPending_ < 0) {
    // This flag makes `reloadEditorState` build from `text_` rather than from the editor's current
    // text.
    textStateOnItsWay_ = true;
    reloadEditorState();
  }
  if (updatesPending_ < 0) updatesPending_ = 0;
}

void CodeEditorView::sendFocusEvent(const host::EventBlock& slot) {
  // Focus events carry an empty object as their payload.
  if (slot) slot(host::Value::object());
}

void CodeEditorView::blur() { textView_->resignFirstResponder(); }

void CodeEditorView::setAutoFocus(bool value) {
  autoFocus_ = value;
  // False only stores the value; requests already queued by earlier true sets still run.
  if (!value) return;
  // Kept until it has run and never cancelled: every true set asks once.
  foundation::DispatchQueue::main().asyncAfter(kAutoFocusDelay,
                                               [self = std::static_pointer_cast<CodeEditorView>(shared_from_this())] {
                                                 self->textView_->becomeFirstResponder();
                                               });
}

}  // namespace editor
