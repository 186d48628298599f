// The web page measured in Debian's Chromium as a phone: the first frame with content on a first visit
// (a fresh profile) and on a return visit (the same profile: service worker and HTTP cache warm), the
// bytes a first visit downloads (raw and as a compressing server would send them), memory, and the
// cost of the game resting on a wall (frames run, CPU time).
//
//   npm ci --prefix bench/web
//   node bench/web_measure.mjs [--page build-web/page] [--runs 5] [--rest 20] [--json FILE] [--profile FILE]
//
// The page folder is copied first (a rebuild meanwhile cannot mix two builds) and served on 127.0.0.1 on
// a free port. Every step has a bounded time-out; the browser and the server are always closed.
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import zlib from 'node:zlib';

// puppeteer-core, pinned in bench/web's lockfile (npm ci --prefix bench/web); it never downloads a browser.
let puppeteer;
try {
  puppeteer = createRequire(new URL('./web/package.json', import.meta.url))('puppeteer-core');
} catch {
  console.error('web_measure: no puppeteer-core: run npm ci --prefix bench/web');
  process.exit(2);
}

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, a, i, all) => (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const SOURCE = path.resolve(args.page ?? 'build-web/page');
function count(name, fallback, most) {
  const n = Number(args[name] ?? fallback);
  if (!Number.isInteger(n) || n < 1 || n > most) {
    console.error(`web_measure: --${name} wants a whole number from 1 to ${most}`);
    process.exit(2);
  }
  return n;
}
const RUNS = count('runs', 5, 50);
const REST_SECONDS = count('rest', 20, 600);
// The phone of the emulation: a landscape phone of 915 x 412 CSS pixels at 2.625 device pixels each.
const PHONE = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true };
const TARGETS = { returnFirstFrameMs: 1000, downloadGzipBytes: 4e6 };

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length === 0 ? NaN : s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const MB = (bytes) => (bytes / 1e6).toFixed(2);

function withTimeout(promise, seconds, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, fail) => { timer = setTimeout(() => fail(new Error(`${what}: no answer in ${seconds} s`)), seconds * 1000); }),
  ]);
}

async function until(what, seconds, check, every = 50) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s`);
    await sleep(every);
  }
}

// ---- the static server: files as they are, revalidated by ETag, every request logged ---------------

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.data': 'application/octet-stream', '.css': 'text/css', '.ico': 'image/x-icon' };

function serve(folder, log) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.normalize(path.join(folder, decodeURIComponent(url.pathname)));
    if (file !== folder && !file.startsWith(folder + path.sep)) { res.writeHead(403).end(); return; } // nothing beside the folder
    const target = fs.existsSync(file) && fs.statSync(file).isDirectory() ? path.join(file, 'index.html') : file;
    fs.readFile(target, (err, body) => {
      const entry = { path: path.relative(folder, target) || 'index.html', status: 404, bytes: 0 };
      log.push(entry);
      if (err) { res.writeHead(404).end(); return; }
      const etag = '"' + crypto.createHash('sha1').update(body).digest('hex').slice(0, 16) + '"';
      const headers = { 'Content-Type': TYPES[path.extname(target)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache', ETag: etag };
      if (req.headers['if-none-match'] === etag) {
        entry.status = 304;
        res.writeHead(304, headers).end();
        return;
      }
      entry.status = 200;
      entry.bytes = body.length;
      res.writeHead(200, { ...headers, 'Content-Length': body.length });
      res.end(body);
    });
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

// ---- the browser and its processes -------------------------------------------------------------------

async function launch(profile) {
  const flags = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) flags.push('--no-sandbox'); // Chromium refuses to start as root otherwise
  const executablePath = process.env.CHROMIUM ?? ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p));
  if (!executablePath) throw new Error('no Chromium: install Debian\'s chromium or set CHROMIUM');
  return puppeteer.launch({ executablePath, headless: true, args: flags, defaultViewport: PHONE, protocolTimeout: 60000 });
}

const TICK = (() => {
  try { return Number(execFileSync('getconf', ['CLK_TCK']).toString()) || 100; } catch { return 100; }
})();

// Chromium's processes below the browser's, each with its type, resident memory and CPU time so far.
function processes(root) {
  const all = [];
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const cmdline = fs.readFileSync(`/proc/${name}/cmdline`, 'utf8').split(/[\0 ]/); // zygote children retitle themselves: one line, blanks between
      const rss = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${name}/status`, 'utf8'));
      // Proportional share: pages shared between the processes (the program's libraries) counted once in a sum.
      let pss = null;
      try { pss = /^Pss:\s+(\d+) kB/m.exec(fs.readFileSync(`/proc/${name}/smaps_rollup`, 'utf8')); } catch { /* an older kernel */ }
      all.push({ pid: Number(name), ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / TICK,
        rss: rss ? Number(rss[1]) * 1024 : 0, pss: pss ? Number(pss[1]) * 1024 : NaN, type: (cmdline.find((a) => a.startsWith('--type=')) ?? '--type=browser').slice(7),
        utility: (cmdline.find((a) => a.startsWith('--utility-sub-type=')) ?? '').slice(19) });
    } catch {
      // gone meanwhile
    }
  }
  const mine = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of all) if (!mine.has(p.pid) && mine.has(p.ppid)) { mine.add(p.pid); grew = true; }
  }
  return all.filter((p) => mine.has(p.pid));
}

