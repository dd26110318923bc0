// The web page's engine (the WebAssembly module behind engine.js) against
// the native flerp filter, byte for byte, and the word pairs' round trip
// through the Rarideve.ini format. Run by scripts/web --test with FLERP (the
// native filter) and SITE (the built site) set.
'use strict';

const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { before, test } = require('node:test');
const zlib = require('node:zlib');

const { FLERP, SITE } = process.env;
const FAQ = '/usr/share/doc/debian/FAQ/debian-faq.nl.txt.gz';

const { FlerpEngine } = require(path.resolve(SITE, 'engine.js'));
const { takeTraceApart, explainWord } = require(path.resolve(SITE, 'explain.js'));
const createFlerpEngine = require(path.resolve(SITE, 'flerp_engine.js'));

let engine;
let scratch;

before(async () => {
  engine = await FlerpEngine.load(createFlerpEngine, {
    wasmBinary: fs.readFileSync(path.join(SITE, 'flerp_engine.wasm')),
  });
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'flerp-web-test-'));
});

// flerp's output for each input, translated in turn in one process, as
// the engine's state carries over between inputs.
function nativeFlerp(inputs, words = ['--no-words']) {
  const files = inputs.map((bytes, i) => {
    const file = path.join(scratch, `input-${i}`);
    fs.writeFileSync(file, bytes);
    return file;
  });
  // Its exit status tells of a scanner limit; the output is what counts here.
  return spawnSync(FLERP, [...words, ...files], { maxBuffer: 1 << 28, stdio: ['ignore', 'pipe', 'ignore'] }).stdout;
}

function wasmFlerp(inputs) {
  return Buffer.concat(inputs.map((bytes) => engine.translateBytes(bytes).bytes));
}

const utf8 = (text) => Buffer.from(text, 'utf8');
const latin1 = (text) => Buffer.from(text, 'latin1');

test('the Dutch FAQ comes out as flerp writes it', () => {
  const faq = zlib.gunzipSync(fs.readFileSync(FAQ));
  assert.ok(faq.length > 100000);
  assert.ok(wasmFlerp([faq]).equals(nativeFlerp([faq])));
});

test('traced text, emoji, encodings and white space come out as flerp writes them', () => {
  const inputs = [
    utf8('#%+d\n#%+l\n#%+s\nDe kat zit op de mat naar het water.\n#%+x\nEen kopje thee.\n#%-d\n#%-l\n#%-s\n'),
    utf8('Ik ga 🐈 naar de 🏠 van mijn vader 👨‍👩‍👧 en\u0000 moeder.\n\n\t \n'),
    latin1('Één café met crème brûlée, daarna naar huis.\r\n\r\n'),  // not UTF-8: Windows-1252
    utf8('\uFEFFMet een byte-order mark ervoor.\n'),
    utf8('#%+s\nzonder regeleinde op het eind #%+d'),
    utf8(''),
  ];
  assert.ok(wasmFlerp(inputs).equals(nativeFlerp(inputs)));
});

test('a text is translated as its UTF-8 bytes are, whatever room its characters take', () => {
  engine.setTrace({});
  const texts = [
    '€‰—“”‘’…',  // three UTF-8 bytes to each UTF-16 unit: the room is full
    'Ik ga 🐈 naar de 🏠 van mijn vader 👨‍👩‍👧 en\u0000 moeder.\n',
    'een losse helft \uD83D van een emoji\n',  // becomes U+FFFD, as TextEncoder writes it
    'De kat zit op de mat naar het water.\n'.repeat(5000),
    '',
    'kort\n',  // after a long text, in the room a short one needs
    // Texts cross in pieces of 65536 UTF-16 units and bytes: a surrogate
    // pair and a lone half at a piece's end, a two-byte character across one.
    `${'ab '.repeat(21845)}🐈 kat\n`,
    `${'ab '.repeat(21845)}\uD83D kat\n`,
    `x${'é'.repeat(40000)}\n`,
  ];
  for (const text of texts) {
    const expected = Buffer.from(engine.translateBytes(utf8(text)).bytes).toString();
    assert.deepEqual(engine.translateText(text), { text: expected, complete: true }, JSON.stringify(text.slice(0, 40)));
  }
});

test('a match too long for the scanner is reported and the rest kept', () => {
  const input = utf8(`Voor ${'a'.repeat(20000)} na\n`);
  engine.setTrace({});  // as a fresh flerp starts
  const result = engine.translateBytes(input);
  assert.equal(result.complete, false);
  assert.ok(engine.translateBytes(utf8('kat\n')).complete);
  assert.ok(Buffer.from(result.bytes).equals(nativeFlerp([input])));
});

test('a Windows-1252 file decodes and encodes back to the same bytes', () => {
  const bytes = latin1('Één café\r\n\x80 \x81 \x9f\n');
  const file = engine.decodeFile(bytes);
  assert.equal(file.encoding, 'windows-1252');
  assert.equal(file.text, 'Één café\r\n€ \u0081 Ÿ\n');
  assert.ok(Buffer.from(engine.encodeFile(file.text, file.encoding, file.byteOrderMark)).equals(bytes));
  assert.equal(engine.encodeFile('kat 🐈', 'windows-1252', false), null);
});

