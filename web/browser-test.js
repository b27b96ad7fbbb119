// Plays the browser build in Debian's chromium (headless, driven over its DevTools pipe), as a phone player
// would: the page loads, the loading screen and the home screen come up; a second finger touching the screen
// neither presses Play nor drags the hero; the sound, held by the browser until the first touch, runs after
// it; Play is tapped with a finger, the hero is dragged onto the winning floors of level 1 until the win
// screen shows, and the analytics stand-in's lines read from the page hold the level's end; after a reload
// the level and the coins are still there. Last, a dense level is opened and its frame times measured. A
// screenshot is taken at each step and checked (its size, and that it is not one flat colour).
//   node web/browser-test.js --root build-web --services BINARY [--shots DIR] [--dense-level N]
// Exits 0 when every step passed; prints one line per step.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const args = process.argv.slice(2);
function option(name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}
const root = option('--root', 'build-web');
const servicesBinary = option('--services', '');
const shots = option('--shots', fs.mkdtempSync(path.join(os.tmpdir(), 'spirebound-shots-')));
fs.mkdirSync(shots, { recursive: true });
const stepSeconds = Number(option('--step-seconds', '120'));
// The densest level of the shipped database (bench/bench_level names it) and how long its frames are sampled.
const denseLevel = Number(option('--dense-level', '108'));
const sampleSeconds = Number(option('--sample-seconds', '5'));
// A phone in portrait: 390×844 CSS pixels at a device-pixel ratio of 2.
const phone = { width: 390, height: 844, deviceScaleFactor: 2, mobile: true };

const children = [];
// SIGTERM: the page server stops its game-services server on it.
function cleanUp() { for (const c of children) { try { c.kill('SIGTERM'); } catch (e) { /* gone */ } } }
function fail(message) {
  console.error('browser-test: FAILED: ' + message);
  cleanUp();
  process.exit(1);
}
process.on('uncaughtException', (e) => fail(e.stack || String(e)));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- the page's server ---------------------------------------------------------------------------------
function startServer() {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'spirebound-serve-'));
  const serverArgs = [path.join(__dirname, 'serve.js'), '--root', root, '--port', '0', '--data', data];
  if (servicesBinary) serverArgs.push('--services', servicesBinary);
  const server = spawn(process.execPath, serverArgs, { stdio: ['ignore', 'pipe', 'inherit'] });
  children.push(server);
  return new Promise((resolve) => {
    let seen = '';
    server.stdout.on('data', (d) => {
      seen += d;
      const m = seen.match(/serving (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve(m[1]);
    });
    server.on('exit', (code, signal) => { if (!signal) fail('the page server exited (' + code + ')'); });
  });
}

// --- chromium over the DevTools pipe (file descriptors 3 and 4, messages ended by NUL) ------------------
function startBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spirebound-chromium-'));
  const browser = spawn('chromium', [
    '--headless', '--disable-gpu', '--no-sandbox', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--user-data-dir=' + profile, '--remote-debugging-pipe',
    'about:blank'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  children.push(browser);
  let errText = '';
  browser.stdio[2].on('data', (d) => { errText = (errText + d).slice(-4000); });
  browser.on('exit', (code, signal) => { if (!signal) fail('chromium exited (' + code + '): ' + errText); });
  let nextId = 0;
  const waiting = new Map();
  const listeners = [];
  let buffer = '';
  browser.stdio[4].on('data', (chunk) => {
    buffer += chunk;
    let end;
    while ((end = buffer.indexOf('\0')) >= 0) {
      const message = JSON.parse(buffer.slice(0, end));
      buffer = buffer.slice(end + 1);
      if (message.id && waiting.has(message.id)) {
        const { resolve, reject } = waiting.get(message.id);
        waiting.delete(message.id);
        if (message.error) reject(new Error(message.error.message));
        else resolve(message.result);
      } else if (message.method) {
        for (const l of listeners) l(message);
      }
    }
  });
  function send(method, params, sessionId) {
    const message = { id: ++nextId, method, params: params || {} };
    if (sessionId) message.sessionId = sessionId;
    browser.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => waiting.set(message.id, { resolve, reject }));
  }
  return { send, on: (l) => listeners.push(l) };
}

// --- screenshots: size and "not one flat colour" -------------------------------------------------------
function checkPng(buffer, label) {
  if (buffer.readUInt32BE(12) !== 0x49484452) fail(label + ': not a PNG');
  const width = buffer.readUInt32BE(16);
  const height = buffer.readUInt32BE(20);
  const wantW = phone.width * phone.deviceScaleFactor;
  const wantH = phone.height * phone.deviceScaleFactor;
  if (width !== wantW || height !== wantH) fail(`${label}: screenshot is ${width}×${height}, not ${wantW}×${wantH}`);
  const colourType = buffer[25];
  const channels = { 2: 3, 6: 4 }[colourType];
  if (!channels || buffer[24] !== 8) fail(label + ': unexpected PNG format');
  const idat = [];
  for (let pos = 8; pos < buffer.length;) {
    const len = buffer.readUInt32BE(pos);
    const type = buffer.toString('ascii', pos + 4, pos + 8);
    if (type === 'IDAT') idat.push(buffer.subarray(pos + 8, pos + 8 + len));
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  // Undo the per-row filters, then count the colours of a sample of pixels.
  const stride = width * channels;
  const prev = Buffer.alloc(stride);
  const row = Buffer.alloc(stride);
  const colours = new Set();
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (src[i] + p) & 0xff;
    }
    if (y % 8 === 0) {
      for (let x = 0; x < width; x += 8) colours.add(row.readUIntBE(x * channels, 3));
    }
    row.copy(prev);
  }
  if (colours.size < 24) fail(`${label}: the screenshot is nearly blank (${colours.size} colours)`);
  return colours.size;
}

