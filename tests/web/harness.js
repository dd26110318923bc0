// What the browser tests and the screenshot share: the site served on
// 127.0.0.1 by web/serve.js, and Debian's Chromium, headless, with a fresh
// profile. Both are ended by their process ids.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const SERVE = path.join(__dirname, '..', '..', 'web', 'serve.js');

// Starts the server on a free port; resolves to { url, process }.
function startServer(siteDir) {
  const server = spawn(process.execPath, [SERVE, siteDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let output = '';
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /listening on (http:\/\/127\.0\.0\.1:\d+\/)/.exec(output);
      if (match) resolve({ url: match[1], process: server });
    });
    server.on('exit', (code) => reject(new Error(`the server ended with status ${code}`)));
  });
}

async function launchChromium(downloadDir) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'flerp-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    ignoreDefaultArgs: true,
    pipe: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${profile}`],
  });
  if (downloadDir) {
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloadDir });
  }
  return { browser, profile };
}

// Ends a process by its id, if it still runs.
function end(child) {
  if (child && child.pid && child.exitCode === null && child.signalCode === null) {
    try {
      process.kill(child.pid, 'SIGTERM');
    } catch {
      // already gone
    }
  }
}

async function closeChromium({ browser, profile }) {
  const child = browser.process();
  await browser.close().catch(() => {});
  end(child);
  fs.rmSync(profile, { recursive: true, force: true });
}

module.exports = { startServer, launchChromium, closeChromium, end };
