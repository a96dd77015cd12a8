// Search and input accessory views of an editor placed by a bundle, through Host.ui.
const ui = Host.ui;
const show = (label, value) => console.log(label, JSON.stringify(value));
const later = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const counts = [];

// The text reaches the editor once its state is built off the main thread.
async function untilText(tag, text) {
  for (let i = 0; i < 1000 && ui.inspect(tag).textView.text !== text; ++i) await later(10);
  return ui.inspect(tag).textView.text === text;
}

function accessory(tag) {
  const {inputAccessoryView, inputViewsReloads} = ui.inspect(tag).textView;
  return {inputAccessoryView, inputViewsReloads};
}

Host.registerRoot('Bramblecourt', async ({rootTag}) => {
  // root ─┬─ 2 CodeEditorTextView
  //       ├─ 3 InputAccessoryView "bar" ── 4 View
  //       └─ 5 View "plain"
  const text = 'Find me, FIND me, find ME';
  ui.createView(2, 'CodeEditorTextView', rootTag,
                {text, textType: 'plaintext', onSearchResultChange: (event) => counts.push(event.count)});
  ui.createView(3, 'InputAccessoryView', rootTag, {nativeID: 'bar'});
  ui.createView(4, 'View', rootTag, {height: 44});
  ui.createView(5, 'View', rootTag, {nativeID: 'plain'});
  ui.setChildren(rootTag, [2, 3, 5]);
  ui.setChildren(3, [4]);
  show('text arrived', await untilText(2, text));

  ui.updateView(2, 'CodeEditorTextView', {searchQuery: 'find'});
  await later(0);
  show('counts', counts);
  show('highlighted', ui.inspect(2).textView.highlightedRanges.map(({range}) => [range.location, range.length]));
  ui.updateView(2, 'CodeEditorTextView', {selectedSearchResult: 1});
  show('selected', ui.inspect(2).textView.selectedRange);
  ui.updateView(2, 'CodeEditorTextView', {searchQuery: ''});
  await later(0);
  show('counts after an empty query', counts);

  for (const id of ['nobody', 'plain']) {
    ui.updateView(2, 'CodeEditorTextView', {inputAccessoryViewID: id});
    await later(0);
    show(`accessory for ${id}`, accessory(2));
  }
  ui.updateView(2, 'CodeEditorTextView', {inputAccessoryViewID: 'bar'});
  await later(0);
  show('accessory for bar', accessory(2));

  // The lookup answers later, so it wins over the toolbar set in the same update.
  ui.updateView(2, 'CodeEditorTextView', {inputAccessoryViewID: 'bar', useSpecialAccessoryView: true});
  show('toolbar at once', accessory(2));
  await later(0);
  show('after the lookup', accessory(2));
  ui.updateView(2, 'CodeEditorTextView', {useSpecialAccessoryView: true});
  show('toolbar set last', accessory(2));
  ui.updateView(2, 'CodeEditorTextView', {useSpecialAccessoryView: false});
  show('toolbar after false', accessory(2));
  Host.exit(0);
});
