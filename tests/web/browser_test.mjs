// The web page in Debian's Chromium, as a phone: served on 127.0.0.1, opened in a phone's emulation and
// played by touch. Taps are computed from the headless driver's dump of the same moment, so the page is
// played exactly as tests/scripts/whole_room.play plays the desktop build.
//
//   node tests/web/browser_test.mjs --page build-web/page --bin build/enchanted-room [--out DIR] [--only TEXT]
//   node tests/web/browser_test.mjs ... --script FILE [--tap-shots 1]   (a driver script's taps in the page)
//
// Every case has a bounded time-out; the browser and the server are always closed; the last line says
// "N passed, N failed".
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const PAGE = path.resolve(args.page ?? 'build-web/page');
const BIN = path.resolve(args.bin ?? 'build/enchanted-room');
const OUT = path.resolve(args.out ?? fs.mkdtempSync(path.join(os.tmpdir(), 'er-browser-')));
const WHOLE_ROOM = path.join(ROOT, 'tests', 'scripts', 'whole_room.play');
const CANVAS_W = 2340, CANVAS_H = 1080;
// The phone of the emulation: a landscape phone of 915 x 412 CSS pixels at 2.625 device pixels each.
const PHONE = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true };

fs.mkdirSync(OUT, { recursive: true });
const log = (text) => console.log(text);
const startedAt = Date.now();
const elapsed = () => ((Date.now() - startedAt) / 1000).toFixed(1);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function withTimeout(promise, seconds, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, fail) => { timer = setTimeout(() => fail(new Error(`${what}: no answer in ${seconds} s`)), seconds * 1000); }),
  ]);
}

// ---- the static server ---------------------------------------------------------------------------

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.data': 'application/octet-stream', '.css': 'text/css', '.ico': 'image/x-icon' };

function serve(folder) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.normalize(path.join(folder, decodeURIComponent(url.pathname)));
    if (file !== folder && !file.startsWith(folder + path.sep)) { res.writeHead(403).end(); return; }
    const target = fs.existsSync(file) && fs.statSync(file).isDirectory() ? path.join(file, 'index.html') : file;
    fs.readFile(target, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(target)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache' });
      res.end(body);
    });
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// ---- the headless driver in conversation -----------------------------------------------------------

class Driver {
  constructor() {
    this.proc = spawn(BIN, ['--headless', '--script', '-'], { cwd: ROOT, stdio: ['pipe', 'pipe', 'pipe'] });
    this.lines = readline.createInterface({ input: this.proc.stdout });
    this.waiting = [];
    this.lines.on('line', (line) => this.waiting.shift()?.(line));
    this.stderr = '';
    this.proc.stderr.on('data', (d) => { this.stderr += d; });
  }
  send(line) { this.proc.stdin.write(line + '\n'); }
  async dump() {
    const line = new Promise((done) => this.waiting.push(done));
    this.send('dump -');
    return JSON.parse(await withTimeout(line, 60, 'headless dump'));
  }
  async close() {
    this.proc.stdin.end();
    await withTimeout(new Promise((done) => this.proc.on('close', done)), 60, 'headless driver exit');
  }
}

function centre(dump, target) {
  const object = dump.objects.find((o) => o.path === target);
  if (!object) throw new Error(`no object ${target} in the headless dump`);
  const [l, b, r, t] = object.worldRect;
  return [(l + r) / 2, (b + t) / 2];
}

