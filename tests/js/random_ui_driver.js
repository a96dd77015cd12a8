// A seeded random driver of Host.ui, as a careless or hostile bundle could
// call it: views of every kind under tags used again and again, random props
// (values of the wrong kind and values no JSON holds among them), nesting
// with cycles, removals, commands, layouts, user actions and keyboard posts
// in random order, values whose reading throws (revoked proxies, throwing
// traps and getters), and event handlers that call back in. The run must end on
// its own with status 0; what the host prints is not checked.
const seed = @RANDOM_UI_SEED@;
const steps = 600;

let state = seed >>> 0 || 1;
const random = () => {  // xorshift32: the same calls for the same seed
  state ^= state << 13;
  state >>>= 0;
  state ^= state >>> 17;
  state ^= state << 5;
  state >>>= 0;
  return state / 4294967296;
};
const below = (n) => Math.floor(random() * n);
const choose = (list) => list[below(list.length)];
const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const ui = Host.ui;
const components = ['View', 'InputAccessoryView', 'CodeEditorTextView'];
const configs = Object.fromEntries(components.map((name) => [name, ui.getViewManagerConfig(name)]));
const baseProps = {nativeID: 'NSString', height: 'CGFloat', borderRadius: 'CGFloat', borderTopLeftRadius: 'CGFloat'};
const tagPool = Array.from({length: 10}, (_, i) => i + 2);
let rootTag = 1;
const placed = new Map();  // tag -> component, as far as the driver knows

const selfHolding = () => {
  const o = {};
  o.a = o;
  o.b = o;
  return o;
};
const sparse = () => {
  const a = [];
  a.length = 2 ** 32 - 1;
  return a;
};
const nested = (depth) => {
  let v = 0;
  for (let i = 0; i < depth; ++i) v = [v];
  return v;
};
// Reading these runs the bundle's code, which throws.
const boom = () => {
  throw new Error('boom');
};
const revoked = () => {
  const p = Proxy.revocable({}, {});
  p.revoke();
  return p.proxy;
};
const throwing = () => choose([
  revoked(), new Proxy({}, {ownKeys: boom}), new Proxy({a: 1}, {getOwnPropertyDescriptor: boom}),
  new Proxy({a: 1}, {get: boom}), {get a() { return boom(); }}, [1, revoked()], {a: [new Proxy([], {ownKeys: boom})]},
  Object.defineProperty([1, 2], 0, {get: boom}),
]);
const hostile = () => choose([
  undefined, null, NaN, Infinity, -Infinity, 10n, Symbol('s'), () => 1, selfHolding(), sparse(), nested(70),
  nested(10), [1, , 3], {a: {b: [1, 'x']}}, -1, 0, 2.5, 1e300, -0, '', 'x'.repeat(below(40)), '\u{1F600}\n\t\u0000',
  true, false, [], {length: 2 ** 32 - 1}, new Date(0), /re/, [Symbol('in')], {toJSON: () => 1}, new Proxy([1, 2], {}),
  throwing(), throwing(), throwing(),
]);
const badTag = () => choose([0, -1, 2.5, NaN, Infinity, '2', null, undefined, 2 ** 53, {}, Symbol('t')]);
const someTag = () => (random() < 0.08 ? badTag() : random() < 0.1 ? rootTag : choose(tagPool));

const valueFor = (type) => {
  if (random() < 0.25) return hostile();
  switch (type) {
    case 'BOOL':
      return random() < 0.5;
    case 'NSNumber':
    case 'CGFloat':
    case 'double':
      return choose([0, 1, 2, 3, 14, 44, 80, -3, 0.5, 1e6, null]);
    case 'NSString':
      return choose(['', 'json', 'html', 'javascript', 'css', 'bash', 'graphql', 'bar', 'baz', '{"a": [1, 2]}',
                     '<p>hi</p><script>let a = 1;</script>', 'x\n\ty\n', null]);
    default:
      return choose([null, {}, [1], 'x']);
  }
};

// Handlers that answer as a bundle might, and sometimes call back in.
const handler = (tag) => (payload) => {
  try {
    const roll = random();
    if (roll < 0.3 && payload && typeof payload.text === 'string') {
      ui.updateView(tag, 'CodeEditorTextView', {text: payload.text});
    } else if (roll < 0.35) {
      ui.removeView(tag);
      placed.delete(tag);
    } else if (roll < 0.45) {
      ui.simulate(tag, {type: 'z'});
    }
  } catch (e) {
    // a refused call is an answer too
  }
};

