// Linked in front of the game (--pre-js), beside storage.js and services.js: replay files in the
// page. The game hands a replay it exports to download(), which the browser saves as a file (the
// page's storage is not touched); the page's menu gets a file picker that opens a replay file and
// hands its text to the game, which plays it back or answers why it cannot (in its language).
(function () {
  const korean = /^ko\b/i.test(navigator.language || '');
  const texts = korean
    ? { open: '리플레이 열기', notReady: '게임이 아직 시작되지 않았습니다.', tooLarge: '리플레이 파일이 아닙니다.' }
    : { open: 'Open a replay', notReady: 'The game has not started yet.', tooLarge: 'This is not a replay file.' };
  const maxReplayBytes = 1024 * 1024;

  function download(name, text) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function say(text) {
    const note = document.getElementById('note');
    if (note) note.textContent = text;
  }

  async function open(file) {
    if (file.size > maxReplayBytes) {
      say(texts.tooLarge);
      return;
    }
    if (!Module.ccall || !Module._zoodrop_open_replay) {
      say(texts.notReady);
      return;
    }
    const refusal = Module.ccall('zoodrop_open_replay', 'string', ['string'], [await file.text()]);
    say(refusal);
    if (!refusal) document.getElementById('sheet').hidden = true;
  }

  function addToSheet() {
    const sheet = document.getElementById('sheet');
    if (!sheet || document.getElementById('open-replay')) return;
    const button = document.createElement('button');
    button.id = 'open-replay';
    button.textContent = texts.open;
    const picker = document.createElement('input');
    picker.type = 'file';
    picker.accept = '.replay,text/plain';
    picker.hidden = true;
    button.addEventListener('click', () => picker.click());
    picker.addEventListener('change', () => {
      const file = picker.files[0];
      picker.value = '';
      if (file) open(file);
    });
    sheet.insertBefore(picker, document.getElementById('note'));
    sheet.insertBefore(button, picker);
  }

  Module.zoodropReplays = { download: download };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', addToSheet);
  else addToSheet();
})();
