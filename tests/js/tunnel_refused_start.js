// The device refuses to start the tunnel (see the device settings beside this file).
const { VPNManager } = Host.modules;
function check(ok, what) {
  if (!ok) { console.error('FAILED:', what); Host.exit(1); }
}
async function rejection(promise) {
  try {
    await promise;
  } catch (error) {
    return error;
  }
  return null;
}
Host.registerRoot('Bramblecourt', async () => {
  const noProfile = await rejection(VPNManager.toggleVPN(true));
  check(noProfile, 'toggleVPN without a profile rejects');
  check(noProfile.code === null && noProfile.message === null && noProfile.nativeError === null,
        'a missing profile rejects with nothing');
  check(await VPNManager.isVPNProfileInstalled() === false, 'toggleVPN created no profile');

  const refused = await rejection(VPNManager.enableVPN());
  check(refused, 'a refused start rejects');
  check(refused.code === null && refused.message === null, 'no code or message');
  check(refused.nativeError && refused.nativeError.domain === 'NEVPNErrorDomain' &&
        refused.nativeError.description === 'The tunnel was refused.',
        `the platform error reaches JavaScript: ${JSON.stringify(refused.nativeError)}`);
  check(await VPNManager.isVPNProfileInstalled() === true, 'the profile was saved before the start');
  check(await VPNManager.isVPNRunning() === false, 'the tunnel is not running');

  const again = await rejection(VPNManager.toggleVPN(true));
  check(again && again.nativeError && again.nativeError.description === 'The tunnel was refused.',
        'toggleVPN meets the same refusal');
  Host.exit(0);
});