// The script's commands, as (time, action) steps taken from the headless driver: each tap with its scene
// point at the game time it happens, each screenshot with its time, each relaunch. Times start again at
// 0 after a relaunch, as the page's do after a reload.
async function plan(lines) {
  const driver = new Driver();
  const steps = [];
  for (const raw of lines) {
    const line = raw.trim();
    const section = /^# --- (\S+)/.exec(line);
    if (section) {
      const d = await driver.dump();
      steps.push({ kind: 'section', name: section[1], time: d.time, store: d.store });
    }
    if (!line || line.startsWith('#') || line.startsWith('expect')) continue;
    const [command] = line.split(/\s+/);
    if (command === 'tap') {
      if (!line.slice(4).startsWith('Canvas/')) throw new Error(`a tap the page cannot resolve: ${line}`);
      const d = await driver.dump();
      steps.push({ kind: 'tap', time: d.time, point: centre(d, line.slice(4)), line });
    } else if (command === 'screenshot') {
      const d = await driver.dump();
      steps.push({ kind: 'shot', time: d.time, name: line.split(/\s+/)[1] });
      driver.send(`screenshot ${path.join(OUT, 'desktop-' + line.split(/\s+/)[1])}`);
      continue;
    } else if (command === 'restart') {
      steps.push({ kind: 'reload' });
    } else if (command === 'mark') {
      const d = await driver.dump();
      steps.push({ kind: 'mark', time: d.time, name: line.split(/\s+/)[1] });
      continue;
    } else if (!['wait', 'frames'].includes(command)) {
      throw new Error(`a command the page cannot play: ${line}`);
    }
    driver.send(line);
  }
  const end = await driver.dump();
  steps.push({ kind: 'end', time: end.time, store: end.store });
  await driver.close();
  return steps;
}

// ---- the page ---------------------------------------------------------------------------------------

