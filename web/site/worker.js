// The page's worker: owns the engine, so that a long translation never
// holds up the page. Requests are handled one at a time, in the order they
// come; each answer carries the request's id. When the module fails (it
// aborts on exhausted memory), the request is answered with an error and
// the next request gets a fresh module with the same word pairs.
'use strict';

importScripts('engine.js', 'flerp_engine.js');

let engine = null;
let pairs = [];
let queue = Promise.resolve();

async function currentEngine() {
  if (!engine) {
    engine = await FlerpEngine.load(createFlerpEngine);
    engine.setPairs(pairs);
  }
  return engine;
}

const operations = {
  // The accent of the page's whole text, with the trace flags set first.
  translate: (e, { text, trace }) => {
    e.setTrace(trace);
    return e.translateText(text);
  },
  decode: (e, { bytes }) => e.decodeFile(bytes),
  encode: (e, { text, encoding, byteOrderMark }) => ({ bytes: e.encodeFile(text, encoding, byteOrderMark) }),
  pairFault: (e, { pair }) => ({ problem: e.pairFault(pair) }),
  setPairs: (e, request) => {
    pairs = request.pairs;
    e.setPairs(pairs);
    return {};
  },
  importPairs: (e, { bytes }) => {
    pairs = e.importPairs(bytes);
    return { pairs };
  },
  exportPairs: (e) => ({ bytes: e.exportPairs() }),
};

async function handle({ id, op, ...request }) {
  try {
    const answer = operations[op](await currentEngine(), request);
    postMessage({ id, ...answer });
  } catch (error) {
    if (error instanceof WebAssembly.RuntimeError || /abort/i.test(String(error))) engine = null;
    postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
}

onmessage = (event) => {
  queue = queue.then(() => handle(event.data));
};
