// The page: the ABN text translated as it is typed, by the worker that owns
// the engine; files opened (picker or drop) and the accent saved in the
// file's own encoding; the user's word pairs kept in local storage and
// edited in the Wogts and Translation dialogs, with the same refusals as
// the editor's; the trace switches; a link that carries the text, the
// accent read aloud, and the rules behind a word of it.
'use strict';

const $ = (id) => document.getElementById(id);

const TYPING_PAUSE_MS = 150;
const LARGEST_FILE = 32 * 1024 * 1024;
const PAIRS_KEY = 'rarideve.wogts';
const TRACE_KEY = 'rarideve.trace';
const WHITE_SPACE = ' \t\n\v\f\r';

// ---- The worker -------------------------------------------------------------

// A stopped or crashed worker tells nothing, so while calls wait the page
// pings it, and a worker not heard from for WORKER_SILENCE_MS is taken to
// be dead: its calls fail, the user is told, and a new worker takes over.
// Its longest step without a word, decoding a file of 32 MB, takes well
// under a second; a large translation reports its progress as it goes.
const WORKER_SILENCE_MS = 8000;
const PING_EVERY_MS = 1000;
const WORKER_DIED = 'de wogkâh stopped, and a new one takes ovâh: change de text or a Trace switch toe try again';

const engineWorker = { worker: null, waiting: new Map(), lastId: 0, heard: 0, watch: 0 };

// The new worker gets the word pairs before any other call.
function startWorker() {
  const worker = new Worker('worker.js');
  worker.onmessage = ({ data }) => heardFrom(worker, data);
  // A worker whose script fails is left for good; the next call starts
  // another, so a page without its files does not start one after another.
  worker.onerror = () => workerDied(worker, false);
  engineWorker.worker = worker;
  engineWorker.heard = performance.now();
  worker.postMessage({ id: ++engineWorker.lastId, op: 'setPairs', pairs });
}

function heardFrom(worker, data) {
  if (worker !== engineWorker.worker) return;
  engineWorker.heard = performance.now();
  const waiting = engineWorker.waiting.get(data.id);
  if (!waiting) return;  // a ping's or the first pairs' answer
  if ('progress' in data) {
    if (waiting.progress) waiting.progress(data);
    return;
  }
  engineWorker.waiting.delete(data.id);
  if (data.error) waiting.reject(new Error(data.error));
  else waiting.resolve(data);
}

function watchWorker() {
  if (engineWorker.waiting.size === 0) {
    clearInterval(engineWorker.watch);
    engineWorker.watch = 0;
  } else if (performance.now() - engineWorker.heard > WORKER_SILENCE_MS) {
    workerDied(engineWorker.worker, true);
  } else {
    engineWorker.worker.postMessage({ id: ++engineWorker.lastId, op: 'ping' });
  }
}

function workerDied(worker, startAnother) {
  if (worker !== engineWorker.worker) return;
  worker.terminate();
  engineWorker.worker = null;
  clearInterval(engineWorker.watch);
  engineWorker.watch = 0;
  const calls = [...engineWorker.waiting.values()];
  engineWorker.waiting.clear();
  if (startAnother) startWorker();
  calls.forEach(({ reject }) => reject(new Error(WORKER_DIED)));
}

// progress, if given, is called with each report of a file's translation
// ({ progress: the share done, ... }).
function call(op, request = {}, progress = null) {
  if (!engineWorker.worker) startWorker();
  const id = ++engineWorker.lastId;
  return new Promise((resolve, reject) => {
    if (engineWorker.waiting.size === 0) engineWorker.heard = performance.now();
    engineWorker.waiting.set(id, { resolve, reject, progress });
    if (!engineWorker.watch) engineWorker.watch = setInterval(watchWorker, PING_EVERY_MS);
    engineWorker.worker.postMessage({ id, op, ...request });
  });
}

// ---- Status line ------------------------------------------------------------

function say(text) {
  $('status').textContent = text;
}

// ---- Translation as you type ------------------------------------------------

// shown: what the accent on the page is the translation of; waiting: the
// callers of accentReady.
const translation = { timer: 0, running: false, again: false, shown: null, waiting: [], pairsVersion: 0 };

function traceSwitches() {
  return { rules: $('trace-d').checked, lines: $('trace-l').checked, syllables: $('trace-s').checked };
}

