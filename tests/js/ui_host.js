// The UI host as a bundle drives it, with the host's own View and InputAccessoryView.
const ui = Host.ui;
const show = (label, value) => console.log(label, JSON.stringify(value));
const throws = (label, f) => {
  try {
    f();
    console.log(label, 'did not throw');
  } catch (e) {
    console.log(label, e.name, e.message);
  }
};

Host.registerRoot('Bramblecourt', async ({rootTag}) => {
  show('config View', ui.getViewManagerConfig('View'));
  show('config InputAccessoryView', ui.getViewManagerConfig('InputAccessoryView'));
  show('config unknown', ui.getViewManagerConfig('Nothing'));

  // root ─┬─ 2 View (height 40, nativeID "header")
  //       ├─ 3 View ─┬─ 4 View (height 10)
  //       │          └─ 5 InputAccessoryView (nativeID "bar") ── 6 View (height 44)
  //       └─ 7 View (height 5)
  ui.createView(2, 'View', rootTag, {height: 40, nativeID: 'header', borderRadius: 3, unknownProp: 1});
  ui.createView(3, 'View', rootTag, {});
  ui.createView(4, 'View', rootTag, {height: 10});
  ui.createView(5, 'InputAccessoryView', rootTag, {nativeID: 'bar'});
  ui.createView(6, 'View', rootTag, {height: 44});
  ui.createView(7, 'View', rootTag, {height: 5});
  ui.setChildren(rootTag, [2, 3, 7]);
  ui.setChildren(3, [4, 5]);
  ui.setChildren(5, [6]);

  throws('unknown component', () => ui.createView(8, 'Nothing', rootTag, {}));
  throws('tag in use', () => ui.createView(2, 'View', rootTag, {}));
  throws('root tag in use', () => ui.createView(rootTag, 'View', rootTag, {}));
  throws('bad tag', () => ui.createView('nine', 'View', rootTag, {}));

  await ui.layout(rootTag, 390);
  for (const tag of [2, 3, 4, 5, 6, 7]) show(`measure ${tag} at 390`, ui.measure(tag));
  await ui.layout(rootTag, 200);
  for (const tag of [3, 6, 7]) show(`measure ${tag} at 200`, ui.measure(tag));
  show('measure root', ui.measure(rootTag));

  // A layout prop lays the root out again at its last width.
  ui.updateView(4, 'View', {height: 20});
  await ui.layout(rootTag, 200);
  show('measure 7 after height 20', ui.measure(7));
  ui.updateView(4, 'View', {height: null});
  await ui.layout(rootTag, 200);
  show('measure 5 after height null', ui.measure(5));

  const header = ui.inspect(2);
  const {x, y, width, height} = header.frame;
  show('inspect 2', {class: header.class, tag: header.tag, nativeID: header.nativeID, frame: [x, y, width, height],
                     subviews: header.subviews});
  show('inspect 5', {class: ui.inspect(5).class, nativeID: ui.inspect(5).nativeID, subviews: ui.inspect(5).subviews});
  ui.updateView(2, 'View', {nativeID: null});
  show('nativeID reset', ui.inspect(2).nativeID);
  ui.updateView(2, 'View', {height: 'tall', nativeID: 7});

  // Removing a view removes its subtree; the tags name nothing afterwards.
  ui.removeView(3);
  for (const tag of [3, 4, 5, 6]) show(`after remove ${tag}`, [ui.measure(tag), ui.inspect(tag)]);
  await ui.layout(rootTag, 200);
  show('measure 7 after remove', ui.measure(7));
  ui.createView(4, 'View', rootTag, {height: 1});  // a removed tag can be used again
  show('tag 4 again', ui.inspect(4).class);

  ui.dispatchViewManagerCommand(2, 'focus', []);
  ui.dispatchViewManagerCommand(99, 'focus', []);
  ui.simulate(2, {type: 'a'});
  ui.simulate(99, {focus: true});
  ui.postKeyboard('willShow', null);
  ui.postKeyboard('willHide', {endFrame: {x: 0, y: 0, width: 1, height: 2}});
  await ui.layout(rootTag, -1).catch((e) => console.log('layout at -1', e.name, e.message));
  await ui.layout(42, 100).catch((e) => console.log('layout of 42', e.name, e.message));
  console.log('done');
});
