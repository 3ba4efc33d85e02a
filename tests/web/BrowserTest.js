'use strict';
// End-to-end test of the browser build in headless Chromium as a phone (touch, 390 x 844 at
// device pixel ratio 3): the start panel tapped by touch (which starts the sound), the settled
// menu drawing (almost) nothing, a game started, ten animals dropped (the first drawn at the
// animation frames' rate), an undo taken and the downgrade item used, each turn's files written
// back to IndexedDB in one transaction; the page reloaded and the same board found in the saves
// (read through the page's hook and dumped with the desktop's zoodrop-save tool), the game
// continued on it; the language switched; a game one drop from its end played to game over, then
// the next game opened by Home then PLAY and by the popup's restart (counted once in the ranking
// and the totals, the next board empty); the page hidden and shown (pause, resume); the saved
// game exported, wrong saved games refused on import (board and record swapped, a board cut
// short, bad base64) with the game kept, and the export imported into a fresh profile through the
// page's button; the version check through fetch offering an upgrade; the back button opening
// the quit popup, and quitting; the server stopped and the page reloaded from the service worker;
// a second page of the same profile waiting, without starting or writing, until the first one
// closes, then continuing its game. Any console error, uncaught exception or failed write-back of
// the storage fails it. Screenshots of the menu and the play screen at 360 x 640, 390 x 844 and
// 412 x 915 go to the artefact folder, each drawn on a canvas of the device's resolution; at 360
// wide the hit areas measure a finger and the partly redrawn play screen equals a whole one; on its side
// (844 x 390) the phone asks to be turned.
//
// usage: node BrowserTest.js BUILD_WEB_DIR ZOODROP_SAVE_BINARY ARTEFACT_DIR

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const phone = require('./PhoneBrowser');
const saveFiles = require('./Saves');
const { tap, sleep, waitForScene, startToMenu } = phone;

const [root, saveTool, artefacts] = process.argv.slice(2);
if (!root || !saveTool || !artefacts) {
  console.error('usage: node BrowserTest.js BUILD_WEB_DIR ZOODROP_SAVE_BINARY ARTEFACT_DIR');
  process.exit(2);
}
fs.mkdirSync(artefacts, { recursive: true });

const { Files, check, boardPieces } = saveFiles;
const readSaves = (page) => saveFiles.readSaves(page, saveTool);
const settledSaves = (page) => saveFiles.settledSaves(page, saveTool);

// Records, before the page's scripts run, which keys each IndexedDB transaction stores.
async function recordStorageWrites(page) {
  await page.evaluateOnNewDocument(() => {
    const ids = new WeakMap();
    let next = 0;
    window.__storedKeys = [];
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (value, key) {
      if (!ids.has(this.transaction)) ids.set(this.transaction, next++);
      window.__storedKeys.push({ transaction: ids.get(this.transaction), key: String(key) });
      return put.apply(this, arguments);
    };
  });
}

// Every write-back that stored a board image stored the game record of the same turn with it:
// the page's storage never holds a board one turn ahead of its record.
async function turnsStoredWhole(page) {
  const writes = await page.evaluate(() => window.__storedKeys);
  const byTransaction = new Map();
  for (const { transaction, key } of writes) {
    if (!byTransaction.has(transaction)) byTransaction.set(transaction, new Set());
    byTransaction.get(transaction).add(key.split('/').pop());
  }
  const boards = [...byTransaction.values()].filter((keys) => keys.has(Files.board));
  check(boards.length >= 5, `only ${boards.length} write-backs stored a board`);
  const torn = boards.filter((keys) => !keys.has(Files.record) || !keys.has(Files.undo)).length;
  check(torn === 0, `${torn} of ${boards.length} write-backs stored a board without its record and undo count`);
  console.log(`storage: ${boards.length} write-backs stored a turn, each board with its record and undo count`);
}

async function screenshot(page, name) {
  await page.screenshot({ path: path.join(artefacts, name + '.png') });
}

// Frames run and drawn (presented) during `ms`, by the page's own frame counter.
async function framesDuring(page, ms, action = async () => {}) {
  await page.evaluate(() => window.zoodrop.clearFrames());
  await action();
  await sleep(ms);
  return page.evaluate(() => ({ run: window.zoodrop.frames().length, drawn: window.zoodrop.framesDrawn() }));
}