async function launchBrowser(profile) {
  const flags = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required',
    `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) flags.push('--no-sandbox'); // Chromium refuses to start as root otherwise
  const executablePath = process.env.CHROMIUM ?? ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
  return puppeteer.launch({ executablePath, headless: true, args: flags, defaultViewport: PHONE, protocolTimeout: 120000 });
}

// The page's own hooks (web/start.js: window.erGame): whether the game runs, its dump, its frames.
async function gameState(page, what) {
  return page.evaluate((w) => {
    const game = window.erGame;
    if (!game || !game.running) return null;
    const d = game.dump();
    return w === 'time' ? { time: d.time, frame: d.frame, now: performance.now() } : d;
  }, what);
}

// The page's game time now. A resting page draws no frames, so its clock stands still until the next
// frame catches it up with real time: the page is woken (as any touch wakes it) and its next frame read.
async function gameTime(page) {
  const frame = await page.evaluate(() => {
    if (!window.erGame?.running) return null;
    window.Module._er_web_wake();
    return window.erGame.frames();
  });
  if (frame === null) return null;
  for (let t = 0; t < 1000; t++) {
    const now = await page.evaluate((f) => (window.erGame.frames() > f ? window.erGame.time() : null), frame);
    if (now !== null) return now;
    await sleep(4);
  }
  throw new Error('the page drew no frame when woken');
}

async function open(page, url) {
  await page.goto(url, { waitUntil: 'load', timeout: 60000 });
  for (let t = 0; t < 600; t++) {
    if ((await gameState(page, 'time')) !== null) return;
    await sleep(100);
  }
  throw new Error('the game did not start within 60 s');
}

async function untilTime(page, time) {
  const since = Date.now();
  for (let said = 0; ; ) {
    const now = await gameTime(page);
    if (now === null) throw new Error('the game stopped');
    if (now >= time) return now;
    if (Date.now() - since > 10000 * (said + 1)) {
      said++;
      log(`  waiting for game time ${time.toFixed(2)}; the page is at ${now.toFixed(2)}`);
    }
    await sleep(Math.min(200, Math.max(5, (time - now) * 1000 - 15)));
  }
}

// Where the canvas shows the 2340 x 1080 reference canvas (letterboxed), in CSS pixels.
async function canvasBox(page) {
  const r = await page.evaluate(() => {
    const c = document.querySelector('canvas');
    const b = c.getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  const s = Math.min(r.width / CANVAS_W, r.height / CANVAS_H);
  return { s, cx: r.left + r.width / 2, cy: r.top + r.height / 2, w: CANVAS_W * s, h: CANVAS_H * s };
}

// A finger's tap: down and up at once, as a quick finger taps (a finger held 0.6 s is a long press,
// which shows what can be tapped and takes no tap, and a slow browser's round trips could hold it that
// long); then the frame that took it.
async function nextFrame(page, frame) {
  for (let t = 0; t < 2500; t++) {
    if ((await page.evaluate(() => window.erGame.frames())) > frame) return;
    await sleep(4);
  }
  throw new Error('the page drew no frame after a touch');
}

async function touch(page, [x, y]) {
  const box = await canvasBox(page);
  const frame = await page.evaluate(() => window.erGame.frames());
  await page.touchscreen.tap(box.cx + x * box.s, box.cy - y * box.s);
  await nextFrame(page, frame);
}

// ---- pictures --------------------------------------------------------------------------------------

// Mean colours of a grid of cells over an RGBA picture: a tolerant comparison that a different
// rasteriser's antialiasing or a one-pixel scaling difference does not upset.
function cells(png, box, cols = 39, rows = 18) {
  const out = [];
  for (let j = 0; j < rows; j++) {
    for (let i = 0; i < cols; i++) {
      const x0 = Math.floor(box.x + (i * box.w) / cols), x1 = Math.floor(box.x + ((i + 1) * box.w) / cols);
      const y0 = Math.floor(box.y + (j * box.h) / rows), y1 = Math.floor(box.y + ((j + 1) * box.h) / rows);
      const sum = [0, 0, 0];
      let n = 0;
      for (let y = y0; y < y1; y += 2) {
        for (let x = x0; x < x1; x += 2) {
          const k = (y * png.width + x) * 4;
          sum[0] += png.data[k]; sum[1] += png.data[k + 1]; sum[2] += png.data[k + 2]; n++;
        }
      }
      out.push(sum.map((v) => v / Math.max(1, n)));
    }
  }
  return out;
}

// The intro is a video: the page's decoder and scaler land its frames a little apart from the desktop's,
// so it is held to a looser bound than the drawn walls.
async function compareShot(page, name, tolerance, share) {
  const box = await canvasBox(page);
  const dpr = PHONE.deviceScaleFactor;
  const shown = PNG.sync.read(await page.screenshot({ type: 'png' }));
  const desktop = PNG.sync.read(fs.readFileSync(path.join(OUT, 'desktop-' + name)));
  const a = cells(shown, { x: (box.cx - box.w / 2) * dpr, y: (box.cy - box.h / 2) * dpr, w: box.w * dpr, h: box.h * dpr });
  const b = cells(desktop, { x: 0, y: 0, w: desktop.width, h: desktop.height });
  const off = a.filter((c, k) => Math.max(...c.map((v, i) => Math.abs(v - b[k][i]))) > tolerance).length;
  const keep = path.join(OUT, 'phone-' + name);
  fs.writeFileSync(keep, PNG.sync.write(shown));
  // A few cells may differ where a moving thing is caught a frame apart; more is a different picture.
  if (off > a.length * share) throw new Error(`${name}: ${off} of ${a.length} cells differ from the desktop's (kept ${keep})`);
  fs.rmSync(keep);
}

