// Speed of the WebAssembly engine against the native flerp filter, in one
// run: 1 MiB of Dutch prose (the Dutch Debian FAQ, repeated, cut at a line
// end) translated whole, best of several runs each, after one warm-up run
// of the WebAssembly engine. In node the times are processor time (user +
// system), so other work on a shared machine does not count; the native
// time includes the process's start. In headless Chromium (with puppeteer-
// core installed in tests/web) the page's own worker translates, timed from
// the page's request to its answer (wall-clock), against flerp's wall-clock
// time. Prints the times and their ratios.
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
  console.log(`${text.length} bytes of Dutch, best of ${runs}:`);
  console.log(`  processor time: native flerp ${native.toFixed(0)} ms, WebAssembly in node ${wasm.toFixed(0)} ms,`
    + ` ratio ${(wasm / native).toFixed(2)}`);

  const nativeWall = best(runs, () => wallTime(() => nativeCpuTime(flerp, file)));
  const chromium = await timeInChromium(siteDir, text.toString(), runs);
  if (chromium !== null) {
    const ratio = (ms) => (ms / nativeWall).toFixed(2);
    console.log(`  wall-clock time: native flerp ${nativeWall.toFixed(0)} ms;`
      + ` in Chromium the engine ${chromium.engineAlone.toFixed(0)} ms (ratio ${ratio(chromium.engineAlone)}),`
      + ` the page's worker from request to answer ${chromium.roundTrip.toFixed(0)} ms (ratio ${ratio(chromium.roundTrip)})`);
  }
  fs.rmSync(path.dirname(file), { recursive: true });
}

function wallTime(fn) {
  const start = process.hrtime.bigint();
  fn();
  return Number(process.hrtime.bigint() - start) / 1e6;
}

// Best times in Chromium of the engine alone and of the page's worker from
// request to answer; null without puppeteer-core.
async function timeInChromium(siteDir, text, runs) {
  let harness;
  try {
    harness = require('../tests/web/harness.js');
  } catch {
    console.log('  (no Chromium timing: run npm ci in tests/web)');
    return null;
  }
  const server = await harness.startServer(siteDir);
  const chromium = await harness.launchChromium();
  try {
    const page = await chromium.browser.newPage();
    await page.goto(server.url);
    return await page.evaluate(async (dutch, count) => {
      const best = async (translate) => {
        await translate();  // warm-up
        let fastest = Infinity;
        for (let i = 0; i < count; i++) {
          const start = performance.now();
          await translate();
          fastest = Math.min(fastest, performance.now() - start);
        }
        return fastest;
      };
      // The page's worker, from the page's request to its answer.
      const worker = new Worker('worker.js');
      const roundTrip = await best(() => new Promise((resolve) => {
        worker.onmessage = resolve;
        worker.postMessage({ id: 1, op: 'translate', text: dutch, trace: {} });
      }));
      worker.terminate();
      // The engine alone, timed inside a worker of its own.
      const base = new URL('.', location.href).href;
      const source = `importScripts('${base}engine.js', '${base}flerp_engine.js');
        onmessage = async ({ data }) => {
          const engine = await FlerpEngine.load(createFlerpEngine, { locateFile: (file) => '${base}' + file });
          const bytes = new TextEncoder().encode(data);
          engine.translateBytes(bytes);
          let fastest = Infinity;
          for (let i = 0; i < ${count}; i++) {
            const start = performance.now();
            engine.translateBytes(bytes);
            fastest = Math.min(fastest, performance.now() - start);
          }
          postMessage(fastest);
        };`;
      const timer = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
      const engineAlone = await new Promise((resolve) => {
        timer.onmessage = ({ data }) => resolve(data);
        timer.postMessage(dutch);
      });
      timer.terminate();
      return { roundTrip, engineAlone };
    }, text, runs);
  } finally {
    await harness.closeChromium(chromium);
    harness.end(server.process);
  }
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
