// Speed of the WebAssembly engine against the native engine, in one run:
// 1 MiB of Dutch prose (the Dutch Debian FAQ, repeated, cut at a line end)
// translated whole. Native and WebAssembly runs take turns, round after
// round in a changing order, so that a busy moment of a shared machine
// falls on both sides alike. Each kind of run is made twice before the
// rounds begin; those warm-up runs are left out, and the very first run of
// each kind is shown on its own: for translateText in node and in
// Chromium's worker of its own, that of a freshly compiled module; for the
// page's worker, the first large text after the worker's start-up.
//
// The same work on both sides:
// - the whole filter process (`flerp --no-words FILE`, its processor time
//   from wait4) against the wrapper's whole translate call in node
//   (translateText: the string encoded as UTF-8, copied in, translated,
//   copied out and decoded), as processor time;
// - translate_file_bytes alone, in a native process that stays up
//   (bench_native), against the wrapper's translateBytes (bytes in, bytes
//   out);
// - in headless Chromium (with puppeteer-core installed in tests/web):
//   translateText in a worker of its own, and the page's worker from the
//   page's request to its answer, as wall-clock time against native
//   wall-clock time.
// Node's processor time counts all of its threads, the compiler's and the
// garbage collector's too.
// Usage: node web/bench.js SITE_DIR FLERP BENCH_NATIVE [ROUNDS]
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const zlib = require('node:zlib');

const FAQ = '/usr/share/doc/debian/FAQ/debian-faq.nl.txt.gz';
const MIB = 1 << 20;
const WARM_UP_RUNS = 2;

async function main() {
  const [siteDir, flerp, benchNative, roundsArg] = process.argv.slice(2);
  if (!siteDir || !flerp || !benchNative) {
    console.error('usage: node web/bench.js SITE_DIR FLERP BENCH_NATIVE [ROUNDS]');
    process.exit(2);
  }
  const rounds = Number(roundsArg || 21);
  const bytes = oneMebibyteOfDutch();
  const text = bytes.toString();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'flerp-bench-'));
  const file = path.join(dir, 'dutch.txt');
  fs.writeFileSync(file, bytes);

  const native = startNative(benchNative, file, flerp);
  const engine = await loadEngine(siteDir);
  const chromium = await startChromium(siteDir, text);
  try {
    const measures = [
      { name: 'native flerp, whole process', run: () => native.time('process') },
      { name: 'native translate_file_bytes', run: () => native.time('translate') },
      { name: 'node: translateText', run: () => timeHere(() => engine.translateText(text)) },
      { name: 'node: translateBytes', run: () => timeHere(() => engine.translateBytes(bytes)) },
    ];
    if (chromium) {
      measures.push(
        { name: 'Chromium: translateText in a worker', run: () => chromium.time('engine') },
        { name: 'Chromium: the page\'s worker, request to answer', run: () => chromium.time('page') },
      );
    }
    for (const measure of measures) {
      measure.first = await measure.run();
      for (let i = 1; i < WARM_UP_RUNS; i++) await measure.run();
      measure.times = [];
    }
    for (let round = 0; round < rounds; round++) {
      for (let i = 0; i < measures.length; i++) {
        const measure = measures[(round + i) % measures.length];
        measure.times.push(await measure.run());
      }
    }
    report(bytes.length, rounds, measures);
  } finally {
    if (chromium) await chromium.close();
    native.close();
    fs.rmSync(dir, { recursive: true });
  }
}

