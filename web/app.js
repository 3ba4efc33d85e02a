// The page around the game (loaded before the game's scripts, it sets up their Module):
// loading screen, the back button as the phone's back key, the page's visibility as pause and
// resume, sound started by the first tap, persistent storage, the service worker, and export
// and import of the saved game as a file, waking the game when it sleeps on a settled screen,
// and the cover asking to turn a phone held on its side upright. window.zoodrop is its interface for tests and benchmarks: the saves, the scene trace,
// storage settling and the frame timings (every frame run, and how many of them were drawn).
'use strict';

var Module = (function () {
  const $ = (id) => document.getElementById(id);
  const params = new URLSearchParams(location.search);
  const dataFolder = '/libsdl/ZooDrop/ZooDrop/Data';
  const tracePath = '/tmp/zoodrop-trace.txt';
  const saveName = /^[A-Za-z0-9]{1,64}\.icfg$/;
  const maxSaveBytes = 256 * 1024;
  let running = false;   // the game's frames run
  let replacing = false; // an import is replacing the saves: the game must not write them again

  const state = { firstFrameAt: null, frames: [], maxFrames: 5000, drawn: 0, drawnArea: 0, asleep: false,
    wakeTimer: null, openElsewhere: false };

  // Command line: ?arg=--screen&arg=1080x1920 ...; the scene trace always goes to tracePath, and
  // the local player is "Player" unless named (the browser has no user name to take).
  const args = params.getAll('arg').concat(['--trace', tracePath]);
  if (!args.includes('--player')) args.push('--player', 'Player');

  function callGame(name, ...values) {
    if (running && Module[name]) Module[name](...values);
  }

  // The back button or gesture: a history entry of the page's own, restored after each press.
  function armBack() {
    if (!history.state || history.state.zoodrop !== 'game') history.pushState({ zoodrop: 'game' }, '');
  }
  window.addEventListener('popstate', () => {
    armBack();
    callGame('_zoodrop_page_back');
  });

  // Hidden page or another app in front: the game pauses, as on a phone.
  function reportVisibility(visible) {
    if (!replacing) callGame('_zoodrop_page_visibility', visible && !sideways.matches ? 1 : 0);
  }
  document.addEventListener('visibilitychange', () => reportVisibility(!document.hidden));
  window.addEventListener('pagehide', () => reportVisibility(false));
  window.addEventListener('pageshow', () => reportVisibility(!document.hidden));

  // Browsers start sound only from a tap: resume the game's audio on taps until it plays.
  function startSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  for (const type of ['touchend', 'mousedown', 'keydown']) {
    window.addEventListener(type, startSound, { capture: true, passive: true });
  }

  // The sounds are not part of the first download (nothing can sound before the first tap): the
  // first tap fetches them into the game's sounds folder and tells the game, which starts the
  // music it was asked for meanwhile. Offline before they were ever fetched, the game plays on
  // silently and the next tap tries again. The packager fills in the names.
  const laterSounds = __ZOODROP_LATER_SOUNDS__.map((name) => ['sounds/' + name, '/assets/sounds/' + name]);
  let soundsAsked = false;
  function fetchLaterSounds() {
    if (soundsAsked) return;
    soundsAsked = true;
    const fetchOne = ([url, path]) => fetch(url).then((response) => {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      return response.arrayBuffer();
    }).then((body) => [path, new Uint8Array(body)]);
    Promise.all(laterSounds.map(fetchOne)).then((files) => whenRunning(() => {
      try { Module.FS.mkdirTree('/assets/sounds'); } catch (e) { /* exists */ }
      for (const [path, bytes] of files) Module.FS.writeFile(path, bytes);
      callGame('_zoodrop_page_sounds_arrived');
    })).catch((e) => {
      soundsAsked = false;
      console.log('zoodrop: the sounds are not here yet: ' + e);
    });
  }
  for (const type of ['touchend', 'mousedown', 'keydown']) {
    window.addEventListener(type, fetchLaterSounds, { capture: true, passive: true });
  }
  const onRunning = [];
  function whenRunning(action) {
    if (running) action();
    else onRunning.push(action);
  }

  // The game sleeps while nothing on its screen is due to change: its timer, or anything that
  // can change what it shows (a touch, a key, a resize, a back press, the page's visibility),
  // wakes it. The events reach the game's own handlers as well; this only restarts its frames.
  function wake() {
    if (!state.asleep || replacing) return;
    state.asleep = false;
    clearTimeout(state.wakeTimer);
    callGame('_zoodrop_page_wake');
  }
  for (const type of ['touchstart', 'touchend', 'touchcancel', 'mousedown', 'mouseup', 'keydown', 'keyup', 'wheel',
    'resize', 'orientationchange', 'focus', 'popstate', 'pageshow']) {
    window.addEventListener(type, wake, { capture: true, passive: true });
  }
  document.addEventListener('visibilitychange', wake);

  function bytesToBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function base64ToBytes(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // The save files of the data folder, by name, as base64.
  function saves() {
    const files = {};
    let names = [];
    try { names = Module.FS.readdir(dataFolder); } catch (e) { return files; }
    for (const name of names.filter((n) => saveName.test(n)).sort()) {
      files[name] = bytesToBase64(Module.FS.readFile(dataFolder + '/' + name));
    }
    return files;
  }

  function note(text) { $('note').textContent = text; }

  function exportSaves() {
    const files = saves();
    if (Object.keys(files).length === 0) {
      note('There is no saved game yet.');
      return;
    }
    const text = JSON.stringify({ format: 'zoodrop-saves', version: 1, exported: new Date().toISOString(), files: files });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    link.download = 'zoodrop-saves-' + new Date().toISOString().slice(0, 10) + '.json';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    note('Saved game exported.');
  }

  // The import's texts, in the game's language (English while the game has not read its settings).
  const importTexts = {
    notASave: ['This is not a ZooDrop saved game.', '이 파일은 ZooDrop 저장 게임이 아닙니다.'],
    unknownFile: ['The saved game holds an unknown file.', '저장 게임에 알 수 없는 파일이 들어 있습니다.'],
    damaged: ['The saved game is damaged: one of its files cannot be read. Your current game is kept.',
      '저장 게임이 손상되었습니다. 읽을 수 없는 파일이 있습니다. 지금 게임은 그대로 남아 있습니다.'],
    tooLarge: ['The saved game holds a file that is too large.', '저장 게임에 너무 큰 파일이 들어 있습니다.'],
    empty: ['The saved game is empty.', '저장 게임이 비어 있습니다.'],
    notReady: ['The game is still starting; try again in a moment.', '게임이 아직 시작하는 중입니다. 잠시 후 다시 시도해 주세요.'],
  };
  function importText(key) {
    const korean = running && Module._zoodrop_page_korean && Module._zoodrop_page_korean() === 1;
    return importTexts[key][korean ? 1 : 0];
  }

  // Checks the whole file before anything is replaced; a bad file changes nothing.
  function parseExport(text) {
    let parsed;
    try { parsed = JSON.parse(text); } catch (e) { throw new Error(importText('notASave')); }
    if (!parsed || parsed.format !== 'zoodrop-saves' || parsed.version !== 1 || typeof parsed.files !== 'object' ||
        parsed.files === null) {
      throw new Error(importText('notASave'));
    }
    const files = {};
    for (const [name, data] of Object.entries(parsed.files)) {
      if (!saveName.test(name) || typeof data !== 'string') throw new Error(importText('unknownFile'));
      let bytes;
      try { bytes = base64ToBytes(data); } catch (e) { throw new Error(importText('damaged')); }
      if (bytes.length > maxSaveBytes) throw new Error(importText('tooLarge'));
      files[name] = bytes;
    }
    if (Object.keys(files).length === 0) throw new Error(importText('empty'));
    return files;
  }

  // A folder of the page's file system and the files in it, if it is there.
  function removeFolder(folder) {
    const FS = Module.FS;
    let names;
    try { names = FS.readdir(folder); } catch (e) { return; }
    for (const name of names) if (name !== '.' && name !== '..') FS.unlink(folder + '/' + name);
    FS.rmdir(folder);
  }

  // The game reads every imported file with its own readers, in a folder apart from the saves;
  // the answer is what to tell the player (empty: every file is sound).
  function checkWithGame(files) {
    const folder = '/tmp/zoodrop-import';
    removeFolder(folder);
    Module.FS.mkdirTree(folder);
    try {
      for (const [name, bytes] of Object.entries(files)) Module.FS.writeFile(folder + '/' + name, bytes);
      return Module.ccall('zoodrop_check_saves', 'string', ['string'], [folder]);
    } finally {
      removeFolder(folder);
    }
  }

  async function importSaves(file) {
    let files;
    try {
      if (!Module.ccall || !Module._zoodrop_check_saves) throw new Error(importText('notReady'));
      files = parseExport(await file.text());
      const problem = checkWithGame(files);
      if (problem) throw new Error(problem);
    } catch (e) {
      note(e.message);
      return;
    }
    replacing = true;
    Module.pauseMainLoop();
    const FS = Module.FS;
    try { FS.mkdirTree(dataFolder); } catch (e) { /* exists */ }
    // A turn the game had not moved into place yet would come back over the imported game.
    for (const folder of ['Turn', 'Turn.new']) removeFolder(dataFolder + '/' + folder);
    for (const name of FS.readdir(dataFolder).filter((n) => saveName.test(n))) FS.unlink(dataFolder + '/' + name);
    for (const [name, bytes] of Object.entries(files)) FS.writeFile(dataFolder + '/' + name, bytes);
    Module.zoodropStorage.persist();
    await Module.zoodropStorage.settled();
    location.reload();
  }

  // Another tab or window of this site holds the saved game (web/storage.js): this page waits,
  // and says so in both languages, since it has not read the player's settings.
  function showOpenElsewhere(shown) {
    state.openElsewhere = shown;
    let cover = $('open-elsewhere');
    if (!cover) {
      cover = document.createElement('div');
      cover.id = 'open-elsewhere';
      cover.className = 'cover';
      for (const line of ['ZooDrop이 다른 탭이나 창에서 이미 열려 있습니다. 그 창을 닫으면 여기서 이어집니다.',
        'ZooDrop is already open in another tab or window. Close it to play here.']) {
        const text = document.createElement('div');
        text.textContent = line;
        text.style.maxWidth = '80%';
        text.style.textAlign = 'center';
        cover.appendChild(text);
      }
      document.body.appendChild(cover);
    }
    cover.hidden = !shown;
  }

  function setUpSheet() {
    $('more').addEventListener('click', () => { note(''); $('sheet').hidden = false; });
    $('close').addEventListener('click', () => { $('sheet').hidden = true; });
    $('export').addEventListener('click', exportSaves);
    $('import').addEventListener('click', () => $('file').click());
    $('file').addEventListener('change', () => {
      const file = $('file').files[0];
      $('file').value = '';
      if (file) importSaves(file);
    });
    $('again').addEventListener('click', () => location.reload());
  }

  // A phone held sideways shows the page's "turn your phone" cover (index.html's media query)
  // in the device's language, and the game pauses under it until the phone is upright again.
  const sideways = window.matchMedia('(orientation: landscape) and (max-height: 500px) and (pointer: coarse)');
  const rotateTexts = { en: 'Turn your phone upright to play', ko: '휴대폰을 세로로 돌려서 플레이하세요' };
  function watchOrientation() {
    const language = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
    const code = /^ko\b/i.test(language) ? 'ko' : 'en';
    $('rotate-text').textContent = rotateTexts[code];
    $('rotate-text').lang = code;
    sideways.addEventListener('change', () => reportVisibility(!document.hidden));
  }

  // The game draws its screen (1440 x 2560, or the --screen size) on a canvas of the device's
  // resolution (the element's CSS size times devicePixelRatio, at most the screen's size), and the
  // page's style shows the element at the largest size that fits the stage, centred: the bars
  // around it are the page's (index.html fits the stage's shape before the first layout). The
  // canvas keeps its pixels between frames, so that a frame redraws only what changed.
  //
  // With a graphics processor the game draws through WebGL on the page's canvas, whose context
  // keeps its pixels (preserveDrawingBuffer; canvas.zoodropKeepsPixels tells the game so). A
  // browser whose WebGL rasterises on the processor (no usable graphics processor) composites the
  // page on the processor too: it would read a WebGL canvas back whole for every frame it shows
  // (at a phone's resolution some 10 MB a frame), and its WebGL does a frame's work only when that
  // read-back asks for it. There (and without WebGL) the page draws the frames itself on its
  // canvas's 2D context, from the drawing commands the game hands over once a frame
  // (pageDrawer), so the browser's own 2D rasteriser draws what changed and nothing is read back.
  // ?present=2d or ?present=webgl forces either way; ?present=copy has the game draw through WebGL
  // on a canvas off the page, whose drawn parts are copied onto the page's canvas after each frame
  // (partDrawn).
  const present = params.get('present');
  let partDrawn = () => {};
  let shownThrough = 'webgl'; // or 'copies', '2d' (window.zoodrop.shownThrough)
  let presentWay = null;
  function choosePresentWay() {
    if (presentWay) return presentWay;
    if (present === 'webgl' || present === 'copy' || present === '2d') return (presentWay = present);
    const probe = document.createElement('canvas').getContext('webgl');
    presentWay = !probe || rasterisesOnProcessor(probe) ? '2d' : 'webgl';
    const lose = probe && probe.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return presentWay;
  }
  // The probe makes a WebGL context (tens of milliseconds on a slow phone's processor): in a task of
  // its own now, while the game's scripts wait for the first paint, rather than inside the game's
  // start-up.
  setTimeout(choosePresentWay, 0);
  function rasterisesOnProcessor(context) {
    const info = context.getExtension('WEBGL_debug_renderer_info');
    const name = String(context.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : context.RENDERER) || '');
    return /SwiftShader|llvmpipe|softpipe|Software/i.test(name);
  }
  // Copies the parts (y down) a frame drew from the off-page WebGL canvas to the page's 2D context
  // (WebGL's rows come bottom up). The copy waits for the graphics work of the frame, so it is
  // made at the next animation frame (or when the page hides), after the work was sent off: the
  // frame is drawn on the processor meanwhile, while the game's code is idle or runs its next frame
  // (which may draw over a part again before it is copied: the copy then takes the newer pixels).
  function partCopier(source, context, shown) {
    let rows = new Uint8Array(0);
    let flipped = new Uint8ClampedArray(0);
    let parts = [];
    function copy(x, y, w, h) {
      const bytes = w * h * 4;
      if (rows.length < bytes) {
        rows = new Uint8Array(bytes);
        flipped = new Uint8ClampedArray(bytes);
      }
      context.readPixels(x, source.height - y - h, w, h, context.RGBA, context.UNSIGNED_BYTE, rows);
      const stride = w * 4;
      for (let row = 0; row < h; ++row) flipped.set(rows.subarray((h - 1 - row) * stride, (h - row) * stride), row * stride);
      shown.putImageData(new ImageData(flipped.subarray(0, bytes), w, h), x, y);
    }
    function copyAll() {
      const due = parts;
      parts = [];
      if (due.length === 0) return;
      const bound = context.getParameter(context.FRAMEBUFFER_BINDING);
      if (bound) context.bindFramebuffer(context.FRAMEBUFFER, null);
      const whole = due.find((p) => p.w === source.width && p.h === source.height);
      for (const p of whole ? [whole] : due) copy(p.x, p.y, p.w, p.h);
      if (bound) context.bindFramebuffer(context.FRAMEBUFFER, bound);
    }
    document.addEventListener('visibilitychange', () => { if (document.hidden) copyAll(); });
    return (x, y, w, h) => {
      if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > source.width || y + h > source.height) return;
      if (parts.length === 0) {
        context.flush();
        requestAnimationFrame(copyAll);
      }
      parts.push({ x: x, y: y, w: w, h: h });
    };
  }
  // The game's WebGL context on a canvas off the page that follows the page canvas's size, or
  // null where WebGL draws on a graphics processor (the page's canvas then takes it itself).
  function offPageContext(canvas, getContext, type, attributes) {
    const source = document.createElement('canvas');
    source.width = canvas.width;
    source.height = canvas.height;
    const context = source.getContext(type, attributes);
    if (!context) return null;
    const shown = getContext('2d', { alpha: false });
    if (!shown) return null;
    for (const side of ['width', 'height']) {
      const own = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, side);
      Object.defineProperty(canvas, side, {
        configurable: true,
        get: () => own.get.call(canvas),
        set: (value) => { own.set.call(canvas, value); source[side] = value; },
      });
    }
    // SDL listens on the page's canvas for a lost and restored context.
    for (const name of ['webglcontextlost', 'webglcontextrestored']) {
      source.addEventListener(name, (e) => {
        const forwarded = new Event(name, { cancelable: true });
        canvas.dispatchEvent(forwarded);
        if (forwarded.defaultPrevented) e.preventDefault();
      });
    }
    partDrawn = partCopier(source, context, shown);
    shownThrough = 'copies';
    return context;
  }
  // The attributes the game's renderer asks its WebGL context for (SDL's, through Emscripten):
  // the page makes the context with them ahead of the renderer (prepareGameContext).
  const gameContextAttributes = { alpha: false, depth: true, stencil: false, antialias: false };
  let contextPrepared = false;

  // Carries out the game's drawing commands on the canvas's 2D context (src/platform/sdl/
  // CommandCanvas.h describes them): fills of whole pixels, atlas pictures with drawImage from the
  // atlas the browser decodes (tinted copies made once per part and colour where a tint is more
  // than translucency), text lines the game rasterised, kept by number until it forgets them, and
  // clips. Frames that come before the atlas is decoded wait for it, in order.
  function pageDrawer(canvas) {
    const context = canvas.getContext('2d', { alpha: false });
    if (!context) return null;
    let atlas = null;
    let ready = false;
    let waiting = [];
    const afterReady = [];
    const lines = new Map();
    const styles = new Map();
    let tinted = new Map();
    let tintedBytes = 0;
    const mostTintedBytes = 32 << 20;
    let clip = null;
    const makeCanvas = (w, h) => {
      if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(w, h);
      const made = document.createElement('canvas');
      made.width = w;
      made.height = h;
      return made;
    };
    function style(rgba) {
      let text = styles.get(rgba);
      if (text === undefined) {
        if (styles.size >= 1024) styles.clear();
        text = `rgba(${rgba >>> 24},${(rgba >>> 16) & 255},${(rgba >>> 8) & 255},${(rgba & 255) / 255})`;
        styles.set(rgba, text);
      }
      return text;
    }
    // The part of the atlas with its colour multiplied by the tint, as a graphics processor's
    // texture modulation does it.
    function tintedPart(sx, sy, sw, sh, rgb) {
      const key = sx + ',' + sy + ',' + sw + ',' + sh + ',' + rgb;
      let part = tinted.get(key);
      if (part) return part;
      part = makeCanvas(sw, sh);
      const c = part.getContext('2d', { willReadFrequently: true });
      c.drawImage(atlas, sx, sy, sw, sh, 0, 0, sw, sh);
      const image = c.getImageData(0, 0, sw, sh);
      const p = image.data;
      const r = rgb >>> 16;
      const g = (rgb >>> 8) & 255;
      const b = rgb & 255;
      for (let k = 0; k < p.length; k += 4) {
        p[k] = (p[k] * r + 127) / 255;
        p[k + 1] = (p[k + 1] * g + 127) / 255;
        p[k + 2] = (p[k + 2] * b + 127) / 255;
      }
      c.putImageData(image, 0, 0);
      if (tintedBytes + p.length > mostTintedBytes) {
        tinted = new Map();
        tintedBytes = 0;
      }
      tinted.set(key, part);
      tintedBytes += p.length;
      return part;
    }
    function line(w, h, pixels, offset) {
      const made = makeCanvas(w, h);
      const bytes = new Uint8ClampedArray(pixels.subarray(offset, offset + w * h * 4));
      made.getContext('2d').putImageData(new ImageData(bytes, w, h), 0, 0);
      return made;
    }
    function unclip() { if (clip) context.restore(); }
    function reclip() {
      if (!clip) return;
      context.save();
      context.beginPath();
      context.rect(clip[0], clip[1], clip[2], clip[3]);
      context.clip();
    }
    function picture(words, floats, i) {
      const tint = words[i];
      const [sx, sy, sw, sh] = [words[i + 1], words[i + 2], words[i + 3], words[i + 4]];
      const [dx, dy, dw, dh, turn] = [floats[i + 5], floats[i + 6], floats[i + 7], floats[i + 8], floats[i + 9]];
      if (!atlas) return;
      const plain = (tint >>> 8) === 0xffffff;
      const image = plain ? atlas : tintedPart(sx, sy, sw, sh, tint >>> 8);
      const [x, y] = plain ? [sx, sy] : [0, 0];
      context.globalAlpha = (tint & 255) / 255;
      if (turn === 0) {
        // Onto the pixels whose centres the picture covers, as a graphics processor fills them,
        // sampled where it samples them: edges between pixels would be blended in part instead.
        const left = Math.ceil(dx - 0.5);
        const top = Math.ceil(dy - 0.5);
        const w = Math.ceil(dx + dw - 0.5) - left;
        const h = Math.ceil(dy + dh - 0.5) - top;
        const u = sw / dw;
        const v = sh / dh;
        if (w > 0 && h > 0) context.drawImage(image, x + (left - dx) * u, y + (top - dy) * v, w * u, h * v, left, top, w, h);
      } else {
        context.save();
        context.translate(dx + dw / 2, dy + dh / 2);
        context.rotate(turn * Math.PI / 180);
        context.drawImage(image, x, y, sw, sh, -dw / 2, -dh / 2, dw, dh);
        context.restore();
      }
      context.globalAlpha = 1;
    }
    // Only the text lines' definitions and forgetting of a frame that a later whole frame covers.
    function keepLines(words, pixels) {
      const lengths = { 1: 2, 3: 11, 5: 4, 7: 5, 8: 1 };
      let i = 0;
      while (i < words.length) {
        const op = words[i];
        if (op === 4) {
          lines.set(words[i + 1], line(words[i + 2], words[i + 3], pixels, words[i + 4]));
          i += 5;
        } else if (op === 6) {
          lines.delete(words[i + 1]);
          i += 2;
        } else if (op === 2) {
          i += 3 + 4 * words[i + 2];
        } else if (lengths[op]) {
          i += lengths[op];
        } else {
          console.warn('zoodrop: unknown drawing command ' + op + '; the rest of the frame is left out');
          return;
        }
      }
    }
    function run(words, floats, pixels) {
      context.imageSmoothingEnabled = true;
      context.imageSmoothingQuality = 'low';
      let i = 0;
      while (i < words.length) {
        switch (words[i]) {
          case 1: // clear
            unclip();
            context.globalCompositeOperation = 'copy';
            context.fillStyle = style(words[i + 1]);
            context.fillRect(0, 0, canvas.width, canvas.height);
            context.globalCompositeOperation = 'source-over';
            reclip();
            i += 2;
            break;
          case 2: { // fill
            context.fillStyle = style(words[i + 1]);
            const bands = words[i + 2];
            i += 3;
            for (let k = 0; k < bands; ++k, i += 4) context.fillRect(floats[i], floats[i + 1], floats[i + 2], floats[i + 3]);
            break;
          }
          case 3: // picture
            picture(words, floats, i + 1);
            i += 11;
            break;
          case 4: // a text line's pixels
            lines.set(words[i + 1], line(words[i + 2], words[i + 3], pixels, words[i + 4]));
            i += 5;
            break;
          case 5: { // a text line
            const shown = lines.get(words[i + 1]);
            if (shown) context.drawImage(shown, floats[i + 2], floats[i + 3]);
            i += 4;
            break;
          }
          case 6: // a line forgotten
            lines.delete(words[i + 1]);
            i += 2;
            break;
          case 7: // clip
            unclip();
            clip = [words[i + 1] | 0, words[i + 2] | 0, words[i + 3] | 0, words[i + 4] | 0];
            reclip();
            i += 5;
            break;
          case 8: // no clip
            unclip();
            clip = null;
            i += 1;
            break;
          default:
            console.warn('zoodrop: unknown drawing command ' + words[i] + '; the rest of the frame is left out');
            i = words.length;
        }
      }
      unclip();
      clip = null;
    }
    function decoded(image) {
      atlas = image;
      ready = true;
      const due = waiting;
      waiting = [];
      // A whole frame (it starts with a clear) covers every frame before it: of those only the
      // text lines count.
      let whole = 0;
      due.forEach(([words], k) => { if (words[0] === 1) whole = k; });
      due.forEach(([words, pixels], k) => {
        if (k < whole) keepLines(words, pixels);
        else run(words, new Float32Array(words.buffer), pixels);
      });
      afterReady.splice(0).forEach((action) => action());
    }
    return {
      start: (path) => {
        let bytes;
        try {
          bytes = Module.FS.readFile(path);
        } catch (e) {
          console.warn('zoodrop: no picture atlas at ' + path + '; pictures are not drawn');
          decoded(null);
          return;
        }
        const blob = new Blob([bytes], { type: 'image/png' });
        createImageBitmap(blob, { premultiplyAlpha: 'premultiply', colorSpaceConversion: 'none' })
          .catch(() => createImageBitmap(blob))
          .then(decoded, (e) => {
            console.warn('zoodrop: the picture atlas cannot be decoded (' + e + '); pictures are not drawn');
            decoded(null);
          });
      },
      draw: (words, floats, pixels) => {
        if (ready) run(words, floats, pixels);
        else waiting.push([words.slice(), pixels.slice()]);
      },
      // Runs once the frames drawn so far are on the canvas.
      whenDrawn: (action) => { if (ready) action(); else afterReady.push(action); },
    };
  }
  let drawer = null;
  function pageDraws() {
    if (!drawer && choosePresentWay() === '2d') {
      drawer = pageDrawer($('canvas'));
      if (drawer) shownThrough = '2d';
    }
    return !!drawer;
  }

  function keepCanvasPixels(canvas) {
    const getContext = canvas.getContext.bind(canvas);
    let taken = null;
    canvas.getContext = (type, attributes) => {
      if (!/webgl/.test(type)) return getContext(type, attributes);
      if (taken) {
        if (contextPrepared) checkGameContextAttributes(attributes);
        return taken;
      }
      const kept = Object.assign({}, attributes, { preserveDrawingBuffer: true });
      const context = (choosePresentWay() === 'copy' && offPageContext(canvas, getContext, type, kept)) ||
        getContext(type, kept);
      const given = context && context.getContextAttributes && context.getContextAttributes();
      canvas.zoodropKeepsPixels = !!(given && given.preserveDrawingBuffer);
      taken = context;
      return context;
    };
  }
  keepCanvasPixels($('canvas'));

  // The game's WebGL context, made in a task of its own before the game's renderer asks for it
  // (the renderer then gets this one, as a canvas hands out the context it has): its creation is
  // a good part of the renderer's, and no task of the start should keep the page busy for long.
  function prepareGameContext() {
    if (contextPrepared) return;
    contextPrepared = true;
    $('canvas').getContext('webgl', Object.assign({}, gameContextAttributes));
  }
  // A renderer that asks for other attributes than the prepared context has would draw otherwise
  // than it was made for: said once, as a page warning the tests see.
  let attributesChecked = false;
  function checkGameContextAttributes(attributes) {
    if (attributesChecked) return;
    attributesChecked = true;
    const differing = Object.keys(gameContextAttributes)
      .filter((key) => attributes && key in attributes && !!attributes[key] !== gameContextAttributes[key]);
    if (differing.length > 0) {
      console.warn('zoodrop: the game\'s renderer asked for a WebGL context with other ' + differing.join(', ') +
        ' than the page made ahead');
    }
  }

  // Errors of the page (uncaught, rejected, logged) and its own warnings ("zoodrop: ...", a save
  // folder that could not be read or stored, no offline copy) kept for the tests, also of engines
  // whose driver reports no console: window.zoodrop.problems().
  const problems = [];
  function recordProblems() {
    const keep = (text) => { if (problems.length < 100) problems.push(String(text)); };
    window.addEventListener('error', (e) => keep('uncaught: ' + (e.message || e.type)));
    window.addEventListener('unhandledrejection', (e) => keep('unhandled rejection: ' + (e.reason && e.reason.message || e.reason)));
    const error = console.error.bind(console);
    console.error = (...parts) => { keep('console error: ' + parts.join(' ')); error(...parts); };
    const warn = console.warn.bind(console);
    console.warn = (...parts) => {
      const text = parts.join(' ');
      if (text.startsWith('zoodrop:')) keep('page warning: ' + text);
      warn(...parts);
    };
  }
  recordProblems();

  function askPersistentStorage() {
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persisted().then((already) => already || navigator.storage.persist()).catch(() => {});
    }
  }

  function registerServiceWorker() {
    if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === '127.0.0.1' || location.hostname === 'localhost')) {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('zoodrop: no offline copy: ' + e));
    }
  }

  window.zoodrop = {
    saves: saves,
    trace: () => { try { return Module.FS.readFile(tracePath, { encoding: 'utf8' }); } catch (e) { return ''; } },
    settled: () => Module.zoodropStorage ? Module.zoodropStorage.settled() : Promise.resolve(),
    frames: () => state.frames.slice(),
    framesDrawn: () => state.drawn,
    // Screens' worth of pixels redrawn since clearFrames (a frame that redrew a tenth adds 0.1).
    screensDrawn: () => state.drawnArea,
    clearFrames: () => { state.frames.length = 0; state.drawn = 0; state.drawnArea = 0; },
    firstFrameAt: () => state.firstFrameAt,
    running: () => running,
    problems: () => problems.slice(),
    exportText: () => JSON.stringify({ format: 'zoodrop-saves', version: 1, files: saves() }),
    openElsewhere: () => state.openElsewhere,
    // How the canvas shows the frames: 'webgl' (its own WebGL context), 'copies' (of the parts
    // drawn off the page) or '2d' (drawn by the page on its 2D context).
    shownThrough: () => shownThrough,
  };

  document.addEventListener('DOMContentLoaded', () => {
    setUpSheet();
    watchOrientation();
  });
  history.replaceState({ zoodrop: 'base' }, '');
  armBack();

  // The game (its data package, then its code, which fetch the two large downloads) loads once
  // the first screen has been painted: on a slow network the picture does not share the line
  // with a megabyte of code and data, and the game's start-up comes after the first paint.
  function loadGame() {
    for (const name of ['zoodrop-data.js', 'zoodrop.js']) {
      const script = document.createElement('script');
      script.src = name;
      script.async = false; // in this order
      document.body.appendChild(script);
    }
  }
  // The game's code is compiled while it downloads; the browser does a part of that work on the
  // page's thread for each piece of the download it is handed, and a fast network hands it
  // pieces of a megabyte, each a long task. The download is handed on in small pieces instead, a
  // task each, so that the page stays responsive while the code compiles.
  const wasmPieceBytes = 64 * 1024;
  const nextTask = (() => {
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => waiting.shift()();
    return () => new Promise((resolve) => { waiting.push(resolve); channel.port2.postMessage(0); });
  })();
  function inSmallPieces(body) {
    const reader = body.getReader();
    let chunk = null;
    let at = 0;
    return new ReadableStream({
      async pull(controller) {
        while (!chunk || at >= chunk.length) {
          const { done, value } = await reader.read();
          if (done) {
            controller.close();
            return;
          }
          chunk = value;
          at = 0;
        }
        await nextTask();
        const end = Math.min(chunk.length, at + wasmPieceBytes);
        controller.enqueue(chunk.subarray(at, end));
        at = end;
      },
      cancel(reason) { return reader.cancel(reason); },
    });
  }
  function instantiateGame(imports, receive) {
    const url = 'zoodrop.wasm';
    const whole = () => fetch(url, { credentials: 'same-origin' })
      .then((response) => {
        if (!response.ok) throw new Error(url + ': ' + response.status);
        return response.arrayBuffer();
      })
      .then((bytes) => WebAssembly.instantiate(bytes, imports));
    const streamed = () => fetch(url, { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error(url + ': ' + response.status);
      const pieces = new Response(inSmallPieces(response.body), { headers: { 'Content-Type': 'application/wasm' } });
      return WebAssembly.instantiateStreaming(pieces, imports);
    });
    const canStream = typeof WebAssembly.instantiateStreaming === 'function' && typeof ReadableStream === 'function';
    (canStream ? streamed().catch((e) => {
      console.log('zoodrop: the game\'s code is compiled after its download: ' + e);
      return whole();
    }) : whole())
      .then((result) => receive(result.instance, result.module))
      .catch((e) => console.error('zoodrop: the game\'s code cannot start: ' + e));
    return {};
  }

  // The picture of the logo screen is on show from the frame that paints it; the game's logo
  // scene counts that time towards its own (zoodropPage.firstScreenShown). The game loads only
  // once that paint is on the screen: where the browser reports its largest paint, at that report
  // (the paint reaches the screen a little after the frame that drew it), else two frames later.
  let firstScreenShownAt = null;
  const firstScreen = $('first');
  function afterFirstPaint(action) {
    let started = false;
    const start = () => {
      if (started) return;
      started = true;
      setTimeout(action, 0);
    };
    requestAnimationFrame(() => {
      const shown = firstScreen.naturalWidth > 0;
      if (shown) firstScreenShownAt = performance.now();
      const reported = typeof PerformanceObserver === 'function' && PerformanceObserver.supportedEntryTypes &&
        PerformanceObserver.supportedEntryTypes.includes('largest-contentful-paint');
      if (!shown || !reported) {
        requestAnimationFrame(start);
        return;
      }
      const observer = new PerformanceObserver((list) => {
        const entry = list.getEntries().find((e) => e.element === firstScreen);
        if (!entry) return;
        observer.disconnect();
        firstScreenShownAt = entry.renderTime || entry.startTime || firstScreenShownAt;
        start();
      });
      observer.observe({ type: 'largest-contentful-paint', buffered: true });
      setTimeout(() => { observer.disconnect(); start(); }, 500); // a browser that does not report it
    });
  }
  if (firstScreen.complete) {
    afterFirstPaint(loadGame);
  } else {
    let loading = false;
    const load = () => { if (!loading) { loading = true; afterFirstPaint(loadGame); } };
    firstScreen.addEventListener('load', load, { once: true });
    firstScreen.addEventListener('error', load, { once: true });
  }

  return {
    canvas: document.getElementById('canvas'),
    arguments: args,
    instantiateWasm: instantiateGame,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      const bar = document.querySelector('#progress div');
      if (m && bar) bar.style.transform = 'scaleX(' + (Number(m[1]) / Number(m[2])).toFixed(2) + ')';
    },
    onRuntimeInitialized: () => {
      running = true;
      onRunning.splice(0).forEach((action) => action());
      performance.mark('zoodrop-runtime');
      askPersistentStorage();
    },
    zoodropPage: {
      firstFrame: () => {
        state.firstFrameAt = performance.now();
        performance.mark('zoodrop-first-frame');
        // Made transparent rather than taken away, in a task of its own after the game's frame:
        // the page's layout stays as it is, and the game's start-up does no style work.
        // Where the page draws, once the atlas has come for the frame too.
        const uncover = () => setTimeout(() => {
          $('first').classList.add('shown');
          $('loading').classList.add('shown');
        }, 0);
        if (drawer) drawer.whenDrawn(uncover);
        else uncover();
        // The offline copy is made once the game shows: its downloads wait for the first visit's.
        registerServiceWorker();
      },
      prepareContext: prepareGameContext,
      firstScreenShown: () => (firstScreenShownAt === null ? 0 : (performance.now() - firstScreenShownAt) / 1000),
      partDrawn: (x, y, w, h) => partDrawn(x, y, w, h),
      pageDraws: pageDraws,
      startPageDrawing: (path) => drawer && drawer.start(path),
      drawOnPage: (words, floats, pixels) => drawer && drawer.draw(words, floats, pixels),
      frameTimed: (ms, share) => {
        if (state.frames.length < state.maxFrames) state.frames.push(ms);
        if (share > 0) ++state.drawn;
        state.drawnArea += share;
      },
      sleep: (ms) => {
        clearTimeout(state.wakeTimer);
        state.asleep = true;
        if (ms >= 0) state.wakeTimer = setTimeout(wake, ms);
      },
      quit: () => {
        running = false;
        $('closed').hidden = false;
      },
      openElsewhere: showOpenElsewhere,
    },
  };
})();