// --- the steps -----------------------------------------------------------------------------------------
(async () => {
  const address = await startServer();
  const cdp = startBrowser();
  const target = await cdp.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await cdp.send('Target.attachToTarget', { targetId: target.targetId, flatten: true });
  const send = (method, params) => cdp.send(method, params, sessionId);
  const lines = [];
  cdp.on((m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === 'Runtime.consoleAPICalled') lines.push(m.params.args.map((a) => a.value).join(' '));
    if (m.method === 'Runtime.exceptionThrown') {
      const d = m.params.exceptionDetails;
      fail('the page threw: ' + ((d.exception && d.exception.description) || d.text));
    }
  });
  await send('Runtime.enable');
  await send('Page.enable');
  await send('Emulation.setDeviceMetricsOverride', phone);
  await send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

  async function evaluate(expression) {
    const r = await send('Runtime.evaluate', { expression, returnByValue: true });
    if (r.exceptionDetails) throw new Error('evaluate: ' + r.exceptionDetails.text);
    return r.result.value;
  }
  const state = () => evaluate('window.spireboundState || null');
  async function waitFor(what, test) {
    const until = Date.now() + stepSeconds * 1000;
    for (;;) {
      const error = await evaluate('window.spireboundError || null');
      if (error) fail(what + ': the page says: ' + error);
      const s = await state();
      const answer = await test(s);
      if (answer) return answer;
      if (Date.now() > until) fail(`${what}: not seen within ${stepSeconds} s; last state ${JSON.stringify(s)}`);
      await sleep(100);
    }
  }
  let shotCount = 0;
  async function screenshot(label) {
    const r = await send('Page.captureScreenshot', { format: 'png' });
    const png = Buffer.from(r.data, 'base64');
    const colours = checkPng(png, label);
    const file = path.join(shots, `${String(++shotCount).padStart(2, '0')}-${label}.png`);
    fs.writeFileSync(file, png);
    console.log(`browser-test: ${label}: ${file} (${colours} colours)`);
  }
  // A point of the game's 9:16 frame (its screen pixels) in the page's CSS pixels.
  const toPage = (p) => evaluate(`(() => {
    const c = document.getElementById('canvas');
    const W = c.width, H = c.height;
    let w = W, h = Math.round(W * 16 / 9);
    if (h > H) { h = H; w = Math.max(1, Math.round(H * 9 / 16)); }
    const s = window.spireboundState.screen;
    const x = (W - w) / 2 + ${p[0]} * w / s[0], y = (H - h) / 2 + ${p[1]} * h / s[1];
    return [x * c.clientWidth / W, y * c.clientHeight / H];
  })()`);
  let touches = 0;  // touches sent so far: the browser lets sound play only after one
  const touch = (type, at) => ++touches && send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: at[0], y: at[1], id: 1 }] });
  // Several fingers: each event lists every finger still on the glass, as a phone's touch events do.
  const fingers = (type, points) => ++touches && send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p, i) => ({ x: p[0], y: p[1], id: i + 1 })) });
  // A first finger resting outside the game's 9:16 frame (in the letterbox above it), where it touches
  // nothing, while a second one taps or drags from `from` to `to`; the second leaves first.
  async function secondFinger(from, to) {
    const rest = [(await evaluate('innerWidth')) / 2, 4];
    const a = await toPage(from), b = await toPage(to);
    await fingers('touchStart', [rest]);
    await sleep(60);
    await fingers('touchStart', [rest, a]);
    await sleep(80);
    for (let i = 1; i <= 8; ++i) {
      await fingers('touchMove', [rest, [a[0] + (b[0] - a[0]) * i / 8, a[1] + (b[1] - a[1]) * i / 8]]);
      await sleep(30);
    }
    await fingers('touchEnd', [rest]);
    await sleep(60);
    await fingers('touchEnd', []);
  }
  const percentile = (values, p) => {
    const sorted = values.slice().sort((x, y) => x - y);
    return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
  };
  async function tap(point) {
    const at = await toPage(point);
    await touch('touchStart', at);
    await sleep(60);
    await touch('touchEnd', at);
  }
  async function drag(from, to) {
    const a = await toPage(from), b = await toPage(to);
    await touch('touchStart', a);
    await sleep(80);
    for (let i = 1; i <= 12; ++i) {
      await touch('touchMove', [a[0] + (b[0] - a[0]) * i / 12, a[1] + (b[1] - a[1]) * i / 12]);
      await sleep(30);
    }
    await sleep(80);
    await touch('touchEnd', b);
  }
  // Adverts come up as on a phone; the player closes each once its countdown lets them.
  async function closeAdvert(s) {
    if (s && s.advert && s.advert.secondsLeft === 0) { await tap(s.advert.close); await sleep(300); return true; }
    return false;
  }
  const shown = (s, name) => s && s.screens && s.screens.includes(name);

  const started = Date.now();
  await send('Page.navigate', { url: address });
  await waitFor('the loading screen', async () => (await evaluate(
    `(() => { const l = document.getElementById('loading'); const s = window.spireboundState;
      return (l && getComputedStyle(l).display !== 'none') || (s && s.screens.includes('Loading')); })()`)));
  await sleep(300);
  await screenshot('loading');

  const home = await waitFor('the home screen', async (s) => {
    if (await closeAdvert(s)) return false;
    return shown(s, 'HomeUI') && s.play && !s.advert ? s : false;
  });
  const homeSeconds = (Date.now() - started) / 1000;
  console.log(`browser-test: home screen after ${homeSeconds.toFixed(1)} s (level ${home.level}, ${home.coins} coins)`);
  await sleep(500);
  await screenshot('home');

  // The browser holds the sound until the player first touches the page (an advert closed on the way here
  // was such a touch).
  const audioBefore = await evaluate('Module.audioState()');
  console.log(`browser-test: sound ${touches ? 'after closing an advert' : 'before the first touch'}: ` +
              audioBefore.state + (audioBefore.deviceOpen ? ' (the game has opened its device)' : ''));
  if (!audioBefore.deviceOpen) fail('the game did not open its audio device: ' + JSON.stringify(audioBefore));

  // A second finger on Play, while the first rests outside the game: nothing starts.
  await secondFinger(home.play, home.play);
  await sleep(700);
  const stillHome = await state();
  if (!shown(stillHome, 'HomeUI') || shown(stillHome, 'GameplayUI') || stillHome.hero) {
    fail('a second finger pressed Play: ' + JSON.stringify(stillHome.screens));
  }
  console.log('browser-test: a second finger on Play pressed nothing');

  // The sound runs now that the player has touched the page, and the game's mixer is feeding it.
  const audio = await waitFor('the sound after the first touch', async () => {
    const a = await evaluate('Module.audioState()');
    return a.state === 'running' && a.mixing ? a : false;
  });
  console.log(`browser-test: sound after a touch: ${audio.state} at ${audio.sampleRate} Hz, the game mixing`);

  await tap(home.play);
  await waitFor('level 1', async (s) => (await closeAdvert(s)) ? false : s && s.ready && s.hero && s.drop);
  await screenshot('level-1');

  // The same in the level: a second finger dragging the hero onto its winning floor moves nothing.
  {
    const before = await waitFor('level 1 waiting for a finger', async (s) =>
      (await closeAdvert(s)) ? false : s && s.ready && s.hero && s.drop && !s.advert ? s : false);
    await secondFinger(before.hero, before.drop);
    await sleep(900);
    const after = await state();
    if (!after.hero || Math.hypot(after.hero[0] - before.hero[0], after.hero[1] - before.hero[1]) > 2 ||
        shown(after, 'WinUI')) {
      fail(`a second finger dragged the hero: ${JSON.stringify(before.hero)} → ${JSON.stringify(after.hero)}`);
    }
    console.log('browser-test: a second finger dragging the hero moved nothing');
  }

  let drops = 0;
  const win = await waitFor('the win screen', async (s) => {
    if (await closeAdvert(s)) return false;
    if (shown(s, 'LoseUI')) fail('level 1 was lost after ' + drops + ' drops');
    if (shown(s, 'WinUI')) return s;
    if (s && s.ready && s.hero && s.drop && !s.advert) {
      await drag(s.hero, s.drop);
      ++drops;
      await sleep(400);
    }
    return false;
  });
  await sleep(1500);
  await screenshot('win');
  if (!(win.level > home.level)) fail(`the win did not move the level on (${home.level} → ${win.level})`);

  // The analytics stand-in's lines, read from the page: level 1 started and ended in a win.
  const events = await waitFor('the level-end analytics line', async () => {
    const lines = await evaluate('Module.analyticsLines()');
    return lines.some((l) => l.event === 'stage_end') ? lines : false;
  });
  const level = (l) => l.params && Number(l.params.level);
  const startLine = events.find((l) => l.event === 'stage_start' && level(l) === home.level);
  // The win is reported with the level number the win has already moved on to, as the game counts it.
  const endLine = events.find((l) => l.event === 'stage_end' && level(l) === win.level);
  if (!startLine || !endLine || endLine.params.type_pass !== 'Win') {
    fail('the analytics lines lack level ' + home.level + "'s start and win: " +
         JSON.stringify(events.filter((l) => /^stage_/.test(l.event))));
  }
  console.log(`browser-test: analytics lines from the page: ${events.length}, among them ` +
              JSON.stringify(endLine));

  // Whatever the win stored is written out to the browser's storage before the reload.
  const writes = await evaluate('Module.persistCount');
  await waitFor('the write-out to browser storage', async () => (await evaluate('Module.persistCount')) > writes);
  const kept = await state();
  await send('Page.reload', {});
  await sleep(500);
  const again = await waitFor('the home screen after the reload', async (s) => {
    if (await closeAdvert(s)) return false;
    return shown(s, 'HomeUI') && !s.advert ? s : false;
  });
  await screenshot('home-after-reload');
  if (again.level !== kept.level || again.coins !== kept.coins) {
    fail(`the reload lost progress: level ${kept.level} → ${again.level}, coins ${kept.coins} → ${again.coins}`);
  }

  // A dense level: the time each frame's work takes inside the page, and the time between frames.
  await send('Page.navigate', { url: address + '?level=' + denseLevel });
  await sleep(500);
  // A level may open with offers over it (a challenge's fee, a weapon to take along): each is taken or
  // declined by the button that goes on into the level, and adverts are closed as before.
  await waitFor('level ' + denseLevel, async (s) => {
    if (await closeAdvert(s)) return false;
    if (s && s.offer && !s.advert) {
      await tap(s.offer);
      await sleep(800);
      return false;
    }
    return s && s.ready && s.hero && !s.advert && !s.offer && s.level === denseLevel;
  });
  await sleep(1000);
  await evaluate(`(() => { Module.frameTimes = []; window.frameStarts = [];
    const f = (t) => { frameStarts.push(t); requestAnimationFrame(f); }; requestAnimationFrame(f); })()`);
  await sleep(sampleSeconds * 1000);
  const work = await evaluate('Module.frameTimes.slice()');
  const starts = await evaluate('frameStarts.slice()');
  await screenshot('dense-level');
  // Only that the level's frames run: their times are a figure to read, not a bar to pass.
  if (work.length < 5) fail(`only ${work.length} frames in ${sampleSeconds} s of level ${denseLevel}`);
  const gaps = starts.slice(1).map((t, i) => t - starts[i]);
  console.log(`browser-test: level ${denseLevel}, ${work.length} frames in ${sampleSeconds} s: frame work ` +
              `median ${percentile(work, 0.5).toFixed(1)} ms, p99 ${percentile(work, 0.99).toFixed(1)} ms; ` +
              `between frames median ${percentile(gaps, 0.5).toFixed(1)} ms, p99 ${percentile(gaps, 0.99).toFixed(1)} ms`);

  // Every sound the run used loaded: the browser's compact sound files read as the desktop's do.
  const soundErrors = lines.filter((l) => /\[error\] Sound /.test(l));
  if (soundErrors.length) fail('sounds did not load: ' + soundErrors.slice(0, 5).join('; '));

  console.log(`browser-test: passed (level ${again.level} and ${again.coins} coins kept across the reload; ` +
              `home screen in ${homeSeconds.toFixed(1)} s; screenshots in ${shots})`);
  cleanUp();
  process.exit(0);
})();
