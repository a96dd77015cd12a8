// The rule methods through the host: results, and what null or non-text arguments do.
const V = Host.modules.VPNManager;
function check(ok, what) {
  if (!ok) { console.error('FAILED:', what); Host.exit(1); }
}
async function rejects(promise) {
  try { await promise; return false; } catch (e) { return e.code === null && e.message === null && e.nativeError === null; }
}
Host.registerRoot('Bramblecourt', async () => {
  check(await V.toggleBlockRequestUrl('https://a/') === true, 'first toggle blocks');
  check(JSON.stringify(await V.getBlockedRequestUrls()) === '["https://a/"]', 'the URL is listed');
  check(await V.toggleBlockRequestUrl('https://a/') === false, 'second toggle unblocks');
  check(await V.overrideHttp('GET', 'u', 'raw', 'request') === null, 'override resolves with null');
  check(JSON.stringify(await V.getOverrides()) === '[["GET u"],[]]', 'overrides are listed by type');
  check(await rejects(V.toggleBlockRequestUrl(null)), 'null URL rejects plainly');
  check(await rejects(V.deleteHostGroup(null)), 'null host rejects');
  check(await rejects(V.overrideHttp('GET', null, 'raw', 'request')), 'a null override argument rejects');
  check(await rejects(V.deleteOverride('GET', 'u', null)), 'a null delete argument rejects');
  check(await rejects(V.deleteAppGroup(null)), 'a null list rejects');
  check(await rejects(V.deleteAppGroup([1, 2])), 'a list of numbers rejects');
  check(await V.deleteAppGroup([]) === null, 'an empty list resolves');
  check(await V.clearDb() === null, 'clear resolves');
  check(JSON.stringify(await V.getOverrides()) === '[["GET u"],[]]', 'clearing keeps the rules');
  Host.exit(0);
});