const currentRequest = () => JSON.stringify([doc.large ? doc.large.serial : $('abn').value, traceSwitches(),
  translation.pairsVersion]);

function scheduleTranslation() {
  clearTimeout(translation.timer);
  translation.timer = setTimeout(translateNow, TYPING_PAUSE_MS);
}

const percent = (share) => `${Math.floor(share * 100)}%`;

// A large document goes to the worker as its file's bytes and comes back
// as the accent's bytes, with the beginnings of both texts to show: the
// ABN text's as soon as it is decoded, so that the panes take their texts
// at different moments (each holds up the page).
async function translateLarge(large) {
  const answer = await call('translateFile', { bytes: large.bytes, trace: traceSwitches(), shown: SHOWN_LIMIT },
    (progress) => {
      if ('abn' in progress && doc.large === large) showLarge(progress);
      say(`Wogking... ${percent(progress.progress)}`);
    });
  return answer;
}

// How a large document is written, and the beginning of its text.
function showLarge({ abn, encoding, byteOrderMark, crlf }) {
  Object.assign(doc, { encoding, byteOrderMark, crlf });
  if ($('abn').value !== abn) $('abn').value = abn;
  showDocument();
}

// One translation at a time; text typed meanwhile is taken when it ends.
async function translateNow() {
  clearTimeout(translation.timer);
  if (translation.running) {
    translation.again = true;
    return;
  }
  translation.running = true;
  translation.again = false;
  say('Wogking...');
  const request = currentRequest();
  const { large } = doc;
  let failed = false;
  try {
    const answer = large ? await translateLarge(large)
      : await call('translate', { text: $('abn').value, trace: traceSwitches() });
    if (!translation.again) {
      if (large) large.translated = answer.bytes;
      $('flerp').value = answer.text;
      translation.shown = request;
      say(answer.complete ? 'Reddy' : 'Too long a match foah de scannâh: de rest of de text is left untranslated.');
    }
  } catch (error) {
    failed = true;
    say(`De translation feild: ${error.message}`);
  }
  translation.running = false;
  const stale = translation.waiting.length > 0 && translation.shown !== currentRequest();
  if (translation.again || (stale && !failed)) translateNow();
  else translation.waiting.splice(0).forEach((resolve) => resolve());
}

// Settles when the accent on the page belongs to the text as it is now
// (or its translation failed, which the status line says).
function accentReady() {
  if (!translation.running && translation.shown === currentRequest()) return Promise.resolve();
  const ready = new Promise((resolve) => translation.waiting.push(resolve));
  translateNow();
  return ready;
}

// ---- The document: new, open, save, copy ------------------------------------

// large: a document too large for the panes to show whole ({ bytes,
// translated, serial }), or null. A text area holding much text holds up
// the page whenever it takes a text or an edit: here both panes take 93 ms
// for 64 K characters each, and one pane 590 ms for 1 MB; a person notices
// from about 100 ms. So a larger file or paste stays in the page as bytes
// and goes to the worker whole; the panes show its first SHOWN_LIMIT
// characters, not to be edited, and Save and Caupy give the whole accent.
const SHOWN_LIMIT = 32768;
const doc = { name: 'flerp.txt', encoding: 'utf-8', byteOrderMark: false, crlf: false, large: null };
let largeDocuments = 0;

const megabytes = (size) => `${(size / 1048576).toFixed(1)} MB`;

function showDocument() {
  const encoding = doc.encoding === 'utf-8' ? 'UTF-8' : 'Windows-1252';
  const large = doc.large ? ` · ${megabytes(doc.large.bytes.length)}, too big toe edit heah: `
    + `de panes show its figst ${SHOWN_LIMIT / 1024} K charactâhs` : '';
  $('doc-info').textContent = `${doc.name} · ${encoding}${doc.byteOrderMark ? ' BOM' : ''}${doc.crlf ? ' · CR LF' : ''}${large}`;
}

function setDocument(name, large) {
  Object.assign(doc, { name, encoding: 'utf-8', byteOrderMark: false, crlf: false, large });
  $('abn').readOnly = large !== null;
  $('abn').value = '';
  $('flerp').value = '';
  showDocument();
}

function newDocument() {
  setDocument('flerp.txt', null);
  $('abn').focus();
  translateNow();
}

async function openLarge(name, bytes) {
  setDocument(name, { bytes, translated: null, serial: ++largeDocuments });
  await accentReady();
}

