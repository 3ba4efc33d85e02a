'use strict';
// Where the play screen's time at rest goes, in headless Chromium as a phone (390 x 844 at ratio
// 3, touch) with DevTools' CPU slowdown at 4x: after a few quick drops the board settles, and for
// SECONDS the page is watched three ways:
//   - the browser's own count of the main thread's busy time (Performance.getMetrics: tasks,
//     scripts, layout and style), and the game's frame timing (frames run and drawn, their time);
//   - the animation frames the page asked for and the timers it set;
//   - the DevTools sampling profiler: self time per function (the game's WebAssembly functions
//     carry their names in a build linked with --profiling-funcs; a release build shows numbers),
//     and the time under each of a few functions of the frame (inclusive).
// Figures are printed; nothing is asserted.
//
// usage: bench/web/rest-profile [BUILD_WEB_DIR] [--seconds N] [--top N] [--slowdown N] [--screenshot PNG]

const phone = require('../../tests/web/PhoneBrowser');
const { tap, sleep, waitForScene, startToMenu } = phone;

const [root] = process.argv.slice(2);
if (!root) {
  console.error('usage: node RestProfile.js BUILD_WEB_DIR [--seconds N] [--top N]');
  process.exit(2);
}
const option = (name, fallback) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? Number(process.argv[at + 1]) : fallback;
};
const Seconds = option('--seconds', 4);
const Top = option('--top', 30);
const Slowdown = option('--slowdown', 4);
const shotAt = process.argv.indexOf('--screenshot');
const Screenshot = shotAt > 0 ? process.argv[shotAt + 1] : null;

// Counts the page's animation frame requests and timers from __restCount() on.
function countCallbacks() {
  const counts = { frames: 0, timers: 0 };
  const raf = window.requestAnimationFrame;
  const timeout = window.setTimeout;
  window.requestAnimationFrame = function (f) { ++counts.frames; return raf.call(window, f); };
  window.setTimeout = function (...args) { ++counts.timers; return timeout.apply(window, args); };
  window.__restCount = () => { counts.frames = 0; counts.timers = 0; };
  window.__restCounts = () => Object.assign({}, counts);
}

