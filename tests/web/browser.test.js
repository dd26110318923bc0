// The web page in headless Chromium: typing Dutch, a user word surviving a
// reload, a Windows-1252 file opened and saved back in Windows-1252, word
// pairs changed in two tabs at once, a worker that dies, word-file imports,
// 1 MB pasted and 31 MB opened while the page keeps answering, a shared
// link, the accent read aloud, a word explained, and the page working
// offline once loaded. Run by scripts/web --test with FLERP (the native
// filter) and SITE (the built site) set; expected texts come from flerp
// itself.
'use strict';

const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const zlib = require('node:zlib');

const { startServer, launchChromium, closeChromium, end } = require('./harness.js');

const { FLERP, SITE } = process.env;
const FAQ = '/usr/share/doc/debian/FAQ/debian-faq.nl.txt.gz';

let server;
let chromium;
let page;
let scratch;

before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'flerp-browser-test-'));
  fs.mkdirSync(path.join(scratch, 'downloads'));
  server = await startServer(SITE);
  chromium = await launchChromium(path.join(scratch, 'downloads'));
  page = await chromium.browser.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(server.url);
});

after(async () => {
  if (chromium) await closeChromium(chromium);
  if (server) end(server.process);
  fs.rmSync(scratch, { recursive: true, force: true });
});

function nativeFlerp(bytes, words = ['--no-words']) {
  const file = path.join(scratch, 'input');
  fs.writeFileSync(file, bytes);
  return spawnSync(FLERP, [...words, file], { maxBuffer: 1 << 28, stdio: ['ignore', 'pipe', 'ignore'] }).stdout;
}

const value = (selector) => page.$eval(selector, (element) => element.value);

async function accentBecomes(expected) {
  await page.waitForFunction((text) => document.getElementById('flerp').value === text
    && document.getElementById('status').textContent === 'Reddy', { timeout: 30000 }, expected);
}

async function typeAbn(text) {
  await page.$eval('#abn', (element) => { element.value = ''; });
  await page.focus('#abn');
  await page.keyboard.type(text);
}

async function downloaded(name) {
  const file = path.join(scratch, 'downloads', name);
  for (let i = 0; i < 100 && !fs.existsSync(file); i++) await new Promise((resolve) => setTimeout(resolve, 100));
  const bytes = fs.readFileSync(file);
  fs.rmSync(file);
  return bytes;
}

test('typed Dutch shows in the accent, traced as the directives trace it while a switch is on', async () => {
  const dutch = 'De kat zit op de mat. Ik ga naar huis, want het water is koud.';
  await typeAbn(dutch);
  await accentBecomes(nativeFlerp(Buffer.from(dutch)).toString());
  await page.click('#trace-d');
  await page.click('#trace-s');
  await accentBecomes(nativeFlerp(Buffer.from(`#%+d\n#%+s\n${dutch}`)).toString());
  await page.click('#trace-d');
  await page.click('#trace-s');
  await accentBecomes(nativeFlerp(Buffer.from(dutch)).toString());
});

test('a word pair added in the dialogs is used, also after a reload; a pair the word file cannot hold is refused',
  async () => {
    await page.click('#words-open');
    await page.click('#word-add');
    await page.type('#pair-abn', 'kat/poes');
    await page.keyboard.press('Tab');  // leaving the ABN field fills the Flerp field
    await page.waitForFunction(() => document.getElementById('pair-accent').value !== '');
    await page.click('#pair-ok');
    await page.waitForFunction(() => document.getElementById('pair-problem').textContent.includes('"/"'));
    assert.ok(await page.$eval('#translation', (dialog) => dialog.open));

    await page.$eval('#pair-abn', (field) => { field.value = 'Kat'; });
    await page.$eval('#pair-accent', (field) => { field.value = 'Poesje'; });
    await page.click('#pair-full');
    await page.click('#pair-ok');
    await page.waitForFunction(() => !document.getElementById('translation').open);
    assert.equal(await page.$eval('#word-list', (list) => list.options[0].text), 'kat / poesje');
    await page.click('#words-close');

    const dutch = 'De kat zit op de mat.';
    const ini = path.join(scratch, 'Rarideve.ini');
    fs.writeFileSync(ini, '[Flerps Wogts]\nFkat#poesje\n');
    const expected = nativeFlerp(Buffer.from(dutch), [`--words=${ini}`]).toString();
    assert.match(expected, /poesje/);
    await typeAbn(dutch);
    await accentBecomes(expected);

    await page.reload();
    await typeAbn(dutch);
    await accentBecomes(expected);
    await page.click('#words-open');
    await page.click('#words-export');
    assert.equal((await downloaded('Rarideve.ini')).toString(), '[Flerps Wogts]\nFkat#poesje\n');
    await page.select('#word-list', '0');
    await page.click('#word-delete');
    await page.click('#words-close');
  });