async function openFile(file) {
  if (file.size > LARGEST_FILE) {
    say(`${file.name} is too big: de page aupes daucuments of up toe 32 MB.`);
    return;
  }
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (bytes.length > SHOWN_LIMIT) {
      await openLarge(file.name, bytes);
    } else {
      const { text, encoding, byteOrderMark } = await call('decode', { bytes });
      setDocument(file.name, null);
      // A text area holds line feeds only; the file's CR LF comes back on save.
      Object.assign(doc, { encoding, byteOrderMark, crlf: text.includes('\r\n') });
      $('abn').value = text;
      showDocument();
      await accentReady();
    }
    if (translation.shown === currentRequest()) say(`Aupened ${file.name}`);
  } catch (error) {
    say(`Cannot aupe ${file.name}: ${error.message}`);
  }
}

// A paste that would make the text larger than the panes show becomes a
// large document of its own (in UTF-8).
function onPaste(event) {
  const area = $('abn');
  const pasted = event.clipboardData.getData('text/plain');
  if (area.readOnly || area.value.length - (area.selectionEnd - area.selectionStart) + pasted.length <= SHOWN_LIMIT) {
    return;
  }
  event.preventDefault();
  const text = area.value.slice(0, area.selectionStart) + pasted + area.value.slice(area.selectionEnd);
  openLarge(doc.name, new TextEncoder().encode(text));
}

function download(bytes, name, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// The accent on the page is that of the text as it is now; the status line
// already says why when it is not.
async function accentIsCurrent() {
  await accentReady();
  return translation.shown === currentRequest();
}

async function saveResult() {
  if (!await accentIsCurrent()) return;
  if (doc.large) {
    download(doc.large.translated, doc.name, `text/plain;charset=${doc.encoding}`);
    say(`Saved ${doc.name}`);
    return;
  }
  const text = doc.crlf ? $('flerp').value.replace(/\n/g, '\r\n') : $('flerp').value;
  try {
    let { bytes } = await call('encode', { text, encoding: doc.encoding, byteOrderMark: doc.byteOrderMark });
    if (!bytes) {
      if (!confirm('De Flerp text holds charactâhs dat Windows-1252 cannot hold. Save it as UTF-8?')) {
        say('Not saved');
        return;
      }
      Object.assign(doc, { encoding: 'utf-8', byteOrderMark: false });
      showDocument();
      ({ bytes } = await call('encode', { text, encoding: 'utf-8', byteOrderMark: false }));
    }
    download(bytes, doc.name, `text/plain;charset=${doc.encoding}`);
    say(`Saved ${doc.name}`);
  } catch (error) {
    say(`Cannot save: ${error.message}`);
  }
}

// The whole accent of a large document as text, decoded in pieces as the
// engine's wrapper does (far faster in Chromium than in one piece).
function largeAccentText({ translated }) {
  const decoder = new TextDecoder(doc.encoding);
  const pieces = [];
  for (let at = doc.byteOrderMark ? 3 : 0; at < translated.length; at += 65536) {
    pieces.push(decoder.decode(translated.subarray(at, at + 65536), { stream: true }));
  }
  pieces.push(decoder.decode());
  return pieces.join('');
}

async function copyResult() {
  if (!await accentIsCurrent()) return;
  const text = doc.large ? largeAccentText(doc.large) : $('flerp').value;
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    $('flerp').select();
    if (doc.large || !document.execCommand('copy')) {
      say('Cannot caupy: de browsâh does not allow it');
      return;
    }
  }
  say('Caupied toe de Clipboagt');
}

// ---- Sheah: a link that carries the text -----------------------------------

// The ABN text rides in the link's fragment, which the browser never sends
// to a server; opening the link shows the text and its translation, also
// offline (the service worker serves the page whatever the fragment).
const SHARE_PREFIX = '#abn=';
// Links much longer than this fail in some browsers and mail programs.
const LONGEST_LINK = 32768;

function shareLink(text) {
  return `${location.origin}${location.pathname}${SHARE_PREFIX}${encodeURIComponent(text)}`;
}

async function shareText() {
  const link = shareLink($('abn').value);
  if (doc.large || link.length > LONGEST_LINK) {
    say('De text is too long foah a link: sheah de daucument itself.');
    return;
  }
  history.replaceState(null, '', link);
  try {
    await navigator.clipboard.writeText(link);
    say('De link toe dis text is on de Clipboagt (and in de address bar)');
  } catch {
    say('De link toe dis text is in de address bar');
  }
}