// A screen that does not change is not drawn again, and the loop sleeps between the game's
// wake-ups instead of running every animation frame.
async function settledMenuDrawsNothing(page) {
  await sleep(1000);
  const menu = await framesDuring(page, 2500);
  check(menu.drawn <= 2, `the settled menu drew ${menu.drawn} frames in 2.5 s`);
  check(menu.run <= 15, `the settled menu ran ${menu.run} frames in 2.5 s`);
  console.log(`settled menu, 2.5 s: ${menu.drawn} frames drawn, ${menu.run} run`);
}

// The canvas's pixels, as the page shows them (the WebGL context keeps them between frames).
function canvasPixels() {
  const source = document.getElementById('canvas');
  const copy = document.createElement('canvas');
  copy.width = source.width;
  copy.height = source.height;
  const context = copy.getContext('2d');
  context.drawImage(source, 0, 0);
  return Array.from(context.getImageData(0, 0, copy.width, copy.height).data);
}

// The play screen at rest redraws only what sways, a few hundredths of the screen a frame; what
// those partial frames leave on the canvas equals the same moment drawn whole (the first frame
// after the page shows again is drawn whole, and the game's clock has not moved).
async function restRedrawsOnlyWhatMoves(page) {
  const rest = await framesDuring(page, 2000);
  const screens = await page.evaluate(() => window.zoodrop.screensDrawn());
  check(rest.drawn > 0 && screens / rest.drawn < 0.1,
    `at rest ${rest.drawn} frames redrew ${screens.toFixed(2)} screens in 2 s`);
  await setHidden(page, true);
  await sleep(300);
  const parts = await page.evaluate(canvasPixels);
  await page.evaluate((capture) => {
    const timed = Module.zoodropPage.frameTimed;
    window.zoodropTestWhole = new Promise((resolve) => {
      Module.zoodropPage.frameTimed = (ms, share) => {
        timed(ms, share);
        if (share > 0) {
          Module.zoodropPage.frameTimed = timed;
          resolve({ share: share, pixels: (0, eval)(`(${capture})`)() });
        }
      };
    });
  }, canvasPixels.toString());
  await setHidden(page, false);
  const whole = await page.evaluate(() => window.zoodropTestWhole);
  check(whole.share === 1, `the frame after showing again redrew ${whole.share} of the screen`);
  let differ = 0;
  let largest = 0;
  for (let i = 0; i < parts.length; ++i) {
    const d = Math.abs(parts[i] - whole.pixels[i]);
    if (d > 0) ++differ;
    largest = Math.max(largest, d);
  }
  check(parts.length === whole.pixels.length && differ === 0,
    `the partly redrawn canvas differs from the whole frame in ${differ} channel values (largest ${largest})`);
  console.log(`at rest: ${rest.drawn} frames in 2 s redrew ${screens.toFixed(2)} screens; parts equal the whole frame`);
}

async function playFlow(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await startToMenu(page);
  const sound = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  check(sound === 'running', `the sound did not start with the first tap (${sound})`);
  await settledMenuDrawsNothing(page);

  await tap(page, 0, -250); // the menu's start button
  await waitForScene(page, 'scene GamePlay', 1, 5);
  await sleep(1500);
  await tap(page, 530, 880, 800); // the first game's help opened by itself: its close button

  const drop = (col) => tap(page, -400 + 200 * col, -805, 1800);
  // The first animal's fall and landing are drawn in (nearly) every frame the loop runs, and the
  // loop runs them (it does not sleep through the flight). The resting play screen, for
  // comparison, sways its animals at its own lower rate.
  const resting = await framesDuring(page, 1000);
  const falling = await framesDuring(page, 1000, () => tap(page, -400, -805, 0));
  check(falling.drawn >= 0.6 * falling.run && falling.drawn >= 8,
    `a drop drew ${falling.drawn} of ${falling.run} frames in 1 s (at rest ${resting.drawn} of ${resting.run})`);
  console.log(`1 s: a drop drew ${falling.drawn} of ${falling.run} frames, the screen at rest ${resting.drawn} of ${resting.run}`);
  await sleep(800);
  await restRedrawsOnlyWhatMoves(page);
  for (const col of [1, 2, 3, 4, 0, 1, 2, 3, 4]) await drop(col);
  let saves = await readSaves(page);
  check(saves.json[Files.board], 'no board image stored after the drops');
  const undoBefore = saves.json[Files.undo].members.m_value;
  await tap(page, -330, 780, 800); // the undo button, shown at the end of the last drop
  await drop(2);
  saves = await readSaves(page);
  check(saves.json[Files.undo].members.m_value === undoBefore - 1, `the undo was not taken (${undoBefore} before)`);

  // The downgrade item on an animal of the stored board.
  const itemBefore = saves.json[Files.record].members.ItemUse3_;
  const piece = saves.json[Files.board].elements.find((e) => e && e.members.Aidx_ >= 0).members;
  await tap(page, 160, -1085); // the downgrade item's button (shake, up, down, exchange from the left)
  await tap(page, -400 + 200 * piece.col_, -805 + 200 * piece.row_, 1500);
  saves = await settledSaves(page);
  check(saves.json[Files.record].members.ItemUse3_ === itemBefore - 1, 'the downgrade was not counted in the game');
  await screenshot(page, 'play-after-item');
  return saves;
}

