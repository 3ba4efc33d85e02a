'use strict';
// The browser half of ServicesTest.sh: two phone profiles of headless Chromium on the page that
// zoodrop-server serves. Profile "Ann" imports a saved game whose best score is 2,000, names
// itself through the page's menu, and reports from the ranking popup; the phone profile links
// itself to the desktop's account with the transfer code, loads the desktop's cloud save (its
// ranking then holds the desktop's best score) and opens the leaderboard. Any console error fails it;
// each device's leaderboard goes to the artefact folder as a picture.
//
// usage: node ServicesBrowser.js URL TRANSFER_CODE SAVE_TOOL ARTEFACT_DIR DESKTOP_RANKING_FILE

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const phone = require('./PhoneBrowser');
const { tap, sleep, startToMenu } = phone;

const [url, code, saveTool, artefacts, desktopRanking] = process.argv.slice(2);
if (!desktopRanking) {
  console.error('usage: node ServicesBrowser.js URL TRANSFER_CODE SAVE_TOOL ARTEFACT_DIR DESKTOP_RANKING_FILE');
  process.exit(2);
}
fs.mkdirSync(artefacts, { recursive: true });
const rankingName = path.basename(desktopRanking);
const problems = [];

function check(condition, message) {
  if (!condition) throw new Error(message);
}

function watch(page, who) {
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`${who}: console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`${who}: uncaught: ${error.message}`));
}

async function openDevice(browser, who) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  watch(page, who);
  await phone.emulatePhone(page, 390, 844, 3);
  await page.goto(url + '/', { waitUntil: 'load' });
  await startToMenu(page);
  await page.waitForFunction(() => window.zoodropServicesPage && window.zoodropServicesPage.on(), { timeout: 10000 });
  return { context, page };
}

// The best score of a ranking file (base64), through the desktop's save-file inspector.
function bestOf(base64) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'zoodrop-services-')), rankingName);
  fs.writeFileSync(file, Buffer.from(base64, 'base64'));
  const rows = JSON.parse(childProcess.execFileSync(saveTool, ['dump', file], { encoding: 'utf8' })).elements;
  return Math.max(...rows.map((row) => row.members.Score));
}

async function openLeaderboard(page, picture) {
  await tap(page, -215, -590, 800); // the ranking tile: reports the best score when signed in
  await tap(page, 530, 870, 2500);  // the online leaderboard
  await page.screenshot({ path: path.join(artefacts, picture + '.png') });
}

async function ann(browser) {
  const { context, page } = await openDevice(browser, 'Ann');
  try {
    // A saved game whose best score is 2,000: the desktop's ranking file with its score changed.
    const dumped = JSON.parse(childProcess.execFileSync(saveTool, ['dump', desktopRanking], { encoding: 'utf8' }));
    const ranking = dumped.elements.map((row) => ({ members: Object.assign({}, row.members,
      { WDate: { ticks: row.members.WDate.ticks, kind: row.members.WDate.kind } }) }));
    ranking[0].members.Score = 2000;
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zoodrop-services-'));
    const file = path.join(folder, rankingName);
    childProcess.execFileSync(saveTool, ['write', 'ranking', file], { input: JSON.stringify(ranking) });
    const exported = path.join(folder, 'saves.json');
    fs.writeFileSync(exported, JSON.stringify({ format: 'zoodrop-saves', version: 1,
      files: { [rankingName]: fs.readFileSync(file).toString('base64') } }));
    await page.click('#more');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#import')]);
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), chooser.accept([exported])]);
    await startToMenu(page);
    await page.waitForFunction(() => window.zoodropServicesPage && window.zoodropServicesPage.on(), { timeout: 10000 });

    // The name through the page's menu, as a player types it.
    await page.click('#more');
    await page.type('#services-name', 'Ann');
    await page.click('#services-save-name');
    await page.waitForFunction(() => document.getElementById('services-note').textContent === 'Name saved.',
      { timeout: 15000 });
    await page.screenshot({ path: path.join(artefacts, 'ann-page-menu.png') });
    await page.click('#close');
    check(await page.evaluate(() => window.zoodropServicesPage.name()) === 'Ann', 'the page does not show the name');
    await openLeaderboard(page, 'ann-leaderboard');
    console.log('Ann: named through the page, reported 2,000');
  } finally {
    await context.close();
  }
}

async function linkedPhone(browser) {
  const { context, page } = await openDevice(browser, 'phone');
  try {
    const linked = await page.evaluate((c) => window.zoodropServicesPage.link(c), code);
    check(linked.ok && linked.text === 'Desk', 'the code did not link the phone: ' + linked.text);
    // Cloud load from the settings: the desktop's saved game replaces the phone's files.
    await tap(page, -570, 1130); // the gear
    await tap(page, 265, -400);  // Load from cloud
    await tap(page, -250, -360, 3000); // its OK
    let best = 0;
    for (let i = 0; i < 40 && best !== 3000; ++i) {
      await page.evaluate(() => window.zoodrop.settled());
      const saves = await page.evaluate(() => window.zoodrop.saves());
      if (saves[rankingName]) best = bestOf(saves[rankingName]);
      if (best !== 3000) await sleep(500);
    }
    check(best === 3000, `the desktop's cloud save did not load on the phone (best score ${best})`);
    await tap(page, 250, -360, 800); // the cloud popup's Close
    await openLeaderboard(page, 'phone-leaderboard');
    console.log('phone: linked to Desk by the transfer code, loaded the desktop\'s cloud save');
  } finally {
    await context.close();
  }
}

(async () => {
  const browser = await phone.launch();
  try {
    await ann(browser);
    await linkedPhone(browser);
  } finally {
    await browser.close();
  }
  check(problems.length === 0, problems.join('\n'));
})().catch((error) => {
  console.error('FAIL: ' + error.message);
  process.exit(1);
});
