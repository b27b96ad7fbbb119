// Serves the browser build on a loopback port, and the local game-services server behind the same origin
// under /services/ (started here on a free port), so the page's requests need no cross-origin rules.
//   node web/serve.js --root DIR [--port N] [--services BINARY] [--data DIR]
// Prints "serving http://127.0.0.1:PORT/" once it answers.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { spawn } = require('child_process');

const args = process.argv.slice(2);
function option(name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}
const root = path.resolve(option('--root', 'build-web'));
const port = Number(option('--port', '8080'));
const servicesBinary = option('--services', '');
const dataDir = option('--data', '');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};
const gzipped = new Map();  // path -> {mtimeMs, body}: each file is compressed once per change

function serveFile(req, res) {
  let rel;
  try { rel = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch (e) { rel = null; }
  if (rel === null || rel.includes('\0')) { res.writeHead(400); res.end(); return; }
  if (rel.endsWith('/')) rel += 'index.html';
  // Only files inside the root are served, whatever the address says.
  const file = path.resolve(root, '.' + path.posix.normalize('/' + rel));
  if (file !== root && !file.startsWith(root + path.sep)) { res.writeHead(403); res.end(); return; }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) { res.writeHead(404, { 'Content-Type': 'text/plain' }); res.end('not found'); return; }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    const wantsGzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    if (!wantsGzip) {
      headers['Content-Length'] = st.size;
      res.writeHead(200, headers);
      fs.createReadStream(file).pipe(res);
      return;
    }
    let cached = gzipped.get(file);
    if (!cached || cached.mtimeMs !== st.mtimeMs) {
      cached = { mtimeMs: st.mtimeMs, body: zlib.gzipSync(fs.readFileSync(file), { level: 9 }) };
      gzipped.set(file, cached);
    }
    headers['Content-Encoding'] = 'gzip';
    headers['Content-Length'] = cached.body.length;
    res.writeHead(200, headers);
    res.end(cached.body);
  });
}

let servicesPort = 0;
function proxy(req, res) {
  if (!servicesPort) { res.writeHead(503); res.end('game services not running'); return; }
  const upstream = http.request({
    host: '127.0.0.1', port: servicesPort, method: req.method,
    path: req.url.slice('/services'.length) || '/', headers: { ...req.headers, host: '127.0.0.1:' + servicesPort },
  }, (up) => { res.writeHead(up.statusCode, up.headers); up.pipe(res); });
  upstream.on('error', () => { if (!res.headersSent) res.writeHead(502); res.end(); });
  req.pipe(upstream);
}

function startServices(done) {
  if (!servicesBinary) { done(); return; }
  const serviceArgs = ['--port', '0'];
  if (dataDir) { fs.mkdirSync(dataDir, { recursive: true }); serviceArgs.push('--db', path.join(dataDir, 'game-services-dev.sqlite')); }
  const child = spawn(servicesBinary, serviceArgs, { stdio: ['ignore', 'pipe', 'inherit'] });
  let seen = '';
  child.stdout.on('data', (chunk) => {
    seen += chunk;
    const m = seen.match(/listening on 127\.0\.0\.1:(\d+)/);
    if (m && !servicesPort) { servicesPort = Number(m[1]); done(); }
  });
  child.on('exit', (code) => { if (!servicesPort) { console.error('game-services-dev exited (' + code + ')'); done(); } });
  const stop = () => { child.kill('SIGTERM'); process.exit(0); };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

startServices(() => {
  const server = http.createServer((req, res) => {
    if (req.url === '/services' || req.url.startsWith('/services/')) proxy(req, res);
    else if (req.method === 'GET' || req.method === 'HEAD') serveFile(req, res);
    else { res.writeHead(405); res.end(); }
  });
  server.listen(port, '127.0.0.1', () => {
    console.log('serving http://127.0.0.1:' + server.address().port + '/');
  });
});