async function reloadAndContinue(page, before) {
  await page.reload({ waitUntil: 'load' });
  await phone.waitForFirstFrame(page);
  const reloaded = await readSaves(page);
  check(reloaded.raw[Files.board] === before.raw[Files.board], 'the stored board changed across the reload');
  check(reloaded.raw[Files.record] === before.raw[Files.record], 'the stored game record changed across the reload');
  await startToMenu(page);
  await tap(page, 0, -250); // start: the stored game goes on
  await waitForScene(page, 'scene GamePlay', 1, 5);
  await sleep(1200);
  const continued = await readSaves(page);
  check(JSON.stringify(boardPieces(continued)) === JSON.stringify(boardPieces(before)),
    'the play screen after the reload does not show the stored board');
  await screenshot(page, 'play-after-reload');
  await tap(page, -643, 1135); // the menu button of the top bar
  await waitForScene(page, 'scene GameMenu', 2, 5);
  await sleep(600);
  console.log(`board after the reload: ${boardPieces(continued).length} animals, as stored`);
}

async function switchLanguage(page) {
  await tap(page, -570, 1130); // the gear: settings popup
  await tap(page, -260, 410);  // Korean
  await tap(page, 0, -660);    // save the settings
  const saves = await readSaves(page);
  check(saves.json[Files.play].members.LangSelect === 1, 'the Korean choice was not saved');
  await sleep(400);
  await screenshot(page, 'menu-korean');
  await tap(page, -570, 1130);
  await tap(page, 260, 410);   // English again
  await tap(page, 0, -660);
  check((await readSaves(page)).json[Files.play].members.LangSelect !== 1, 'English was not chosen again');
}

// How often the trace holds `line` now.
async function sceneCount(page, line) {
  return page.evaluate((l) => window.zoodrop.trace().split('\n').filter((t) => t === l).length, line);
}

// Runs `action` (a tap) and waits until it has loaded the scene `line` once more.
async function toScene(page, line, action) {
  const before = await sceneCount(page, line);
  await action();
  await waitForScene(page, line, before + 1, 5);
  await sleep(line === 'scene GamePlay' ? 1200 : 600);
}
const openPlay = (page, action) => toScene(page, 'scene GamePlay', action);
const toMenu = (page, action) => toScene(page, 'scene GameMenu', action);

// A stored game one drop from its end: every position but the top of column 4 holds an animal,
// in a checkerboard of levels 1 and 2 (no two equal neighbours), and the next animal is a 3.
// Written into the page's save folder with the desktop tool's encoder.
async function plantEndingGame(page, template, score, rescued) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zoodrop-web-plant-'));
  const encode = (shape, json) => {
    const out = path.join(folder, shape);
    childProcess.execFileSync(saveTool, ['write', shape, out], { input: JSON.stringify(json) });
    return fs.readFileSync(out).toString('base64');
  };
  const cells = template.elements.map((e, i) => {
    const m = e.members;
    const free = i === 34;
    return { members: { BeadCellidx_: i, Aidx_: free ? -1 : i, Value_: free ? -1 : 1 + ((m.col_ + m.row_) % 2),
      row_: m.row_, col_: m.col_, x_: m.x_, y_: m.y_, Score_: 0, state_: free ? 0 : 1 } };
  });
  const counts = new Array(23).fill(0);
  counts[0] = rescued;
  const record = { members: { Score_: score, RescueTot_: rescued, MaxValue_: 2, NextValue1_: 3, NextValue2_: 1, ItemUse1_: 4,
    ItemUse2_: 4, ItemUse3_: 4, ItemUse4_: 4, PlayRescueCount_: counts } };
  const files = { [Files.board]: encode('board', cells), [Files.record]: encode('game-record', record) };
  fs.rmSync(folder, { recursive: true, force: true });
  await page.evaluate((planted) => {
    const folderPath = '/libsdl/ZooDrop/ZooDrop/Data/';
    for (const [name, base64] of Object.entries(planted)) {
      Module.FS.writeFile(folderPath + name, Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
    }
  }, files);
}

