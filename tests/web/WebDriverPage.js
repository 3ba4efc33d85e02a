'use strict';
// A browser driven through classic WebDriver (HTTP on 127.0.0.1), dressed as the few calls of a
// puppeteer page that the shared phone helpers use (goto, reload, evaluate, waitForFunction,
// touchscreen.tap, screenshot), so one scenario runs on every engine. Used for WebKit: Debian's
// WebKitWebDriver starting its MiniBrowser on an X display of its own (Xvfb, -displayfd).
//
// launchWebKit() resolves with { page, close() }; startXvfb() with { display, stop() }.

const childProcess = require('child_process');
const fs = require('fs');
const net = require('net');
const readline = require('readline');

const MiniBrowser = process.env.ZOODROP_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// WebKitWebDriver takes no port 0: a port the system has just handed out and released.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const port = probe.address().port;
      probe.close(() => resolve(port));
    });
  });
}

// An X server on a display number of its own choosing; resolves with { display, stop() }.
function startXvfb(width, height) {
  const xvfb = childProcess.spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'inherit', 'pipe'] });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('Xvfb did not start')), 10000);
    xvfb.once('exit', (code) => reject(new Error('Xvfb ended with ' + code)));
    readline.createInterface({ input: xvfb.stdio[3] }).once('line', (line) => {
      clearTimeout(timer);
      resolve({ display: ':' + line.trim(), stop: () => stopChild(xvfb) });
    });
  });
}

function stopChild(child) {
  return new Promise((done) => {
    if (child.exitCode !== null || child.signalCode !== null) return done();
    child.removeAllListeners('exit');
    child.once('exit', () => done());
    child.kill('SIGTERM');
  });
}

class WebDriverError extends Error {}

// One WebDriver session: its commands as JSON over HTTP.
class Session {
  constructor(base) { this.base = base; this.id = null; }

  async command(method, path, body) {
    const url = this.base + (this.id ? `/session/${this.id}` : '') + path;
    const response = await fetch(url, { method: method, headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body) });
    const answer = await response.json().catch(() => ({}));
    if (!response.ok) {
      const v = answer.value || {};
      throw new WebDriverError(`WebDriver ${method} ${path}: ${v.error || response.status} ${v.message || ''}`);
    }
    return answer.value;
  }

  async open(capabilities) {
    const started = await this.command('POST', '/session', { capabilities: { alwaysMatch: capabilities } });
    this.id = started.sessionId;
    return started.capabilities;
  }
}

// A page-shaped wrapper over a session (the calls the helpers in PhoneBrowser.js use).
class WebDriverPage {
  constructor(session) {
    this.session = session;
    this.touchscreen = { tap: (x, y) => this.pointerTap(x, y) };
  }

  async goto(url) { await this.session.command('POST', '/url', { url: url }); }
  async reload() { await this.session.command('POST', '/refresh', {}); }
  async url() { return this.session.command('GET', '/url'); }

  // Runs `fn` (a function or its source) in the page with JSON arguments; awaits its promise.
  async evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn.toString()}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
        .then((v) => done({ ok: v === undefined ? null : v }), (e) => done({ error: String(e && e.stack || e) }));`;
    const result = await this.session.command('POST', '/execute/async', { script: script, args: args });
    if (result && result.error !== undefined) throw new Error('in the page: ' + result.error);
    return result ? result.ok : null;
  }

  async waitForFunction(fn, options = {}, ...args) {
    const timeout = options.timeout || 30000;
    const polling = typeof options.polling === 'number' ? options.polling : 100;
    const end = Date.now() + timeout;
    let failure = '';
    for (;;) {
      let value = false;
      try {
        value = await this.evaluate(fn, ...args);
      } catch (e) {
        failure = ` (last: ${e.message})`; // a page still loading, or not there yet
      }
      if (value) return value;
      if (Date.now() > end) throw new Error(`waiting for ${fn.toString().slice(0, 80)} timed out after ${timeout} ms${failure}`);
      await sleep(polling);
    }
  }

  // A tap at a point of the viewport (CSS pixels) by a pointer press and release.
  async pointerTap(x, y) {
    const point = { type: 'pointerMove', duration: 0, x: Math.round(x), y: Math.round(y), origin: 'viewport' };
    await this.session.command('POST', '/actions', { actions: [{ type: 'pointer', id: 'finger',
      parameters: { pointerType: 'mouse' },
      actions: [point, { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 50 }, { type: 'pointerUp', button: 0 }] }] });
    await this.session.command('DELETE', '/actions');
  }

  async screenshot(options) {
    const base64 = await this.session.command('GET', '/screenshot');
    if (options && options.path) fs.writeFileSync(options.path, Buffer.from(base64, 'base64'));
  }

  async setViewport(width, height) {
    // The window's outer size: the viewport comes out a little smaller, which the letterbox takes.
    await this.session.command('POST', '/window/rect', { width: width, height: height });
  }
}

async function waitForDriver(base, child, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (child.exitCode !== null) throw new Error('WebKitWebDriver ended with ' + child.exitCode);
    try {
      const status = await (await fetch(base + '/status')).json();
      if (status.value && status.value.ready) return;
    } catch (e) { /* not listening yet */ }
    await sleep(100);
  }
  throw new Error('WebKitWebDriver did not start');
}

async function launchWebKit(width, height) {
  const x = await startXvfb(Math.max(width, 1024), Math.max(height, 1024));
  const port = await freePort();
  const driver = childProcess.spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
    { stdio: ['ignore', 'ignore', 'inherit'], env: Object.assign({}, process.env, { DISPLAY: x.display, LANGUAGE: 'en' }) });
  const base = `http://127.0.0.1:${port}`;
  const close = async (session) => {
    if (session && session.id) await session.command('DELETE', '').catch(() => {});
    await stopChild(driver);
    await x.stop();
  };
  const session = new Session(base);
  try {
    await waitForDriver(base, driver, 15);
    await session.open({ browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary: MiniBrowser, args: ['--automation'] } });
    const page = new WebDriverPage(session);
    await page.setViewport(width, height);
    return { page: page, close: () => close(session) };
  } catch (e) {
    await close(session);
    throw e;
  }
}

module.exports = { launchWebKit, startXvfb, WebDriverPage };
