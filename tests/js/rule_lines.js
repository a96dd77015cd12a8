// The rule methods from JavaScript with the store's own lines: each line must be
// out before its call settles, so lines and results interleave in call order.
const { VPNManager } = Host.modules;
const show = (label, value) => console.log(`${label}: ${JSON.stringify(value)}`);
async function showRejection(label, promise) {
  try {
    show(`${label} resolved`, await promise);
  } catch (e) {
    console.log(`${label} rejected: code=${e.code} message=${e.message} nativeError=${e.nativeError}`);
  }
}

Host.registerRoot('Bramblecourt', async () => {
  show('toggleBlockRequestUrl', await VPNManager.toggleBlockRequestUrl('https://a.example/'));
  show('toggleBlockRequestUrl', await VPNManager.toggleBlockRequestUrl('https://A.example/'));
  show('getBlockedRequestUrls', await VPNManager.getBlockedRequestUrls());
  show('toggleBlockRequestUrl', await VPNManager.toggleBlockRequestUrl('https://a.example/'));
  show('getBlockedRequestUrls', await VPNManager.getBlockedRequestUrls());

  show('overrideHttp', await VPNManager.overrideHttp('GET', 'https://a.example/', 'HTTP/1.1 204 No Content\r\n\r\n', 'response'));
  show('overrideHttp', await VPNManager.overrideHttp('POST', 'https://b.example/', 'POST / HTTP/1.1\r\n\r\n', 'request'));
  show('getOverrides', await VPNManager.getOverrides());
  show('deleteOverride', await VPNManager.deleteOverride('POST', 'https://b.example/', 'Request'));
  show('getOverrides', await VPNManager.getOverrides());
  show('deleteOverride', await VPNManager.deleteOverride('GET', 'https://a.example/', 'response'));
  show('getOverrides', await VPNManager.getOverrides());

  show('deleteHostGroup', await VPNManager.deleteHostGroup('a.example'));
  show('deleteAppGroup', await VPNManager.deleteAppGroup(['App/1', 'App/2']));
  show('deleteAppGroup', await VPNManager.deleteAppGroup([]));
  await showRejection('deleteAppGroup with a number', VPNManager.deleteAppGroup(['App/1', 7]));
  await showRejection('deleteHostGroup with null', VPNManager.deleteHostGroup(null));
  await showRejection('toggleBlockRequestUrl with null', VPNManager.toggleBlockRequestUrl(null));
  await showRejection('overrideHttp with a null type', VPNManager.overrideHttp('GET', 'u', 'raw', null));
  await showRejection('deleteOverride with a null url', VPNManager.deleteOverride('GET', null, 'request'));

  show('clearDb', await VPNManager.clearDb());
  show('getBlockedRequestUrls after clearDb', await VPNManager.getBlockedRequestUrls());
  Host.exit(0);
});