// The page's renderer: of the renderers (a spare one may wait beside it), the one holding the most.
function renderer(procs) {
  return procs.filter((p) => p.type === 'renderer').sort((a, b) => b.rss - a.rss)[0];
}

async function metrics(cdp) {
  const { metrics: list } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(list.map((m) => [m.name, m.value]));
}

// Set before the page's own scripts: the moment the game says its first frame with content is shown.
function markFirstFrame() {
  window.__erBench = {};
  const seen = () => {
    if (window.__erBench.running === undefined) {
      window.__erBench.running = performance.now();
      requestAnimationFrame(() => { window.__erBench.nextFrame = performance.now(); });
    }
  };
  window.addEventListener('er-running', seen);
  // Milestones on the way, where the page's start-up script hands them over: the program compiled and
  // instantiated, its runtime (files unpacked, the save read back) ready.
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      if (!m || m.__erBench) return;
      m.__erBench = true;
      const ready = m.onRuntimeInitialized, instantiate = m.instantiateWasm;
      m.onRuntimeInitialized = function () {
        window.__erBench.runtime = performance.now();
        return ready && ready.apply(this, arguments);
      };
      if (instantiate) {
        m.instantiateWasm = function (imports, done) {
          return instantiate.call(this, imports, function () {
            window.__erBench.instantiated = performance.now();
            return done.apply(this, arguments);
          });
        };
      }
    },
  });
  // A page older than the event: its flag, looked at every few milliseconds.
  const poll = setInterval(() => {
    if (window.erGame && window.erGame.running) { seen(); clearInterval(poll); }
    if (window.erGame && window.erGame.failed) { window.__erBench.failed = window.erGame.failed; clearInterval(poll); }
  }, 4);
}

// Navigates and waits for the first frame with content; returns its time from the navigation's start
// and where the page's time went until then.
async function visit(page, url, cdp) {
  const before = await metrics(cdp);
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 60000 });
  const mark = await until('the first frame with content', 60, () => page.evaluate(() => {
    const b = window.__erBench;
    if (b.failed) return { failed: b.failed };
    return b.running !== undefined && b.nextFrame !== undefined ? b : null;
  }), 20);
  if (mark.failed) throw new Error(`the game did not start: ${mark.failed}`);
  // The main thread's busy time up to here: less swayed by other work on the machine than the wall time.
  // A navigation to a new renderer process starts its count again (the blank page's is next to nothing).
  const after = await metrics(cdp);
  const busy = (after.TaskDuration - (after.TaskDuration >= before.TaskDuration ? before.TaskDuration : 0)) * 1000;
  const timing = await page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    const done = (name) => {
      const r = performance.getEntriesByType('resource').find((e) => e.name.endsWith('/' + name));
      return r ? { end: r.responseEnd, fromWorker: r.workerStart > 0, transfer: r.transferSize } : null;
    };
    return { html: nav.responseEnd, domContentLoaded: nav.domContentLoadedEventEnd, js: done('enchanted-room.js'),
      wasm: done('enchanted-room.wasm'), data: done('enchanted-room.data'), controlled: !!navigator.serviceWorker?.controller };
  });
  const intro = await page.evaluate(() => window.erGame.dump().video.playing);
  return { firstFrame: mark.running, busy, nextFrame: mark.nextFrame, instantiated: mark.instantiated, runtime: mark.runtime, intro, ...timing };
}