// Functions of the frame whose inclusive time is shown, where the build names them.
const Inclusive = [/BrowserLoop::RunFrame/, /FrameStep::Run/, /Engine::RunFrame/, /Engine::RunUpdates/,
  /Engine::LiveComponents/, /SequenceScheduler::Tick/, /FramePainter::Paint/, /Engine::Draw\b/,
  /Engine::CollectWidgets/, /Label::Draw/, /Image::Draw/, /Animator::Draw/, /Button::Draw/, /Panel::Draw/,
  /DrawList::Draw(Picture|Text)|DrawList::FillRect/, /operator==\(DrawList/, /FramePainter::Damage/,
  /DrawList::ReplayInside/, /DrawList::Replay\(/, /DrawList::Visibilities/, /SdlCanvas::/, /SDL_Render/,
  /SecondsUntilNextFrame/, /SdlWindow::Present|SDL_RenderPresent/, /BrowserPage::FrameTimed/,
  /^_?emscripten_|browserIterationFunc|runIter|MainLoop/, /^(wasm-to-js|js-to-wasm)/];

function summarise(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const self = new Map(); // node id -> sampled microseconds
  const deltas = profile.timeDeltas;
  for (let i = 0; i < profile.samples.length; ++i) {
    const next = i + 1 < deltas.length ? deltas[i + 1] : 0;
    self.set(profile.samples[i], (self.get(profile.samples[i]) || 0) + Math.max(0, next));
  }
  const label = (n) => `${n.callFrame.functionName || '(anonymous)'} ${n.callFrame.url ? n.callFrame.url.split('/').pop() : ''}`.trim();
  const selfBy = new Map();
  const inclusive = new Map(Inclusive.map((r) => [r.source, 0]));
  let total = 0;
  let idle = 0;
  for (const [id, us] of self) {
    const n = byId.get(id);
    const name = n.callFrame.functionName;
    if (name === '(idle)' || name === '(program)' || name === '(garbage collector)') {
      if (name === '(idle)') idle += us;
    }
    total += us;
    selfBy.set(label(n), (selfBy.get(label(n)) || 0) + us);
    // Each frame function counts once per sample, however deep it recurses.
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const fn = byId.get(at).callFrame.functionName;
      for (const r of Inclusive) {
        if (!seen.has(r.source) && r.test(fn)) {
          seen.add(r.source);
          inclusive.set(r.source, inclusive.get(r.source) + us);
        }
      }
    }
  }
  return { total, idle, self: [...selfBy].sort((a, b) => b[1] - a[1]), inclusive };
}

const metric = (metrics, name) => (metrics.metrics.find((m) => m.name === name) || { value: 0 }).value;

(async () => {
  const server = await phone.serve(root);
  const browser = await phone.launch();
  try {
    const page = await browser.newPage();
    await phone.emulatePhone(page, 390, 844, 3);
    await page.evaluateOnNewDocument(countCallbacks);
    const session = await page.createCDPSession();
    await session.send('Emulation.setCPUThrottlingRate', { rate: Slowdown });
    await session.send('Performance.enable');
    await page.goto(server.url, { waitUntil: 'load' });
    await startToMenu(page);
    await tap(page, 0, -250);
    await waitForScene(page, 'scene GamePlay', 1, 10);
    await sleep(2500);
    await tap(page, 530, 880, 1000); // the first game's help
    for (let i = 0; i < 8; ++i) await tap(page, -400 + 200 * ((i * 3) % 5), -805, 350);
    await sleep(4000);

    if (Screenshot) await page.screenshot({ path: Screenshot });
    await page.evaluate(() => { window.zoodrop.clearFrames(); window.__restCount(); });
    const before = await session.send('Performance.getMetrics');
    const started = Date.now();
    await sleep(Seconds * 1000);
    const after = await session.send('Performance.getMetrics');
    const wall = (Date.now() - started) / 1000;
    const game = await page.evaluate(() => ({ frames: window.zoodrop.frames(), drawn: window.zoodrop.framesDrawn(),
      screens: window.zoodrop.screensDrawn(), callbacks: window.__restCounts() }));

    await session.send('Profiler.enable');
    await session.send('Profiler.setSamplingInterval', { interval: 100 });
    await session.send('Profiler.start');
    await sleep(Seconds * 1000);
    const { profile } = await session.send('Profiler.stop');

    const busy = (name) => (metric(after, name) - metric(before, name)) / wall * 100;
    const gameMs = game.frames.reduce((a, b) => a + b, 0);
    console.log(`Play screen at rest, ${Seconds} s, CPU ${Slowdown}x slower (${root})`);
    console.log(`  main thread busy (tasks)          ${busy('TaskDuration').toFixed(1)} %`);
    console.log(`    scripts                         ${busy('ScriptDuration').toFixed(1)} %`);
    console.log(`    layout + style                  ${(busy('LayoutDuration') + busy('RecalcStyleDuration')).toFixed(1)} %`);
    console.log(`  game frames: run ${game.frames.length}, drawn ${game.drawn} (${game.screens.toFixed(2)} screens), `
      + `${(gameMs / wall / 10).toFixed(1)} % of the time in them, ${(gameMs / Math.max(1, game.frames.length)).toFixed(2)} ms each`);
    console.log(`  animation frames asked for ${game.callbacks.frames}, timers set ${game.callbacks.timers}`);
    const s = summarise(profile);
    const pct = (us) => `${(us / s.total * 100).toFixed(1).padStart(5)} %`;
    console.log(`  profile: ${(s.total / 1e6).toFixed(2)} s sampled, idle ${pct(s.idle)}`);
    console.log('  inclusive:');
    for (const [name, us] of s.inclusive) if (us > 0) console.log(`    ${pct(us)}  ${name}`);
    console.log('  self:');
    for (const [name, us] of s.self.slice(0, Top)) console.log(`    ${pct(us)}  ${name}`);
    await page.close();
  } finally {
    await browser.close().catch(() => {});
    await server.stop();
  }
})();