function rankingRowsWith(saves, score) {
  check(saves.json[Files.ranking], `no ranking stored (stored: ${Object.keys(saves.raw).join(', ')})`);
  return saves.json[Files.ranking].elements.filter((e) => e && e.members.Score === score);
}

// A whole game to game over, then the next game, opened by Home then PLAY and by the popup's
// restart: the finished game is counted once in the ranking and the totals, and the next game
// starts on an empty board (its first drop stands alone; the finished board would end at once).
async function gameOverFlow(page) {
  const drop = (col) => tap(page, -400 + 200 * col, -805, 1800);
  const template = (await readSaves(page)).json[Files.board];
  check(template, 'no stored board to take the positions from');
  const endGame = async (score, rescued, open) => {
    const before = await readSaves(page);
    await plantEndingGame(page, template, score, rescued);
    await openPlay(page, open);
    await drop(4); // fills the board: game over
    await sleep(1500);
    const after = await settledSaves(page);
    check(!after.raw[Files.board] && !after.raw[Files.record], 'the finished game is still stored');
    check(rankingRowsWith(after, score).length === 1, `the game of ${score} is not in the ranking once`);
    check(before.json[Files.totals] && after.json[Files.totals], 'no totals stored');
    const total = (s) => s.json[Files.totals].members.RescueTot_;
    check(total(after) === total(before) + rescued, `the totals went from ${total(before)} to ${total(after)}`);
    return after;
  };
  const nextGameIsFresh = async (ended, name) => {
    await screenshot(page, name);
    await drop(0);
    const saves = await settledSaves(page);
    check(boardPieces(saves).length === 1, `${name}: the next game's board holds ${boardPieces(saves).length} animals`);
    check(saves.json[Files.record].members.Score_ < 2, `${name}: the next game has a score`);
    check(JSON.stringify(saves.json[Files.ranking]) === JSON.stringify(ended.json[Files.ranking]) &&
      JSON.stringify(saves.json[Files.totals]) === JSON.stringify(ended.json[Files.totals]),
      `${name}: the ranking or the totals changed again`);
  };

  const first = await endGame(1296, 67, () => tap(page, 0, -250));
  await screenshot(page, 'game-over');
  await toMenu(page, () => tap(page, -170, -340)); // the popup's home button
  await openPlay(page, () => tap(page, 0, -250));
  await nextGameIsFresh(first, 'play-after-game-over-home');

  await toMenu(page, () => tap(page, -643, 1135)); // to the menu, then a second game to its end
  const second = await endGame(1500, 30, () => tap(page, 0, -250));
  await openPlay(page, () => tap(page, 170, -340)); // the popup's restart button
  await nextGameIsFresh(second, 'play-after-game-over-restart');
  await toMenu(page, () => tap(page, -643, 1135));
  console.log('game over: counted once, and Home then PLAY and restart start a new game');
}

// Another device: a fresh browser profile imports the file the first one exported, through the
// page's own button and file picker, and then holds the same saves.
async function exportToAnotherDevice(browser, page, url) {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'zoodrop-web-download-'));
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#more');
  await page.click('#export');
  let download = null;
  for (let i = 0; i < 100 && !download; ++i) {
    await sleep(100);
    const done = fs.readdirSync(downloads).filter((n) => /^zoodrop-saves-.*\.json$/.test(n));
    if (done.length) download = path.join(downloads, done[0]);
  }
  check(download, 'the export button saved no file');
  await page.click('#close');
  const text = fs.readFileSync(download, 'utf8');
  fs.copyFileSync(download, path.join(artefacts, 'exported-saves.json'));
  const exported = JSON.parse(text).files;
  check(exported[Files.board] && exported[Files.play], 'the export lacks the board or the settings');

  await wrongImportsChangeNothing(page, JSON.parse(text));

  const device = await browser.createBrowserContext();
  try {
    const other = await device.newPage();
    watch(other);
    await phone.emulatePhone(other, 390, 844, 3);
    await other.goto(url, { waitUntil: 'load' });
    await phone.waitForFirstFrame(other);
    await other.click('#more');
    const [chooser] = await Promise.all([other.waitForFileChooser(), other.click('#import')]);
    await Promise.all([other.waitForNavigation({ waitUntil: 'load' }), chooser.accept([download])]);
    await phone.waitForFirstFrame(other);
    const imported = await other.evaluate(() => window.zoodrop.saves());
    for (const name of Object.keys(exported)) {
      check(imported[name] === exported[name], `the imported ${name} differs from the exported one`);
    }
    console.log(`export and import: ${Object.keys(exported).length} save files moved to a fresh profile`);
  } finally {
    await device.close();
  }
}

