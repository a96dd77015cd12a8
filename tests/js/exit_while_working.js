// Exits as soon as the authority is made, while the module queue still opens the install page.
Host.registerRoot('Bramblecourt', () => {
  Host.modules.VPNManager.createCACertAndKey().then(() => Host.exit(0));
});