// The text of a shared link the page was opened with, if any.
function sharedText() {
  if (!location.hash.startsWith(SHARE_PREFIX)) return null;
  try {
    return decodeURIComponent(location.hash.slice(SHARE_PREFIX.length));
  } catch {
    say('De link is broken: it carries no text dat can be read.');
    return null;
  }
}

// ---- Lissen: the accent read aloud ------------------------------------------

const speech = { voice: null };

function dutchVoice() {
  return speechSynthesis.getVoices().find((voice) => /^nl([-_]|$)/i.test(voice.lang)) || null;
}

// Without a Dutch voice the button stays off, and its tool tip says why.
function showVoice() {
  const button = $('hear');
  speech.voice = 'speechSynthesis' in window ? dutchVoice() : null;
  button.disabled = !speech.voice;
  if (!('speechSynthesis' in window)) button.title = 'Dis browsâh cannot read text aloud';
  else if (!speech.voice) button.title = 'Dis browsâh has no Dutch voice toe read de Flerp text aloud';
  else button.title = `Read de Flerp text aloud (${speech.voice.name})`;
}

function hearAccent() {
  if (!speech.voice) return;
  if (speechSynthesis.speaking) {
    speechSynthesis.cancel();
    return;
  }
  const utterance = new SpeechSynthesisUtterance($('flerp').value);
  utterance.voice = speech.voice;
  utterance.lang = speech.voice.lang;
  speechSynthesis.speak(utterance);
}

// ---- Wai?: the rules and pairs behind a word --------------------------------

// The trace of the text on the page, taken apart; made once for each text
// (and pairs) the accent belongs to, when a word is first asked about. The
// hint is what the panel says while no word is chosen.
const why = { request: null, trace: null, hint: $('why-hint').textContent };

async function currentTrace() {
  const request = translation.shown;
  if (why.request !== request) {
    const { text } = await call('translate', { text: $('abn').value, trace: { rules: true, lines: true } });
    why.trace = takeTraceApart(text);
    why.request = request;
  }
  return why.trace;
}

function whyLine({ number, name, match, output, pair }) {
  const change = `"${match}" → "${output}"`;
  if (!pair) return `Rule ${number} (${name}): ${change}`;
  // The double words are built in; a user's pair is a full or a part word.
  const mine = pair !== 'D' && pairs.some((own) => (pair === 'F') === (own.type === 'F')
    && lowered(own.abn) === lowered(match));
  const kind = { F: 'Full wogt', P: 'Pagtial wogt', D: 'Double wogt' }[pair];
  return `${kind} ${change}${mine ? ', from youah Wogts' : ''}`;
}

function showWhy(heading, lines) {
  $('why-hint').textContent = heading;
  $('why-rules').replaceChildren(...lines.map((line) => {
    const item = document.createElement('li');
    item.textContent = line;
    return item;
  }));
}

async function explainCaret() {
  const offset = $('flerp').selectionStart;
  if (doc.large) {
    showWhy('Wai? wogks on texts dat can be edited heah, not on dis big daucument.', []);
    return;
  }
  if (traceSwitches().rules || traceSwitches().lines || traceSwitches().syllables) {
    showWhy('Wai? wogks wit de Trace switches off.', []);
    return;
  }
  if (translation.shown !== currentRequest()) return;
  try {
    const trace = await currentTrace();
    if (trace.plain.trimEnd() !== $('flerp').value.trimEnd()) return;  // the text changed meanwhile
    const found = explainWord(trace, offset);
    if (!found) showWhy(why.hint, []);
    else if (found.rules.length === 0) showWhy(`"${found.word}": no rule changed it.`, []);
    else showWhy(`Wai "${found.word}"?`, found.rules.map(whyLine));
  } catch (error) {
    showWhy(`Wai? feild: ${error.message}`, []);
  }
}

// A browser need not move the caret in a read-only text, so the arrow keys
// step the Flerp pane's selection from word to word, each word explained.
function stepWord(event) {
  if (!['ArrowLeft', 'ArrowRight'].includes(event.key) || event.shiftKey || event.ctrlKey || event.altKey
    || event.metaKey) return;
  const area = $('flerp');
  const forward = event.key === 'ArrowRight';
  const word = wordBeside(area.value, forward ? area.selectionEnd : area.selectionStart, forward);
  if (!word) return;
  event.preventDefault();
  area.setSelectionRange(word.start, word.end);
  explainCaret();
}

