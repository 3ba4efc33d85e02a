'use strict';
// What the browser test and the browser benchmark share: the build served on 127.0.0.1 by
// tools/web/serve.py, Debian's Chromium (headless) or Firefox driven through puppeteer-core, emulating a
// phone (touch, portrait viewport, device pixel ratio), and taps placed by the game's canvas
// coordinates (origin at the centre of the 1440 x 2560 virtual screen, y up) through the same
// letterbox the game draws with.

const childProcess = require('child_process');
const path = require('path');
const readline = require('readline');
const puppeteer = require('puppeteer-core');

const ScreenW = 1440;
const ScreenH = 2560;
const MobileAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/126.0 Mobile Safari/537.36';

// Starts the server on a free port; resolves with { url, stop() } once it listens.
function serve(root, extraArgs = []) {
  const script = path.join(__dirname, '..', '..', 'tools', 'web', 'serve.py');
  const server = childProcess.spawn('/usr/bin/python3', [script, '--root', root, '--port', '0', ...extraArgs],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the server did not start')), 10000);
    server.on('exit', (code) => reject(new Error('the server ended with ' + code)));
    readline.createInterface({ input: server.stdout }).once('line', (line) => {
      clearTimeout(timer);
      const match = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(line);
      if (!match) return reject(new Error('unexpected server output: ' + line));
      resolve({
        url: match[1],
        stop: () => new Promise((done) => {
          if (server.exitCode !== null) return done();
          server.removeAllListeners('exit');
          server.once('exit', () => done());
          server.kill('SIGTERM');
        }),
      });
    });
  });
}

function launch() {
  const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--enable-unsafe-swiftshader', '--lang=en-US',
    '--autoplay-policy=user-gesture-required'];
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.ZOODROP_CHROMIUM || '/usr/bin/chromium', headless: true,
    args: args, env: Object.assign({}, process.env, { LANGUAGE: 'en' }) });
}

// Debian's Firefox through WebDriver BiDi on its remote agent, shown on `display` (an X server:
// headless Firefox has no WebGL).
function launchFirefox(display) {
  const env = Object.assign({}, process.env, { DISPLAY: display, LANGUAGE: 'en' });
  delete env.MOZ_HEADLESS;
  return puppeteer.launch({ browser: 'firefox', executablePath: process.env.ZOODROP_FIREFOX || '/usr/bin/firefox-esr',
    headless: false, extraPrefsFirefox: { 'intl.accept_languages': 'en-US', 'media.autoplay.default': 1 },
    env: env });
}

async function emulatePhone(page, width, height, ratio) {
  await page.emulate({ viewport: { width: width, height: height, deviceScaleFactor: ratio, isMobile: true,
    hasTouch: true }, userAgent: MobileAgent });
}

// The page point (CSS pixels) of a canvas point, through the letterbox of the canvas element.
async function pagePoint(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const scale = Math.min(box.width / ScreenW, box.height / ScreenH);
  const left = box.left + (box.width - ScreenW * scale) / 2;
  const top = box.top + (box.height - ScreenH * scale) / 2;
  return { x: left + (ScreenW / 2 + x) * scale, y: top + (ScreenH / 2 - y) * scale };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A touch tap, or a mouse click on a page marked `tapsBy = 'mouse'` (a desktop engine that
// synthesises no touch).
async function tap(page, x, y, pauseMs = 400) {
  const point = await pagePoint(page, x, y);
  if (page.tapsBy === 'mouse') await page.mouse.click(point.x, point.y);
  else await page.touchscreen.tap(point.x, point.y);
  await sleep(pauseMs);
}

// Waits until the scene trace holds `line` at least `count` times.
async function waitForScene(page, line, count, seconds) {
  await page.waitForFunction((l, n) => window.zoodrop && window.zoodrop.trace().split('\n').filter((t) => t === l).length >= n,
    { timeout: seconds * 1000, polling: 100 }, line, count);
}

async function waitForFirstFrame(page, seconds = 30) {
  await page.waitForFunction(() => window.zoodrop && window.zoodrop.firstFrameAt() !== null,
    { timeout: seconds * 1000, polling: 50 });
}

// From a fresh page load to the menu: the start panel opens 2 s after the logo scene; tap it.
async function startToMenu(page) {
  await waitForFirstFrame(page);
  await sleep(2200);
  for (let i = 0; i < 30; ++i) {
    await tap(page, 0, 0, 300);
    try {
      await waitForScene(page, 'scene GameMenu', 1, 1);
      break;
    } catch (e) { /* the panel is not up yet */ }
  }
  await waitForScene(page, 'scene GameMenu', 1, 1);
  await sleep(600);
}

module.exports = { serve, launch, launchFirefox, emulatePhone, pagePoint, tap, sleep, waitForScene, waitForFirstFrame, startToMenu };
