// The editor component as a bundle uses it: placed with props, typed into,
// its reports echoed, its toolbar tapped, blurred, and read back through inspect.
const ui = Host.ui;
const show = (label, value) => console.log(label, JSON.stringify(value));
const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// A state is built off the main thread: wait for what it shows, not for a fixed time.
const until = async (condition) => {
  for (let waited = 0; waited < 10000 && !condition(); waited += 10) await wait(10);
};
const pick = (object, keys) => Object.fromEntries(keys.map((key) => [key, object[key]]));
const editorOf = (tag) => ui.inspect(tag).textView;

Host.registerRoot('Bramblecourt', async ({rootTag}) => {
  show('config', ui.getViewManagerConfig('CodeEditorTextView'));

  // Every report is answered with one `text` set, as the component asks.
  const events = [];
  const payloadKeys = new Set();
  const record = (name) => (payload) => events.push(`${name} ${JSON.stringify(payload)}`);
  const echo = (tag) => (payload) => {
    record('change')(payload);
    payloadKeys.add(JSON.stringify(Object.keys(payload)));
    ui.updateView(tag, 'CodeEditorTextView', {text: payload.text});
  };
  const flush = (label) => {
    show(label, events);
    events.length = 0;
  };
  const typeSlowly = async (tag, text) => {
    for (const key of text) {
      ui.simulate(tag, {type: key});
      await wait(30);
    }
  };

  ui.createView(2, 'CodeEditorTextView', rootTag, {
    text: '{"a": 1}',
    height: 200,
    borderRadius: 12,
    onFocus: record('focus'),
    onBlur: record('blur'),
    onChangeText: echo(2),
  });
  ui.createView(3, 'View', rootTag, {height: 10});
  ui.createView(4, 'CodeEditorTextView', rootTag, {height: 100});
  ui.setChildren(rootTag, [2, 3, 4]);

  // Defaults, then every prop of the table set once.
  const defaults = ui.inspect(4);
  show('defaults', pick(defaults, ['showLineNumbers', 'pageGuideColumn', 'tabsWidth', 'lineHeightMultiplier',
                                   'textType', 'fontSize', 'selectedSearchResult', 'updatesPending']));
  ui.updateView(4, 'CodeEditorTextView', {
    showLineNumbers: false, showPageGuide: true, pageGuideColumn: 80.9, showTabs: true, showSpaces: true,
    showLineBreaks: true, showSoftLineBreaks: true, showsHorizontalScrollIndicator: true,
    showsVerticalScrollIndicator: true, isEditable: false, scrollEnabled: false, wrapLines: false,
    shouldFillBackground: false, lineHeightMultiplier: 1.5, textBottomInset: 20, tabsWidth: 4, fontSize: 18,
  });
  show('props stored', pick(ui.inspect(4), ['pageGuideColumn', 'tabsWidth', 'fontSize', 'backgroundColor']));
  show('props applied', pick(editorOf(4), [
    'showLineNumbers', 'showPageGuide', 'pageGuideColumn', 'showTabs', 'showSpaces', 'showLineBreaks',
    'showSoftLineBreaks', 'showsHorizontalScrollIndicator', 'showsVerticalScrollIndicator', 'isEditable',
    'isAutomaticScrollEnabled', 'isScrollEnabled', 'isLineWrappingEnabled', 'backgroundColor',
    'lineHeightMultiplier', 'textContainerInset', 'indentStrategy']));
  ui.updateView(4, 'CodeEditorTextView', {pageGuideColumn: null, tabsWidth: 'wide'});
  show('reset and refused', [editorOf(4).pageGuideColumn, editorOf(4).indentStrategy]);

  // The chrome, after the layout pass.
  await ui.layout(rootTag, 390);
  show('measure', ui.measure(2));
  const placed = ui.inspect(2);
  show('layer', placed.layer);
  show('editor frame and colours', pick(placed.textView, ['frame', 'insertionPointColor', 'selectionBarColor',
                                                          'selectionHighlightColor', 'clipsToBounds']));

  // Focus, typing, the one report after the burst, and its echo.
  await until(() => editorOf(2).text === '{"a": 1}');
  show('installed', editorOf(2).text);
  ui.simulate(2, {focus: true});
  ui.simulate(2, {select: [8, 0]});
  await typeSlowly(2, '\n"b": [2');
  show('toolbar undo enabled', ui.inspect(2).keyboardToolbarView.groups[0].items[0].isEnabled);
  await wait(400);
  flush('after typing');
  show('in step after the echo', [ui.inspect(2).updatesPending, editorOf(2).text]);
  show('insets with the keyboard up', [editorOf(2).contentInset, editorOf(4).contentInset]);

  // Undo from the toolbar: the typed run goes in one step, the return key in another.
  ui.simulate(2, {tap: [0, 0]});
  show('after undo', [editorOf(2).text, editorOf(2).canUndo, editorOf(2).canRedo]);
  show('toolbar redo enabled', ui.inspect(2).keyboardToolbarView.groups[0].items[1].isEnabled);
  await wait(300);
  ui.simulate(2, {pick: [1, 0, 4]});
  await wait(300);
  flush('after undo and a picked brace');

  // A set with no report outstanding is applied.
  ui.updateView(2, 'CodeEditorTextView', {text: '{}'});
  await until(() => editorOf(2).text === '{}');
  show('applied', [ui.inspect(2).updatesPending, editorOf(2).text, editorOf(2).canUndo]);

  // A controlled component answers each report whose text differs from the
  // one it set last. One call of several keys, and two keys followed by a main
  // thread busy past the interval, are one report each, so its next file shows.
  let controlled = '{}';
  const reports = [];
  ui.updateView(2, 'CodeEditorTextView', {
    onChangeText: ({text}) => {
      reports.push(text);
      if (text === controlled) return;
      controlled = text;
      ui.updateView(2, 'CodeEditorTextView', {text});
    },
  });
  ui.simulate(2, {select: [1, 0]});
  ui.simulate(2, {type: '123'});
  await wait(400);
  ui.simulate(2, {type: '4'});
  ui.simulate(2, {type: '5'});
  for (const end = Date.now() + 300; Date.now() < end;);
  await wait(400);
  show('controlled reports', reports);
  ui.updateView(2, 'CodeEditorTextView', {text: '[]'});
  // Its state is built off the main thread; a swallowed set never shows.
  for (let waited = 0; editorOf(2).text !== '[]' && waited < 5000; waited += 10) await wait(10);
  show('a new file', [ui.inspect(2).updatesPending, editorOf(2).text]);

  // blur: through the command, twice; for an unmounted tag; for another component.
  ui.createView(5, 'CodeEditorTextView', rootTag, {});
  ui.removeView(5);
  ui.dispatchViewManagerCommand(2, 'blur', []);
  ui.dispatchViewManagerCommand(2, 'blur', []);
  ui.dispatchViewManagerCommand(5, 'blur', []);
  Host.modules.CodeEditorTextViewManager.blur(3);
  Host.modules.CodeEditorTextViewManager.blur(5);
  await wait(50);
  flush('after blur');
  show('focused', [ui.inspect(2).textView.isFirstResponder, editorOf(2).contentInset]);

  // The keyboard's notifications reach every editor, whoever is focused.
  ui.postKeyboard('willChangeFrame', {endFrame: {x: 0, y: 508, width: 390, height: 336}});
  show('keyboard 336', [editorOf(2).contentInset, editorOf(4).scrollIndicatorInsets]);
  ui.postKeyboard('willChangeFrame', {});
  ui.postKeyboard('willChangeFrame', {endFrame: 'tall'});
  show('no end frame', editorOf(2).contentInset);
  ui.postKeyboard('willHide', null);
  show('hidden', [editorOf(2).contentInset, editorOf(4).scrollIndicatorInsets]);

  // autoFocus asks once, a fifth of a second later.
  ui.updateView(4, 'CodeEditorTextView', {isEditable: true, onFocus: record('focus 4'), autoFocus: true});
  await wait(300);
  flush('after autoFocus');
  show('change payload keys', [...payloadKeys]);
  console.log('done');
});