// ---- The user's word pairs --------------------------------------------------

function trimmed(text) {
  let first = 0;
  let end = text.length;
  while (first < end && WHITE_SPACE.includes(text[first])) first++;
  while (end > first && WHITE_SPACE.includes(text[end - 1])) end--;
  return text.slice(first, end);
}

// The lower case the engine gives an added pair: 'A' to 'Z' only.
const lowered = (text) => text.replace(/[A-Z]/g, (c) => c.toLowerCase());

const itemText = (pair) => `${pair.abn} / ${pair.accent}`;
const byItemText = (a, b) => itemText(a).localeCompare(itemText(b), undefined, { sensitivity: 'base' });

function storedPairs() {
  try {
    const stored = JSON.parse(localStorage.getItem(PAIRS_KEY) || '[]');
    return Array.isArray(stored) ? stored.filter((p) => p && typeof p.abn === 'string'
      && typeof p.accent === 'string' && typeof p.type === 'string' && p.type.length > 0) : [];
  } catch {
    return [];
  }
}

let pairs = storedPairs().sort(byItemText);

const pairKey = ({ type, abn, accent }) => JSON.stringify([type, abn, accent]);

// The list without one pair equal to the given one (if it still holds one).
function withoutPair(list, pair) {
  const at = list.findIndex((other) => pairKey(other) === pairKey(pair));
  if (at >= 0) list.splice(at, 1);
  return list;
}

// The list and, after it, those of the added pairs it does not hold yet.
function withPairs(list, added) {
  const held = new Set(list.map(pairKey));
  return [...list, ...added.filter((pair) => !held.has(pairKey(pair)) && held.add(pairKey(pair)))];
}

// Hands the pairs to the engine and translates again; selected: the index
// in the list to select.
async function usePairs(selected = -1) {
  showPairs(selected);
  await call('setPairs', { pairs });
  translation.pairsVersion++;
  scheduleTranslation();
}

// Every change is made to the pairs as they are stored at that moment, not
// to this page's copy: another tab may have changed them since, and its
// changes must stay. change gets the stored list and gives the new one.
async function changePairs(change, selected = -1) {
  pairs = change(storedPairs()).sort(byItemText);
  try {
    localStorage.setItem(PAIRS_KEY, JSON.stringify(pairs));
  } catch (error) {
    $('words-status').textContent = `De wogts cannot be kept in dis browsâh: ${error.message}`;
  }
  await usePairs(typeof selected === 'function' ? selected() : selected);
}

// Another tab changed the pairs: this one takes them over as they are now.
function onStorage(event) {
  if (event.key !== PAIRS_KEY && event.key !== null) return;
  const selected = pairs[$('word-list').selectedIndex];
  pairs = storedPairs().sort(byItemText);
  usePairs(selected ? pairs.findIndex((pair) => pairKey(pair) === pairKey(selected)) : -1)
    .catch((error) => say(`De wogts feild: ${error.message}`));
}

function showPairs(selected = -1) {
  const list = $('word-list');
  list.replaceChildren(...pairs.map((pair, i) => new Option(itemText(pair), String(i))));
  list.selectedIndex = selected;
}

function describeCharacter(c) {
  const code = `U+${c.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}`;
  return /[\p{Cc}\p{Cf}\s]/u.test(c) ? code : `"${c}" (${code})`;
}

// The refusal text for a pair the word list or the word file cannot keep.
function problemText({ fault, character }, pair) {
  switch (fault) {
    case 'slash-in-abn':
      return 'De ABN text cannot hold a "/": de wogt lis parts de ABN text from de Flerp text at de figst "/".';
    case 'unusable-in-abn':
    case 'unusable-in-accent':
      return `De ${fault === 'unusable-in-abn' ? 'ABN' : 'Flerp'} text holds de charactâh ${describeCharacter(character)}, `
        + 'which de translatâh cannot use: it wogks wit de charactâhs of Windows-1252 only.';
    case 'line-end':
      return 'A wogt pair cannot hold a line end: de wogt file keeps each pair on one line.';
    case 'hash-in-accent':
      return 'De Flerp text cannot hold a "#": de wogt file parts de two texts at de las "#" of de line.';
    case 'too-long':
      return 'De wogt pair is too long: a line of de wogt file holds at most 511 charactâhs, '
        + `and dis pair needs ${2 + [...pair.abn].length + [...pair.accent].length}.`;
    default:
      return 'De wogt file cannot hold dis wogt pair.';
  }
}

