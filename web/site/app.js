// The page: the ABN text translated as it is typed, by the worker that owns
// the engine; files opened (picker or drop) and the accent saved in the
// file's own encoding; the user's word pairs kept in local storage and
// edited in the Wogts and Translation dialogs, with the same refusals as
// the editor's; the trace switches.
'use strict';

const $ = (id) => document.getElementById(id);

const TYPING_PAUSE_MS = 150;
const LARGEST_FILE = 32 * 1024 * 1024;
const PAIRS_KEY = 'rarideve.wogts';
const TRACE_KEY = 'rarideve.trace';
const WHITE_SPACE = ' \t\n\v\f\r';

// ---- The worker -------------------------------------------------------------

const worker = new Worker('worker.js');
const waiting = new Map();
let lastId = 0;

worker.onmessage = ({ data }) => {
  const { resolve, reject } = waiting.get(data.id);
  waiting.delete(data.id);
  if (data.error) reject(new Error(data.error));
  else resolve(data);
};

function call(op, request = {}) {
  const id = ++lastId;
  return new Promise((resolve, reject) => {
    waiting.set(id, { resolve, reject });
    worker.postMessage({ id, op, ...request });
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

const currentRequest = () => JSON.stringify([$('abn').value, traceSwitches(), translation.pairsVersion]);

function scheduleTranslation() {
  clearTimeout(translation.timer);
  translation.timer = setTimeout(translateNow, TYPING_PAUSE_MS);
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
  let failed = false;
  try {
    const { text, complete } = await call('translate', { text: $('abn').value, trace: traceSwitches() });
    if (!translation.again) {
      $('flerp').value = text;
      translation.shown = request;
      say(complete ? 'Reddy' : 'Too long a match foah de scannâh: de rest of de text is left untranslated.');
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

// ---- The document: open, save, copy -----------------------------------------

const doc = { name: 'flerp.txt', encoding: 'utf-8', byteOrderMark: false, crlf: false };

function showDocument() {
  const encoding = doc.encoding === 'utf-8' ? 'UTF-8' : 'Windows-1252';
  $('doc-info').textContent = `${doc.name} · ${encoding}${doc.byteOrderMark ? ' BOM' : ''}${doc.crlf ? ' · CR LF' : ''}`;
}

async function openFile(file) {
  if (file.size > LARGEST_FILE) {
    say(`${file.name} is too big: de page aupes daucuments of up toe 32 MB.`);
    return;
  }
  try {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const { text, encoding, byteOrderMark } = await call('decode', { bytes });
    // A text area holds line feeds only; the file's CR LF comes back on save.
    Object.assign(doc, { name: file.name, encoding, byteOrderMark, crlf: text.includes('\r\n') });
    $('abn').value = text;
    showDocument();
    await accentReady();
    say(`Aupened ${file.name}`);
  } catch (error) {
    say(`Cannot aupe ${file.name}: ${error.message}`);
  }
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

async function saveResult() {
  await accentReady();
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

async function copyResult() {
  await accentReady();
  try {
    await navigator.clipboard.writeText($('flerp').value);
  } catch {
    $('flerp').select();
    if (!document.execCommand('copy')) {
      say('Cannot caupy: de browsâh does not allow it');
      return;
    }
  }
  say('Caupied toe de Clipboagt');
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

function loadPairs() {
  try {
    const stored = JSON.parse(localStorage.getItem(PAIRS_KEY) || '[]');
    return Array.isArray(stored) ? stored.filter((p) => p && typeof p.abn === 'string'
      && typeof p.accent === 'string' && typeof p.type === 'string' && p.type.length > 0) : [];
  } catch {
    return [];
  }
}

let pairs = loadPairs().sort(byItemText);

// Keeps the list, hands it to the engine and translates again.
async function pairsChanged() {
  pairs.sort(byItemText);
  try {
    localStorage.setItem(PAIRS_KEY, JSON.stringify(pairs));
  } catch (error) {
    $('words-status').textContent = `De wogts cannot be kept in dis browsâh: ${error.message}`;
  }
  showPairs();
  await call('setPairs', { pairs });
  translation.pairsVersion++;
  scheduleTranslation();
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
  const pair = await editPair(pairs[index]);
  if (!pair) return;
  pairs[index] = pair;
  await pairsChanged();
}

async function onAddWord() {
  const pair = await editPair({ type: pairDialog.type, abn: '', accent: '' });
  if (!pair) return;
  pairs.push({ type: pair.type, abn: lowered(pair.abn), accent: lowered(pair.accent) });
  await pairsChanged();
}

async function onDeleteWord() {
  const index = $('word-list').selectedIndex;
  if (index < 0) return;
  pairs.splice(index, 1);
  await pairsChanged();
  showPairs(pairs.length === 0 ? -1 : Math.max(index - 1, 0));
}

async function exportPairs() {
  try {
    const { bytes } = await call('exportPairs');
    download(bytes, 'Rarideve.ini', 'text/plain;charset=utf-8');
  } catch (error) {
    $('words-status').textContent = `Cannot eixpaugt: ${error.message}`;
  }
}

async function importPairs(file) {
  try {
    const { pairs: imported } = await call('importPairs', { bytes: new Uint8Array(await file.arrayBuffer()) });
    pairs = imported;
    await pairsChanged();
    $('words-status').textContent = `${imported.length} wogts impaugted from ${file.name}`;
  } catch (error) {
    $('words-status').textContent = `Cannot impaugt ${file.name}: ${error.message}`;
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
  $('open-file').addEventListener('change', (event) => {
    const [file] = event.target.files;
    event.target.value = '';
    if (file) openFile(file);
  });
  $('save').addEventListener('click', saveResult);
  $('copy').addEventListener('click', copyResult);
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
  call('setPairs', { pairs }).catch((error) => say(`De wogts feild: ${error.message}`));
  if ($('abn').value) translateNow();
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
}

start();
