// Hundreds of list answers converted while other calls keep the engine busy:
// every call settles once and every list arrives whole.
const V = Host.modules.VPNManager;
function check(ok, what) {
  if (!ok) { console.error('FAILED:', what); Host.exit(1); }
}
// Counts how often one call is settled, and checks its answer.
function expectOnce(promise, what, isRight) {
  let settled = 0;
  return promise.then(
    (answer) => { check(++settled === 1 && isRight(answer), what); },
    () => check(false, what + ' rejected'));
}
Host.registerRoot('Bramblecourt', async () => {
  const urls = [];
  for (let i = 0; i < 400; ++i) urls.push(`https://blocked-${i}.example/${'p'.repeat(i % 40)}`);
  for (const url of urls) check(await V.toggleBlockRequestUrl(url) === true, 'blocks ' + url);
  const expected = JSON.stringify([...urls].sort());

  const calls = [];
  for (let round = 0; round < 300; ++round) {
    calls.push(expectOnce(V.getBlockedRequestUrls(), `list ${round}`,
                          (list) => JSON.stringify([...list].sort()) === expected));
    calls.push(expectOnce(V.getOverrides(), `overrides ${round}`, (lists) => JSON.stringify(lists) === '[[],[]]'));
    calls.push(expectOnce(V.isLocalDNSEnabled(), `switch ${round}`, (on) => on === false));
    calls.push(expectOnce(V.isCertReady(), `readiness ${round}`, (ready) => ready === false));
  }
  await Promise.all(calls);
  console.log('settled', calls.length);
  Host.exit(0);
});
