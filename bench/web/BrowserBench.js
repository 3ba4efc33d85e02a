'use strict';
// Benchmark of the browser build in headless Chromium as a phone (390 x 844 at ratio 3, touch)
// with DevTools' CPU slowdown at 4x, side by side with a reference page served in the same run
// (a small web puzzle game given by its folder; it is only a yardstick), each figure beside its
// goal:
//   - the longest gap between animation frames while playing (the game: quick drops with flights
//     and merges and an item popup; the reference: arrow-key moves), by a requestAnimationFrame
//     recorder in the page;
//   - the busiest play frame and its 95th percentile, by the game's own frame timing (input,
//     updates, Sequences and the draw calls of a frame);
//   - the play screen at rest for 2 s: frames drawn, screens' worth of pixels redrawn, and the
//     share of the main thread the game's frames took;
//   - Lighthouse's mobile performance score, Speed Index and Total Blocking Time (the median of
//     three runs, against the same Chromium), and its count of the first visit's transfer;
//   - the smallest tap target at 360 wide (the game: its controls' hit areas and the page's
//     button; the reference: its tiles and buttons), and what a phone on its side shows;
//   - the navigation to the first frame, cold and warm, and the warm transfer;
//   - the cold start at 4x: the time the tasks over 50 ms blocked the page up to the first frame,
//     and each of the start's steps (the page's zoodrop-start-* marks).
// Figures are printed; nothing is asserted.
//
// usage: node BrowserBench.js BUILD_WEB_DIR REFERENCE_DIR [--runs N] [--present 2d|webgl|copy]
// (--present: how the game's page shows its frames while playing, see web/app.js; by default the
// page chooses)

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const phone = require('../../tests/web/PhoneBrowser');
const { tap, sleep, waitForScene, startToMenu } = phone;

const [root, reference] = process.argv.slice(2);
if (!root || !reference) {
  console.error('usage: node BrowserBench.js BUILD_WEB_DIR REFERENCE_DIR [--runs N]');
  process.exit(2);
}
const runsAt = process.argv.indexOf('--runs');
const LighthouseRuns = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 3;
const presentAt = process.argv.indexOf('--present');
const present = presentAt > 0 ? process.argv[presentAt + 1] : null;
const Slowdown = 4;

// Records the gaps between animation frames from __benchStart() to __benchStop() (the longest).
function recordFrameGaps() {
  let gaps = null;
  let last = null;
  const step = (now) => {
    if (!gaps) return;
    if (last !== null) gaps.push(now - last);
    last = now;
    requestAnimationFrame(step);
  };
  window.__benchStart = () => {
    gaps = [];
    last = null;
    requestAnimationFrame(step);
  };
  window.__benchStop = () => {
    const longest = gaps && gaps.length ? Math.max(...gaps) : NaN;
    gaps = null;
    return longest;
  };
}

// Records the main thread's tasks over 50 ms from the page's start (window.__longTasks).
function recordLongTasks() {
  window.__longTasks = [];
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.__longTasks.push({ start: e.startTime, duration: e.duration });
    }).observe({ type: 'longtask', buffered: true });
  } catch (e) { /* an engine without them */ }
}

// The start's steps (each a task: the time from one step's mark to the next) and the tasks over
// 50 ms up to the first frame, with the time they blocked the page (what each took beyond 50 ms).
async function startSteps(page) {
  return page.evaluate(() => {
    const marks = performance.getEntriesByType('mark').filter((m) => /^zoodrop-(runtime|start-|first-frame)/.test(m.name));
    const steps = [];
    for (let i = 1; i < marks.length; ++i) {
      steps.push({ name: marks[i].name.replace(/^zoodrop-(start-)?/, ''), ms: marks[i].startTime - marks[i - 1].startTime });
    }
    const end = marks.length ? marks[marks.length - 1].startTime : Infinity;
    const long = (window.__longTasks || []).filter((t) => t.start < end);
    return { steps, blocking: long.reduce((sum, t) => sum + t.duration - 50, 0),
      longest: long.reduce((most, t) => Math.max(most, t.duration), 0) };
  });
}

