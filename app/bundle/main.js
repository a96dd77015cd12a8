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

async function certificates() {
  show('createCACertAndKey', await VPNManager.createCACertAndKey());
  show('isCertReady', await VPNManager.isCertReady());
  show('isCertInstalled', await VPNManager.isCertInstalled());
  show('isCertFullyTrusted', await VPNManager.isCertFullyTrusted());
}

const sections = [
  ['Local DNS', localDNS],
  ['Capture', capture],
  ['Certificates', certificates],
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