test('word pairs are used, refused as the Translation dialog refuses them, and read back from their export', () => {
  const pairs = [
    { type: 'F', abn: 'kat', accent: 'poes^a' },
    { type: 'P', abn: 'huis', accent: 'hut' },
  ];
  engine.setPairs(pairs);
  const ini = path.join(scratch, 'Rarideve.ini');
  fs.writeFileSync(ini, Buffer.from(engine.exportPairs()));
  assert.equal(fs.readFileSync(ini, 'utf8'), '[Flerps Wogts]\nFkat#poes^a\nPhuis#hut\n');
  const text = utf8('De kat loopt naar huis en het tuinhuisje.\n');
  engine.setTrace({});  // earlier inputs left syllable tracing on
  assert.equal(Buffer.from(engine.translateBytes(text).bytes).toString(),
    nativeFlerp([text], [`--words=${ini}`]).toString());

  const fault = (abn, accent) => engine.pairFault({ type: 'F', abn, accent });
  assert.equal(fault('kat', 'poes'), null);
  assert.deepEqual(fault('kat/hond', 'x'), { fault: 'slash-in-abn', character: '' });
  assert.deepEqual(fault('kat🐈', 'x'), { fault: 'unusable-in-abn', character: '🐈' });
  assert.deepEqual(fault('kat', 'x\u0081'), { fault: 'unusable-in-accent', character: '\u0081' });
  assert.equal(fault('kat', 'po#es').fault, 'hash-in-accent');
  assert.equal(fault('k\nat', 'poes').fault, 'line-end');
  assert.equal(fault('k'.repeat(300), 'p'.repeat(300)).fault, 'too-long');
  engine.setPairs([]);
});

test('an imported Rarideve.ini yields the pairs of its section only', () => {
  const ini = '[Recent File List]\nFile1=/tmp/a.txt\n[Flerps Wogts] old\n; comment\nFnaar#nah\nQa#b#c\nno hash\n'
    + '[Settings]\nFx#y\n';
  assert.deepEqual(engine.importPairs(utf8(ini)), [
    { type: 'F', abn: 'naar', accent: 'nah' },
    { type: 'Q', abn: 'a#b', accent: 'c' },
  ]);
  assert.deepEqual(engine.importPairs(latin1('[Flerps Wogts]\nFcafé#kefee\n')), [
    { type: 'F', abn: 'café', accent: 'kefee' },
  ]);
  engine.setPairs([]);
});

test('a file without the section is no word file: it is refused and the pairs stay', () => {
  engine.setPairs([{ type: 'F', abn: 'kat', accent: 'poes' }]);
  for (const notWordFile of ['De kat zit op de mat.\n', '[Flerps wogts]\nFa#b\n', ' [Flerps Wogts]\nFa#b\n', '']) {
    assert.equal(engine.importPairs(utf8(notWordFile)), null, JSON.stringify(notWordFile));
  }
  assert.deepEqual(engine.pairs(), [{ type: 'F', abn: 'kat', accent: 'poes' }]);
  assert.deepEqual(engine.importPairs(utf8('[Flerps Wogts]\n')), []);
  engine.setPairs([]);
});

test('a translation reports its progress, rising to the whole, and comes out as without', () => {
  const faq = zlib.gunzipSync(fs.readFileSync(FAQ));
  const shares = [];
  engine.onProgress = (share) => shares.push(share);
  const { bytes } = engine.translateBytes(faq);
  engine.onProgress = null;
  assert.ok(shares.length >= 4, `${shares.length} reports`);
  assert.ok(shares.every((share, i) => share > 0 && share <= 1 && (i === 0 || share > shares[i - 1])));
  assert.ok(shares.at(-1) > 0.99);
  assert.ok(Buffer.from(bytes).equals(nativeFlerp([faq])));
});

test('the rule trace taken apart gives the plain accent and, for a word, the rules and pairs that made it', () => {
  const dutch = 'Ik ga morgen naar huis, want het kopje (thee) is [koud].\n';
  const plain = engine.translateText(dutch).text;
  engine.setTrace({ rules: true, lines: true });
  const traced = engine.translateText(dutch).text;
  engine.setTrace({});
  const trace = takeTraceApart(traced);
  // The mark of the space the engine adds at the end stands after the
  // text's last line end, which the final trim then leaves.
  assert.equal(trace.plain.trimEnd(), plain.trimEnd());

  const why = (word) => {
    const { rules } = explainWord(trace, plain.indexOf(word) + 1);
    return rules.map(({ name, match, output, pair }) => `${name}:${match}>${output}${pair ? `:${pair}` : ''}`).join(' ');
  };
  assert.equal(why('morge'), 'en:en>e');
  assert.equal(why('naah'), 'translate:naar>naah:F');
  assert.equal(why('gaat'), 'doubleword:Ik ga>Ik gaat:D');
  assert.equal(why('hùis'), 'part:ui>ùi:P');
  assert.match(why('koppie'), /^c:pje>pie$/);
  assert.equal(why('want'), '');
  assert.equal(explainWord(trace, plain.indexOf(',') + 1), null);
  // A click just after a word's last letter still names that word.
  assert.equal(explainWord(trace, plain.indexOf('morge') + 5).word, 'morge');
});

test('the site stays within its size budget', () => {
  // Sizes as gzip -9 gives them, in KiB, as scripts/web reports them.
  const gzipped = (file) => spawnSync('gzip', ['-9c', path.join(SITE, file)], { maxBuffer: 1 << 24 }).stdout.length;
  const wasm = fs.statSync(path.join(SITE, 'flerp_engine.wasm')).size;
  assert.ok(wasm <= 150 * 1024, `flerp_engine.wasm is ${wasm} bytes`);
  assert.ok(gzipped('flerp_engine.wasm') <= 48 * 1024, `flerp_engine.wasm is ${gzipped('flerp_engine.wasm')} bytes gzipped`);
  const page = fs.readdirSync(SITE).reduce((sum, file) => sum + gzipped(file), 0);
  assert.ok(page <= 100 * 1024, `the page is ${page} bytes gzipped`);
});