async function newPhonePage(browser, width = 390, height = 844) {
  const page = await browser.newPage();
  await phone.emulatePhone(page, width, height, 3);
  await page.evaluateOnNewDocument(recordFrameGaps);
  await page.evaluateOnNewDocument(recordLongTasks);
  const session = await page.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate: Slowdown });
  return page;
}

const startGaps = (page) => page.evaluate(() => window.__benchStart());
const stopGaps = (page) => page.evaluate(() => window.__benchStop());

// Body bytes the server has sent since the last call, from its log.
function transferCounter(log) {
  let counted = 0;
  return () => {
    const lines = fs.existsSync(log) ? fs.readFileSync(log, 'utf8').trim().split('\n').filter(Boolean) : [];
    const total = lines.reduce((sum, line) => sum + Number(line.split(' ')[1]), 0);
    const since = total - counted;
    counted = total;
    return since;
  };
}

async function firstFrameAfterNavigation(page) {
  await phone.waitForFirstFrame(page, 60);
  return page.evaluate(() => window.zoodrop.firstFrameAt());
}

async function atRest(page) {
  await page.evaluate(() => window.zoodrop.clearFrames());
  await sleep(2000);
  return page.evaluate(() => ({ run: window.zoodrop.frames().length, drawn: window.zoodrop.framesDrawn(),
    busyMs: window.zoodrop.frames().reduce((a, b) => a + b, 0),
    screens: window.zoodrop.screensDrawn ? window.zoodrop.screensDrawn() : NaN }));
}

async function gamePlay(page) {
  await startToMenu(page);
  await tap(page, 0, -250);
  await waitForScene(page, 'scene GamePlay', 1, 10);
  await sleep(2500);
  await tap(page, 530, 880, 1000); // the first game's help
  await page.evaluate(() => window.zoodrop.clearFrames());
  await startGaps(page);
  for (let i = 0; i < 24; ++i) await tap(page, -400 + 200 * ((i * 3) % 5), -805, 350); // quick drops
  await tap(page, 160, -1085, 1500); // an item's popup over the busy board
  const longestGap = await stopGaps(page);
  const busy = await page.evaluate(() => window.zoodrop.frames());
  await tap(page, 160, -1085, 500); // closes it again
  await sleep(4000);
  const rest = await atRest(page);
  const sorted = busy.slice().sort((a, b) => a - b);
  const shownThrough = await page.evaluate(() => (window.zoodrop.shownThrough ? window.zoodrop.shownThrough() : '?'));
  return { shownThrough, longestGap, max: sorted[sorted.length - 1], p95: sorted[Math.floor(sorted.length * 0.95)],
    frames: busy.length, rest };
}

async function referencePlay(page) {
  await sleep(1000);
  await startGaps(page);
  for (let i = 0; i < 24; ++i) {
    await page.keyboard.press(['ArrowLeft', 'ArrowDown', 'ArrowRight', 'ArrowUp'][i % 4]);
    await sleep(350);
  }
  const longestGap = await stopGaps(page);
  await sleep(1000);
  // At rest: animation frames the page asks for in 2 s.
  const rest = await page.evaluate(async () => {
    let count = 0;
    const original = window.requestAnimationFrame;
    window.requestAnimationFrame = (f) => { ++count; return original.call(window, f); };
    await new Promise((r) => setTimeout(r, 2000));
    window.requestAnimationFrame = original;
    return count;
  });
  return { longestGap, restFrames: rest };
}

// Smallest tap target (CSS px) on a 360-wide phone.
async function smallestTarget(browser, url, measure) {
  const page = await browser.newPage();
  await phone.emulatePhone(page, 360, 640, 3);
  await page.goto(url, { waitUntil: 'load' });
  const value = await measure(page);
  await page.close();
  return value;
}

