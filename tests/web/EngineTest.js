'use strict';
// The browser build's core path, one scenario for every engine: Chromium (headless, touch),
// Firefox (WebDriver BiDi on its remote agent, mouse taps: the desktop engine synthesises no
// touch) and WebKit (WebKitWebDriver and its MiniBrowser, mouse taps). On each: the logo's first
// frame and the start panel tapped through to the menu, the music fetched after that tap; a game started, its help closed and
// animals dropped until a turn is stored, the screen at rest redrawing only what sways; the page reloaded and the same board and game record
// read back from the saves, and shown on the play screen; the service worker in control, the
// server stopped and the page reloaded from it to the menu. Any console error, uncaught
// exception or unhandled rejection fails it (the engine's own console where its driver reports
// one, and the page's record, window.zoodrop.problems(), everywhere).
//
// usage: node EngineTest.js chromium|firefox|webkit BUILD_WEB_DIR ZOODROP_SAVE_BINARY ARTEFACT_DIR

const fs = require('fs');
const path = require('path');
const phone = require('./PhoneBrowser');
const saveFiles = require('./Saves');
const { launchWebKit, startXvfb } = require('./WebDriverPage');
const { tap, sleep, waitForScene, startToMenu } = phone;
const { Files, check, boardPieces } = saveFiles;

const [engine, root, saveTool, artefacts] = process.argv.slice(2);
if (!['chromium', 'firefox', 'webkit'].includes(engine) || !root || !saveTool || !artefacts) {
  console.error('usage: node EngineTest.js chromium|firefox|webkit BUILD_WEB_DIR ZOODROP_SAVE_BINARY ARTEFACT_DIR');
  process.exit(2);
}
fs.mkdirSync(artefacts, { recursive: true });
const Width = 390;
const Height = 844;

// Each engine's page, 390 x 844 where the engine lets the test set it, and a close().
const engines = {
  async chromium(problems) {
    const browser = await phone.launch();
    const page = await browser.newPage();
    watchConsole(page, problems);
    await phone.emulatePhone(page, Width, Height, 3);
    return { page: page, close: () => browser.close() };
  },
  async firefox(problems) {
    const x = await startXvfb(1024, 1024);
    try {
      const browser = await phone.launchFirefox(x.display);
      const page = (await browser.pages())[0] || (await browser.newPage());
      watchConsole(page, problems);
      await page.setViewport({ width: Width, height: Height, deviceScaleFactor: 3 });
      page.tapsBy = 'mouse';
      return { page: page, close: async () => { await browser.close(); await x.stop(); } };
    } catch (e) {
      await x.stop();
      throw e;
    }
  },
  async webkit() {
    return launchWebKit(Width, Height);
  },
};

// The engine's console: errors, and the page's and game's own warnings ("zoodrop: ...").
function watchConsole(page, problems) {
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push('console error: ' + m.text());
    if (m.type() === 'warn' && m.text().startsWith('zoodrop:')) problems.push('warning: ' + m.text());
  });
  page.on('pageerror', (e) => problems.push('uncaught: ' + e.message));
}

// What the page itself recorded since it loaded: read before each reload.
async function collectPageProblems(page, problems) {
  const recorded = await page.evaluate(() => window.zoodrop ? window.zoodrop.problems() : []);
  for (const p of recorded) if (!problems.includes(p)) problems.push(p);
}

async function screenshot(page, name) {
  await page.screenshot({ path: path.join(artefacts, `${engine}-${name}.png`) }).catch(() => {});
}

async function playATurn(page) {
  await tap(page, 0, -250); // the menu's start button
  await waitForScene(page, 'scene GamePlay', 1, 10);
  await sleep(1500);
  await tap(page, 530, 880, 800); // the first game's help opened by itself: its close button
  for (const col of [0, 2, 4]) await tap(page, -400 + 200 * col, -805, 1800);
  const saves = await saveFiles.settledSaves(page, saveTool);
  check(boardPieces(saves).length >= 2, `no turn stored after three drops (${boardPieces(saves).join(' ')})`);
  // At rest only the swaying animals are redrawn: the canvas keeps its pixels in this engine too.
  await page.evaluate(() => window.zoodrop.clearFrames());
  await sleep(1500);
  const rest = await page.evaluate(() => ({ drawn: window.zoodrop.framesDrawn(), screens: window.zoodrop.screensDrawn(),
    shown: window.zoodrop.shownThrough() }));
  check(rest.drawn > 0 && rest.screens / rest.drawn < 0.1, `at rest ${rest.drawn} frames redrew ${rest.screens} screens`);
  console.log(`the frames were shown through ${rest.shown}`);
  await screenshot(page, 'play');
  return saves;
}

async function readBackOverReload(page, before) {
  await page.reload({ waitUntil: 'load' });
  await phone.waitForFirstFrame(page);
  const reloaded = await saveFiles.readSaves(page, saveTool);
  for (const name of [Files.board, Files.record]) {
    check(reloaded.raw[name] === before.raw[name], `the stored ${name} changed across the reload`);
  }
  await startToMenu(page);
  await tap(page, 0, -250); // start: the stored game goes on
  await waitForScene(page, 'scene GamePlay', 1, 10);
  await sleep(1200);
  const continued = await saveFiles.readSaves(page, saveTool);
  check(JSON.stringify(boardPieces(continued)) === JSON.stringify(boardPieces(before)),
    'the play screen after the reload does not show the stored board');
  console.log(`reload: ${boardPieces(continued).length} animals read back and shown`);
}

async function offlineReload(page, server) {
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null,
    { timeout: 20000, polling: 200 });
  await server.stop();
  await page.reload({ waitUntil: 'load' });
  await startToMenu(page);
  await screenshot(page, 'menu-offline');
  console.log('offline reload: the service worker served the game');
}

(async () => {
  const started = Date.now();
  const problems = [];
  const server = await phone.serve(root);
  let opened = null;
  try {
    opened = await engines[engine](problems);
    const page = opened.page;
    await page.goto(server.url, { waitUntil: 'load' });
    await startToMenu(page);
    // The music comes after the first tap, into the game's sounds folder.
    await page.waitForFunction(() => { try { return Module.FS.stat('/assets/sounds/Bgm.wav').size > 100000; } catch (e) { return false; } },
      { timeout: 20000, polling: 200 });
    const played = await playATurn(page);
    await collectPageProblems(page, problems);
    await readBackOverReload(page, played);
    await collectPageProblems(page, problems);
    await offlineReload(page, server);
    await collectPageProblems(page, problems);
    check(problems.length === 0, problems.join('\n'));
    console.log(`PASS: ${engine} in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  } catch (e) {
    console.error(`FAIL (${engine}): ${e.message}`);
    if (opened) {
      await screenshot(opened.page, 'failure');
      console.error('trace: ' + (await opened.page.evaluate(() => window.zoodrop && window.zoodrop.trace()).catch(() => '')));
    }
    if (problems.length) console.error(problems.join('\n'));
    process.exitCode = 1;
  } finally {
    if (opened) await opened.close().catch(() => {});
    await server.stop();
  }
})();