// Plays planned steps in the page, on the page's own game time. A tap that lands late (the page is slower
// to answer than the driver) moves every later step by as much, so the gaps between steps are never
// shorter than the script's: a tap is never taken into the animation of the one before.
async function play(page, url, steps, { reloads = true } = {}) {
  const mismatches = [];
  let late = 0;
  for (const step of steps) {
    if (step.kind === 'tap') {
      await untilTime(page, step.time + late);
      if (args['tap-shots']) await page.screenshot({ path: path.join(OUT, `tap-${steps.indexOf(step)}.png`) });
      await touch(page, step.point);
      // The driver's tap takes two frames, down and up.
      late = Math.max(late, (await gameTime(page)) - step.time - 2 / 60);
      if (args['tap-shots']) {
        const d = await gameState(page, 'dump');
        log(`  ${step.line} at ${d.time.toFixed(3)} (planned ${step.time.toFixed(3)}): bag ${JSON.stringify(d.store.bag)}`);
      }
    } else if (step.kind === 'shot') {
      await untilTime(page, step.time + late);
      const video = step.name.startsWith('intro');
      await compareShot(page, step.name, video ? 48 : 24, video ? 0.1 : 0.03).catch((e) => mismatches.push(e.message));
    } else if (step.kind === 'reload' && reloads) {
      await open(page, url);
      late = 0;
      const video = (await gameState(page, 'dump')).video;
      if (video.playing) throw new Error('the intro played again after a reload');
    } else if (step.kind === 'section') {
      // Where the page's save parts from the desktop's, the tap before went astray.
      await untilTime(page, step.time + late);
      const { store } = await gameState(page, 'dump');
      const differ = Object.keys({ ...store, ...step.store }).filter((k) => !['music', 'sound'].includes(k) &&
        JSON.stringify(store[k]) !== JSON.stringify(step.store[k]));
      log(`  ${step.name}: game time ${(await gameTime(page))?.toFixed(1)} s, ${elapsed()} s since the start` +
          (differ.length ? `; the save differs from the desktop's in ${differ.map((k) => `${k}=${JSON.stringify(store[k])} (desktop ${JSON.stringify(step.store[k])})`).join(', ')}` : ''));
    } else if (step.kind === 'end' || step.kind === 'mark') {
      await untilTime(page, step.time + late);
    }
  }
  if (mismatches.length) throw new Error(mismatches.join('; '));
}

function scriptLines(file, stop) {
  const lines = fs.readFileSync(file, 'utf8').split('\n');
  const at = stop ? lines.findIndex((l) => l.trim() === stop) : -1;
  return at < 0 ? lines : lines.slice(0, at);
}

// ---- the cases ---------------------------------------------------------------------------------------

const WALLS = [
  'wait 3', 'screenshot intro.png', 'wait 3.5', 'screenshot start.png',
  'tap Canvas/start/content/enter', 'wait 3', 'screenshot north.png',
  'tap Canvas/DirControl/right', 'wait 1', 'screenshot east.png',
  'tap Canvas/DirControl/right', 'wait 1', 'screenshot south.png',
  'tap Canvas/DirControl/right', 'wait 1', 'screenshot west.png',
  'tap Canvas/DirControl/right', 'wait 1', 'tap Canvas/DirControl/up', 'wait 1', 'screenshot ceiling.png',
];

const cases = [];
// `--script FILE` plays a driver script's taps and screenshots in the page instead, and prints the save.
if (args.script) {
  cases.push({ name: 'script', seconds: 900, fn: async (ctx) => {
    const steps = await plan(fs.readFileSync(args.script, 'utf8').split('\n'));
    const page = await ctx.browser(ctx.profile('script'));
    await open(page, base);
    await play(page, base, steps);
    const { store } = await gameState(page, 'dump');
    log(JSON.stringify(store));
  } });
}
const test = (name, seconds, fn) => cases.push({ name, seconds, fn });
let server, base;

test('a first visit shows the intro, the start screen and each wall as the desktop does', 180, async (ctx) => {
  const steps = await plan(WALLS);
  const page = await ctx.browser(ctx.profile('first'));
  await open(page, base);
  await play(page, base, steps);
  const registered = await page.evaluate(async () => !!(await navigator.serviceWorker?.getRegistration()));
  if (!registered) throw new Error('no service worker registered');
});

test('after the first visit the page starts offline', 120, async (ctx) => {
  const page = await ctx.browser(ctx.profile('first'));
  await open(page, base); // the service worker keeps the files from here on
  await page.evaluate(async () => { await navigator.serviceWorker.ready; });
  await sleep(1000);
  await new Promise((done) => server.close(done)); // the network is gone, not only emulated away
  server.closeAllConnections?.();
  try {
    await open(page, base);
    const d = await gameState(page, 'dump');
    if (!d.objects.some((o) => o.path === 'Canvas/start' || o.path === 'Canvas/room')) throw new Error('no room offline');
  } finally {
    server = await serve(PAGE); // a new origin: the later cases start from fresh profiles anyway
    base = `http://127.0.0.1:${server.address().port}/`;
  }
});