// ---- The Translation dialog -------------------------------------------------

// What the dialog keeps between runs: the type survives a Cancel.
const pairDialog = { type: 'F', finish: null };

function showType() {
  $('pair-full').checked = pairDialog.type === 'F';
  $('pair-part').checked = pairDialog.type !== 'F';
}

// Fills an empty Flerp field with the engine's own rendering of the ABN text.
async function fillAccent() {
  if ($('pair-accent').value !== '') return;
  const abn = $('pair-abn').value;
  const { text } = await call('translate', { text: `${abn} `, trace: traceSwitches() });
  if ($('pair-accent').value === '' && $('pair-abn').value === abn) $('pair-accent').value = trimmed(text);
}

// Runs the dialog on a pair; resolves to the confirmed pair or null.
function editPair(pair) {
  pairDialog.type = pair.type;
  $('pair-abn').value = pair.abn;
  $('pair-accent').value = pair.accent;
  $('pair-problem').textContent = '';
  showType();
  $('translation').showModal();
  $('pair-ok').focus();
  return new Promise((resolve) => { pairDialog.finish = resolve; });
}

function endPairDialog(pair) {
  $('translation').close();
  pairDialog.finish(pair);
}

async function confirmPair(event) {
  event.preventDefault();
  try {
    await fillAccent();
    const pair = { type: pairDialog.type, abn: trimmed($('pair-abn').value), accent: trimmed($('pair-accent').value) };
    const { problem } = await call('pairFault', { pair });
    if (problem) {
      $('pair-problem').textContent = problemText(problem, pair);
      return;
    }
    endPairDialog(pair);
  } catch (error) {
    $('pair-problem').textContent = error.message;
  }
}

// ---- The Wogts dialog -------------------------------------------------------

async function onEditWord() {
  const index = $('word-list').selectedIndex;
  if (index < 0) return;
  const old = pairs[index];
  const pair = await editPair(old);
  if (!pair) return;
  await changePairs((list) => [...withoutPair(list, old), pair]);
}

async function onAddWord() {
  const pair = await editPair({ type: pairDialog.type, abn: '', accent: '' });
  if (!pair) return;
  await changePairs((list) => [...list, { type: pair.type, abn: lowered(pair.abn), accent: lowered(pair.accent) }]);
}

async function onDeleteWord() {
  const index = $('word-list').selectedIndex;
  if (index < 0) return;
  const deleted = pairs[index];
  await changePairs((list) => withoutPair(list, deleted), () => (pairs.length === 0 ? -1 : Math.max(index - 1, 0)));
}

async function exportPairs() {
  try {
    const { bytes } = await call('exportPairs');
    download(bytes, 'Rarideve.ini', 'text/plain;charset=utf-8');
  } catch (error) {
    $('words-status').textContent = `Cannot eixpaugt: ${error.message}`;
  }
}

// Asks what an import does to a list that holds pairs: resolves to
// 'merge', 'replace' or null (Cancel).
function askImport(name, count) {
  $('import-text').textContent = `De lis holds ${pairs.length} wogts. Add de ${count} wogts of ${name} toe dem, `
    + 'or reiplais dem all?';
  $('import-question').returnValue = '';
  $('import-question').showModal();
  $('import-merge').focus();
  return new Promise((resolve) => {
    $('import-question').addEventListener('close', () => resolve($('import-question').returnValue || null),
      { once: true });
  });
}

async function importPairs(file) {
  const status = $('words-status');
  try {
    const { pairs: imported } = await call('importPairs', { bytes: new Uint8Array(await file.arrayBuffer()) });
    if (!imported) {
      status.textContent = `${file.name} is no wogt file: it holds no [Flerps Wogts] section. Noting impaugted.`;
      return;
    }
    const how = pairs.length === 0 ? 'replace' : await askImport(file.name, imported.length);
    if (!how) {
      status.textContent = 'Noting impaugted';
      return;
    }
    await changePairs(how === 'replace' ? () => imported : (list) => withPairs(list, imported));
    status.textContent = how === 'replace' ? `${imported.length} wogts impaugted from ${file.name}`
      : `${imported.length} wogts of ${file.name} added toe de lis`;
  } catch (error) {
    status.textContent = `Cannot impaugt ${file.name}: ${error.message}`;
  }
}

