'use strict';
// The game's save files as the browser tests read them: through the page's hook (window.zoodrop),
// each dumped as JSON by the desktop's zoodrop-save tool.

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { sleep } = require('./PhoneBrowser');

const Files = { play: 'LcP5GkPse7db8mSgKct7h.icfg', totals: 'Iop4RswS7XcBzq8Bmkd9Mgf.icfg',
  board: 'Ger4BuGh6moWX8bRwcqlzwP.icfg', record: 'PcF9dfrWsE3zOPdvT7UixNI.icfg', undo: 'Uxz4NfrWdE3zOPdok8UixNI.icfg',
  timers: 'ApRwi6MdsqT9xZj2OpeAs.icfg', ranking: 'RgSz5lPeRhu8Lkv3ouNx5S.icfg' };

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Every save file as the inspector's JSON, after the page's storage has settled.
async function readSaves(page, saveTool) {
  await page.evaluate(() => window.zoodrop.settled());
  const files = await page.evaluate(() => window.zoodrop.saves());
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zoodrop-web-saves-'));
  const dumps = {};
  try {
    for (const [name, base64] of Object.entries(files)) {
      fs.writeFileSync(path.join(folder, name), Buffer.from(base64, 'base64'));
      dumps[name] = JSON.parse(childProcess.execFileSync(saveTool, ['dump', path.join(folder, name)], { encoding: 'utf8' }));
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  return { raw: files, json: dumps };
}

// The saves once the turn has settled: the same files in two reads a second apart (on a slow
// machine the flights and merges after the last tap take longer than the test's pauses).
async function settledSaves(page, saveTool) {
  let last = JSON.stringify(await page.evaluate(() => window.zoodrop.saves()));
  for (let i = 0; i < 30; ++i) {
    await sleep(1000);
    await page.evaluate(() => window.zoodrop.settled());
    const now = JSON.stringify(await page.evaluate(() => window.zoodrop.saves()));
    if (now === last) return readSaves(page, saveTool);
    last = now;
  }
  throw new Error('the saves kept changing for 30 s');
}

// The board's occupied positions as "col,row:value", sorted.
function boardPieces(saves) {
  const board = saves.json[Files.board];
  check(board, 'no board image stored');
  return board.elements.filter((e) => e && e.members.Aidx_ >= 0)
    .map((e) => `${e.members.col_},${e.members.row_}:${e.members.Value_}`).sort();
}

module.exports = { Files, check, readSaves, settledSaves, boardPieces };