const gameTarget = async (page) => {
  await phone.waitForFirstFrame(page, 60);
  return page.evaluate(() => {
    const more = document.getElementById('more').getBoundingClientRect();
    const c = document.getElementById('canvas').getBoundingClientRect();
    return Math.min(more.width, more.height, 192 * Math.min(c.width / 1440, c.height / 2560));
  });
};
const referenceTarget = (page) => page.evaluate(() => {
  const sides = Array.from(document.querySelectorAll('a, button, .grid-cell'))
    .map((e) => e.getBoundingClientRect()).filter((r) => r.width > 0 && r.height > 0)
    .map((r) => Math.min(r.width, r.height));
  return sides.length ? Math.min(...sides) : NaN;
});

async function landscape(browser, url) {
  const page = await browser.newPage();
  await phone.emulatePhone(page, 844, 390, 3);
  await page.goto(url, { waitUntil: 'load' });
  await sleep(1500);
  const shown = await page.evaluate(() => {
    const cover = document.getElementById('rotate');
    if (cover && getComputedStyle(cover).display !== 'none') return 'turn-your-phone screen';
    const c = document.getElementById('canvas');
    if (!c) return '-';
    const r = c.getBoundingClientRect();
    return `${Math.round(r.width)}x${Math.round(r.height)} game`;
  });
  await page.close();
  return shown;
}

// Lighthouse's mobile run (its own simulated slow phone) against the same Chromium.
function lighthouse(url) {
  const bin = path.join(__dirname, 'node_modules', '.bin', 'lighthouse');
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zoodrop-lighthouse-')), 'report.json');
  const flags = ['--headless=new', '--disable-quic', '--disable-background-networking', '--no-first-run'];
  if (process.geteuid && process.geteuid() === 0) flags.push('--no-sandbox');
  childProcess.execFileSync(bin, [url, '--quiet', '--only-categories=performance', '--output=json',
    `--output-path=${out}`, `--chrome-flags=${flags.join(' ')}`],
  { env: Object.assign({}, process.env, { CHROME_PATH: process.env.ZOODROP_CHROMIUM || '/usr/bin/chromium' }),
    stdio: ['ignore', 'ignore', 'inherit'], timeout: 180000 });
  const report = JSON.parse(fs.readFileSync(out, 'utf8'));
  fs.rmSync(path.dirname(out), { recursive: true, force: true });
  return { score: Math.round(100 * report.categories.performance.score),
    speedIndex: report.audits['speed-index'].numericValue,
    blocking: report.audits['total-blocking-time'].numericValue,
    bytes: report.audits['total-byte-weight'].numericValue };
}

function lighthouseMedian(url) {
  const runs = [];
  for (let i = 0; i < LighthouseRuns; ++i) runs.push(lighthouse(url));
  const sorted = runs.slice().sort((a, b) => a.score - b.score);
  return { median: sorted[Math.floor(sorted.length / 2)], low: sorted[0].score, high: sorted[sorted.length - 1].score };
}

const ms = (v) => (Number.isFinite(v) ? v.toFixed(v < 100 ? 1 : 0) + ' ms' : '-');
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
const row = (label, game, ref, goal) =>
  console.log(`  ${label.padEnd(52)} ${String(game).padStart(24)} ${String(ref).padStart(16)}   ${goal}`);

