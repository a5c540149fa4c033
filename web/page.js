// The page around the program: the terminal widget, the keys it cannot get, the bell, the
// screen-reader switch and a new run, each in a fresh module instance; on a touch screen, a key
// bar and a screen sized to the phone. At rest, with the program waiting for a key, the page
// does nothing but blink the cursor twice a second.
(async () => {
  'use strict';
  const fallback = document.getElementById('fallback');
  if (location.protocol === 'file:' || typeof createDavururi !== 'function') return;

  const FONT = '"DejaVu Sans Mono"';
  const FONT_SIZE = 16;  // the desktop's size, and the largest the page uses
  // Smaller than this, 80 columns are hard to read: the page suggests landscape, and it no longer
  // shrinks the text to fit the height (it keeps the prompt in view instead).
  const MIN_READABLE_FONT_SIZE = 10;
  const FONT_SIZE_STEP = 0.25;
  const BELL_FLASH_MS = 150;
  const BELL_TONE = { hertz: 800, seconds: 0.1, gain: 0.1 };
  // The console's normal colours: light grey on black, the cursor in the text's colour.
  const NORMAL_FOREGROUND = '#AAAAAA';
  const NORMAL_BACKGROUND = '#000000';
  // Half a second shown, half a second hidden, as the widget's own blink.
  const BLINK_PHASE_MS = 500;
  // Lines kept in the page's live region; a screen reader has read them long before.
  const MAX_ANNOUNCED_LINES = 100;
  const TEXT_AREA_ROWS = 24;  // the rows that scroll; row 25 stays
  // The bytes an xterm sends for the Ctrl keys that the widget sends nothing for: Ctrl-2 (and
  // Ctrl-@) NUL, Ctrl-minus (and Ctrl-_) the unit separator.
  const CTRL_KEY_BYTES = { '2': '\x00', '@': '\x00', '-': '\x1f', '_': '\x1f' };
  const args = new URLSearchParams(location.search).has('no-pauses') ? ['--no-pauses'] : [];

  await document.fonts.load(`${FONT_SIZE}px ${FONT}`);  // the widget measures the cell once
  const term = new Terminal({
    cols: 80, rows: 25, scrollback: 0, fontFamily: FONT, fontSize: FONT_SIZE,
    cursorBlink: true, cursorInactiveStyle: 'none',
    theme: {
      foreground: NORMAL_FOREGROUND, background: NORMAL_BACKGROUND,
      cursor: NORMAL_FOREGROUND, cursorAccent: NORMAL_BACKGROUND,
    },
  });
  const box = document.getElementById('terminal');
  const controls = document.getElementById('controls');
  const keybar = document.getElementById('keybar');
  // Shown before the widget opens: it measures its cells then.
  for (const element of [box, controls, keybar]) element.hidden = false;
  term.open(box);
  fallback.hidden = true;

  const ended = document.getElementById('ended');
  const again = document.getElementById('again');
  const readerSwitch = document.getElementById('reader');
  const announcements = document.getElementById('announcements');
  const encoder = new TextEncoder();
  let sound = null;  // the bell's audio: { context, tones playing }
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
    audio: () => (sound ? sound.context : null),
  };
  window.davururi = state;

  // The blinking cursor. The widget blinks it with a CSS animation, which Chromium draws anew
  // every frame; the page's style sheet stops that animation, and the blink is a class switched
  // here twice a second, only while the widget has the focus and shows a blinking cursor (the
  // program asks for one with its cursor shapes). Output shows the cursor at once.
  let blinkTimer = null;
  const stopBlink = () => {
    clearInterval(blinkTimer);
    blinkTimer = null;
    box.classList.remove('cursor-off');
  };
  const startBlink = () => {
    stopBlink();
    if (!box.contains(document.activeElement)) return;
    blinkTimer = setInterval(() => {
      if (box.querySelector('.xterm-cursor-blink') === null) stopBlink();
      else box.classList.toggle('cursor-off');
    }, BLINK_PHASE_MS);
  };
  box.addEventListener('focusin', startBlink);
  box.addEventListener('focusout', stopBlink);
  term.onWriteParsed(startBlink);

  // The widget reports the bell only as an event: a flash of the frame and a short tone. The
  // audio context is made at the first bell (the key that rang has let the page make sound),
  // suspended once its tones are over, so that nothing plays between bells, and closed at the
  // end of the run.
  const tone = async () => {
    if (!window.AudioContext) return;
    if (!sound) sound = { context: new AudioContext(), tones: 0 };
    const bell = sound;
    bell.tones++;
    try {
      await bell.context.resume();
    } catch {
      // closed meanwhile: the run has ended
    }
    if (bell.context.state !== 'running') {
      bell.tones--;
      return;
    }
    const oscillator = bell.context.createOscillator();
    const gain = bell.context.createGain();
    gain.gain.value = BELL_TONE.gain;
    oscillator.frequency.value = BELL_TONE.hertz;
    oscillator.connect(gain).connect(bell.context.destination);
    oscillator.onended = () => {
      oscillator.disconnect();
      gain.disconnect();
      if (--bell.tones === 0 && bell.context.state === 'running') bell.context.suspend();
    };
    oscillator.start();
    oscillator.stop(bell.context.currentTime + BELL_TONE.seconds);
  };
  const closeSound = () => {
    if (sound) sound.context.close();
    sound = null;
  };
  term.onBell(() => {
    state.bells++;
    box.classList.add('flash');
    setTimeout(() => box.classList.remove('flash'), BELL_FLASH_MS);
    tone();
  });

  const feed = (bytes) => {
    if (!current) return;
    current.keyQueue.push(...bytes);
    if (current.keyWaiter) current.keyWaiter();
  };
  term.onData((data) => feed(encoder.encode(data)));
  term.attachCustomKeyEventHandler((event) => {
    const bytes = event.ctrlKey && !event.altKey && !event.metaKey ? CTRL_KEY_BYTES[event.key] : undefined;
    if (bytes === undefined) return true;
    event.preventDefault();  // Ctrl-minus would make the page smaller
    if (event.type === 'keydown') term.input(bytes);
    return false;
  });
  // A button leaves the focus in the widget, so that a phone's soft keyboard stays up.
  const keepFocus = (button) => button.addEventListener('mousedown', (event) => event.preventDefault());
  for (const button of document.querySelectorAll('button[data-bytes]')) {
    const bytes = button.dataset.bytes.split(' ').map((hex) => parseInt(hex, 16));
    keepFocus(button);
    button.addEventListener('click', () => {
      feed(bytes);
      term.focus();
    });
  }
  // The touch key bar: each key's bytes as the widget sends them for the real key, given through
  // the widget (term.input) as typed keys are. The cursor keys follow the cursor-key mode.
  const CSI = '\x1b[';
  const SS3 = '\x1bO';
  const cursorKey = (final) => () => `${term.modes.applicationCursorKeysMode ? SS3 : CSI}${final}`;
  const KEY_BAR_BYTES = {
    Escape: () => '\x1b', Insert: () => `${CSI}2~`, Delete: () => `${CSI}3~`,
    Left: cursorKey('D'), Right: cursorKey('C'), Home: cursorKey('H'), End: cursorKey('F'),
    Tab: () => '\t', Break: () => '\x03',
  };
  for (const button of keybar.querySelectorAll('button')) {
    const bytes = KEY_BAR_BYTES[button.dataset.key];
    keepFocus(button);
    button.addEventListener('click', () => term.input(bytes()));
  }

  // The screen's size. The text is as large as the width allows, up to the desktop's size, and on
  // a touch screen small enough for the 25 rows to fit the height visible above the key bar,
  // down to a readable size; below that the page keeps the prompt in view. The height is the
  // tallest seen at this width: a soft keyboard takes height, never width, and opening it should
  // not shrink the text. A desktop's window is the user's to size: only its width counts.
  const touch = matchMedia('(pointer: coarse)');
  const turn = document.getElementById('turn');
  const widgetScreen = box.querySelector('.xterm-screen');
  const view = () => window.visualViewport ??
    { width: innerWidth, height: innerHeight, offsetTop: 0, scale: 1 };
  const tallest = { width: 0, height: 0 };
  const keybarHeight = () => (touch.matches ? keybar.offsetHeight : 0);
  const fit = () => {
    // A pinch zoom shrinks the visual viewport too: the sizes are taken unzoomed.
    const { scale } = view();
    const width = view().width * scale;
    if (width !== tallest.width) Object.assign(tallest, { width, height: 0 });
    tallest.height = Math.max(tallest.height, view().height * scale);
    const roomWidth = document.body.clientWidth - (box.offsetWidth - widgetScreen.offsetWidth);
    const roomHeight = touch.matches
      ? tallest.height - keybarHeight() - (box.offsetHeight - widgetScreen.offsetHeight) : Infinity;
    const size = term.options.fontSize;
    const widthFit = roomWidth / widgetScreen.offsetWidth * size;
    const heightFits = roomHeight / widgetScreen.offsetHeight * size >= MIN_READABLE_FONT_SIZE;
    const largest = heightFits ? FONT_SIZE : MIN_READABLE_FONT_SIZE;
    const fits = () => widgetScreen.offsetWidth <= roomWidth && (!heightFits || widgetScreen.offsetHeight <= roomHeight);
    const resize = (next) => {
      if (term.options.fontSize !== next) term.options.fontSize = next;
    };
    // The widget rounds its cells to device pixels: the size is found in steps, from the
    // estimate down until the screen fits, then up while it still does.
    let next = Math.max(FONT_SIZE_STEP, Math.min(largest, Math.floor(widthFit / FONT_SIZE_STEP) * FONT_SIZE_STEP));
    resize(next);
    while (!fits() && next > FONT_SIZE_STEP) resize(next -= FONT_SIZE_STEP);
    while (next + FONT_SIZE_STEP <= largest) {
      resize(next + FONT_SIZE_STEP);
      if (!fits()) break;
      next += FONT_SIZE_STEP;
    }
    resize(next);
    turn.hidden = !(widthFit < MIN_READABLE_FONT_SIZE && innerHeight > innerWidth);
    placeKeybar();
    keepPromptInView();
  };
  // The bar sits at the bottom of what is visible: where a soft keyboard only covers the page
  // (the layout keeps its height), it is moved up by what the keyboard covers.
  const placeKeybar = () => {
    const { height, offsetTop } = view();
    const covered = document.documentElement.clientHeight - (offsetTop + height);
    keybar.style.transform = touch.matches && covered > 0 ? `translateY(${-covered}px)` : '';
  };
  // On a touch screen the page scrolls to show the whole screen above the key bar, or where it
  // cannot, the cursor's row.
  const keepPromptInView = () => {
    const { height, offsetTop, scale } = view();
    if (!touch.matches || scale !== 1) return;  // a user's zoom is left alone
    const top = offsetTop;
    const bottom = offsetTop + height - keybarHeight();
    const whole = box.getBoundingClientRect();
    const rowHeight = widgetScreen.offsetHeight / term.rows;
    const cursorTop = widgetScreen.getBoundingClientRect().top + term.buffer.active.cursorY * rowHeight;
    const [from, to] = whole.height <= bottom - top ? [whole.top, whole.bottom] : [cursorTop, cursorTop + rowHeight];
    let by = Math.max(0, to - bottom);
    if (from - by < top) by = from - top;
    if (Math.abs(by) >= 1) scrollBy(0, by);
  };
  let fitting = false;
  const fitSoon = () => {
    if (fitting) return;
    fitting = true;
    requestAnimationFrame(() => {
      fitting = false;
      fit();
    });
  };
  addEventListener('resize', fitSoon);
  window.visualViewport?.addEventListener('resize', fitSoon);
  window.visualViewport?.addEventListener('scroll', placeKeybar);
  touch.addEventListener('change', fitSoon);
  fit();

  // The screen-reader switch. The widget's screen-reader mode lists the rows to be read, and
  // has a live region of its own that stops after 20 lines between two keys ("Too much
  // output"), which a results screen passes; the page hides that region and announces the rows
  // in its own, each line once it is complete: once the cursor has left it, or when the
  // program waits for a key. The reply being edited is not announced at each key: the screen
  // reader speaks the keys themselves.
  const announced = [];  // each row's text as announced, or passed over
  let editRow = -1;  // the row the program waited for a key on last time, the cursor shown
  let cursorShown = true;
  const reading = () => readerSwitch.checked;
  const rowText = (row) => {
    const buffer = term.buffer.active;
    return buffer.getLine(buffer.viewportY + row).translateToString(true);
  };
  const blankScreen = () => {
    announced.length = 0;
    for (let row = 0; row < term.rows; row++) announced.push('');
    editRow = -1;
  };
  blankScreen();
  const passOver = () => {
    for (let row = 0; row < term.rows; row++) announced[row] = rowText(row);
    editRow = cursorShown ? term.buffer.active.cursorY : -1;
  };
  const announceRows = (atKeyWait) => {
    const cursorRow = term.buffer.active.cursorY;
    const lines = [];
    for (let row = 0; row < term.rows; row++) {
      const now = rowText(row);
      const before = announced[row];
      if (now === before || (row === cursorRow && !atKeyWait)) continue;
      announced[row] = now;
      if (row === cursorRow && row === editRow && cursorShown) continue;  // the reply's echo
      const added = (now.startsWith(before) ? now.slice(before.length) : now).trim();
      if (added !== '') lines.push(added);
    }
    if (atKeyWait) editRow = cursorShown ? cursorRow : -1;
    for (const line of lines) {
      const item = document.createElement('div');
      item.textContent = line;
      announcements.append(item);
    }
    while (announcements.childElementCount > MAX_ANNOUNCED_LINES) announcements.firstElementChild.remove();
  };
  // Once the widget has taken in everything written so far.
  const announceAtRest = () => {
    if (reading()) term.write('', () => announceRows(true));
  };
  term.onWriteParsed(() => {
    if (reading()) announceRows(false);
  });
  // What the announcements are measured against moves with the rows and is erased with them.
  term.onScroll(() => {
    if (!reading()) return;
    announced.splice(0, 1);
    announced.splice(TEXT_AREA_ROWS - 1, 0, '');
    if (editRow >= 0 && editRow < TEXT_AREA_ROWS) editRow--;
  });
  const blankColumns = (text, from, to) => (text.slice(0, from).padEnd(to) + text.slice(to)).trimEnd();
  const ERASE_TO_END = 0;
  const ERASE_TO_CURSOR = 1;
  term.parser.registerCsiHandler({ final: 'J' }, (params) => {
    if (!reading()) return false;
    const mode = params[0] || ERASE_TO_END;
    const { cursorX, cursorY } = term.buffer.active;
    for (let row = 0; row < term.rows; row++) {
      if (row === cursorY && mode === ERASE_TO_END) announced[row] = blankColumns(announced[row], cursorX, term.cols);
      else if (row === cursorY && mode === ERASE_TO_CURSOR) announced[row] = blankColumns(announced[row], 0, cursorX + 1);
      else if ((mode === ERASE_TO_END && row > cursorY) || (mode === ERASE_TO_CURSOR && row < cursorY) || mode > ERASE_TO_CURSOR) announced[row] = '';
    }
    if (mode > ERASE_TO_CURSOR) editRow = -1;
    return false;  // the widget erases as always
  });
  term.parser.registerCsiHandler({ final: 'K' }, (params) => {
    if (!reading()) return false;
    const mode = params[0] || ERASE_TO_END;
    const { cursorX, cursorY } = term.buffer.active;
    const from = mode === ERASE_TO_END ? cursorX : 0;
    const to = mode === ERASE_TO_CURSOR ? cursorX + 1 : term.cols;
    announced[cursorY] = blankColumns(announced[cursorY], from, to);
    return false;
  });
  const CURSOR_VISIBLE_MODE = 25;
  const cursorMode = (shown) => (params) => {
    if (params.includes(CURSOR_VISIBLE_MODE)) cursorShown = shown;
    return false;
  };
  term.parser.registerCsiHandler({ prefix: '?', final: 'h' }, cursorMode(true));
  term.parser.registerCsiHandler({ prefix: '?', final: 'l' }, cursorMode(false));
  readerSwitch.addEventListener('change', () => {
    term.options.screenReaderMode = readerSwitch.checked;
    if (readerSwitch.checked) passOver();
    term.focus();
  });

  const start = () => {
    ended.hidden = true;
    term.reset();
    cursorShown = true;
    blankScreen();
    term.focus();
    state.runs++;
    const instance = {
      arguments: args,
      keyQueue: [],
      keyWaiter: null,
      onBytes: (bytes) => term.write(bytes),
      onKeyWait: () => {
        term.write('', keepPromptInView);  // once the widget has taken in the prompt
        announceAtRest();
      },
      onRunEnded: () => {
        current = null;
        closeSound();
        announceAtRest();
        ended.hidden = false;
        // On a touch screen the offer of a new run is scrolled into view, above the key bar.
        if (touch.matches) ended.scrollIntoView({ block: 'nearest' });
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