// Saved games that are well-formed files but no game the page could continue: each is refused
// with what was wrong, the page stays, and the saves are those of the game in progress.
async function wrongImportsChangeNothing(page, exported) {
  const before = await page.evaluate(() => window.zoodrop.saves());
  const swapped = JSON.parse(JSON.stringify(exported));
  [swapped.files[Files.board], swapped.files[Files.record]] = [exported.files[Files.record], exported.files[Files.board]];
  const truncated = JSON.parse(JSON.stringify(exported));
  truncated.files[Files.board] = exported.files[Files.board].slice(0, 400);
  const badBase64 = JSON.parse(JSON.stringify(exported));
  badBase64.files[Files.board] = '%%% not base64 %%%';
  const cases = [
    ['board and record swapped', swapped, /the board, the game record cannot be read/],
    ['a board cut short', truncated, /the board cannot be read/],
    ['a board that is no base64', badBase64, /damaged/],
  ];
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zoodrop-web-wrong-'));
  await page.evaluate(() => { window.__notReloaded = true; });
  for (const [what, content, expected] of cases) {
    const file = path.join(folder, 'saves.json');
    fs.writeFileSync(file, JSON.stringify(content));
    await page.click('#more');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#import')]);
    await chooser.accept([file]);
    await page.waitForFunction(() => document.getElementById('note').textContent !== '', { timeout: 5000 });
    const said = await page.evaluate(() => document.getElementById('note').textContent);
    check(expected.test(said) && !/atob|Failed to execute/.test(said), `${what}: the page said "${said}"`);
    check(await page.evaluate(() => window.__notReloaded === true), `${what}: the page reloaded`);
    await page.click('#close');
    const after = await page.evaluate(() => window.zoodrop.saves());
    check(JSON.stringify(after) === JSON.stringify(before), `${what}: the saves changed`);
  }
  fs.rmSync(folder, { recursive: true, force: true });
  console.log(`import: ${cases.length} wrong saved games refused, the game in progress kept`);
}

// Two pages of one profile: the second one says that the game is open elsewhere and waits,
// without starting the game or touching the saves, until the first one closes; it then plays on
// the saves the first one left.
async function secondTab(browser, page, url) {
  const left = await page.evaluate(() => window.zoodrop.saves());
  const second = await browser.newPage();
  watch(second);
  await recordStorageWrites(second);
  await phone.emulatePhone(second, 390, 844, 3);
  await second.goto(url, { waitUntil: 'load' });
  await second.waitForFunction(() => window.zoodrop && window.zoodrop.openElsewhere(), { timeout: 10000 });
  const cover = await second.evaluate(() => document.getElementById('open-elsewhere').innerText);
  check(/already open/.test(cover) && /이미 열려/.test(cover), `the waiting page says "${cover}"`);
  await sleep(2000);
  check(await second.evaluate(() => !window.zoodrop.running() && window.zoodrop.firstFrameAt() === null),
    'the second page started the game while the first one played');
  check((await second.evaluate(() => window.__storedKeys.length)) === 0, 'the second page wrote to the storage');
  await screenshot(second, 'second-tab-waiting');

  await page.close();
  await phone.waitForFirstFrame(second);
  check(!(await second.evaluate(() => window.zoodrop.openElsewhere())), 'the second page still says the game is open');
  const found = await second.evaluate(() => window.zoodrop.saves());
  check(found[Files.board] === left[Files.board] && found[Files.record] === left[Files.record],
    'the second page did not find the first one\'s saves');
  console.log('second tab: waited while the first played, then continued its saved game');
  return second;
}

