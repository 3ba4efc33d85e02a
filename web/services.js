// Linked in front of the game (--pre-js), beside storage.js: the game server of the page.
// Served by zoodrop-server (its answers say so in their Server header), the game signs in to the
// page's own origin (--services-url); otherwise it keeps its cloud folder in the browser's storage.
// An origin that answered once is remembered, so an offline start (from the service worker)
// still uses the server's client. Once the game is up it adds its account fields to the page's
// menu: the display name, a transfer code for another device, and a code to link this one.
(function () {
  const rememberKey = 'zoodrop-services-origin';
  const korean = /^ko\b/i.test(navigator.language || '');
  const texts = korean ? {
    heading: '온라인 계정', name: '리더보드에 표시될 이름', saveName: '이름 저장', saved: '이름을 저장했습니다.',
    makeCode: '이전 코드 만들기', code: '다른 기기에서 10분 안에 이 코드를 입력하세요: ',
    linkField: '다른 기기의 이전 코드', link: '이 기기 연결',
    confirmLink: '이 기기가 다른 기기의 계정을 쓰게 됩니다. 계속할까요?', linked: '연결했습니다: ',
    failed: '실패했습니다: ',
  } : {
    heading: 'Online account', name: 'Your name on the leaderboard', saveName: 'Save name', saved: 'Name saved.',
    makeCode: 'Make a transfer code', code: 'Enter this code on the other device within 10 minutes: ',
    linkField: 'Transfer code from another device', link: 'Link this device',
    confirmLink: 'This device will use the other device\'s account. Go on?', linked: 'Linked to ',
    failed: 'That did not work: ',
  };

  function chooseServer(done) {
    const args = Module.arguments || (Module.arguments = []);
    const params = new URLSearchParams(location.search);
    if (args.includes('--services-url') || params.get('services') === 'off' || !/^https?:$/.test(location.protocol)) {
      done();
      return;
    }
    const origin = location.origin;
    const use = () => { args.push('--services-url', origin); };
    const useRemembered = () => {
      let remembered = null;
      try { remembered = localStorage.getItem(rememberKey); } catch (e) { /* private mode */ }
      if (remembered === origin) use();
    };
    if (navigator.onLine === false) {
      useRemembered(); // offline from the service worker: no request to fail
      done();
      return;
    }
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), 3000);
    // zoodrop-server names itself in the Server header of every answer (a HEAD of the page
    // itself: it exists wherever the page is served, so no other server logs a miss).
    fetch(location.href, { method: 'HEAD', cache: 'no-store', credentials: 'omit', signal: controller.signal })
      .then((response) => {
        if (response.headers.get('X-ZooDrop-Offline')) {
          useRemembered(); // the service worker answered for a network that is not there
        } else if (/^zoodrop-server\b/.test(response.headers.get('Server') || '')) {
          try { localStorage.setItem(rememberKey, origin); } catch (e) { /* private mode */ }
          use();
        } else {
          try { localStorage.removeItem(rememberKey); } catch (e) { /* private mode */ }
        }
      })
      .catch(useRemembered)
      .finally(() => { clearTimeout(timer); done(); });
  }

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    addRunDependency('zoodrop-services');
    chooseServer(() => removeRunDependency('zoodrop-services'));
  });

  // The page's menu fields, added once the game says its server client is on.
  const state = { on: false, name: '', code: '', note: '', waiting: {} };
  function element(tag, props) {
    const e = document.createElement(tag);
    Object.assign(e, props || {});
    return e;
  }
  function say(text) {
    state.note = text;
    const note = document.getElementById('services-note');
    if (note) note.textContent = text;
  }
  function buildFields() {
    const sheet = document.getElementById('sheet');
    if (!sheet || document.getElementById('services')) return;
    const box = element('div', { id: 'services' });
    box.style.cssText = 'display:flex;flex-direction:column;gap:8px;border-top:1px solid #e6f5e6;padding-top:8px';
    const field = 'font-size:17px;padding:10px;border:1px solid #bfe8c0;border-radius:10px';
    box.append(element('div', { textContent: texts.heading }));
    const name = element('input', { id: 'services-name', maxLength: 24, placeholder: texts.name, value: state.name });
    name.setAttribute('aria-label', texts.name);
    name.style.cssText = field;
    const saveName = element('button', { id: 'services-save-name', textContent: texts.saveName });
    saveName.addEventListener('click', () => call('name', () => Module.zoodropServicesGame.setName(name.value.trim())));
    const makeCode = element('button', { id: 'services-make-code', textContent: texts.makeCode, className: 'plain' });
    makeCode.addEventListener('click', () => call('code', () => Module.zoodropServicesGame.makeCode()));
    const code = element('input', { id: 'services-link-code', maxLength: 16, placeholder: texts.linkField });
    code.setAttribute('aria-label', texts.linkField);
    code.style.cssText = field;
    const link = element('button', { id: 'services-link', textContent: texts.link, className: 'plain' });
    link.addEventListener('click', () => {
      if (code.value.trim() && window.confirm(texts.confirmLink)) {
        call('link', () => Module.zoodropServicesGame.link(code.value.trim()));
      }
    });
    const note = element('div', { id: 'services-note' });
    note.style.cssText = 'font-size:14px;color:#2f5e37;min-height:1em;user-select:text;-webkit-user-select:text';
    // The game takes the page's keys (and keeps their default from happening): typing in the
    // fields stays in the fields.
    for (const input of [name, code]) {
      for (const type of ['keydown', 'keypress', 'keyup']) input.addEventListener(type, (e) => e.stopPropagation());
    }
    box.append(name, saveName, makeCode, code, link, note);
    sheet.insertBefore(box, document.getElementById('close'));
  }
  // One request of each kind at a time; its answer resolves what the tests await.
  function call(kind, start) {
    if (!Module.zoodropServicesGame) return Promise.resolve({ ok: false, text: 'not ready' });
    return new Promise((resolve) => {
      state.waiting[kind] = resolve;
      start();
    });
  }

  Module.zoodropServices = {
    ready: (on, name) => {
      state.on = on;
      state.name = name;
      if (on) {
        if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', buildFields);
        else buildFields();
      }
    },
    answer: (kind, ok, text) => {
      if (kind === 'name') {
        if (ok) state.name = text;
        say(ok ? texts.saved : texts.failed + text);
      } else if (kind === 'code') {
        if (ok) state.code = text;
        say(ok ? texts.code + text : texts.failed + text);
      } else if (kind === 'link') {
        if (ok) state.name = text;
        say(ok ? texts.linked + text : texts.failed + text);
      }
      const resolve = state.waiting[kind];
      delete state.waiting[kind];
      if (resolve) resolve({ ok: ok, text: text });
    },
  };

  // For tests: the same calls as the page's fields, answered as promises.
  window.zoodropServicesPage = {
    on: () => state.on,
    name: () => state.name,
    setName: (text) => call('name', () => Module.zoodropServicesGame.setName(text)),
    makeCode: () => call('code', () => Module.zoodropServicesGame.makeCode()),
    link: (text) => call('link', () => Module.zoodropServicesGame.link(text)),
  };
})();
