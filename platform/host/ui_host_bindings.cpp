/*
 * Installs the `ui` object on the runtime's host object, whose functions let the bundle create,
 * update, arrange, lay out, inspect and drive views through UIManager. Each binding reads its
 * arguments with the helpers here, using one ValueReader per call. It then either throws a
 * TypeError that names the expected arguments, or forwards the converted values to UIManager or
 * the simulated-user functions. Every installed function holds a shared reference to Bindings, so
 * the bindings live as long as those functions. `alive` is handed to event blocks and checked by
 * layout's completion, which may run later.
 */
#include "platform/host/ui_host_bindings.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/js_event_block.h"
#include "platform/host/js_value_conversion.h"
#include "platform/host/js_value_description.h"
#include "platform/host/simulated_user.h"
#include "platform/host/value_display.h"

namespace host {
namespace {

using Arguments = std::vector<JSValueRef>;

// A tag is a positive whole number that a double holds exactly, so that no
// tag is ever 0 or another value the host keeps for itself.
std::optional<std::int64_t> tagOf(double number) {
  // The negated test also rejects NaN, since every comparison with NaN is false. For example, 0,
  // 1.5 and 2^53 fail, while 1 and 42 pass.
  if (!(number >= 1 && number <= 9'007'199'254'740'991.0) || std::floor(number) != number) return std::nullopt;
  return static_cast<std::int64_t>(number);
}

std::optional<std::int64_t> tagFrom(JSContextRef context, const Arguments& arguments, size_t index) {
  // Only a JavaScript number is taken; a numeric string such as "5" is refused, not converted.
  if (index >= arguments.size() || !JSValueIsNumber(context, arguments[index])) return std::nullopt;
  return tagOf(JSValueToNumber(context, arguments[index], nullptr));
}

// The arguments of one call are read by one reader, on one budget.
std::optional<std::string> textFrom(ValueReader& reader, const Arguments& arguments, size_t index) {
  if (index >= arguments.size()) return std::nullopt;
  // reader.text decides what counts as text; when it gives none, as with a missing argument, the
  // caller fails.
  return reader.text(arguments[index]);
}

// None for a value the conversion refuses; a missing argument is null.
std::optional<Value> valueFrom(ValueReader& reader, const Arguments& arguments, size_t index) {
  // A missing trailing argument reads as null. For example, simulate(tag) gets a null action here,
  // and simulateUserAction then prints its line about actions being objects.
  if (index >= arguments.size()) return Value();
  auto converted = reader.value(arguments[index]);
  // A refused conversion gives none, so the binding throws instead of passing on a partial value.
  if (auto* value = std::get_if<Value>(&converted)) return std::move(*value);
  return std::nullopt;
}

// Undefined, null or an object whose members can be read; a function member
// becomes an event block, and a member whose reading throws a refused value.
std::optional<UIManager::Props> propsFrom(JsRuntime& runtime, const std::weak_ptr<const void>& alive,
                                          ValueReader& reader, const Arguments& arguments, size_t index) {
  JSContextRef context = runtime.context();
  UIManager::Props props;
  // Missing, undefined or null props give an empty list, so createView(tag, name, rootTag) sets no
  // props.
  if (index >= arguments.size() || JSValueIsUndefined(context, arguments[index]) ||
      JSValueIsNull(context, arguments[index])) {
    return props;
  }
  // Arrays are also objects in JavaScript, so they are ruled out explicitly.
  if (!JSValueIsObject(context, arguments[index]) || JSValueIsArray(context, arguments[index])) return std::nullopt;
  JSObjectRef object = JSValueToObject(context, arguments[index], nullptr);
  // A member whose reading throws is still listed, as a refused value that convertProp never sets,
  // so one bad member does not stop the others.
  bool readable = reader.forEachMember(object, [&](const std::string& name, JSValueRef value, JSValueRef thrown) {
    JSObjectRef function =
        !thrown && JSValueIsObject(context, value) ? JSValueToObject(context, value, nullptr) : nullptr;
    if (thrown) {
      props.emplace_back(name, RawProp(RefusedValue{describeThrown(context, thrown)}));
    } else if (function && JSObjectIsFunction(context, function)) {
      // Function members become event blocks tied to the runtime and `alive`; convertProp later
      // accepts them only for an event type.
      props.emplace_back(name, RawProp(makeEventBlock(runtime, function, alive)));
    } else {
      // Whatever reader.value gives becomes the RawProp alternative of the same type.
      props.emplace_back(
          name, std::visit([](auto&& converted) { return RawProp(std::move(converted)); }, reader.value(value)));
    }
  });
  // If forEachMember reports the object unreadable, the whole props argument is invalid.
  if (!readable) return std::nullopt;
  return props;
}

class Bindings : public std::enable_shared_from_this<Bindings> {
 public:
  Bindings(JsRuntime& runtime, UIManager& ui, std::weak_ptr<const void> alive)
      : runtime_(runtime), ui_(ui), alive_(std::move(alive)) {}

  // Called once, after make_shared, because add needs shared_from_this, which cannot work inside
  // the constructor.
  void install() {
    JSContextRef context = runtime_.context();
    object_ = JSObjectMake(context, nullptr, nullptr);
    setProperty(context, runtime_.hostObject(), "ui", object_);  // reachable before the next allocation
    add("getViewManagerConfig", &Bindings::getViewManagerConfig);
    add("createView", &Bindings::createView);
    add("updateView", &Bindings::updateView);
    add("setChildren", &Bindings::setChildren);
    add("removeView", &Bindings::removeView);
    add("dispatchViewManagerCommand", &Bindings::dispatchViewManagerCommand);
    add("layout", &Bindings::layout);
    add("measure", &Bindings::measure);
    add("inspect", &Bindings::inspect);
    add("simulate", &Bindings::simulate);
    add("postKeyboard", &Bindings::postKeyboard);
  }

 private:
  using Method = JSValueRef (Bindings::*)(JSContextRef, const Arguments&, JSValueRef*);

  void add(const char* name, Method method) {
    // The bindings live as long as the functions that use them.
    auto self = shared_from_this();
    setProperty(runtime_.context(), object_, name,
                runtime_.makeFunction(
                    name, [self, method](JSContextRef context, const Arguments& arguments, JSValueRef* exception) {
                      return ((*self).*method)(context, arguments, exception);
                    }));
  }

  // Returns null in every case; the caller sees the TypeError stored in `exception`.
  static JSValueRef fail(JSContextRef context, JSValueRef* exception, const std::string& message) {
    *exception = makeTypeError(context, message);
    return nullptr;
  }

  JSValueRef getViewManagerConfig(JSContextRef context, const Arguments& arguments, JSValueRef*) {
    ValueReader reader(context);
    auto name = textFrom(reader, arguments, 0);
    // A missing or non-text name gives null to JavaScript instead of throwing.
    return toJSValue(context, name ? ui_.viewManagerConfig(*name) : Value());
  }

  JSValueRef createView(JSContextRef context, const Arguments& arguments, JSValueRef* exception) {
    ValueReader reader(context);
    auto tag = tagFrom(context, arguments, 0);
    auto name = textFrom(reader, arguments, 1);
    auto rootTag = tagFrom(context, arguments, 2);
    auto props = propsFrom(runtime_, alive_, reader, arguments, 3);
    // All four arguments are read before the check, so one message covers any bad argument.
    if (!tag || !name || !rootTag || !props) {
      return fail(context, exception, "Host.ui.createView expects (tag, name, rootTag, props)");
    }
    switch (ui_.createView(*tag, *name, *rootTag, *props)) {
      case UIManager::CreateResult::unknownComponent:
        return fail(context, exception, "Host.ui.createView: no component is named \"" + shownText(*name) + "\"");
      case UIManager::CreateResult::tagInUse:
        return fail(context, exception, "Host.ui.createView: tag " + std::to_string(*tag) + " is in use");
      case UIManager::CreateResult::created:
        break;
    }
    return nullptr;
  }

  JSValueRef updateView(JSContextRef context, const Arguments& arguments, JSValueRef* exception) {
    ValueReader reader(context);
    auto tag = tagFrom(context, arguments, 0);
    // The name at index 1 is not read; only the tag and the props reach updateView.
    auto props = propsFrom(runtime_, alive_, reader, arguments, 2);
    if (!tag || !props) return fail(context, exception, "Host.ui.updateView expects (tag, name, props)");
    ui_.updateView(*tag, *props);
    return nullptr;
  }

  JSValueRef setChildren(JSContextRef context, const Arguments& arguments, JSValueRef* exception) {
    ValueReader reader(context);
    auto tag = tagFrom(context, arguments, 0);
    auto children = valueFrom(reader, arguments, 1);
    std::vector<std::int64_t> childTags;
    bool valid = tag && children && children->is_array();
    // When the early checks already failed, the loop walks an empty array, so a missing `children`
    // is never dereferenced. For example, [3, 0] fails at 0, because 0 is not a tag.
    for (const auto& child : valid ? *children : Value::array()) {
      auto childTag = child.is_number() ? tagOf(child.get<double>()) : std::nullopt;
      valid = valid && childTag;
      if (valid) childTags.push_back(*childTag);
    }
    if (!valid) return fail(context, exception, "Host.ui.setChildren expects (tag, [childTag, ...])");
    ui_.setChildren(*tag, childTags);
    return nullptr;
  }

  JSValueRef removeView(JSContextRef context, const Arguments& arguments, JSValueRef* exception) {
    auto tag = tagFrom(context, arguments, 0);
    if (!tag) return fail(context, exception, "Host.ui.removeView expects (tag)");
    ui_.removeView(*tag);
    return nullptr;
  }

  JSValueRef dispatchViewManagerCommand(JSContextRef context, const Arguments& arguments, JSValueRef* exception) {
    ValueReader reader(context);
    auto tag = tagFrom(context, arguments, 0);
    auto command = textFrom(reader, arguments, 1);
    auto args = valueFrom(reader, arguments, 2);
    // A missing or null argument list counts as no arguments, so dispatchViewManagerCommand(tag,
    // "focus") passes an empty array.
    if (args && args->is_null()) args = Value::array();
    if (!tag || !command || !args || !args->is_array()) {
      return fail(context, exception, "Host.ui.dispatchViewManagerCommand expects (tag, commandName, [args])");
    }
    ui_.dispatchViewManagerCommand(*tag, *command, args->get<Array>());
    return nullptr;
  }

  JSValueRef layout(JSContextRef context, const Arguments& arguments, JSValueRef*) {
    JSGlobalContextRef global = runtime_.context();
    JSObjectRef resolve = nullptr;
    JSObjectRef reject = nullptr;
    // The promise is made first so that both the error path and the success path return it; bad
    // input rejects the promise instead of throwing.
    JSObjectRef promise = JSObjectMakeDeferredPromise(global, &resolve, &reject, nullptr);
    auto rootTag = tagFrom(context, arguments, 0);
    // A width that is not a number becomes NaN and fails the isfinite test below.
    double width = arguments.size() > 1 && JSValueIsNumber(context, arguments[1])
                       ? JSValueToNumber(context, arguments[1], nullptr)
                       : NAN;
    std::string problem;
    if (!rootTag || !std::isfinite(width) || width < 0) {
      problem = "Host.ui.layout expects (rootTag, width), a width of 0 or more";
    } else if (!ui_.isRootTag(*rootTag)) {
      problem = "Host.ui.layout: " + std::to_string(*rootTag) + " is not a root tag";
    }
    if (!problem.empty()) {
      JSValueRef error = makeTypeError(context, problem);
      JSObjectCallAsFunction(context, reject, nullptr, 1, &error, nullptr);
      return promise;
    }
    // Held in native memory until the layout is done.
    JSValueProtect(global, resolve);
    JSValueProtect(global, reject);
    // The completion runs later, so it captures the runtime and `alive` and not the call's
    // context; once `alive` has expired it returns without touching the runtime.
    ui_.layout(*rootTag, width, [&runtime = runtime_, alive = alive_, resolve, reject] {
      if (alive.expired()) return;
      JSValueRef result = JSValueMakeUndefined(runtime.context());
      runtime.call(resolve, {result});
      JSValueUnprotect(runtime.context(), resolve);
      // reject is released here as well, since it is never called once the layout has been
      // accepted.
      JSValueUnprotect(runtime.context(), reject);
    });
    return promise;
  }

  JSValueRef measure(JSContextRef context, const Arguments& arguments, JSValueRef*) {
    auto tag = tagFrom(context, arguments, 0);
    auto frame = tag ? ui_.measure(*tag) : std::nullopt;
    // An invalid tag, or a tag whose frame UIManager cannot give, returns null instead of an
    // error.
    if (!frame) return JSValueMakeNull(context);
    return toJSValue(context, Value{{"x", frame->origin.x},
                                    {"y", frame->origin.y},
                                    {"width", frame->size.width},
                                    {"height", frame->size.height}});
  }

  JSValueRef inspect(JSContextRef context, const Arguments& arguments, JSValueRef*) {
    auto tag = tagFrom(context, arguments, 0);
    auto view = tag ? ui_.viewForTag(*tag) : nullptr;
    if (!view) return JSValueMakeNull(context);
    // The device would have run a pending layout pass before showing the view.
    view->layoutIfNeeded();
    return toJSValue(context, Value(view->inspect()));
  }

  JSValueRef simulate(JSContextRef context, const Arguments& arguments, JSValueRef* exception) {
    ValueReader reader(context);
    auto tag = tagFrom(context, arguments, 0);
    auto action = valueFrom(reader, arguments, 1);
    // Only the tag and whether the action converts are checked here; simulateUserAction reports
    // everything else as diagnostic lines.
    if (!tag || !action) return fail(context, exception, "Host.ui.simulate expects (tag, action)");
    simulateUserAction(ui_, *tag, *action);
    return nullptr;
  }

  JSValueRef postKeyboard(JSContextRef context, const Arguments& arguments, JSValueRef* exception) {
    ValueReader reader(context);
    auto kind = textFrom(reader, arguments, 0);
    auto userInfo = valueFrom(reader, arguments, 1);
    // A missing userInfo reads as null and is accepted; the notification is then posted without
    // user information.
    if (!kind || !userInfo) return fail(context, exception, "Host.ui.postKeyboard expects (kind, userInfo)");
    postKeyboardNotification(*kind, *userInfo);
    return nullptr;
  }

  JsRuntime& runtime_;
  UIManager& ui_;
  std::weak_ptr<const void> alive_;
  JSObjectRef object_ = nullptr;  // only while installing; reachable from `Host`
};

}  // namespace

void installUIHost(JsRuntime& runtime, UIManager& ui, std::weak_ptr<const void> alive) {
  // The shared_ptr made here is dropped at once; the functions' closures keep the bindings alive.
  std::make_shared<Bindings>(runtime, ui, std::move(alive))->install();
}

}  // namespace host