// The page as hidden (another app in front) or shown again.
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// The page hidden (another app in front) pauses the game: no frames run until it shows again.
async function pauseAndResume(page) {
  await setHidden(page, true);
  await sleep(300);
  const hiddenAt = (await page.evaluate(() => window.zoodrop.frames())).length;
  await sleep(1000);
  check((await page.evaluate(() => window.zoodrop.frames())).length === hiddenAt, 'frames ran while the page was hidden');
  await setHidden(page, false);
  await sleep(1000);
  check((await page.evaluate(() => window.zoodrop.frames())).length > hiddenAt, 'the game did not resume when shown');
}

// The browser's back button is the phone's back key: on the menu it opens the quit popup, and
// the page stays (its history entry is restored). Quitting ends the game's frames; the page
// offers to start again.
async function backAndQuit(page) {
  const address = page.url();
  await page.goBack();
  await sleep(800);
  check(page.url() === address, 'the back button left the page');
  check(await page.evaluate(() => history.state && history.state.zoodrop === 'game'), 'the history entry was not restored');
  await tap(page, -240, -230, 800); // the quit popup's quit button
  await page.waitForFunction(() => !document.getElementById('closed').hidden, { timeout: 5000 });
  check(!(await page.evaluate(() => window.zoodrop.running())), 'the game still runs after quitting');
  const saves = await readSaves(page);
  check(saves.json[Files.timers], 'the refill timers were not saved at quit');
  await screenshot(page, 'quit');
}

async function offlineReload(page, server) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 10000 });
  await server.stop();
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await startToMenu(page);
  await screenshot(page, 'menu-offline');
  await page.setOfflineMode(false);
  console.log('offline reload: the service worker served the game');
}

// The version check reads the database through the page's fetch: a newer version offers the
// upgrade on the logo screen. The database is a local server that answers as a real one does
// (JSON, open to other origins).
async function versionCheck(browser, url) {
  const requests = [];
  const database = http.createServer((request, response) => {
    requests.push(request.url);
    response.writeHead(200, { 'Content-Type': 'application/json', 'Access-Control-Allow-Origin': '*' });
    response.end(request.url.startsWith('/TFVersion.json') ? '"9.9.9"' : 'null');
  });
  await new Promise((resolve) => database.listen(0, '127.0.0.1', resolve));
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    watch(page);
    await phone.emulatePhone(page, 390, 844, 3);
    const address = `http://127.0.0.1:${database.address().port}`;
    await page.goto(`${url}?arg=--database-url&arg=${encodeURIComponent(address)}`, { waitUntil: 'load' });
    await phone.waitForFirstFrame(page);
    for (let i = 0; i < 50 && requests.length === 0; ++i) await sleep(100);
    check(requests.includes('/TFVersion.json'), `the version was not read (${requests.join(', ')})`);
    await sleep(1500);
    await screenshot(page, 'logo-upgrade-offered');
    console.log('version check: read through fetch, the upgrade offered');
  } finally {
    await context.close();
    database.close();
  }
}

// On the narrowest phone every control's hit area (192 canvas units, at least) and the page's
// own button measure at least 44 CSS px, and a tap beside the top bar's small home button, off
// its art, still takes the player to the menu.
async function fingerSizedTargets(page) {
  const finger = await page.evaluate(() => {
    const r = document.getElementById('more').getBoundingClientRect();
    const c = document.getElementById('canvas').getBoundingClientRect();
    return { more: Math.min(r.width, r.height), scale: Math.min(c.width / 1440, c.height / 2560) };
  });
  check(finger.more >= 44, `the page's button is ${finger.more} CSS px`);
  check(192 * finger.scale >= 44, `a control's hit area is ${(192 * finger.scale).toFixed(1)} CSS px`);
  await tap(page, -643, 1135 + 80); // 32 units above the 96-unit home button's art
  await waitForScene(page, 'scene GameMenu', 2, 5);
  console.log(`hit areas at 360 wide: page button ${finger.more} px, controls ${(192 * finger.scale).toFixed(1)} px`);
}

