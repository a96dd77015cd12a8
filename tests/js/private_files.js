// Makes every kind of file the app keeps on the device: the certificate
// authority and a leaf, a defaults write, the tunnel profile and both exports.
// private_files.sh then looks at their modes.
const { VPNManager } = Host.modules;
function check(ok, what) {
  if (!ok) { console.error('FAILED:', what); Host.exit(1); }
}
Host.registerRoot('Bramblecourt', async () => {
  check(await VPNManager.createCACertAndKey() === null, 'createCACertAndKey resolves with null');
  check(await VPNManager.isCertInstalled() === false, 'the installed check issues its leaf');
  await VPNManager.toggleLocalDNS();
  check(await VPNManager.isLocalDNSEnabled() === true, 'toggleLocalDNS wrote the defaults suite');
  await VPNManager.enableVPN();
  check(await VPNManager.isVPNProfileInstalled() === true, 'enableVPN saved the tunnel profile');
  check(await VPNManager.exportCsv(null) === null, 'exportCsv resolves with null');
  check(await VPNManager.exportHar(null) === null, 'exportHar resolves with null');
  console.log('files made');
  Host.exit(0);
});
