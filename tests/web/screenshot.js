// Takes the README's pictures of the web page: a short Dutch letter and its
// accent, with one word explained, in headless Chromium at a desktop and a
// phone size. Usage: SITE=build-web/site node tests/web/screenshot.js
// DESKTOP.png PHONE.png (scripts/web --shot does it).
'use strict';

const { startServer, launchChromium, closeChromium, end } = require('./harness.js');

const LETTER = `Beste Flerp,

Ik ga morgen naar huis, want het
water is hier koud en de kat zit de
hele dag op de mat. Wil je een kopje
thee als ik er ben?

Tot morgen!
`;

const SIZES = [
  { width: 1000, height: 600 },
  { width: 390, height: 844, isMobile: true, hasTouch: true },
];

// Types the letter and taps the word "koppie" of the accent.
async function showLetter(page) {
  await page.focus('#abn');
  await page.keyboard.type(LETTER);
  await page.waitForFunction(() => document.getElementById('flerp').value.includes('Tot')
    && document.getElementById('status').textContent === 'Reddy');
  const { x, y } = await page.$eval('#flerp', (area) => {
    const style = getComputedStyle(area);
    const context = document.createElement('canvas').getContext('2d');
    context.font = `${style.fontSize} ${style.fontFamily}`;
    const lines = area.value.split('\n');
    const line = lines.findIndex((text) => text.includes('koppie'));
    const box = area.getBoundingClientRect();
    const left = box.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft);
    const top = box.top + parseFloat(style.borderTopWidth) + parseFloat(style.paddingTop);
    const column = lines[line].indexOf('koppie') + 2;
    return { x: left + context.measureText('x').width * column, y: top + parseFloat(style.lineHeight) * (line + 0.5) };
  });
  await page.mouse.click(x, y);
  await page.waitForFunction(() => document.getElementById('why-hint').textContent.startsWith('Wai "'));
  await page.$eval('#flerp', (area) => area.blur());
}

async function main() {
  const outs = process.argv.slice(2);
  const server = await startServer(process.env.SITE);
  const chromium = await launchChromium();
  try {
    for (const [i, viewport] of SIZES.entries()) {
      const page = await chromium.browser.newPage();
      await page.setViewport(viewport);
      await page.goto(server.url);
      await showLetter(page);
      await page.screenshot({ path: outs[i], fullPage: true });
      await page.close();
    }
  } finally {
    await closeChromium(chromium);
    end(server.process);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
