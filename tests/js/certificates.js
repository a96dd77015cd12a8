const { VPNManager } = Host.modules;
Host.registerRoot('Bramblecourt', async () => {
  console.log('createCACertAndKey', await VPNManager.createCACertAndKey());
  console.log('ready', await VPNManager.isCertReady());
  console.log('installed', await VPNManager.isCertInstalled());
  console.log('fully trusted', await VPNManager.isCertFullyTrusted());
  // No exit here: the run ends once the install page has been shown.
});
