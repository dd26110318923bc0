// The page's worker: owns the engine, so that a long translation never
// holds up the page. Requests are handled one at a time, in the order they
// come; each answer carries the request's id, and so does the progress of
// a file's translation. A ping is answered at once, between requests: the
// page takes a worker it has not heard from for long to be dead. When the
// module fails (it aborts on exhausted memory), the request is answered
// with an error and the next request gets a fresh module with the same
// word pairs.
'use strict';

importScripts('engine.js', 'flerp_engine.js');

let engine = null;
let pairs = [];

// A few lines of Dutch prose, translated once when the module is loaded:
// the browser compiles the module's hot code well only after it has run
// for a while, so without this the first large text takes twice as long as
// later ones. It holds no trace directive, so it leaves nothing behind.
const WARM_UP_TEXT = `De trein naar Amsterdam vertrekt vanavond om kwart over zeven van het
tweede perron. Wie nog een kaartje moet kopen, kan dat bij de automaat in
de grote hal doen of gewoon aan het loket, waar een vriendelijke mevrouw
zit die alle vragen over de reis geduldig beantwoordt.

Gisteren hebben wij met de hele familie in de tuin gegeten. Mijn broer had
verse vis gekocht op de markt, mijn zus bakte een appeltaart en de kinderen
speelden tot het donker werd verstoppertje tussen de hoge struiken. Het was
een warme zomeravond en niemand wilde eigenlijk naar binnen gaan.

Volgens de gemeente worden de werkzaamheden aan de brug volgende week
afgerond. Tot die tijd moeten fietsers en voetgangers een omweg maken via
de Kerkstraat, de Molenweg en het Stationsplein. Automobilisten wordt
geadviseerd de drukke binnenstad zoveel mogelijk te vermijden.
`.repeat(3);

async function currentEngine() {
  if (!engine) {
    const loaded = await FlerpEngine.load(createFlerpEngine);
    loaded.translateText(WARM_UP_TEXT);
    loaded.setPairs(pairs);
    engine = loaded;
  }
  return engine;
}

// The module is loaded and warmed up as soon as the page starts; should
// that fail, the first request tries again.
let queue = currentEngine().catch(() => {});

// The first `shown` UTF-16 units of a file's bytes as text; a character cut
// at the end is left out.
function shownText(bytes, encoding, shown) {
  return new TextDecoder(encoding).decode(bytes.subarray(0, 4 * shown), { stream: true }).slice(0, shown);
}

const operations = {
  // The accent of the page's whole text, with the trace flags set first.
  translate: (e, { text, trace }) => {
    e.setTrace(trace);
    return e.translateText(text);
  },
  // A whole file translated as flerp does it, its progress reported on the
  // way, the first report with the first `shown` UTF-16 units of the text
  // and how the file is written: the accent's bytes (handed over, not
  // copied) and its first `shown` UTF-16 units.
  translateFile: (e, { bytes, trace, shown }, id) => {
    const { text, encoding, byteOrderMark } = e.decodeFile(bytes);
    postMessage({ id, progress: 0, abn: text.slice(0, shown), encoding, byteOrderMark, crlf: text.includes('\r\n') });
    e.setTrace(trace);
    let reported = 0;
    e.onProgress = (share) => {
      if (share - reported < 0.01) return;
      reported = share;
      postMessage({ id, progress: share });
    };
    try {
      const translated = e.translateBytes(bytes);
      return {
        text: shownText(translated.bytes.subarray(byteOrderMark ? 3 : 0), encoding, shown),
        bytes: translated.bytes,
        complete: translated.complete,
        transfer: [translated.bytes.buffer],
      };
    } finally {
      e.onProgress = null;
    }
  },
  decode: (e, { bytes }) => e.decodeFile(bytes),
  encode: (e, { text, encoding, byteOrderMark }) => ({ bytes: e.encodeFile(text, encoding, byteOrderMark) }),
  pairFault: (e, { pair }) => ({ problem: e.pairFault(pair) }),
  setPairs: (e, request) => {
    pairs = request.pairs;
    e.setPairs(pairs);
    return {};
  },
  // The pairs of a word file, or null for a file that is none; the
  // engine's pairs stay as they were, as the page has yet to choose.
  importPairs: (e, { bytes }) => {
    const imported = e.importPairs(bytes);
    e.setPairs(pairs);
    return { pairs: imported };
  },
  exportPairs: (e) => ({ bytes: e.exportPairs() }),
};

async function handle({ id, op, ...request }) {
  try {
    const { transfer = [], ...answer } = operations[op](await currentEngine(), request, id);
    postMessage({ id, ...answer }, transfer);
  } catch (error) {
    if (error instanceof WebAssembly.RuntimeError || /abort/i.test(String(error))) engine = null;
    postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
}

onmessage = (event) => {
  if (event.data.op === 'ping') postMessage({ id: event.data.id });
  else queue = queue.then(() => handle(event.data));
};
