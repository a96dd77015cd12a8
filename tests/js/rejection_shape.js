// Calls that the host refuses reject with an Error that has no code, and a
// message naming the method; missing names are TypeErrors.
const { VPNManager } = Host.modules;
function check(ok, what) {
  if (!ok) { console.error('FAILED:', what); Host.exit(1); }
}
Host.registerRoot('Bramblecourt', async () => {
  try {
    await VPNManager.isLocalDNSEnabled('extra');
    check(false, 'an extra argument resolved');
  } catch (e) {
    check(e instanceof Error, 'rejection is an Error');
    check(e.code === null && e.userInfo === null && e.nativeError === null, 'no code, user info or native error');
    check(/VPNManager\.isLocalDNSEnabled expects \(\)/.test(e.message), `message names the method: ${e.message}`);
  }
  let typeError = null;
  try { VPNManager.noSuchMethod(); } catch (e) { typeError = e; }
  check(typeError instanceof TypeError, 'an unknown method is a TypeError');
  check(Host.modules.NoSuchModule === undefined, 'an unknown module is absent');
  Host.exit(0);
});
