// The demo bundle: calls what the native side offers and prints each result.
const { VPNManager } = Host.modules;

function show(label, value) {
  console.log(`${label}: ${value === undefined ? 'undefined' : JSON.stringify(value)}`);
}

async function tunnel() {
  show('isVPNProfileInstalled', await VPNManager.isVPNProfileInstalled());
  show('enableVPN', await VPNManager.enableVPN());
  show('after enableVPN, isVPNRunning', await VPNManager.isVPNRunning());
  show('toggleVPN(false)', await VPNManager.toggleVPN(false));
  show('after toggleVPN(false), isVPNRunning', await VPNManager.isVPNRunning());
  show('isVPNProfileInstalled', await VPNManager.isVPNProfileInstalled());
}

async function localDNS() {
  show('isLocalDNSEnabled', await VPNManager.isLocalDNSEnabled());
  await VPNManager.toggleLocalDNS();
  show('after toggleLocalDNS, isLocalDNSEnabled', await VPNManager.isLocalDNSEnabled());
  await VPNManager.toggleLocalDNS();
  show('after a second toggleLocalDNS, isLocalDNSEnabled', await VPNManager.isLocalDNSEnabled());
}

async function capture() {
  show('enableCapture', await VPNManager.enableCapture());
}

async function certificates() {
  show('createCACertAndKey', await VPNManager.createCACertAndKey());
  show('isCertReady', await VPNManager.isCertReady());
  show('isCertInstalled', await VPNManager.isCertInstalled());
  show('isCertFullyTrusted', await VPNManager.isCertFullyTrusted());
}

async function rules() {
  const url = 'https://ads.example.com/banner.js';
  show(`toggleBlockRequestUrl(${url})`, await VPNManager.toggleBlockRequestUrl(url));
  show('getBlockedRequestUrls', await VPNManager.getBlockedRequestUrls());
  show(`toggleBlockRequestUrl(${url}) again`, await VPNManager.toggleBlockRequestUrl(url));
  show('getBlockedRequestUrls', await VPNManager.getBlockedRequestUrls());
  await VPNManager.overrideHttp('GET', 'https://api.example.com/v1/me', 'GET /v1/me HTTP/1.1\r\nHost: api.example.com\r\n\r\n', 'request');
  await VPNManager.overrideHttp('GET', 'https://api.example.com/v1/me', 'HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n{}', 'response');
  show('getOverrides (request, response)', await VPNManager.getOverrides());
  await VPNManager.deleteOverride('GET', 'https://api.example.com/v1/me', 'request');
  show('after deleteOverride(request), getOverrides', await VPNManager.getOverrides());
  await VPNManager.deleteOverride('GET', 'https://api.example.com/v1/me', 'response');
  show('deleteHostGroup(api.example.com)', await VPNManager.deleteHostGroup('api.example.com'));
  show('deleteAppGroup([curl/8.5.0])', await VPNManager.deleteAppGroup(['curl/8.5.0']));
  show('clearDb', await VPNManager.clearDb());
}

// The native side names each file by the capture dates it holds; the CSV goes
// into the device's Documents directory, the HAR into its temporary directory
// (the HAR export prints its file URL itself).
async function exports() {
  show('exportCsv(null), a CSV of every pair into Documents/', await VPNManager.exportCsv(null));
  show('exportHar(null), a HAR of every pair into tmp/', await VPNManager.exportHar(null));
  show('exportCsvByAgents(["Bramblecourt-Demo/1"]) into Documents/',
       await VPNManager.exportCsvByAgents(['Bramblecourt-Demo/1']));
  show('exportHarByAgents(["Bramblecourt-Demo/1"]) into tmp/',
       await VPNManager.exportHarByAgents(['Bramblecourt-Demo/1']));
}

