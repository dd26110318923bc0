// What the web page shows and gives assistive technology, in headless
// Chromium: whole accessible names despite the underlined access keys, a
// focus ring that stands out at least 3:1 from what it is drawn on at every
// stop of the Tab key (in the light and the dark scheme), the dark scheme's
// colours, and the Content-Security-Policy in force. Run by scripts/web
// --test with SITE (the built site) set.
'use strict';

const assert = require('node:assert/strict');
const { after, before, test } = require('node:test');

const { startServer, launchChromium, closeChromium, end } = require('./harness.js');

let server;
let chromium;
let page;

before(async () => {
  server = await startServer(process.env.SITE);
  chromium = await launchChromium();
  page = await chromium.browser.newPage();
  // Every breach of the policy, from the first script on.
  await page.evaluateOnNewDocument(() => {
    window.breaches = [];
    document.addEventListener('securitypolicyviolation', (event) => window.breaches.push(event.violatedDirective));
  });
  await page.goto(server.url);
});

after(async () => {
  if (chromium) await closeChromium(chromium);
  if (server) end(server.process);
});

// ---- Colours ------------------------------------------------------------------

function channels(css) {
  const [r, g, b] = css.match(/[\d.]+/g).map(Number);
  return [r, g, b];
}

function luminance(css) {
  const [r, g, b] = channels(css).map((c) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function contrast(a, b) {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

// ---- Focus --------------------------------------------------------------------

// The focused element's ring (drawn by a file input's label for it) and
// the colours it is drawn on: those of the nearest enclosing element with
// a background, every stop of a gradient.
function focusedRing() {
  const focused = document.activeElement;
  const ringed = focused.matches('.hidden-file') ? focused.parentElement : focused;
  const style = getComputedStyle(ringed);
  let behind = [];
  for (let at = ringed.parentElement; at && behind.length === 0; at = at.parentElement) {
    const around = getComputedStyle(at);
    behind = [...around.backgroundImage.matchAll(/rgba?\([^)]*\)/g)].map((match) => match[0]);
    if (behind.length === 0 && around.backgroundColor !== 'rgba(0, 0, 0, 0)') behind = [around.backgroundColor];
  }
  return { name: focused.id || focused.tagName, style: style.outlineStyle, width: parseFloat(style.outlineWidth),
    colour: style.outlineColor, behind };
}

// Tabs through the page (or the open dialog) until the focus comes round
// again; every stop's ring.
async function ringsByTab() {
  const rings = [];
  for (let i = 0; i < 30; i++) {
    await page.keyboard.press('Tab');
    const ring = await page.evaluate(focusedRing);
    if (rings.length > 0 && ring.name === rings[0].name) break;
    if (ring.name !== 'BODY') rings.push(ring);  // the browser's own stop, between the last and the first
  }
  return rings;
}

function assertRingsStandOut(rings, scheme) {
  for (const ring of rings) {
    assert.equal(ring.style, 'solid', `${scheme}: ${ring.name} shows no ring`);
    assert.ok(ring.width >= 2, `${scheme}: ${ring.name}'s ring is ${ring.width}px`);
    assert.ok(ring.behind.length > 0, `${scheme}: nothing found behind ${ring.name}`);
    for (const colour of ring.behind) {
      const ratio = contrast(ring.colour, colour);
      assert.ok(ratio >= 3, `${scheme}: ${ring.name}'s ring ${ring.colour} on ${colour} is ${ratio.toFixed(2)}:1`);
    }
  }
}

test('buttons have their whole names despite the underlined access key', async () => {
  const names = [];
  const walk = (node) => {
    if (node.role === 'button') names.push(node.name);
    (node.children || []).forEach(walk);
  };
  walk(await page.accessibility.snapshot());
  for (const name of ['New', 'Aupe...', 'Save', 'Caupy', 'Wogts...', 'Sheah', 'Lissen']) assert.ok(names.includes(name), names.join(', '));
  assert.ok(names.every((name) => !/^\S \S/.test(name)), names.join(', '));
});

for (const scheme of ['light', 'dark']) {
  test(`in the ${scheme} scheme, the focus ring stands out 3:1 at every stop, on the page and in the Wogts dialog`,
    async () => {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      await page.reload();
      const onPage = await ringsByTab();
      for (const name of ['new', 'open-file', 'save', 'copy', 'words-open', 'abn', 'flerp', 'trace-d']) {
        assert.ok(onPage.some((ring) => ring.name === name), `${name} is not reached by Tab`);
      }
      assertRingsStandOut(onPage, scheme);

      await page.click('#words-open');
      const inDialog = await ringsByTab();
      assert.ok(inDialog.some((ring) => ring.name === 'word-add'), inDialog.map((ring) => ring.name).join(', '));
      assertRingsStandOut(inDialog, scheme);
      await page.keyboard.press('Escape');
    });
}

test('the dark scheme is dark, with light text well set off, and the light one light', async () => {
  const colours = () => page.evaluate(() => ['abn', 'flerp', 'status'].map((id) => {
    const style = getComputedStyle(document.getElementById(id));
    const background = id === 'status' ? getComputedStyle(document.documentElement).backgroundColor
      : style.backgroundColor;
    return { id, text: style.color, background };
  }));
  for (const [scheme, dark] of [['dark', true], ['light', false]]) {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    for (const { id, text, background } of await colours()) {
      assert.equal(luminance(background) < 0.05, dark, `${scheme}: ${id} on ${background}`);
      assert.ok(contrast(text, background) >= 7, `${scheme}: ${id}: ${text} on ${background}`);
    }
  }
  await page.emulateMediaFeatures([]);
});

test('the page keeps to its Content-Security-Policy, which stops an inline script', async () => {
  const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
  for (const directive of ["default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "worker-src 'self'",
    "object-src 'none'", "base-uri 'none'"]) {
    assert.ok(policy.split(';').map((part) => part.trim()).includes(directive), `${directive} in ${policy}`);
  }
  await page.reload();
  await page.focus('#abn');
  await page.keyboard.type('Ik ga naar huis.');
  await page.waitForFunction(() => document.getElementById('flerp').value === 'Ik gaat naah hùis.'
    && document.getElementById('status').textContent === 'Reddy', { timeout: 30000 });
  assert.deepEqual(await page.evaluate(() => window.breaches), []);

  await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.inlineRan = true;';
    document.body.append(script);
  });
  await page.waitForFunction(() => window.breaches.length > 0);
  assert.deepEqual(await page.evaluate(() => [window.inlineRan === true, window.breaches]), [false, ['script-src-elem']]);
});
