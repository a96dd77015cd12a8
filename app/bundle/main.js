// The demo bundle: calls what the native side offers and prints each result.
const { VPNManager } = Host.modules;

function show(label, value) {
  console.log(`${label}: ${value === undefined ? 'undefined' : JSON.stringify(value)}`);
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

async function rules() {
  const url = 'https://ads.example/banner';
  show(`toggleBlockRequestUrl ${url}`, await VPNManager.toggleBlockRequestUrl(url));
  show('getBlockedRequestUrls', await VPNManager.getBlockedRequestUrls());
  show(`toggleBlockRequestUrl ${url} again`, await VPNManager.toggleBlockRequestUrl(url));
  show('getBlockedRequestUrls', await VPNManager.getBlockedRequestUrls());

  const api = 'https://api.example/v1/items';
  show('overrideHttp response', await VPNManager.overrideHttp(
    'GET', api, 'HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n[]', 'response'));
  show('overrideHttp request', await VPNManager.overrideHttp(
    'POST', api, 'POST /v1/items HTTP/1.1\r\nHost: api.example\r\n\r\n{}', 'request'));
  show('getOverrides (request, response)', await VPNManager.getOverrides());
  show('deleteOverride response', await VPNManager.deleteOverride('GET', api, 'response'));
  show('deleteOverride request', await VPNManager.deleteOverride('POST', api, 'request'));
  show('getOverrides (request, response)', await VPNManager.getOverrides());

  show('deleteHostGroup api.example', await VPNManager.deleteHostGroup('api.example'));
  show('deleteAppGroup ["Demo/1.0"]', await VPNManager.deleteAppGroup(['Demo/1.0']));
  show('clearDb', await VPNManager.clearDb());
}

const sections = [
  ['Local DNS', localDNS],
  ['Capture', capture],
  ['Rules', rules],
];

Host.registerRoot('Bramblecourt', async ({ rootTag }) => {
  console.log(`Bramblecourt demo (root tag ${rootTag})`);
  let failed = false;
  for (const [title, run] of sections) {
    console.log(`\n== ${title} ==`);
    try {
      await run();
    } catch (error) {
      failed = true;
      console.log(`${title} failed: code=${error.code} message=${error.message}` +
                  (error.nativeError ? ` native=${JSON.stringify(error.nativeError)}` : ''));
    }
  }
  Host.exit(failed ? 1 : 0);
});
