// Takes the README's picture of the web page: a short Dutch letter and its
// accent, in headless Chromium. Usage: SITE=build-web/site node
// tests/web/screenshot.js OUT.png (scripts/web --shot does it).
'use strict';

const { startServer, launchChromium, closeChromium, end } = require('./harness.js');

const LETTER = `Beste Flerp,

Ik ga morgen naar huis, want het
water is hier koud en de kat zit de
hele dag op de mat. Wil je een kopje
thee als ik er ben? Dan praten we
over de vakantie en het weer.

Tot morgen!
`;

async function main() {
  const out = process.argv[2];
  const server = await startServer(process.env.SITE);
  const chromium = await launchChromium();
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 1000, height: 520 });
    await page.goto(server.url);
    await page.focus('#abn');
    await page.keyboard.type(LETTER);
    await page.waitForFunction(() => document.getElementById('flerp').value.includes('Tot')
      && document.getElementById('status').textContent === 'Reddy');
    await page.screenshot({ path: out });
  } finally {
    await closeChromium(chromium);
    end(server.process);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