// Places an editor holding some JSON, types into it as a user would, prints
// each change report and echoes it, taps undo on the keyboard toolbar, and
// blurs it.
async function editor(rootTag) {
  const { ui } = Host;
  const tag = 2;
  const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  let reports = 0;
  ui.createView(tag, 'CodeEditorTextView', rootTag, {
    text: '{\n  "name": "demo",\n  "ok": true\n}',
    height: 240,
    borderRadius: 8,
    useSpecialAccessoryView: true,
    onFocus: (payload) => show('onFocus', payload),
    onBlur: (payload) => show('onBlur', payload),
    onChangeText: (payload) => {
      reports += 1;
      show('onChangeText', payload);
      ui.updateView(tag, 'CodeEditorTextView', { text: payload.text });  // the echo
    },
  });
  ui.setChildren(rootTag, [tag]);
  await ui.layout(rootTag, 390);
  await wait(50);
  show('editor text', ui.inspect(tag).textView.text);
  ui.simulate(tag, { focus: true });
  ui.simulate(tag, { select: [32, 0] });  // after "true"
  for (const key of ',\n"n": 1') {
    ui.simulate(tag, { type: key });
    await wait(20);
  }
  await wait(300);
  show('reports so far', reports);
  ui.simulate(tag, { tap: [0, 0] });
  show('after undo on the toolbar', ui.inspect(tag).textView.text);
  await wait(300);
  ui.dispatchViewManagerCommand(tag, 'blur', []);
  await wait(50);
  show('focused after blur', ui.inspect(tag).textView.isFirstResponder);
  ui.removeView(tag);
}

// An editor placed beside an input-accessory view that carries a native ID:
// search its text, select the second result, then attach that accessory view.
async function searchAndAccessory(rootTag) {
  const ui = Host.ui;
  const editorTag = 101, accessoryTag = 102, buttonTag = 103;
  const text = 'GET /users HTTP/1.1\nHost: api.example.com\nUser-Agent: Demo\n\n{"user": "USER-1", "users": []}';
  const counts = [];
  ui.createView(editorTag, 'CodeEditorTextView', rootTag,
                { text, textType: 'plaintext', onSearchResultChange: (event) => counts.push(event.count) });
  ui.createView(accessoryTag, 'InputAccessoryView', rootTag, { nativeID: 'demoAccessory' });
  ui.createView(buttonTag, 'View', rootTag, { height: 44 });
  ui.setChildren(rootTag, [editorTag, accessoryTag]);
  ui.setChildren(accessoryTag, [buttonTag]);
  const later = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  // The editor takes the text once its state is built off the main thread.
  for (let i = 0; i < 200 && ui.inspect(editorTag).textView.text !== text; ++i) await later(10);

  ui.updateView(editorTag, 'CodeEditorTextView', { searchQuery: 'user' });
  await later(0);  // events reach the bundle after the update
  show('searchQuery "user", onSearchResultChange count', counts[counts.length - 1]);
  ui.updateView(editorTag, 'CodeEditorTextView', { selectedSearchResult: 1 });
  show('selectedSearchResult 1, the editor\'s selection', ui.inspect(editorTag).textView.selectedRange);
  ui.updateView(editorTag, 'CodeEditorTextView', { inputAccessoryViewID: 'demoAccessory' });
  await later(0);  // the host answers the root view later
  show('inputAccessoryViewID "demoAccessory", the editor\'s accessory view',
       ui.inspect(editorTag).textView.inputAccessoryView);
  ui.removeView(editorTag);
  ui.removeView(accessoryTag);
}

const sections = [
  ['Tunnel', tunnel],
  ['Local DNS', localDNS],
  ['Capture', capture],
  ['Certificates', certificates],
  ['Rules and captured pairs', rules],
  ['Exports', exports],
  ['Editor', editor],
  ['Editor search and accessory view', searchAndAccessory],
];

Host.registerRoot('Bramblecourt', async ({ rootTag }) => {
  console.log(`Bramblecourt demo (root tag ${rootTag})`);
  let failed = false;
  for (const [title, run] of sections) {
    console.log(`\n== ${title} ==`);
    try {
      await run(rootTag);
    } catch (error) {
      failed = true;
      console.log(`${title} failed: code=${error.code} message=${error.message}` +
                  (error.nativeError ? ` native=${JSON.stringify(error.nativeError)}` : ''));
    }
  }
  Host.exit(failed ? 1 : 0);
});