// ---- Wiring -----------------------------------------------------------------

// The switches are a convenience: a browser without storage starts them off.
function loadTraceSwitches() {
  let stored = '';
  try {
    stored = localStorage.getItem(TRACE_KEY) || '';
  } catch {
    // no storage
  }
  for (const letter of 'dls') $(`trace-${letter}`).checked = stored.includes(letter);
}

function saveTraceSwitches() {
  try {
    localStorage.setItem(TRACE_KEY, [...'dls'].filter((letter) => $(`trace-${letter}`).checked).join(''));
  } catch {
    // no storage
  }
}

function wireDocument() {
  $('abn').addEventListener('input', scheduleTranslation);
  $('abn').addEventListener('paste', onPaste);
  $('new').addEventListener('click', newDocument);
  $('open-file').addEventListener('change', (event) => {
    const [file] = event.target.files;
    event.target.value = '';
    if (file) openFile(file);
  });
  $('save').addEventListener('click', saveResult);
  $('copy').addEventListener('click', copyResult);
  $('share').addEventListener('click', shareText);
  $('hear').addEventListener('click', hearAccent);
  if ('speechSynthesis' in window) speechSynthesis.addEventListener('voiceschanged', showVoice);
  $('flerp').addEventListener('click', explainCaret);
  $('flerp').addEventListener('keydown', stepWord);
  for (const letter of 'dls') {
    $(`trace-${letter}`).addEventListener('change', () => {
      saveTraceSwitches();
      translateNow();
    });
  }
  const zone = document.body;
  zone.addEventListener('dragover', (event) => {
    if (!event.dataTransfer.types.includes('Files')) return;
    event.preventDefault();
    zone.classList.add('dragging');
  });
  zone.addEventListener('dragleave', () => zone.classList.remove('dragging'));
  zone.addEventListener('drop', (event) => {
    zone.classList.remove('dragging');
    const [file] = event.dataTransfer.files;
    if (!file) return;
    event.preventDefault();
    openFile(file);
  });
  document.addEventListener('keydown', (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || document.querySelector('dialog[open]')) return;
    if (event.key === 'o') $('open-file').click();
    else if (event.key === 'n') newDocument();
    else if (event.key === 's') saveResult();
    else return;
    event.preventDefault();
  });
}

function wireWordDialogs() {
  $('words-open').addEventListener('click', () => {
    showPairs();
    $('words-status').textContent = '';
    $('words').showModal();
    $('words-close').focus();
  });
  // As in the editor, Cancel keeps the changes made: they are already kept.
  $('words-close').addEventListener('click', () => $('words').close());
  $('words-cancel').addEventListener('click', () => $('words').close());
  $('word-edit').addEventListener('click', onEditWord);
  $('word-list').addEventListener('dblclick', onEditWord);
  $('word-list').addEventListener('keydown', (event) => {
    if (event.key === 'Enter') onEditWord();
    else if (event.key === 'Delete') onDeleteWord();
    else return;
    event.preventDefault();
  });
  $('word-add').addEventListener('click', onAddWord);
  window.addEventListener('storage', onStorage);
  $('word-delete').addEventListener('click', onDeleteWord);
  $('words-export').addEventListener('click', exportPairs);
  $('words-import').addEventListener('change', (event) => {
    const [file] = event.target.files;
    event.target.value = '';
    if (file) importPairs(file);
  });

  $('pair-abn').addEventListener('blur', () => fillAccent().catch((error) => {
    $('pair-problem').textContent = error.message;
  }));
  $('pair-part').addEventListener('change', () => { pairDialog.type = 'P'; showType(); });
  $('pair-full').addEventListener('change', () => { pairDialog.type = 'F'; showType(); });
  $('translation-form').addEventListener('submit', confirmPair);
  $('pair-cancel').addEventListener('click', () => endPairDialog(null));
  $('translation').addEventListener('cancel', (event) => {  // Escape
    event.preventDefault();
    endPairDialog(null);
  });
}

function start() {
  loadTraceSwitches();
  wireDocument();
  wireWordDialogs();
  showDocument();
  showVoice();
  startWorker();
  const shared = sharedText();
  if (shared !== null) $('abn').value = shared;
  if ($('abn').value) translateNow();
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
}

start();
