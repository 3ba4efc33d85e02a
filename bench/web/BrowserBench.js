'use strict';
// Benchmark of the browser build in headless Chromium as a phone (390 x 844 at ratio 3, touch)
// with DevTools' CPU slowdown at 4x, against the same figures of the desktop build:
//   - the transfer of a cold load (response bodies as web-serve sends them, compressed,
//     counted by the server, the service worker's own requests included), next to the
//     desktop's installed size (binary and assets);
//   - navigation to the first frame of the logo scene, cold (empty caches) and warm (a second
//     visit, answered by the service worker), next to the desktop's process start to first
//     frame (bench_startup);
//   - the busiest play frame by the page's own frame timing (input, updates, Sequences and the
//     draw calls of a frame) while animals drop in quick succession (flights and merges) and an
//     item popup opens, and the frames drawn (and frames run at all) on a settled screen.
// Figures are printed; nothing is asserted.
//
// usage: node BrowserBench.js BUILD_WEB_DIR DESKTOP_BUILD_DIR

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const phone = require('../../tests/web/PhoneBrowser');
const { tap, sleep, waitForScene, startToMenu } = phone;

const [root, desktop] = process.argv.slice(2);
if (!root || !desktop) {
  console.error('usage: node BrowserBench.js BUILD_WEB_DIR DESKTOP_BUILD_DIR');
  process.exit(2);
}
const Slowdown = 4;

async function newPhonePage(browser) {
  const page = await browser.newPage();
  await phone.emulatePhone(page, 390, 844, 3);
  const session = await page.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate: Slowdown });
  return page;
}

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

// Milliseconds from the navigation's start to the logo's first frame.
async function firstFrameAfterNavigation(page) {
  await phone.waitForFirstFrame(page, 60);
  return page.evaluate(() => window.zoodrop.firstFrameAt());
}

function folderBytes(folder) {
  let total = 0;
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const full = path.join(folder, entry.name);
    total += entry.isDirectory() ? folderBytes(full) : fs.statSync(full).size;
  }
  return total;
}

function desktopFirstFrame() {
  try {
    const out = childProcess.execFileSync(path.join(desktop, 'bench_startup'), ['--runs', '5'], { encoding: 'utf8' });
    const m = /zoodrop --offscreen\s+([\d.]+) ms/.exec(out);
    return m ? Number(m[1]) : NaN;
  } catch (e) {
    return NaN;
  }
}

// Frames run and drawn since the last clearFrames (a page that has no count of its own drew
// every frame it ran).
function frameCounts(page) {
  return page.evaluate(() => ({ run: window.zoodrop.frames().length,
    drawn: window.zoodrop.framesDrawn ? window.zoodrop.framesDrawn() : window.zoodrop.frames().length }));
}

async function settledFrames(page) {
  await page.evaluate(() => window.zoodrop.clearFrames());
  await sleep(2000);
  return frameCounts(page);
}

async function busiestPlayFrame(page) {
  await startToMenu(page);
  await sleep(1500);
  const menu = await settledFrames(page);
  await tap(page, 0, -250);
  await waitForScene(page, 'scene GamePlay', 1, 10);
  await sleep(2500);
  await tap(page, 530, 880, 1000); // the first game's help
  await page.evaluate(() => window.zoodrop.clearFrames());
  for (let i = 0; i < 24; ++i) await tap(page, -400 + 200 * ((i * 3) % 5), -805, 350); // quick drops: flights, merges
  await tap(page, 160, -1085, 1500); // an item's popup over the busy board
  const busy = await page.evaluate(() => window.zoodrop.frames());
  await tap(page, 160, -1085, 500); // closes it again
  await sleep(4000);
  const settled = await settledFrames(page);
  const sorted = busy.slice().sort((a, b) => a - b);
  return { max: sorted[sorted.length - 1], p95: sorted[Math.floor(sorted.length * 0.95)], frames: busy.length,
    menu: menu, settled: settled };
}

const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
const row = (label, web, desk) => console.log(`  ${label.padEnd(44)} ${String(web).padStart(12)}   ${String(desk).padStart(14)}`);

(async () => {
  const log = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zoodrop-bench-')), 'served.log');
  const server = await phone.serve(root, ['--log', log]);
  const transferred = transferCounter(log);
  const browser = await phone.launch();
  try {
    const page = await newPhonePage(browser);
    await page.goto(server.url, { waitUntil: 'load' });
    const coldFirst = await firstFrameAfterNavigation(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 }).catch(() => {});
    await sleep(1500);
    const coldBytes = transferred();
    await page.reload({ waitUntil: 'load' });
    const warmFirst = await firstFrameAfterNavigation(page);
    await sleep(500);
    const warmBytes = transferred();
    const play = await busiestPlayFrame(page);
    const installed = fs.statSync(path.join(desktop, 'zoodrop')).size + folderBytes(path.join(desktop, 'assets'));
    const desktopFirst = desktopFirstFrame();

    console.log(`Browser build, headless Chromium as a phone (390x844 @3, touch), CPU slowdown ${Slowdown}x`);
    row('figure', 'browser', 'desktop');
    row('cold load transfer (goal <= 3 MB)', mb(coldBytes), mb(installed) + ' inst.');
    row('warm load transfer (service worker)', (warmBytes / 1e3).toFixed(1) + ' kB', '-');
    row('navigation to first logo frame, cold (<= 1.5 s)', coldFirst.toFixed(0) + ' ms', desktopFirst.toFixed(1) + ' ms');
    row('navigation to first logo frame, warm (<= 0.5 s)', warmFirst.toFixed(0) + ' ms', desktopFirst.toFixed(1) + ' ms');
    row('busiest play frame (goal <= 8 ms)', play.max.toFixed(1) + ' ms', 'no frame hook');
    row('95th percentile play frame', play.p95.toFixed(1) + ' ms', '-');
    row('settled menu, 2 s: frames drawn / run', `${play.menu.drawn} / ${play.menu.run}`, '-');
    row('play screen at rest, 2 s: frames drawn / run', `${play.settled.drawn} / ${play.settled.run}`, '-');
    console.log(`  (${play.frames} frames timed while playing; desktop first frame: bench_startup, offscreen;`);
    console.log('  the play screen at rest still sways its current and next animal)');
  } finally {
    await browser.close();
    await server.stop();
  }
})();
