// The editor takes the height of its text: laid out in a root at two widths,
// its height follows the text, the width, wrapLines, fontSize,
// showLineNumbers and textBottomInset, and an echoed edit re-measures it
// without another layout call.
const ui = Host.ui;
const editor = 2, below = 3;
let failures = 0;
const check = (label, ok, detail) => {
  console.log(ok ? 'ok' : 'FAILED', label, ok ? '' : JSON.stringify(detail));
  if (!ok) failures++;
};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const heightOf = (tag) => ui.measure(tag).height;
// Polls, 20 ms at a time, for at most five seconds.
const waitFor = async (condition) => {
  for (let waited = 0; waited < 5000 && !condition(); waited += 20) await sleep(20);
  return condition();
};

Host.registerRoot('Bramblecourt', async ({rootTag}) => {
  const update = (props) => ui.updateView(editor, 'CodeEditorTextView', props);
  const layOut = async (width) => {
    await ui.layout(rootTag, width);
    return heightOf(editor);
  };
  ui.createView(editor, 'CodeEditorTextView', rootTag, {
    text: 'short',
    textBottomInset: 0,
    showLineNumbers: false,
    onChangeText: ({text}) => update({text}),  // the echo, as the bundle's state would send it
  });
  ui.createView(below, 'View', rootTag, {height: 10});
  ui.setChildren(rootTag, [editor, below]);

  const oneLine = await layOut(390);
  check('one short line has a height', oneLine > 0, oneLine);
  check('the next view starts below the editor', ui.measure(below).y === oneLine, ui.measure(below));

  const long = 'x'.repeat(200);
  update({text: long});
  const wrapped = await layOut(390);
  check('a long line wraps and is taller', wrapped > oneLine, [oneLine, wrapped]);
  const narrow = await layOut(200);
  check('a narrower width is taller still', narrow > wrapped, [wrapped, narrow]);

  update({wrapLines: false});
  check('unwrapped it is one line high', (await layOut(200)) === oneLine, heightOf(editor));
  update({wrapLines: true});
  check('wrapped again', (await layOut(200)) === narrow, heightOf(editor));

  update({fontSize: 20});
  check('a larger font is taller', (await layOut(200)) > narrow, heightOf(editor));
  update({fontSize: 14});
  check('the font size back', (await layOut(200)) === narrow, heightOf(editor));

  update({showLineNumbers: true});
  const withGutter = await layOut(200);
  check('the gutter narrows the text, which grows taller', withGutter > narrow, [narrow, withGutter]);

  update({textBottomInset: 20});
  const inset = await layOut(200);
  check('the bottom inset adds its height', inset === withGutter + 20, [withGutter, inset]);
  check('the next view follows', ui.measure(below).y === inset, ui.measure(below));

  // An edit typed into the editor is reported, echoed back as the text prop,
  // and the host lays the root out again at its last width by itself. The
  // editor's state is built on another queue: typing waits for it, as a
  // state installed later would replace what was typed.
  check('the editor holds the text', await waitFor(() => ui.inspect(editor).textView.text === long), '');
  ui.simulate(editor, {focus: true});
  ui.simulate(editor, {type: '\nmore\nlines'});
  await waitFor(() => heightOf(editor) !== inset);
  const edited = heightOf(editor);
  check('an echoed edit re-measures without a layout call', edited > inset, [inset, edited]);
  check('at the last width', ui.measure(editor).width === 200, ui.measure(editor));

  console.log(failures ? `${failures} failed` : 'all passed');
  Host.exit(failures ? 1 : 0);
});