test('a Windows-1252 file opens and saves back in Windows-1252', async () => {
  const bytes = Buffer.from('Één café, daarna naar huis.\r\nHet water is koud.\r\n', 'latin1');
  const file = path.join(scratch, 'brief.txt');
  fs.writeFileSync(file, bytes);
  const input = await page.$('#open-file');
  await input.uploadFile(file);
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Aupened brief.txt');
  assert.match(await page.$eval('#doc-info', (info) => info.textContent), /Windows-1252/);
  await page.click('#save');
  assert.ok((await downloaded('brief.txt')).equals(nativeFlerp(bytes)));
});

const listed = (tab) => tab.$eval('#word-list', (list) => [...list.options].map((option) => option.text).join(' | '));

// Adds a full-word pair through the Wogts and Translation dialogs.
async function addPair(tab, abn, accent) {
  await tab.bringToFront();
  await tab.click('#words-open');
  await tab.click('#word-add');
  await tab.$eval('#pair-abn', (field, text) => { field.value = text; }, abn);
  await tab.$eval('#pair-accent', (field, text) => { field.value = text; }, accent);
  await tab.click('#pair-full');
  await tab.click('#pair-ok');
  await tab.waitForFunction(() => !document.getElementById('translation').open);
  await tab.click('#words-close');
}

async function deletePair(tab, item) {
  await tab.bringToFront();
  await tab.click('#words-open');
  const index = await tab.$eval('#word-list', (list, text) => [...list.options].findIndex((o) => o.text === text), item);
  await tab.select('#word-list', String(index));
  await tab.click('#word-delete');
  await tab.waitForFunction((text) => ![...document.getElementById('word-list').options].some((o) => o.text === text),
    {}, item);
  await tab.click('#words-close');
}

test('two tabs adding and deleting word pairs keep each other\'s pairs and follow each other', async () => {
  const other = await chromium.browser.newPage();
  try {
    await other.goto(server.url);
    // Deaf to the other tab for a start, so that its list is as old as can
    // be: its change is made to the pairs as stored all the same.
    await other.evaluate(() => window.removeEventListener('storage', onStorage));
    await addPair(page, 'kat', 'poesje');
    assert.equal(await listed(other), '');
    await addPair(other, 'hond', 'woefje');
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('rarideve.wogts')));
    assert.deepEqual(stored.map(({ abn }) => abn).sort(), ['hond', 'kat']);
    await page.waitForFunction(() => document.getElementById('word-list').options.length === 2);
    assert.equal(await listed(page), 'hond / woefje | kat / poesje');

    // Now listening, the other tab follows this one's changes.
    await other.evaluate(() => window.addEventListener('storage', onStorage));
    await addPair(page, 'muis', 'piep');
    await other.waitForFunction(() => document.getElementById('word-list').options.length === 3);
    const dutch = 'De kat, de hond en de muis.';
    const ini = path.join(scratch, 'Rarideve.ini');
    fs.writeFileSync(ini, '[Flerps Wogts]\nFhond#woefje\nFkat#poesje\nFmuis#piep\n');
    const expected = nativeFlerp(Buffer.from(dutch), [`--words=${ini}`]).toString();
    await other.bringToFront();
    await other.$eval('#abn', (area, text) => {
      area.value = text;
      area.dispatchEvent(new Event('input'));
    }, dutch);
    await other.waitForFunction((text) => document.getElementById('flerp').value === text, {}, expected);

    await deletePair(other, 'kat / poesje');
    await page.waitForFunction(() => document.getElementById('word-list').options.length === 2);
    assert.equal(await listed(page), 'hond / woefje | muis / piep');
    await deletePair(page, 'hond / woefje');
    await deletePair(page, 'muis / piep');
    await other.waitForFunction(() => document.getElementById('word-list').options.length === 0);
  } finally {
    await other.close();
    await page.bringToFront();
  }
});