// Replays in the page: a replay file opened through the page's menu plays back on the play
// screen and stores nothing; one of a later rules version is refused with the game's text.
async function replayInThePage(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    watch(page);
    await phone.emulatePhone(page, 390, 844, 3);
    await page.goto(url, { waitUntil: 'load' });
    await startToMenu(page);
    const before = await page.evaluate(() => window.zoodrop.saves());
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zoodrop-web-replay-'));
    const board = Array(35).fill(-1).join(' ');
    const write = (name, rules) => {
      const file = path.join(folder, name);
      fs.writeFileSync(file, `zoodrop-replay 1\nrules ${rules}\nseed 5\nmoves d2 d2 d1\nscore 0\nboard ${board}\n`);
      return file;
    };
    const open = async (file) => {
      await page.click('#more');
      const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open-replay')]);
      await chooser.accept([file]);
      await sleep(300);
    };
    await open(write('later.replay', 99));
    const refusal = await page.$eval('#note', (n) => n.textContent);
    check(/newer version/.test(refusal), `a later rules version was not refused: "${refusal}"`);
    await page.click('#close');
    await open(write('game.replay', 1));
    await waitForScene(page, 'scene GamePlay', 1, 5);
    await sleep(4000);
    await screenshot(page, 'replay-playback');
    const after = await page.evaluate(() => window.zoodrop.saves());
    check(JSON.stringify(after) === JSON.stringify(before), 'the playback changed the saves');
    console.log('replays: a later version refused, a replay played back without touching the saves');
  } finally {
    await context.close();
  }
}

// The canvas holds as many pixels as the phone shows it with (its CSS size times the device's
// pixel ratio), in the screen's shape: a canvas larger than that costs every frame for nothing.
async function canvasAtDeviceResolution(page) {
  const c = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    return { w: canvas.width, h: canvas.height, shownW: r.width * devicePixelRatio, shownH: r.height * devicePixelRatio };
  });
  const fit = Math.min(1, c.shownW / 1440, c.shownH / 2560);
  check(Math.abs(c.w - 1440 * fit) <= 1 && Math.abs(c.h - 2560 * fit) <= 1,
    `the canvas holds ${c.w} x ${c.h} pixels, shown on ${c.shownW.toFixed(0)} x ${c.shownH.toFixed(0)} device pixels`);
}

// In a profile of their own: a second page of the same profile waits for the first (secondTab).
// Partial frames are checked against whole ones every way the page shows frames: as the page
// chooses (in this headless Chromium, whose WebGL rasterises on the processor: drawn by the page
// on its 2D context), through the WebGL canvas itself, as on a phone's graphics processor
// (?present=webgl), and as copies of the parts drawn on a WebGL canvas off the page (?present=copy).
async function screenshotsAtSizes(browser, url) {
  const shownAs = { webgl: 'webgl', copy: 'copies', '2d': '2d' };
  for (const [w, h, present] of [[360, 640, null], [390, 844, 'copy'], [412, 915, 'webgl']]) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    watch(page);
    await phone.emulatePhone(page, w, h, 3);
    await page.goto(present ? url + '?present=' + present : url, { waitUntil: 'load' });
    await startToMenu(page);
    await screenshot(page, `menu-${w}x${h}`);
    await tap(page, 0, -250);
    await waitForScene(page, 'scene GamePlay', 1, 5);
    await sleep(1200);
    await screenshot(page, `play-${w}x${h}`);
    await canvasAtDeviceResolution(page);
    const shown = await page.evaluate(() => window.zoodrop.shownThrough());
    const expected = present ? shownAs[present] : '2d';
    check(shown === expected, `at ${w} x ${h} the frames were shown through ${shown}, not ${expected}`);
    console.log(`at ${w} x ${h} the frames were shown through ${shown}`);
    if (present) await restRedrawsOnlyWhatMoves(page);
    if (w === 360) {
      await restRedrawsOnlyWhatMoves(page);
      // A fresh profile's first game opens its help over the top bar: closed before the taps.
      await tap(page, 530, 880, 800);
      await fingerSizedTargets(page);
    }
    await context.close();
  }
}

// The page's own 2D drawing shows the frames the WebGL canvas shows: the settled menu (which does
// not move) drawn both ways, at the same size. Tolerance: at least 85 % of the pixels equal and at
// most 1 % off by more than 8 in a channel (measured: 90 % equal, most others off by 1 from
// rounding, 0.4 % off by more, at the edges of pictures and text between pixels, where WebGL
// filters the atlas's colours before their alpha and the 2D context after it).
async function pageDrawingMatchesWebgl(browser, url) {
  const menus = {};
  for (const present of ['webgl', '2d']) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    watch(page);
    await phone.emulatePhone(page, 390, 844, 3);
    await page.goto(url + '?present=' + present, { waitUntil: 'load' });
    await startToMenu(page);
    await sleep(1000);
    menus[present] = await page.evaluate(canvasPixels);
    check(await page.evaluate(() => window.zoodrop.shownThrough()) === present, `?present=${present} was not taken`);
    await context.close();
  }
  const [a, b] = [menus.webgl, menus['2d']];
  check(a.length === b.length, `the menu's canvas holds ${a.length / 4} pixels through WebGL, ${b.length / 4} in 2D`);
  let equal = 0;
  let far = 0;
  for (let i = 0; i < a.length; i += 4) {
    const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
    if (d === 0) ++equal;
    if (d > 8) ++far;
  }
  const pixels = a.length / 4;
  const [equalShare, farShare] = [equal / pixels, far / pixels];
  check(equalShare >= 0.85 && farShare <= 0.01, `the menu drawn in 2D differs from WebGL's: ${(100 * equalShare).toFixed(1)} % ` +
    `of the pixels equal, ${(100 * farShare).toFixed(2)} % off by more than 8`);
  console.log(`2D drawing against WebGL's, the menu: ${(100 * equalShare).toFixed(1)} % of the pixels equal, ` +
    `${(100 * farShare).toFixed(2)} % off by more than 8`);
}

