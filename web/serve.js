// Serves the built site on 127.0.0.1 only: static files, with the types a
// browser needs (application/wasm for streaming compilation).
// Usage: node web/serve.js SITE_DIR [PORT]; PORT 0 picks a free port. The
// port is printed as "listening on http://127.0.0.1:PORT/".
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
};

const [siteDir, portArg] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node web/serve.js SITE_DIR [PORT]');
  process.exit(2);
}
const root = path.resolve(siteDir);

const server = http.createServer((request, response) => {
  let urlPath;
  try {
    urlPath = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  const file = path.join(root, urlPath.endsWith('/') ? `${urlPath}index.html` : urlPath);
  if (!file.startsWith(root + path.sep) || !TYPES[path.extname(file)]) {
    response.writeHead(404).end();
    return;
  }
  fs.readFile(file, (error, body) => {
    if (error) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)], 'Cache-Control': 'no-cache' });
    response.end(body);
  });
});

server.listen(Number(portArg || 8080), '127.0.0.1', () => {
  console.log(`listening on http://127.0.0.1:${server.address().port}/`);
});