test('a worker that dies fails its call, the user is told, and a new worker takes over', async () => {
  const workers = () => page.workers().filter((worker) => worker.url().endsWith('/worker.js'));
  for (let i = 0; i < 100 && workers().length === 0; i++) await new Promise((resolve) => setTimeout(resolve, 50));
  assert.equal(workers().length, 1);
  await workers()[0].evaluate(() => close());
  await typeAbn('Ik ga naar huis.');
  await page.waitForFunction(() => document.getElementById('status').textContent
    .startsWith('De translation feild: de wogkâh stopped, and a new one takes ovâh'), { timeout: 30000 });
  const dutch = 'De kat zit op de mat.';
  await typeAbn(dutch);
  await accentBecomes(nativeFlerp(Buffer.from(dutch)).toString());
  assert.equal(workers().length, 1);
});

test('an import refuses a file without the word section, asks before it replaces, and can merge', async () => {
  const file = (name, text) => {
    fs.writeFileSync(path.join(scratch, name), text);
    return path.join(scratch, name);
  };
  const importFile = async (name, text) => {
    await (await page.$('#words-import')).uploadFile(file(name, text));
  };
  const wordsStatus = () => page.$eval('#words-status', (status) => status.textContent);
  const question = () => page.$eval('#import-question', (dialog) => dialog.open);
  await addPair(page, 'kat', 'poesje');
  await page.click('#words-open');

  await importFile('brief.txt', 'De kat zit op de mat.\n');
  await page.waitForFunction(() => document.getElementById('words-status').textContent !== '');
  assert.equal(await wordsStatus(), 'brief.txt is no wogt file: it holds no [Flerps Wogts] section. Noting impaugted.');
  assert.equal(await question(), false);
  assert.equal(await listed(page), 'kat / poesje');

  const words = '[Flerps Wogts]\nFhond#woefje\nFkat#poesje\n';
  await importFile('Rarideve.ini', words);
  await page.waitForFunction(() => document.getElementById('import-question').open);
  assert.equal(await page.$eval('#import-text', (text) => text.textContent),
    'De lis holds 1 wogts. Add de 2 wogts of Rarideve.ini toe dem, or reiplais dem all?');
  await page.click('#import-cancel');
  await page.waitForFunction(() => document.getElementById('words-status').textContent === 'Noting impaugted');
  assert.equal(await listed(page), 'kat / poesje');

  await importFile('Rarideve.ini', words);
  await page.waitForFunction(() => document.getElementById('import-question').open);
  await page.click('#import-merge');
  await page.waitForFunction(() => document.getElementById('word-list').options.length === 2);
  assert.equal(await listed(page), 'hond / woefje | kat / poesje');

  await importFile('Rarideve.ini', '[Flerps Wogts]\nPje#tje\n');
  await page.waitForFunction(() => document.getElementById('import-question').open);
  await page.click('#import-replace');
  await page.waitForFunction(() => document.getElementById('word-list').options.length === 1);
  assert.equal(await listed(page), 'je / tje');
  assert.equal(await wordsStatus(), '1 wogts impaugted from Rarideve.ini');
  await page.click('#words-close');
  await deletePair(page, 'je / tje');
});

function dutchOfSize(size) {
  const faq = zlib.gunzipSync(fs.readFileSync(FAQ));
  const big = Buffer.concat(Array(Math.ceil(size / faq.length)).fill(faq)).subarray(0, size);
  return big.subarray(0, big.lastIndexOf(0x0a) + 1);
}

async function clipboardText() {
  return page.evaluate(() => navigator.clipboard.readText());
}

test('1 MB pasted is translated while the page keeps answering; the panes show its beginning, Caupy all of it',
  async () => {
    const text = dutchOfSize(1000000).toString();
    const expected = nativeFlerp(Buffer.from(text)).toString();

    // A timer on the page's own thread notes the status at every tick: while
    // the worker translates, the page goes on answering and ticks.
    await page.evaluate(() => {
      window.ticksWhileWorking = 0;
      window.ticker = setInterval(() => {
        if (document.getElementById('status').textContent.startsWith('Wogking...')) window.ticksWhileWorking++;
      }, 5);
    });
    await chromium.browser.defaultBrowserContext().overridePermissions(server.url,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await page.evaluate((pasted) => navigator.clipboard.writeText(pasted), text);
    await page.$eval('#abn', (element) => { element.value = ''; });
    await page.focus('#abn');
    await page.keyboard.down('Control');
    await page.keyboard.press('v');
    await page.keyboard.up('Control');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Reddy'
      && document.getElementById('flerp').value.length > 0, { timeout: 120000 });
    const ticks = await page.evaluate(() => {
      clearInterval(window.ticker);
      return window.ticksWhileWorking;
    });
    assert.ok(ticks > 0, 'the page did not answer during the translation');
    const shown = await value('#abn');
    assert.equal(shown.length, 32768);
    assert.ok(text.startsWith(shown));
    assert.ok(expected.startsWith(await value('#flerp')));
    assert.ok(await page.$eval('#abn', (area) => area.readOnly));
    assert.match(await page.$eval('#doc-info', (info) => info.textContent), /too big toe edit heah/);
    await page.click('#copy');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'Caupied toe de Clipboagt');
    assert.equal(await clipboardText(), expected);

    await page.click('#new');
    assert.deepEqual(await page.$eval('#abn', (area) => [area.value, area.readOnly]), ['', false]);
  });