// A phone on its side gets the page's cover asking to turn it upright, in the device's language
// (English, Korean); turned upright, the game shows again.
async function landscapeAsksToTurn(browser, url) {
  for (const [language, expected] of [['en-US', /Turn your phone upright/], ['ko-KR', /휴대폰을 세로로/]]) {
    // In a profile of its own: a second page of the same profile waits for the first (secondTab).
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    watch(page);
    await page.evaluateOnNewDocument((l) => Object.defineProperty(navigator, 'languages', { get: () => [l] }), language);
    await phone.emulatePhone(page, 844, 390, 3);
    await page.goto(url, { waitUntil: 'load' });
    await phone.waitForFirstFrame(page);
    const cover = () => page.evaluate(() => {
      const r = document.getElementById('rotate').getBoundingClientRect();
      return { shown: getComputedStyle(document.getElementById('rotate')).display !== 'none' && r.width >= innerWidth,
        text: document.getElementById('rotate-text').textContent };
    });
    const sideways = await cover();
    check(sideways.shown, `no turn-your-phone cover at 844 x 390 (${language})`);
    check(expected.test(sideways.text), `the cover reads "${sideways.text}" on a ${language} device`);
    await screenshot(page, `landscape-${language}`);
    await phone.emulatePhone(page, 390, 844, 3);
    await sleep(300);
    check(!(await cover()).shown, `the cover stayed up with the phone upright (${language})`);
    await context.close();
  }
  console.log('landscape: the turn-your-phone cover in English and Korean');
}

const problems = [];
function watch(page) {
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push('console error: ' + m.text());
    // A write-back to the browser's storage that failed for good: a reload would lose files.
    if (m.text().includes('could not be stored')) problems.push('storage: ' + m.text());
  });
  page.on('pageerror', (e) => problems.push('uncaught: ' + e.message));
}

(async () => {
  const started = Date.now();
  let server = await phone.serve(root);
  const browser = await phone.launch();
  try {
    const page = await browser.newPage();
    watch(page);
    await recordStorageWrites(page);
    await phone.emulatePhone(page, 390, 844, 3);
    const played = await playFlow(page, server.url);
    await turnsStoredWhole(page);
    console.log(`played: ${boardPieces(played).length} animals on the board, undo and item taken`);
    await reloadAndContinue(page, played);
    await switchLanguage(page);
    await gameOverFlow(page);
    await pauseAndResume(page);
    await exportToAnotherDevice(browser, page, server.url);
    await versionCheck(browser, server.url);
    await replayInThePage(browser, server.url);
    await screenshotsAtSizes(browser, server.url);
    await pageDrawingMatchesWebgl(browser, server.url);
    await landscapeAsksToTurn(browser, server.url);
    await backAndQuit(page);
    await offlineReload(page, server);
    await secondTab(browser, page, server.url);
    check(problems.length === 0, problems.join('\n'));
    console.log(`PASS: browser test in ${((Date.now() - started) / 1000).toFixed(1)} s; screenshots in ${artefacts}`);
  } catch (e) {
    console.error('FAIL: ' + e.message);
    for (const open of await browser.pages()) {
      await open.screenshot({ path: path.join(artefacts, 'failure.png') }).catch(() => {});
      console.error('trace: ' + (await open.evaluate(() => window.zoodrop && window.zoodrop.trace()).catch(() => '')));
    }
    if (problems.length) console.error(problems.join('\n'));
    process.exitCode = 1;
  } finally {
    await browser.close();
    await server.stop();
  }
})();