(async () => {
  const log = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zoodrop-bench-')), 'served.log');
  const server = await phone.serve(root, ['--log', log]);
  const referenceServer = await phone.serve(reference);
  const transferred = transferCounter(log);
  const browser = await phone.launch();
  try {
    const page = await newPhonePage(browser);
    await page.goto(server.url + (present ? `?present=${encodeURIComponent(present)}` : ''), { waitUntil: 'load' });
    const coldFirst = await firstFrameAfterNavigation(page);
    const coldStart = await startSteps(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 }).catch(() => {});
    await sleep(1500);
    const coldBytes = transferred();
    await page.reload({ waitUntil: 'load' });
    const warmFirst = await firstFrameAfterNavigation(page);
    await sleep(500);
    const warmBytes = transferred();
    const play = await gamePlay(page);
    await page.close();

    const referencePage = await newPhonePage(browser);
    await referencePage.goto(referenceServer.url, { waitUntil: 'load' });
    const ref = await referencePlay(referencePage);
    await referencePage.close();

    const gameSmallest = await smallestTarget(browser, server.url, gameTarget);
    const refSmallest = await smallestTarget(browser, referenceServer.url, referenceTarget);
    const gameSideways = await landscape(browser, server.url);
    const refSideways = await landscape(browser, referenceServer.url);
    await browser.close();

    const gameLh = lighthouseMedian(server.url);
    const refLh = lighthouseMedian(referenceServer.url);

    const restShare = (100 * play.rest.busyMs) / 2000;
    console.log(`Browser build against the reference page, headless Chromium as a phone (390x844 @3, touch), CPU ${Slowdown}x slower`);
    row('figure', 'ZooDrop', 'reference', 'goal');
    row('longest gap between animation frames while playing', ms(play.longestGap), ms(ref.longestGap), '<= 20 ms');
    row('busiest play frame (95th percentile)', `${ms(play.max)} (${ms(play.p95)})`, '-', '<= 8 ms');
    row('play screen at rest, 2 s: frames drawn (screens redrawn)',
      `${play.rest.drawn} (${Number.isFinite(play.rest.screens) ? play.rest.screens.toFixed(2) : '?'})`, `${ref.restFrames}`,
      'only what moves');
    row('play screen at rest: main thread in the game\'s frames', restShare.toFixed(1) + ' %', '-', '<= 2 %');
    row(`Lighthouse performance, mobile (median of ${LighthouseRuns}; range)`, `${gameLh.median.score} (${gameLh.low}-${gameLh.high})`,
      `${refLh.median.score} (${refLh.low}-${refLh.high})`, '>= the reference');
    row('Speed Index / Total Blocking Time', `${(gameLh.median.speedIndex / 1000).toFixed(1)} s / ${ms(gameLh.median.blocking)}`,
      `${(refLh.median.speedIndex / 1000).toFixed(1)} s / ${ms(refLh.median.blocking)}`, '<= 2.0 s / <= 50 ms');
    row('first-visit transfer (Lighthouse; server count)', `${mb(gameLh.median.bytes)}; ${mb(coldBytes)}`, mb(refLh.median.bytes),
      '<= 1.2 MB');
    row('smallest tap target at 360 wide', gameSmallest.toFixed(1) + ' px', refSmallest.toFixed(1) + ' px', '>= 44 px');
    row('landscape 844x390', gameSideways, refSideways, 'turn-your-phone screen or playable');
    row('navigation to the first frame, cold / warm', `${ms(coldFirst)} / ${ms(warmFirst)}`, '-', '<= 1.5 s / <= 0.5 s');
    row('start to the first frame at 4x: blocking time (longest task)', `${ms(coldStart.blocking)} (${ms(coldStart.longest)})`,
      '-', '-');
    console.log(`  (the start's steps at 4x, to each one's end: ${coldStart.steps.map((s) => `${s.name} ${s.ms.toFixed(0)}`).join(', ') || '-'} ms)`);
    row('warm load transfer (service worker)', (warmBytes / 1e3).toFixed(1) + ' kB', '-', '-');
    console.log(`  (${play.frames} game frames timed while playing; the canvas showed them through ${play.shownThrough === 'copies' ? 'copies of the parts drawn off the page' : play.shownThrough === 'webgl' ? 'its WebGL context' : play.shownThrough === '2d' ? 'the page\'s own 2D drawing' : '?'})`);
  } finally {
    await browser.close().catch(() => {});
    await server.stop();
    await referenceServer.stop();
  }
})();