async function tap(page, target) {
  const point = await page.evaluate((t) => {
    const object = window.erGame.dump().objects.find((o) => o.path === t);
    if (!object) return null;
    const [l, b, r, top] = object.worldRect;
    return window.erGame.toPage((l + r) / 2, (b + top) / 2);
  }, target);
  if (!point) throw new Error(`no ${target} on the page`);
  await page.touchscreen.tap(point.x, point.y);
}

// After a first visit: the service worker holds the files, the intro is over (a returning player has
// seen it) and its mark is in the browser's storage.
async function settleFirstVisit(page) {
  await until('the service worker with the page\'s files', 60, () => page.evaluate(async () => {
    if (!navigator.serviceWorker) return false;
    const reg = await navigator.serviceWorker.getRegistration();
    if (!reg || !reg.active) return false;
    const names = (await caches.keys()).filter((n) => n.startsWith('enchanted-room-'));
    return names.length > 0 && (await (await caches.open(names[0])).keys()).length >= 5;
  }), 200);
  await until('the intro\'s end', 60, () => page.evaluate(() => !window.erGame.dump().video.playing), 200);
  await until('the save in the browser', 30, () => page.evaluate(() => {
    const s = window.erGame.save();
    return !s.writing && s.savedFrame >= s.storedFrame && s.writes > 0;
  }), 100);
}

// The game resting on the first wall: frames run and CPU spent while nothing moves.
async function rest(page, browser, cdp) {
  await tap(page, 'Canvas/start/content/enter');
  // Into the room, then still: no frame run for three seconds (a frame that rasterises a wall's pictures
  // can take a second by itself).
  await until('the room', 20, () => page.evaluate(() => window.erGame.dump().objects.some((o) => o.path === 'Canvas/room' && o.active)), 100);
  let last = -1, since = Date.now();
  await until('the game at rest', 60, async () => {
    const now = await page.evaluate(() => window.erGame.frames());
    if (now !== last) [last, since] = [now, Date.now()];
    return Date.now() - since >= 3000;
  }, 250);
  const sound = await page.evaluate(() => {
    const d = window.erGame.dump();
    return { music: d.audio?.music?.name ?? null, context: window.Module.SDL2?.audioContext?.state ?? null };
  });
  const withSound = await still(page, browser, cdp);
  // The same again with the page's sound stopped: what is left is the game's own cost at rest (the
  // sound's mixing runs on the page's main thread too, as long as its audio context runs).
  await page.evaluate(() => window.Module.SDL2?.audioContext?.suspend());
  const silent = await still(page, browser, cdp);
  await page.evaluate(() => window.Module.SDL2?.audioContext?.resume());
  return { sound, withSound, silent, memory: await memory(page, browser, cdp) };
}

async function still(page, browser, cdp) {
  const root = browser.process().pid;
  const sample = async () => ({ frames: await page.evaluate(() => window.erGame.frames()), m: await metrics(cdp), procs: processes(root), t: Date.now() });
  const before = await sample();
  await sleep(REST_SECONDS * 1000);
  const after = await sample();
  const seconds = (after.t - before.t) / 1000;
  const cpuOf = (pick) => {
    const a = pick(after.procs), b = a && before.procs.find((p) => p.pid === a.pid);
    return a && b ? (a.cpu - b.cpu) / seconds : NaN;
  };
  return {
    seconds,
    frames: after.frames - before.frames,
    taskMsPerS: ((after.m.TaskDuration - before.m.TaskDuration) * 1000) / seconds,
    scriptMsPerS: ((after.m.ScriptDuration - before.m.ScriptDuration) * 1000) / seconds,
    rendererCpu: cpuOf(renderer),
    gpuCpu: cpuOf((ps) => ps.find((p) => p.type === 'gpu-process')),
    allCpu: after.procs.reduce((sum, a) => {
      const b = before.procs.find((p) => p.pid === a.pid);
      return sum + (b ? a.cpu - b.cpu : 0);
    }, 0) / seconds,
  };
}

async function memory(page, browser, cdp) {
  const m = await metrics(cdp);
  const procs = processes(browser.process().pid);
  const wasm = await page.evaluate(() => (window.Module && window.Module.HEAPU8 ? window.Module.HEAPU8.length : null));
  return { jsHeapUsed: m.JSHeapUsedSize, jsHeapTotal: m.JSHeapTotalSize, wasm, renderer: renderer(procs)?.rss,
    gpu: procs.find((p) => p.type === 'gpu-process')?.rss, all: procs.reduce((s, p) => s + p.pss, 0) };
}

