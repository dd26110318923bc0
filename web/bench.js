// Speed of the WebAssembly engine against the native flerp filter, in one
// run: 1 MiB of Dutch prose (the Dutch Debian FAQ, repeated, cut at a line
// end) translated whole, best of several runs each, after one warm-up run
// of the WebAssembly engine. Times are processor time (user + system), so
// other work on a shared machine does not count; the native time includes
// the process's start. Prints both times and their ratio.
// Usage: node web/bench.js SITE_DIR FLERP [RUNS]
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const FAQ = '/usr/share/doc/debian/FAQ/debian-faq.nl.txt.gz';
const MIB = 1 << 20;

async function main() {
  const [siteDir, flerp, runsArg] = process.argv.slice(2);
  if (!siteDir || !flerp) {
    console.error('usage: node web/bench.js SITE_DIR FLERP [RUNS]');
    process.exit(2);
  }
  const runs = Number(runsArg || 7);
  const text = oneMebibyteOfDutch();
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'flerp-bench-')), 'dutch.txt');
  fs.writeFileSync(file, text);

  const native = best(runs, () => nativeCpuTime(flerp, file));
  const engine = await loadEngine(siteDir);
  engine.translateBytes(text);  // warm-up: the first call also compiles the hot code
  const wasm = best(runs, () => ownCpuTime(() => engine.translateBytes(text)));
  fs.rmSync(path.dirname(file), { recursive: true });

  console.log(`${text.length} bytes of Dutch, processor time, best of ${runs}:`);
  console.log(`  native flerp        ${native.toFixed(0)} ms`);
  console.log(`  WebAssembly (node)  ${wasm.toFixed(0)} ms`);
  console.log(`  ratio               ${(wasm / native).toFixed(2)}`);
}

// The child's user and system time as GNU time reports it (10 ms steps).
function nativeCpuTime(flerp, file) {
  const report = path.join(path.dirname(file), 'time');
  execFileSync('/usr/bin/time', ['-f', '%U %S', '-o', report, flerp, '--no-words', file],
    { stdio: ['ignore', 'ignore', 'inherit'] });
  const [user, system] = fs.readFileSync(report, 'utf8').trim().split(/\s+/).map(Number);
  return (user + system) * 1000;
}

function ownCpuTime(fn) {
  const start = process.cpuUsage();
  fn();
  const { user, system } = process.cpuUsage(start);
  return (user + system) / 1000;
}

function oneMebibyteOfDutch() {
  const faq = zlib.gunzipSync(fs.readFileSync(FAQ));
  const text = Buffer.concat(Array(Math.ceil(MIB / faq.length)).fill(faq)).subarray(0, MIB);
  return text.subarray(0, text.lastIndexOf(0x0a) + 1);  // no character cut in two
}

function best(runs, measure) {
  return Math.min(...Array.from({ length: runs }, measure));
}

async function loadEngine(siteDir) {
  const { FlerpEngine } = require(path.resolve(siteDir, 'engine.js'));
  const createModule = require(path.resolve(siteDir, 'flerp_engine.js'));
  return FlerpEngine.load(createModule, { wasmBinary: fs.readFileSync(path.join(siteDir, 'flerp_engine.wasm')) });
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