test('a 31 MB file loads with progress while the page answers input within 100 ms; Save gives flerp\'s bytes',
  async () => {
    const bytes = dutchOfSize(31 * 1024 * 1024);
    const file = path.join(scratch, 'groot.txt');
    fs.writeFileSync(file, bytes);
    const expected = nativeFlerp(bytes);

    // The page notes the keys it is given and the longest time its thread
    // was held up (the gap between a timer's ticks), and every status shown.
    await page.evaluate(() => {
      Object.assign(window, { keys: 0, longestGap: 0, statuses: new Set() });
      let last = performance.now();
      window.ticker = setInterval(() => {
        const now = performance.now();
        window.longestGap = Math.max(window.longestGap, now - last);
        last = now;
        window.statuses.add(document.getElementById('status').textContent);
      }, 10);
      document.addEventListener('keydown', () => { window.keys++; });
    });
    const started = Date.now();
    await (await page.$('#open-file')).uploadFile(file);
    const answers = [];
    while (await page.$eval('#status', (status) => status.textContent) !== 'Aupened groot.txt') {
      const sent = Date.now();
      await page.keyboard.press('Shift');
      answers.push(Date.now() - sent);
      assert.ok(Date.now() - started < 120000, 'the file did not open');
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    const took = Date.now() - started;
    const { keys, longestGap, statuses } = await page.evaluate(() => {
      clearInterval(window.ticker);
      return { keys: window.keys, longestGap: window.longestGap, statuses: [...window.statuses] };
    });
    console.log(`# 31 MB: opened and translated in ${took} ms; longest hold-up of the page ${longestGap.toFixed(0)} ms, `
      + `slowest of ${answers.length} keys ${Math.max(...answers)} ms`);
    assert.ok(keys >= answers.length && answers.length > 3, `${keys} keys seen of ${answers.length}`);
    assert.ok(Math.max(...answers) < 100, `a key took ${Math.max(...answers)} ms`);
    assert.ok(longestGap < 100, `the page was held up for ${longestGap} ms`);
    assert.ok(statuses.some((status) => /^Wogking\.\.\. [1-9]\d?%$/.test(status)), statuses.join(' | '));
    assert.ok(bytes.toString().startsWith(await value('#abn')));

    await page.click('#save');
    assert.ok((await downloaded('groot.txt')).equals(expected));
    await page.click('#new');
  });

test('a shared link carries the text in its fragment and shows text and accent in a new browser, also offline',
  async () => {
    const dutch = 'Ik ga morgen naar huis, want het water is koud.\nTot morgen!';
    const expected = nativeFlerp(Buffer.from(dutch)).toString();
    await chromium.browser.defaultBrowserContext().overridePermissions(server.url,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await typeAbn(dutch);
    await accentBecomes(expected);
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('De link toe dis text'));
    const link = await clipboardText();
    const url = new URL(link);
    assert.equal(url.origin + url.pathname, server.url);
    assert.equal(url.search, '');
    assert.equal(decodeURIComponent(url.hash.slice('#abn='.length)), dutch);
    assert.equal(await page.evaluate(() => location.href), link);

    const context = await chromium.browser.createBrowserContext();
    try {
      const tab = await context.newPage();
      const shows = () => tab.waitForFunction((abn, flerp) => document.getElementById('abn').value === abn
        && document.getElementById('flerp').value === flerp, { timeout: 30000 }, dutch, expected);
      await tab.goto(link);
      await shows();
      await tab.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
      await tab.setOfflineMode(true);
      await tab.reload();
      await shows();
    } finally {
      await context.close();
    }
  });

test('Lissen reads the accent in a Dutch voice, and is off, saying why, without one', async () => {
  const stubbedVoices = async (voices) => {
    const tab = await chromium.browser.newPage();
    await tab.evaluateOnNewDocument((list) => {
      window.spoken = [];
      speechSynthesis.getVoices = () => list;
      speechSynthesis.speak = (utterance) => window.spoken.push([utterance.text, utterance.voice.name, utterance.lang]);
      window.SpeechSynthesisUtterance = class { constructor(text) { this.text = text; } };
    }, voices);
    await tab.goto(server.url);
    return tab;
  };
  const english = { name: 'Daniel', lang: 'en-GB' };
  const button = (tab) => tab.$eval('#hear', (hear) => [hear.disabled, hear.title]);

  const without = await stubbedVoices([english]);
  assert.deepEqual(await button(without), [true, 'Dis browsâh has no Dutch voice toe read de Flerp text aloud']);
  await without.close();

  const withDutch = await stubbedVoices([english, { name: 'Ellen', lang: 'nl-BE' }]);
  try {
    assert.deepEqual(await button(withDutch), [false, 'Read de Flerp text aloud (Ellen)']);
    await withDutch.focus('#abn');
    await withDutch.keyboard.type('Het water is koud.');
    await withDutch.waitForFunction(() => document.getElementById('flerp').value !== ''
      && document.getElementById('status').textContent === 'Reddy');
    await withDutch.click('#hear');
    const heard = nativeFlerp(Buffer.from('Het water is koud.')).toString();
    assert.deepEqual(await withDutch.evaluate(() => window.spoken), [[heard, 'Ellen', 'nl-BE']]);
  } finally {
    await withDutch.close();
    await page.bringToFront();
  }
});

test('a word of the accent, clicked or reached by the arrow keys, is explained beside the text: its rules and pairs', async () => {
  await addPair(page, 'kat', 'poesje');
  const dutch = 'De kat gaat morgen naar huis.';
  const ini = path.join(scratch, 'Rarideve.ini');
  fs.writeFileSync(ini, '[Flerps Wogts]\nFkat#poesje\n');
  const accent = nativeFlerp(Buffer.from(dutch), [`--words=${ini}`]).toString();
  await typeAbn(dutch);
  await accentBecomes(accent);
  const flerpBefore = await value('#flerp');

  // A click in the middle of the word's first letter (the pane holds one
  // line, in a font of fixed width).
  const explained = async (word) => {
    const { x, y } = await page.$eval('#flerp', (area, index) => {
      const style = getComputedStyle(area);
      const context = document.createElement('canvas').getContext('2d');
      context.font = `${style.fontSize} ${style.fontFamily}`;
      const box = area.getBoundingClientRect();
      const left = box.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft);
      const top = box.top + parseFloat(style.borderTopWidth) + parseFloat(style.paddingTop);
      return { x: left + context.measureText('x').width * (index + 0.5), y: top + parseFloat(style.lineHeight) / 2 };
    }, accent.indexOf(word));
    await page.mouse.click(x, y);
    await page.waitForFunction((text) => document.getElementById('why-hint').textContent === `Wai "${text}"?`,
      { timeout: 10000 }, word);
    return page.$$eval('#why-rules li', (items) => items.map((item) => item.textContent));
  };
  assert.deepEqual(await explained('poesje'), ['Full wogt "kat" → "poesje", from youah Wogts']);
  assert.deepEqual(await explained('naah'), ['Full wogt "naar" → "naah"']);
  assert.match((await explained('morge'))[0], /^Rule \d+ \(en\): "en" → "e"$/);

  // From the keyboard: the arrow keys select one word after another.
  await page.$eval('#flerp', (area) => area.setSelectionRange(0, 0));
  for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowLeft');
  await page.waitForFunction(() => document.getElementById('why-hint').textContent === 'Wai "morge"?');
  assert.deepEqual(await page.$eval('#flerp', (area) => area.value.slice(area.selectionStart, area.selectionEnd)),
    'morge');
  // Beside the text, never in it.
  assert.equal(await value('#flerp'), flerpBefore);
  await deletePair(page, 'kat / poesje');
});

test('the page works offline once loaded', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  end(server.process);
  await new Promise((resolve) => server.process.once('exit', resolve));
  await page.reload();
  const dutch = 'Ik ga naar huis.';
  await typeAbn(dutch);
  await accentBecomes(nativeFlerp(Buffer.from(dutch)).toString());
});