function report(size, rounds, measures) {
  const byName = Object.fromEntries(measures.map((m) => [m.name, m]));
  const ms = (value) => value.toFixed(1).padStart(8);
  const row = (label, first, values) =>
    console.log(`  ${label.padEnd(54)}${ms(first)}${ms(Math.min(...values))}${ms(median(values))}`);
  console.log(`${size} bytes of Dutch; ${rounds} rounds of interleaved runs after ${WARM_UP_RUNS} warm-up runs each;`
    + ` load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} processors`);
  console.log(`${''.padEnd(56)}   first     min  median (ms)`);
  console.log('processor time');
  for (const m of measures.filter((m) => m.first.cpu !== undefined)) {
    row(m.name, m.first.cpu, m.times.map((t) => t.cpu));
  }
  console.log('wall-clock time');
  for (const m of measures) row(m.name, m.first.wall, m.times.map((t) => t.wall));

  console.log(`${'ratio WebAssembly / native'.padEnd(56)}   first     min  median`);
  const ratio = (label, wasm, native, kind) => {
    if (!byName[wasm] || !byName[native]) return;
    const [w, n] = [byName[wasm], byName[native]];
    const values = (m) => m.times.map((t) => t[kind]);
    const fixed = (value) => value.toFixed(2).padStart(8);
    console.log(`  ${label.padEnd(54)}${fixed(w.first[kind] / n.first[kind])}`
      + `${fixed(Math.min(...values(w)) / Math.min(...values(n)))}${fixed(median(values(w)) / median(values(n)))}`);
  };
  ratio('node translateText / flerp process (processor)', 'node: translateText', 'native flerp, whole process', 'cpu');
  ratio('node translateBytes / translate_file_bytes (proc.)', 'node: translateBytes', 'native translate_file_bytes', 'cpu');
  ratio('Chromium translateText / flerp process (wall)', 'Chromium: translateText in a worker',
    'native flerp, whole process', 'wall');
  ratio('Chromium translateText / translate_file_bytes (wall)', 'Chromium: translateText in a worker',
    'native translate_file_bytes', 'wall');
  ratio('Chromium page\'s worker / flerp process (wall)', 'Chromium: the page\'s worker, request to answer',
    'native flerp, whole process', 'wall');
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Processor and wall-clock time of fn in this process, in ms.
function timeHere(fn) {
  const wall = process.hrtime.bigint();
  const cpu = process.cpuUsage();
  fn();
  const { user, system } = process.cpuUsage(cpu);
  return { cpu: (user + system) / 1000, wall: Number(process.hrtime.bigint() - wall) / 1e6 };
}

// bench_native, answering one request at a time with its times in µs.
function startNative(benchNative, file, flerp) {
  const child = spawn(benchNative, [file, flerp], { stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = readline.createInterface({ input: child.stdout })[Symbol.asyncIterator]();
  return {
    async time(request) {
      child.stdin.write(`${request}\n`);
      const { value, done } = await lines.next();
      const [cpu, wall] = done ? [-1, -1] : value.split(' ').map(Number);
      if (cpu < 0) throw new Error(`bench_native: the ${request} run failed`);
      return { cpu: cpu / 1000, wall: wall / 1000 };
    },
    close() {
      child.stdin.end();
      end(child);
    },
  };
}

function end(child) {
  if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
}

// The page in headless Chromium with two workers: the page's own, and one
// that times translateText inside itself. null without puppeteer-core.
async function startChromium(siteDir, text) {
  let harness;
  try {
    harness = require('../tests/web/harness.js');
  } catch {
    console.log('(no Chromium timing: run npm ci in tests/web)');
    return null;
  }
  const server = await harness.startServer(siteDir);
  const chromium = await harness.launchChromium();
  const close = async () => {
    await harness.closeChromium(chromium);
    harness.end(server.process);
  };
  try {
    const page = await chromium.browser.newPage();
    // The page's policy allows no worker made from a blob, as the timer is.
    await page.setBypassCSP(true);
    await page.goto(server.url);
    await page.evaluate(async (dutch) => {
      const base = new URL('.', location.href).href;
      const source = `importScripts('${base}engine.js', '${base}flerp_engine.js');
        let engine = null;
        onmessage = async ({ data }) => {
          engine = engine || await FlerpEngine.load(createFlerpEngine, { locateFile: (file) => '${base}' + file });
          const start = performance.now();
          engine.translateText(data);
          postMessage(performance.now() - start);
        };`;
      const timer = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
      const worker = new Worker('worker.js');
      const answer = (target, message) => new Promise((resolve) => {
        target.onmessage = ({ data }) => resolve(data);
        target.postMessage(message);
      });
      // The page's worker has its module loaded, as on a page a person uses.
      await answer(worker, { id: 0, op: 'translate', text: '', trace: {} });
      window.benchRun = {
        engine: () => answer(timer, dutch),
        page: async () => {
          const start = performance.now();
          await answer(worker, { id: 1, op: 'translate', text: dutch, trace: {} });
          return performance.now() - start;
        },
      };
    }, text);
    return {
      time: async (which) => ({ wall: await page.evaluate((w) => window.benchRun[w](), which) }),
      close,
    };
  } catch (error) {
    await close();
    throw error;
  }
}

function oneMebibyteOfDutch() {
  const faq = zlib.gunzipSync(fs.readFileSync(FAQ));
  const text = Buffer.concat(Array(Math.ceil(MIB / faq.length)).fill(faq)).subarray(0, MIB);
  return text.subarray(0, text.lastIndexOf(0x0a) + 1);  // no character cut in two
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