test('the whole room by touch, reloaded in the middle, reaches the ending with every badge', 900, async (ctx) => {
  const all = scriptLines(WHOLE_ROOM, 'tap Canvas/end/frame5/playagain');
  // A reload at a section's start, where the player stands on the north wall with everything saved.
  const cut = all.findIndex((l) => l.startsWith('# --- frames'));
  const lines = [...all.slice(0, cut), 'restart', 'wait 0.5', 'tap Canvas/start/content/enter', 'wait 3', ...all.slice(cut)];
  const steps = await plan(lines);
  const page = await ctx.browser(ctx.profile('whole'));
  await open(page, base);
  await play(page, base, steps);
  await sleep(1500);
  const { store } = await gameState(page, 'dump');
  for (const key of ['end', 'badge1', 'badge2', 'badge3', 'book|spellbook|reveal']) {
    if (store[key] !== 1) throw new Error(`store ${key} is ${JSON.stringify(store[key])} at the end`);
  }
});

test('a tab closed right after a change keeps the change', 120, async (ctx) => {
  const steps = await plan(['wait 6.5', 'tap Canvas/start/content/enter', 'wait 3', 'tap Canvas/room/content/north/wall/lamp']);
  const profile = ctx.profile('closed');
  let page = await ctx.browser(profile);
  await open(page, base);
  await play(page, base, steps);
  for (let t = 0; t < 100 && (await gameState(page, 'dump')).store.bag !== 'bulb,orvanebook'; t++) await sleep(20);
  await page.close({ runBeforeUnload: false });
  page = await (await ctx.reopen(profile)).newPage();
  await open(page, base);
  const { store } = await gameState(page, 'dump');
  if (store.bag !== 'bulb,orvanebook') throw new Error(`after the tab closed the bag is ${JSON.stringify(store.bag)}`);
});

// ---- the runner ----------------------------------------------------------------------------------------

async function main() {
  if (!fs.existsSync(path.join(PAGE, 'index.html'))) throw new Error(`no page in ${PAGE}: build the web preset first`);
  server = await serve(PAGE);
  base = `http://127.0.0.1:${server.address().port}/`;
  let passed = 0, failed = 0;
  const profiles = fs.mkdtempSync(path.join(os.tmpdir(), 'er-profiles-'));
  for (const c of cases.filter((c) => (args.script ? c.name === 'script' : c.name !== 'script') && (!args.only || c.name.includes(args.only)))) {
    const browsers = [];
    const ctx = {
      profile: (name) => path.join(profiles, name),
      browser: async (profile) => { const b = await launchBrowser(profile); browsers.push(b); return (await b.pages())[0] ?? b.newPage(); },
      reopen: async (profile) => { await Promise.all(browsers.splice(0).map((b) => b.close())); const b = await launchBrowser(profile); browsers.push(b); return b; },
    };
    const started = Date.now();
    try {
      await withTimeout(c.fn(ctx), c.seconds, c.name);
      passed++;
      console.log(`ok: ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      for (const [k, b] of browsers.entries()) {
        for (const [j, p] of (await b.pages().catch(() => [])).entries()) {
          await p.screenshot({ path: path.join(OUT, `failed-${cases.indexOf(c)}-${k}-${j}.png`) }).catch(() => {});
        }
      }
      console.log(`FAILED: ${c.name}: ${e.stack ?? e}`);
    } finally {
      await Promise.all(browsers.map((b) => b.close().catch(() => {})));
    }
  }
  await new Promise((done) => server.close(done));
  fs.rmSync(profiles, { recursive: true, force: true });
  console.log(`pictures and their desktop twins: ${OUT}`);
  console.log(`${passed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => { console.log(`FAILED: ${e.stack ?? e}`); console.log('0 passed, 1 failed'); process.exit(1); });