async function openPage(browser) {
  const page = (await browser.pages())[0] ?? (await browser.newPage());
  await page.evaluateOnNewDocument(markFirstFrame);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  return { page, cdp };
}

// A CPU profile of the renderer up to the first frame: where the main thread's time went, by function
// (the program's own functions are wasm-function[N] unless the build keeps a name section).
async function startProfile(cdp) {
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
}

async function stopProfile(cdp, file) {
  const { profile } = await cdp.send('Profiler.stop');
  fs.writeFileSync(file, JSON.stringify(profile));
  const self = new Map();
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  profile.samples.forEach((id, i) => {
    const f = byId.get(id).callFrame;
    const key = `${f.functionName || '(anonymous)'} ${f.url ? path.basename(f.url) : ''}`.trim();
    self.set(key, (self.get(key) ?? 0) + (profile.timeDeltas[i] ?? 0) / 1000);
  });
  // Phases of the start, each with everything it calls (found only in a build that keeps its function
  // names: link with --profiling-funcs), and what V8 counts by itself.
  const PHASES = [['rasterising SVG pictures', /RasteriseSvg|IMG_LoadSizedSVG/], ['creating the WebGL renderer', /SDL_CreateRenderer/],
    ['loading the scene', /World::LoadScene/], ['opening the sound device', /OpenAudioDevice|EMSCRIPTENAUDIO_OpenDevice/],
    ['opening the save', /KeyValueStore::OpenFile/], ['the game\'s main()', /^main$/], ['the game\'s frames', /Browser_mainLoop_runner/],
    ['(idle)', /^\(idle\)$/], ['(garbage collector)', /^\(garbage collector\)$/], ['(program)', /^\(program\)$/]];
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
  const phases = PHASES.map(([name]) => [name, 0]);
  profile.samples.forEach((id, i) => {
    const hit = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const fn = byId.get(at).callFrame.functionName;
      PHASES.forEach(([, re], k) => { if (re.test(fn)) hit.add(k); });
    }
    for (const k of hit) phases[k][1] += (profile.timeDeltas[i] ?? 0) / 1000;
  });
  const total = profile.timeDeltas.reduce((a, b) => a + b, 0) / 1000;
  const groups = [['all sampled, from the navigation to the first frame', total], ...phases.filter(([, ms]) => ms > 0)];
  const top = [...self].sort((a, b) => b[1] - a[1]).slice(0, 15).map(([k, v]) => [k.length > 90 ? k.slice(0, 87) + '...' : k, v]);
  return { top, groups };
}

// ---- one run: a first visit, then a return in a browser started again on the same profile ------------

async function run(index, url, log, profiles, withRest, current) {
  const profile = path.join(profiles, `run${index}`);
  const out = {};
  let browser, stage = 'launching the browser';
  try {
    browser = current.browser = await launch(profile);
    let { page, cdp } = await openPage(browser);
    log.length = 0;
    stage = 'the first visit';
    out.first = await visit(page, url, cdp);
    out.first.memory = await memory(page, browser, cdp);
    stage = 'after the first visit';
    await settleFirstVisit(page);
    out.requests = [...log];
    await browser.close();
    stage = 'launching the browser again';
    browser = current.browser = await launch(profile);
    ({ page, cdp } = await openPage(browser));
    log.length = 0;
    stage = 'the return visit';
    if (withRest && args.profile) await startProfile(cdp);
    out.back = await visit(page, url, cdp);
    if (withRest && args.profile) out.profile = await stopProfile(cdp, args.profile);
    out.back.memory = await memory(page, browser, cdp);
    out.backRequests = [...log];
    // A reload in the same browser: its process and caches warm.
    log.length = 0;
    stage = 'the reload';
    out.reload = await visit(page, url, cdp);
    stage = 'at rest';
    if (withRest) out.rest = await rest(page, browser, cdp);
  } catch (e) {
    throw new Error(`${stage}: ${e.message ?? e}`);
  } finally {
    await browser?.close().catch(() => {});
  }
  return out;
}

// ---- what a first visit downloads ------------------------------------------------------------------

