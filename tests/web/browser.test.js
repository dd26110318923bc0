// The web page in headless Chromium: typing Dutch, a user word surviving a
// reload, a Windows-1252 file opened and saved back in Windows-1252, 1 MB
// pasted while the page keeps answering, and the page working offline once
// loaded. Run by scripts/web --test with FLERP (the native filter) and SITE
// (the built site) set; expected texts come from flerp itself.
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

test('1 MB pasted is translated while the page keeps answering', async () => {
  const faq = zlib.gunzipSync(fs.readFileSync(FAQ));
  const big = Buffer.concat(Array(5).fill(faq)).subarray(0, 1000000);
  const text = big.subarray(0, big.lastIndexOf(0x0a) + 1).toString();
  const expected = nativeFlerp(Buffer.from(text)).toString();

  // A timer on the page's own thread notes the status at every tick: while
  // the worker translates, the page goes on answering and ticks.
  await page.evaluate(() => {
    window.ticksWhileWorking = 0;
    window.ticker = setInterval(() => {
      if (document.getElementById('status').textContent === 'Wogking...') window.ticksWhileWorking++;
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
    && document.getElementById('flerp').value.length > 900000, { timeout: 120000 });
  assert.equal(await value('#abn'), text);
  const ticks = await page.evaluate(() => {
    clearInterval(window.ticker);
    return window.ticksWhileWorking;
  });
  assert.ok(ticks > 0, 'the page did not answer during the translation');
  assert.equal(await value('#flerp'), expected);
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
