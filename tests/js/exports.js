// Each export resolves with null once its file is written and shared;
// exports_check.sh then looks at the files and the share sheets.
const { VPNManager } = Host.modules;
function check(ok, what) {
  if (!ok) { console.error('FAILED:', what); Host.exit(1); }
}
Host.registerRoot('Bramblecourt', async () => {
  check(await VPNManager.exportCsv(null) === null, 'exportCsv(null) resolves with null');
  check(await VPNManager.exportCsv('a.example') === null, 'exportCsv(host) resolves with null');
  check(await VPNManager.exportHar(null) === null, 'exportHar(null) resolves with null');
  check(await VPNManager.exportCsvByAgents([1, 'Agent/1', null]) === null, 'exportCsvByAgents resolves with null');
  check(await VPNManager.exportHarByAgents(null) === null, 'exportHarByAgents(null) resolves with null');
  let refused = null;
  try { await VPNManager.exportHar(7); } catch (e) { refused = e; }
  check(refused instanceof Error && refused.code === null, 'a host that is not a text is refused by the host');
  console.log('exports settled');
  Host.exit(0);
});