function downloads(folder, requests) {
  const files = [...new Set(requests.filter((r) => r.status === 200).map((r) => r.path))];
  const sizes = files.map((f) => {
    const body = fs.readFileSync(path.join(folder, f));
    return { file: f, raw: body.length, gzip: zlib.gzipSync(body, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
      times: requests.filter((r) => r.path === f && r.status === 200).length };
  }).sort((a, b) => b.gzip - a.gzip);
  const sum = (k) => sizes.reduce((s, f) => s + f[k], 0);
  return { files: sizes, raw: sum('raw'), gzip: sum('gzip'), brotli: sum('brotli'),
    sent: requests.reduce((s, r) => s + r.bytes, 0), revalidated: requests.filter((r) => r.status === 304).length };
}

// ---- the report ---------------------------------------------------------------------------------------

function table(rows) {
  const widths = rows[0].map((_, i) => Math.max(...rows.map((r) => String(r[i]).length)));
  const line = (r) => '| ' + r.map((c, i) => String(c).padEnd(widths[i])).join(' | ') + ' |';
  return [line(rows[0]), '|' + widths.map((w) => '-'.repeat(w + 2)).join('|') + '|', ...rows.slice(1).map(line)].join('\n');
}

function report(runs, size) {
  const ms = (xs) => `${Math.round(median(xs))} ms (${Math.round(Math.min(...xs))} to ${Math.round(Math.max(...xs))})`;
  const first = runs.map((r) => r.first.firstFrame), back = runs.map((r) => r.back.firstFrame), reload = runs.map((r) => r.reload.firstFrame);
  const restRun = runs.find((r) => r.rest)?.rest;
  const mem = (m) => `JS heap ${MB(m.jsHeapUsed)} MB used of ${MB(m.jsHeapTotal)}; wasm memory ${m.wasm ? MB(m.wasm) : '?'} MB; ` +
    `renderer RSS ${m.renderer ? MB(m.renderer) : '?'} MB, GPU process ${m.gpu ? MB(m.gpu) : '?'} MB; all of Chromium ${MB(m.all)} MB (PSS)`;
  const backOk = median(back) <= TARGETS.returnFirstFrameMs, sizeOk = size.gzip <= TARGETS.downloadGzipBytes;
  const rows = [['figure', 'measured', 'target'],
    ['first frame with content, first visit (fresh profile)', ms(first), ''],
    ['first frame with content, return visit (browser started again)', ms(back),
      `<= ${TARGETS.returnFirstFrameMs} ms: ${backOk ? 'met' : `missed by ${Math.round(median(back) - TARGETS.returnFirstFrameMs)} ms`}`],
    ['first frame with content, reload (same browser)', ms(reload), ''],
    ['main thread busy until then: first / return / reload', ['first', 'back', 'reload'].map((k) => `${Math.round(median(runs.map((r) => r[k].busy)))} ms`).join(' / '), ''],
    ['download of a first visit, gzip -9', `${MB(size.gzip)} MB (${size.gzip} B)`,
      `<= ${MB(TARGETS.downloadGzipBytes)} MB: ${sizeOk ? 'met' : `missed by ${MB(size.gzip - TARGETS.downloadGzipBytes)} MB`}`],
    ['download of a first visit, raw / brotli 11', `${MB(size.raw)} MB / ${MB(size.brotli)} MB`, ''],
    ['bytes the server sent on a first visit (uncompressed)', `${MB(size.sent)} MB; ${size.revalidated} revalidated (304)`, 'each file once'],
    ['memory after a first visit\'s first frame', mem(runs[runs.length - 1].first.memory), ''],
    ['memory after a return visit\'s first frame', mem(runs[runs.length - 1].back.memory), '']];
  if (restRun) {
    for (const [label, r] of [[`sound on (music ${restRun.sound.music ?? 'none'}, audio context ${restRun.sound.context ?? 'none'})`, restRun.withSound], ['sound stopped', restRun.silent]]) {
      rows.push([`at rest on the first wall, ${label}, ${r.seconds.toFixed(1)} s: frames run`, `${r.frames}`, '0 (nothing moves)'],
        ['  renderer main thread busy (CDP TaskDuration / ScriptDuration)', `${r.taskMsPerS.toFixed(2)} / ${r.scriptMsPerS.toFixed(2)} ms a second`, 'near zero'],
        ['  CPU of the renderer / GPU process / all of Chromium', `${(r.rendererCpu * 100).toFixed(2)} % / ${(r.gpuCpu * 100).toFixed(2)} % / ${(r.allCpu * 100).toFixed(2)} % of a core`, 'near zero']);
    }
    rows.push(['memory at rest on the first wall', mem(restRun.memory), '']);
  }
  const files = [['file', 'raw', 'gzip -9', 'brotli 11', 'fetched'], ...size.files.map((f) => [f.file, f.raw, f.gzip, f.brotli, f.times]),
    ['all', size.raw, size.gzip, size.brotli, '']];
  const breakdown = [['run', 'visit', 'html', 'enchanted-room.js', '.wasm', '.data', 'instantiated', 'runtime ready', 'first frame', 'next frame', 'main thread busy', '.wasm from the worker', 'intro']];
  runs.forEach((r, i) => {
    for (const [name, v] of [['first', r.first], ['return', r.back], ['reload', r.reload]]) {
      const t = (x) => (x ? Math.round(x.end) : '-');
      const at = (x) => (x === undefined ? '-' : Math.round(x));
      breakdown.push([i + 1, name, Math.round(v.html), t(v.js), t(v.wasm), t(v.data), at(v.instantiated), at(v.runtime), Math.round(v.firstFrame), Math.round(v.nextFrame), Math.round(v.busy),
        v.wasm?.fromWorker ? 'yes' : 'no', v.intro ? 'plays' : 'seen']);
    }
  });
  return { rows, files, breakdown, backOk, sizeOk };
}

async function main() {
  if (!fs.existsSync(path.join(SOURCE, 'index.html'))) throw new Error(`no page in ${SOURCE}: build the web preset first`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'er-webbench-'));
  const folder = path.join(work, 'page');
  fs.cpSync(SOURCE, folder, { recursive: true });
  const profiles = path.join(work, 'profiles');
  fs.mkdirSync(profiles);
  const log = [];
  const server = await serve(folder, log);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const runs = [];
  const current = {}; // the browser of the run under way, closed here if the run overruns
  let out, figures;
  try {
    for (let i = 0, failures = 0; i < RUNS; i++) {
      let r;
      try {
        r = await withTimeout(run(`${i}-${failures}`, url, log, profiles, i === RUNS - 1, current), 120 + 2 * REST_SECONDS, `run ${i + 1}`);
      } catch (e) {
        // A browser that died (or stalled) on a loaded machine: the run again from a fresh profile, as
        // many times in all as there are runs.
        console.error(`run ${i + 1} failed: ${e.message ?? e}`);
        await current.browser?.close().catch(() => {});
        if (++failures > RUNS) throw e;
        i--;
        continue;
      }
      runs.push(r);
      console.error(`run ${i + 1}: first ${Math.round(r.first.firstFrame)} ms, return ${Math.round(r.back.firstFrame)} ms, reload ${Math.round(r.reload.firstFrame)} ms`);
    }
    const size = downloads(folder, runs[0].requests);
    out = report(runs, size);
    figures = { runs, size };
  } finally {
    await new Promise((done) => server.close(done));
    server.closeAllConnections?.();
    fs.rmSync(work, { recursive: true, force: true });
  }
  const load = os.loadavg().map((l) => l.toFixed(2)).join(' ');
  console.log(`The web page (${SOURCE}), ${RUNS} runs, ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC, load average ${load}, ${os.cpus().length} cores`);
  console.log(`MB = 1,000,000 bytes; times from the navigation's start; medians (range)\n`);
  console.log(table(out.rows) + '\n');
  console.log('What a first visit fetches (bytes):\n');
  console.log(table(out.files) + '\n');
  console.log('Where the time goes (ms from the navigation\'s start: each file received, the program instantiated, its runtime ready, the first frame with content, the frame after; the main thread\'s busy time until then):\n');
  console.log(table(out.breakdown));
  const profiled = runs.find((r) => r.profile)?.profile;
  if (profiled) {
    console.log(`\nThe return visit's renderer up to its first frame (the CPU profile in ${args.profile}): the start's phases, then the functions by their own time:\n`);
    console.log(table([['phase (with what it calls)', 'ms'], ...profiled.groups.map(([k, v]) => [k, v.toFixed(1)])]) + '\n');
    console.log(table([['function', 'ms'], ...profiled.top.map(([k, v]) => [k, v.toFixed(1)])]));
  }
  if (args.json) fs.writeFileSync(args.json, JSON.stringify({ ...figures, load }, null, 1));
  return out.backOk && out.sizeOk ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => { console.error(`web_measure: ${e.stack ?? e}`); process.exit(2); });
