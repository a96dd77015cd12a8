// The demo bundle: calls what the native side offers and prints what each
// step did: "done", the value it gave, or the failure and its reason.
// scripts/run-demo puts a few captured pairs into the shared database first,
// as the tunnel extension would, and lists the export files afterwards.
const { VPNManager } = Host.modules;

function show(label, value) {
  console.log(`${label}: ${value === undefined ? 'undefined' : JSON.stringify(value)}`);
}

let failedSteps = 0;

// A capture method's rejection carries no code or message of its own: the
// store prints the reason on the line before it.
function reasonOf(error) {
  if (error && error.nativeError) {
    const { domain, code, description } = error.nativeError;
    return `${description} (${domain} ${code})`;
  }
  if (error && error.message) return error.message;
  return 'rejected without a reason of its own (the line above says why, if any)';
}

async function step(label, call) {
  try {
    const value = await call();
    console.log(`${label}: ${value === null || value === undefined ? 'done' : JSON.stringify(value)}`);
    return value;
  } catch (error) {
    failedSteps += 1;
    console.log(`${label}: failed, ${reasonOf(error)}`);
    return undefined;
  }
}

async function tunnel() {
  await step('isVPNProfileInstalled', () => VPNManager.isVPNProfileInstalled());
  await step('enableVPN', () => VPNManager.enableVPN());
  await step('after enableVPN, isVPNRunning', () => VPNManager.isVPNRunning());
  await step('toggleVPN(false)', () => VPNManager.toggleVPN(false));
  await step('after toggleVPN(false), isVPNRunning', () => VPNManager.isVPNRunning());
  await step('isVPNProfileInstalled', () => VPNManager.isVPNProfileInstalled());
}

async function localDNS() {
  await step('isLocalDNSEnabled', () => VPNManager.isLocalDNSEnabled());
  await step('toggleLocalDNS', () => VPNManager.toggleLocalDNS());
  await step('after toggleLocalDNS, isLocalDNSEnabled', () => VPNManager.isLocalDNSEnabled());
  await step('toggleLocalDNS again', () => VPNManager.toggleLocalDNS());
  await step('after a second toggleLocalDNS, isLocalDNSEnabled', () => VPNManager.isLocalDNSEnabled());
}

async function capture() {
  await step('enableCapture', () => VPNManager.enableCapture());
}

async function certificates() {
  await step('createCACertAndKey', () => VPNManager.createCACertAndKey());
  await step('isCertReady', () => VPNManager.isCertReady());
  await step('isCertInstalled', () => VPNManager.isCertInstalled());
  await step('isCertFullyTrusted', () => VPNManager.isCertFullyTrusted());
}

// The native side names each file by the capture dates it holds; the CSV goes
// into the device's Documents directory, the HAR into its temporary directory
// (the HAR export prints its file URL itself). Two exports of one kind whose
// dates fall in the same minutes would share a name, the second replacing the
// first: the weather app's pairs start later than the oldest pair, so here
// every export keeps its own file.
const weatherApp = 'Weather/3.2 CFNetwork/1410.0.3 Darwin/22.6.0';

async function exports() {
  await step('exportCsv(null), a CSV of every pair into Documents/', () => VPNManager.exportCsv(null));
  await step('exportHar(null), a HAR of every pair into tmp/', () => VPNManager.exportHar(null));
  await step(`exportCsvByAgents(["${weatherApp}"]), the weather app's pairs into Documents/`,
             () => VPNManager.exportCsvByAgents([weatherApp]));
  await step(`exportHarByAgents(["${weatherApp}"]), the weather app's pairs into tmp/`,
             () => VPNManager.exportHarByAgents([weatherApp]));
}

// After the exports, so that they hold every captured pair. The store is not
// cleared (clearDb), so the pairs left stay in db.sqlite to look at.
async function rules() {
  const url = 'https://ads.example.com/banner.js';
  await step(`toggleBlockRequestUrl(${url})`, () => VPNManager.toggleBlockRequestUrl(url));
  await step('getBlockedRequestUrls', () => VPNManager.getBlockedRequestUrls());
  await step(`toggleBlockRequestUrl(${url}) again`, () => VPNManager.toggleBlockRequestUrl(url));
  await step('getBlockedRequestUrls', () => VPNManager.getBlockedRequestUrls());
  await step('overrideHttp(request)', () => VPNManager.overrideHttp(
      'GET', 'https://api.example.com/v1/me', 'GET /v1/me HTTP/1.1\r\nHost: api.example.com\r\n\r\n', 'request'));
  await step('overrideHttp(response)', () => VPNManager.overrideHttp(
      'GET', 'https://api.example.com/v1/me', 'HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n{}',
      'response'));
  await step('getOverrides (request, response)', () => VPNManager.getOverrides());
  await step('deleteOverride(request)', () => VPNManager.deleteOverride('GET', 'https://api.example.com/v1/me', 'request'));
  await step('after deleteOverride(request), getOverrides', () => VPNManager.getOverrides());
  await step('deleteOverride(response)',
             () => VPNManager.deleteOverride('GET', 'https://api.example.com/v1/me', 'response'));
  await step('deleteHostGroup(ads.example.com), its one captured pair', () => VPNManager.deleteHostGroup('ads.example.com'));
  await step('deleteAppGroup([curl/8.5.0]), its one captured pair', () => VPNManager.deleteAppGroup(['curl/8.5.0']));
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
  ['Exports of the captured pairs', exports],
  ['Rules and captured pairs', rules],
  ['Editor', editor],
  ['Editor search and accessory view', searchAndAccessory],
];

Host.registerRoot('Bramblecourt', async ({ rootTag }) => {
  console.log(`Bramblecourt demo (root tag ${rootTag})`);
  for (const [title, run] of sections) {
    console.log(`\n== ${title} ==`);
    try {
      await run(rootTag);
    } catch (error) {
      failedSteps += 1;
      console.log(`${title} failed: ${error && error.stack ? `${error}\n${error.stack}` : reasonOf(error)}`);
    }
  }
  console.log(failedSteps === 0 ? '\nEvery step was done.' : `\n${failedSteps} step(s) failed.`);
  Host.exit(failedSteps === 0 ? 0 : 1);
});
