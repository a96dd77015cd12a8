// The app makes the shared database on its first use, as it does before the
// tunnel first starts: the demo runs this once, so that the captured pairs
// find their table, as the tunnel extension would.
Host.registerRoot('Bramblecourt', async () => {
  await Host.modules.VPNManager.getBlockedRequestUrls();
  Host.exit(0);
});
