// The page around the program: the terminal widget, the keys it cannot get, the bell, the
// screen-reader switch and a new run, each in a fresh module instance.
(async () => {
  'use strict';
  const fallback = document.getElementById('fallback');
  if (location.protocol === 'file:' || typeof createDavururi !== 'function') return;

  const FONT = '"DejaVu Sans Mono"';
  const FONT_SIZE = 16;
  const BELL_FLASH_MS = 150;
  const args = new URLSearchParams(location.search).has('no-pauses') ? ['--no-pauses'] : [];

  await document.fonts.load(`${FONT_SIZE}px ${FONT}`);  // the widget measures the cell once
  const term = new Terminal({
    cols: 80, rows: 25, scrollback: 0, fontFamily: FONT, fontSize: FONT_SIZE,
    cursorBlink: true, cursorInactiveStyle: 'none',
  });
  const box = document.getElementById('terminal');
  term.open(box);
  fallback.hidden = true;

  const ended = document.getElementById('ended');
  const again = document.getElementById('again');
  const encoder = new TextEncoder();
  let audio = null;
  let current = null;  // the Module object of the running instance

  // What the test and a curious user can look at: the widget and its rows as shown.
  const state = {
    term, runs: 0, bells: 0,
    rows: () => {
      const buffer = term.buffer.active;
      const rows = [];
      for (let i = 0; i < term.rows; i++) rows.push(buffer.getLine(buffer.viewportY + i).translateToString(false));
      return rows;
    },
    running: () => current !== null,
  };
  window.davururi = state;

  // The widget reports the bell only as an event: a flash of the frame and a short tone.
  const beep = () => {
    if (!audio || audio.state !== 'running') return;
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    gain.gain.value = 0.1;
    tone.frequency.value = 800;
    tone.connect(gain).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.1);
  };
  term.onBell(() => {
    state.bells++;
    box.classList.add('flash');
    setTimeout(() => box.classList.remove('flash'), BELL_FLASH_MS);
    beep();
  });
  // Sound may only start after the user did something on the page.
  const allowSound = () => {
    if (!audio && window.AudioContext) audio = new AudioContext();
    else if (audio && audio.state === 'suspended') audio.resume();
  };
  document.addEventListener('keydown', allowSound, true);
  document.addEventListener('pointerdown', allowSound, true);

  const feed = (bytes) => {
    if (!current) return;
    current.keyQueue.push(...bytes);
    if (current.keyWaiter) current.keyWaiter();
  };
  term.onData((data) => feed(encoder.encode(data)));
  for (const button of document.querySelectorAll('button[data-bytes]')) {
    const bytes = button.dataset.bytes.split(' ').map((hex) => parseInt(hex, 16));
    button.addEventListener('click', () => {
      feed(bytes);
      term.focus();
    });
  }
  document.getElementById('reader').addEventListener('change', (event) => {
    term.options.screenReaderMode = event.target.checked;
    term.focus();
  });

  const start = () => {
    ended.hidden = true;
    term.reset();
    term.focus();
    state.runs++;
    const instance = {
      arguments: args,
      keyQueue: [],
      keyWaiter: null,
      onBytes: (bytes) => term.write(bytes),
      onRunEnded: () => {
        current = null;
        ended.hidden = false;
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    current = instance;
    createDavururi(instance);
  };
  again.addEventListener('click', start);
  start();
})();