const propsFor = (tag, component) => {
  const config = configs[component] || configs.View;
  const types = {...baseProps, ...config.viewProps, ...config.layoutProps};
  const props = {};
  for (let n = below(5); n > 0; --n) {
    const name = choose([...Object.keys(types), ...config.events, 'unknownProp']);
    if (config.events.includes(name)) {
      props[name] = random() < 0.7 ? handler(tag) : valueFor('BOOL');
    } else if (name === 'nativeID' || name === 'inputAccessoryViewID') {
      props[name] = random() < 0.8 ? choose(['bar', 'baz', '']) : valueFor('NSString');
    } else {
      props[name] = valueFor(types[name]);
    }
  }
  if (random() < 0.1) Object.defineProperty(props, choose(Object.keys(types)), {get: boom, enumerable: true});
  return random() < 0.05 ? hostile() : props;
};

const childList = () => {
  if (random() < 0.05) return hostile();
  return Array.from({length: below(5)}, () => (random() < 0.05 ? badTag() : someTag()));
};

const action = () => {
  switch (choose(['text', 'text', 'focus', 'delete', 'select', 'tap', 'pick', 'hostile'])) {
    case 'text':
      return {type: choose(['a', 'ab\n', '\t{', '"', '\u{1F600}', '}\n'])};
    case 'focus':
      return {focus: true};
    case 'delete':
      return {deleteBackward: choose([1, 3, 100, -1, 0.5])};
    case 'select':
      return {select: [below(20) - 2, below(20) - 2]};
    case 'tap':
      return {tap: [below(4) - 1, below(6) - 1]};
    case 'pick':
      return {pick: [below(4) - 1, below(6) - 1, below(4) - 1]};
    default:
      return hostile();
  }
};

const calls = [
  [12, () => {
    const tag = someTag();
    const component = random() < 0.95 ? choose(components) : 'Nothing';
    ui.createView(tag, component, random() < 0.95 ? rootTag : badTag(), propsFor(tag, component));
    placed.set(tag, component);
  }],
  [14, () => {
    const tag = someTag();
    const component = placed.get(tag) || choose(components);
    ui.updateView(tag, component, propsFor(tag, component));
  }],
  [12, () => ui.setChildren(random() < 0.3 ? rootTag : someTag(), childList())],
  [6, () => {
    const tag = someTag();
    ui.removeView(tag);
    placed.delete(tag);
  }],
  [4, () => {
    const config = configs[placed.get(2) ? placed.get(2) : 'CodeEditorTextView'];
    const command = random() < 0.8 ? choose([...config.commands, 'blur']) : 'nothing';
    ui.dispatchViewManagerCommand(someTag(), command, random() < 0.8 ? [] : [hostile()]);
  }],
  [3, () => ui.measure(someTag())],
  [3, () => ui.inspect(someTag())],
  [10, () => ui.simulate(someTag(), action())],
  [3, () => ui.postKeyboard(choose(['willChangeFrame', 'willHide', 'later']),
                            random() < 0.7 ? {endFrame: {x: 0, y: 508, width: 390, height: 336}} : hostile())],
  [2, () => Host.modules.CodeEditorTextViewManager.blur(random() < 0.1 ? throwing() : someTag())],
];
const totalWeight = calls.reduce((sum, [weight]) => sum + weight, 0);
const randomCall = () => {
  let roll = below(totalWeight);
  for (const [weight, call] of calls) {
    if ((roll -= weight) < 0) return call;
  }
  return calls[0][1];
};

Host.registerRoot('Bramblecourt', async (initial) => {
  rootTag = initial.rootTag;
  let refused = 0;
  for (let step = 0; step < steps; ++step) {
    try {
      randomCall()();
    } catch (e) {
      ++refused;
    }
    const roll = random();
    if (roll < 0.06) {
      await ui.layout(rootTag, choose([0, 100, 390, 1024]));
    } else if (roll < 0.08) {
      await wait(choose([0, 10, 250]));  // lets change reports and focus handovers run
    }
  }
  for (const tag of tagPool) ui.removeView(tag);
  await ui.layout(rootTag, 390);
  await wait(250);
  console.log(`random driver, seed ${seed}: ${steps} steps, ${refused} refused`);
  Host.exit(0);
});
