const { VPNManager } = Host.modules;
Host.registerRoot('Bramblecourt', async () => {
  console.log('fresh', await VPNManager.isLocalDNSEnabled());
  console.log('toggle', await VPNManager.toggleLocalDNS());
  console.log('after one toggle', await VPNManager.isLocalDNSEnabled());
  await VPNManager.toggleLocalDNS();
  console.log('after two toggles', await VPNManager.isLocalDNSEnabled());
  console.log('enableCapture', await VPNManager.enableCapture(), await VPNManager.enableCapture());
});
