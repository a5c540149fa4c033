// The browser edition end to end in Debian's headless Chromium: the page served from
// 127.0.0.1, a whole run typed with real keyboard events, the widget's rows compared with the
// golden rows the terminal tests use; the page on an emulated phone in each orientation, typed
// as a soft keyboard and the page's key bar type; the page's loading on an emulated slow link.
// The results screen and the phone's screens are saved as screenshots.
//   node web/page-test.mjs [build-web]      (after cmake --build --preset web)
// Exit status 1 when a check fails.
import { createServer } from 'node:http';
import { gzipSync } from 'node:zlib';
import { mkdir, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const source = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const build = path.resolve(process.argv[2] ?? path.join(source, 'build-web'));
const site = path.join(build, 'site');
const artefacts = path.join(build, 'artefacts');
const CHROMIUM = '/usr/bin/chromium';
// A safety net for a page that hangs; no check measures time.
const TIMEOUT_MS = 15000;
const ROWS = 25;

const LITRES_QUESTION = 'Enter number of litres used, digits only ...';
const KILOMETERS_QUESTION = 'Enter number of kilometers travelled ...';
const COST_QUESTION = 'Enter total amount paid for fuel (digits only please, e.g 14.53)';
const CONFIRMATION_QUESTION = 'Is this correct? (y or n)';
const ANOTHER_QUESTION = 'Would you like to do another calculation? (y or n)';
const FUNCTION_KEY_LINE = Array.from({ length: 10 }, (_, i) => String(i + 1).padEnd(8)).join('').trimEnd();

// The rows of a fixed screen as the screen shows them: without their trailing blanks.
async function golden(name) {
  const text = await readFile(path.join(source, 'tests', 'golden', `${name}.txt`), 'latin1');
  return text.split('\n').slice(0, -1).map((row) => row.trimEnd());
}
// A whole screen: the rows from row 1, blank below them unless `bottom` gives row 25.
function screen(rows, bottom = '') {
  const all = [...rows];
  while (all.length < ROWS - 1) all.push('');
  all.push(bottom);
  return all;
}
// A row of texts placed at their columns.
function placed(items) {
  let row = '';
  for (const [column, text] of items) row = row.padEnd(column - 1) + text;
  return row;
}

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${ok || !detail ? '' : `\n${detail}`}`);
  return ok;
}

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.ttf': 'font/ttf',
};
// The site as scripts/web.sh serves it, or compressed with gzip as most web servers send it.
const serve = (compress) => async (request, response) => {
  const wanted = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = path.join(site, path.normalize(wanted === '/' ? '/index.html' : wanted));
  if (!file.startsWith(site + path.sep)) return response.writeHead(403).end();
  try {
    let body = await readFile(file);
    const headers = { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' };
    if (compress && /gzip/.test(request.headers['accept-encoding'] ?? '')) {
      body = gzipSync(body, { level: 9 });
      headers['Content-Encoding'] = 'gzip';
    }
    response.writeHead(200, headers);
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
};
const listen = async (compress) => {
  const server = createServer(serve(compress));
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, address: `http://127.0.0.1:${server.address().port}/` };
};
const { server, address } = await listen(false);
const compressed = await listen(true);

const profile = await mkdtemp(path.join(tmpdir(), 'davururi-chromium-'));
const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
const browser = await puppeteer.launch({
  executablePath: CHROMIUM, args, headless: true, defaultViewport: { width: 900, height: 640 },
});

const shown = (page) => page.evaluate(() => window.davururi.rows().map((row) => row.trimEnd()));
const differences = (rows, expected) => rows.map((row, i) => (row === expected[i] ? null
  : `     row ${i + 1}: shown ${JSON.stringify(row)}\n            wanted ${JSON.stringify(expected[i])}`))
  .filter(Boolean).join('\n');
async function waitFor(page, test, values = [], timeout = TIMEOUT_MS) {
  try {
    await page.waitForFunction(test, { timeout, polling: 20 }, ...values);
    return true;
  } catch {
    return false;
  }
}
// Waits until the widget shows these 25 rows.
async function expectScreen(page, name, expected) {
  const ok = await waitFor(page, (rows) => {
    const now = window.davururi.rows().map((row) => row.trimEnd());
    return now.every((row, i) => row === rows[i]);
  }, [expected]);
  return check(name, ok, ok ? '' : differences(await shown(page), expected));
}
async function expectRow(page, name, row, text) {
  const ok = await waitFor(page, (r, t) => window.davururi.rows()[r - 1].trimEnd() === t, [row, text]);
  return check(name, ok, ok ? '' : `     row ${row}: shown ${JSON.stringify((await shown(page))[row - 1])}, wanted ${JSON.stringify(text)}`);
}
const cursor = (page) => page.evaluate(() => {
  const buffer = window.davururi.term.buffer.active;
  const element = document.querySelector('.xterm-rows .xterm-cursor');
  return {
    row: buffer.cursorY + 1,
    column: buffer.cursorX + 1,
    shape: element ? /xterm-cursor-(block|underline|bar)/.exec(element.className)?.[1] : 'none',
  };
});
async function expectPrompt(page, name, row, text, column, shape) {
  const ok = await waitFor(page, (r, t, c, s) => {
    const buffer = window.davururi.term.buffer.active;
    const element = document.querySelector('.xterm-rows .xterm-cursor');
    return window.davururi.rows()[r - 1].trimEnd() === t && buffer.cursorY + 1 === r &&
      buffer.cursorX + 1 === c && element !== null && element.classList.contains(`xterm-cursor-${s}`);
  }, [row, text, column, shape]);
  return check(name, ok, ok ? '' : `     row ${row}: ${JSON.stringify((await shown(page))[row - 1])}, cursor ${JSON.stringify(await cursor(page))}; wanted ${JSON.stringify(text)} at column ${column}, ${shape}`);
}

// Key presses as a keyboard gives them: a text typed, a named key, or Ctrl with a key.
async function keys(page, ...presses) {
  for (const press of presses) {
    if (press.startsWith('C-')) {
      await page.keyboard.down('Control');
      await page.keyboard.press(press.slice(2));
      await page.keyboard.up('Control');
    } else if (press.length > 1 && /^[A-Z]/.test(press)) {
      await page.keyboard.press(press);
    } else {
      await page.keyboard.type(press);
    }
  }
}
const reply = (page, text) => keys(page, text, 'Enter');

// The share of a core the page uses at rest, over a few seconds at a prompt: the page's main
// thread (Chromium's TaskDuration) and every process of the browser (their CPU time), which
// takes in the audio and the compositor. Printed, never checked: the machine is shared.
const REST_SECONDS = 5;
async function cpuAtRest(browser, page, what) {
  const pageSession = await page.createCDPSession();
  const browserSession = await browser.target().createCDPSession();
  await pageSession.send('Performance.enable');
  const taskSeconds = async () => {
    const { metrics } = await pageSession.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  const processSeconds = async () => {
    const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
    return processInfo.reduce((sum, process) => sum + process.cpuTime, 0);
  };
  const started = performance.now();
  const [task, processes] = [await taskSeconds(), await processSeconds()];
  await new Promise((resolve) => setTimeout(resolve, REST_SECONDS * 1000));
  const [taskAfter, processesAfter] = [await taskSeconds(), await processSeconds()];
  const seconds = (performance.now() - started) / 1000;
  await pageSession.detach();
  await browserSession.detach();
  const percent = (value) => `${(value / seconds * 100).toFixed(2)} %`;
  console.log(`cpu  ${what}: main thread ${percent(taskAfter - task)} of a core, all of the browser ${percent(processesAfter - processes)} (${REST_SECONDS} s)`);
}

const LITRES_PROMPT_ROW = 2;
const CONFIRMATION_PROMPT_ROW = 17;
const ANOTHER_PROMPT_ROW = 22;
const BOTTOM_ROW = 25;
const UNDERLINE = 'underline';  // overwrite mode
const BLOCK = 'block';  // insert mode: the widget has no lower half block

// The echo block of an entry: the three replies, the values through their pictures and the
// confirmation question.
const echoScreen = (litres, kilometers, cost, [l, k, c]) => screen([
  LITRES_QUESTION, `? ${litres}`, '', KILOMETERS_QUESTION, `? ${kilometers}`, '', COST_QUESTION,
  `? ${cost}`, 'You have entered:', '', '',
  placed([[1, 'Litres = '], [20, l]]), placed([[1, 'Kilometers = '], [20, k]]),
  placed([[1, 'Cost ='], [20, c]]), '', CONFIRMATION_QUESTION, '?',
]);

// The page on a phone: touch emulation (a coarse pointer) at a phone's size. Text comes as a soft
// keyboard gives it (Input.insertText, and Enter as a key), the other keys from the page's key
// bar, tapped. A whole cycle, its results compared with the golden rows and saved as a
// screenshot, then a soft keyboard's worth of height taken away, and a break.
// Each key of the bar: its button's data-key and the real key.
const KEY_BAR = {
  Esc: ['Escape', 'Escape'], Ins: ['Insert', 'Insert'], Del: ['Delete', 'Delete'],
  Left: ['Left', 'ArrowLeft'], Right: ['Right', 'ArrowRight'], Home: ['Home', 'Home'],
  End: ['End', 'End'], Tab: ['Tab', 'Tab'], 'Ctrl-C': ['Break', 'C-c'],
};
const SOFT_KEYBOARD_HEIGHT = { portrait: 340, landscape: 190 };
async function phone(name, width, height, results, broken) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(`${address}?no-pauses`, { waitUntil: 'load' });
  await expectPrompt(page, `${name}: the first question and its prompt`, LITRES_PROMPT_ROW, '?', 3, UNDERLINE);
  const session = await page.createCDPSession();
  const type = (text) => session.send('Input.insertText', { text });
  const enter = () => page.keyboard.press('Enter');
  const tap = (label) => page.tap(`#keybar button[data-key="${KEY_BAR[label][0]}"]`);
  const layout = () => page.evaluate(() => {
    const rect = (element) => { const r = element.getBoundingClientRect(); return { top: r.top, bottom: r.bottom, left: r.left, right: r.right }; };
    const screenElement = document.querySelector('.xterm-screen');
    const rowHeight = screenElement.offsetHeight / 25;
    const cursorTop = screenElement.getBoundingClientRect().top + window.davururi.term.buffer.active.cursorY * rowHeight;
    return {
      coarse: matchMedia('(pointer: coarse)').matches, layoutWidth: document.documentElement.clientWidth,
      viewHeight: window.visualViewport.height, fontSize: window.davururi.term.options.fontSize,
      screen: rect(screenElement), keybar: rect(document.getElementById('keybar')),
      cursor: { top: cursorTop, bottom: cursorTop + rowHeight },
      keybarShown: getComputedStyle(document.getElementById('keybar')).display !== 'none',
      turnShown: !document.getElementById('turn').hidden,
      focused: document.activeElement === window.davururi.term.textarea,
    };
  });
  const portrait = height > width;
  let at = await layout();
  check(`${name}: a coarse pointer, the page laid out at the phone's width, the key bar shown`,
    at.coarse && at.layoutWidth === width && at.keybarShown, JSON.stringify(at));
  check(`${name}: the 80 columns within the width, ${portrait ? 'filling it' : 'the 25 rows above the key bar'}`,
    at.screen.left >= 0 && at.screen.right <= width && (portrait ? at.screen.right - at.screen.left > 0.9 * width
      : at.screen.top >= 0 && at.screen.bottom <= at.keybar.top), JSON.stringify(at));
  check(`${name}: ${portrait ? 'a line suggests landscape' : 'no line about landscape'}`, at.turnShown === portrait);

  await page.tap('.xterm-screen');
  check(`${name}: a tap on the screen gives the widget the focus`, (await layout()).focused);
  // Esc clears a reply; Left, Ins and a digit insert before the last one; Home, Right and Del
  // delete one.
  const steps = [
    [['12'], '? 12', 5, UNDERLINE], [['Esc'], '?', 3, UNDERLINE], [['2'], '? 2', 4, UNDERLINE],
    [['Enter'], '?', 3, UNDERLINE],
    [['0', 'Left'], '? 0', 3, UNDERLINE], [['Ins', '1'], '? 10', 4, BLOCK], [['End'], '? 10', 5, BLOCK],
    [['Enter'], '?', 3, UNDERLINE],
    [['34', 'Home'], '? 34', 3, UNDERLINE], [['Right', 'Del'], '? 3', 4, UNDERLINE],
  ];
  const rows = [LITRES_PROMPT_ROW, LITRES_PROMPT_ROW, LITRES_PROMPT_ROW, 5, 5, 5, 5, 8, 8, 8];
  for (const [i, [presses, text, column, shape]] of steps.entries()) {
    for (const press of presses) {
      if (press === 'Enter') await enter();
      else if (press in KEY_BAR) await tap(press);
      else await type(press);
    }
    if (!await expectPrompt(page, `${name}: ${presses.join(' ')}`, rows[i], text, column, shape)) break;
  }
  check(`${name}: the key bar leaves the focus in the widget (the soft keyboard stays up)`, (await layout()).focused);
  await enter();
  await expectScreen(page, `${name}: the echo block of 2, 10, 3`, echoScreen('2', '10', '3', ['  2.00', ' 10.00', '$ 3.00']));
  await type('y');
  await enter();
  if (await expectScreen(page, `${name}: the results equal the golden rows`, results)) {
    await expectPrompt(page, `${name}: the another-calculation prompt`, ANOTHER_PROMPT_ROW, '?', 3, UNDERLINE);
    at = await layout();
    check(`${name}: the prompt in view above the key bar`, at.cursor.top >= -0.5 && at.cursor.bottom <= at.keybar.top + 0.5, JSON.stringify(at));
    await mkdir(artefacts, { recursive: true });
    await page.screenshot({ path: path.join(artefacts, `phone-${name}.png`) });
  }
  // A soft keyboard takes height: the text keeps its size, the key bar and the prompt stay in view.
  const before = at.fontSize;
  await page.setViewport({ width, height: height - SOFT_KEYBOARD_HEIGHT[name], deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const inView = await waitFor(page, () => {
    const bar = document.getElementById('keybar').getBoundingClientRect();
    const screenElement = document.querySelector('.xterm-screen');
    const rowHeight = screenElement.offsetHeight / 25;
    const cursorTop = screenElement.getBoundingClientRect().top + window.davururi.term.buffer.active.cursorY * rowHeight;
    return bar.bottom <= window.visualViewport.height + 1 && bar.top > 0 && cursorTop >= -0.5 && cursorTop + rowHeight <= bar.top + 0.5;
  });
  at = await layout();
  check(`${name}: with a soft keyboard's height gone, the key bar and the prompt in view, the text as large`,
    inView && at.fontSize === before, `font ${before} px before, ${JSON.stringify(at)}`);
  await type('n');
  await tap('Ctrl-C');
  await expectScreen(page, `${name}: Ctrl-C on the key bar: *Break* and Hit any key`, broken);

  // Each key of the bar sends what the real key sends: compared once the run is over, when the
  // keys reach the widget only.
  await page.evaluate(() => { window.sent = []; window.davururi.term.onData((data) => window.sent.push(data)); });
  let ended = false;
  for (let i = 0; i < 50 && !ended; i++) {
    await type('x');
    ended = await waitFor(page, () => !document.getElementById('ended').hidden, [], 100);
  }
  check(`${name}: a key after the break ends the run, the new run offered in view above the key bar`, ended &&
    await waitFor(page, () => {
      const button = document.getElementById('again').getBoundingClientRect();
      return button.top >= 0 && button.bottom <= document.getElementById('keybar').getBoundingClientRect().top;
    }));
  if (name === 'landscape') {
    const differ = [];
    for (const [label, [, key]] of Object.entries(KEY_BAR)) {
      await page.evaluate(() => { window.davururi.term.focus(); window.sent = []; });
      await keys(page, key);
      const real = await page.evaluate(() => window.sent.join(''));
      await page.evaluate(() => { window.sent = []; });
      await tap(label);
      const tapped = await page.evaluate(() => window.sent.join(''));
      if (real === '' || real !== tapped) differ.push(`${label}: key ${JSON.stringify(real)}, bar ${JSON.stringify(tapped)}`);
    }
    check('each key of the bar sends the real key\'s bytes', differ.length === 0, differ.join('\n'));
  }
  check(`${name}: no errors on the page`, problems.length === 0, problems.join('\n'));
  await page.close();
}

// The page's loading on an emulated 10 Mbit/s link with 40 ms of latency, from a fresh cache:
// each file fetched once, the module and the font beside the scripts (the page preloads them)
// rather than after them; the bytes transferred and the time to the first prompt are printed,
// never checked (the machine is shared).
const LINK = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
async function loading(what, siteAddress) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', { cacheDisabled: true });
  await session.send('Network.emulateNetworkConditions', LINK);
  const requests = new Map();
  let start = null;
  session.on('Network.requestWillBeSent', (event) => {
    start ??= event.timestamp;
    requests.set(event.requestId, { file: new URL(event.request.url).pathname.slice(1) || 'index.html', sent: event.timestamp });
  });
  session.on('Network.loadingFinished', (event) => {
    const request = requests.get(event.requestId);
    if (request) Object.assign(request, { finished: event.timestamp, bytes: event.encodedDataLength });
  });
  await page.goto(`${siteAddress}?no-pauses`);
  const prompted = await page.waitForFunction(() => {
    const buffer = window.davururi?.term.buffer.active;
    return buffer && window.davururi.rows()[1].trimEnd() === '?' && buffer.cursorY === 1 && performance.now();
  }, { timeout: TIMEOUT_MS, polling: 'raf' }).then((handle) => handle.jsonValue()).catch(() => null);
  await context.close();
  const all = [...requests.values()];
  const files = all.map((r) => r.file);
  check(`${what}: each file fetched once`, files.length === new Set(files).size, files.join(' '));
  const script = all.find((r) => r.file === 'xterm/xterm.js');
  const early = ['davururi.wasm', 'DejaVuSansMono-cp437.ttf'].every((file) => {
    const request = all.find((r) => r.file === file);
    return request && script?.finished !== undefined && request.sent < script.finished;
  });
  check(`${what}: the module and the font fetched beside the widget's script`, early,
    all.map((r) => `${r.file} ${((r.sent - start) * 1000).toFixed(0)}-${((r.finished - start) * 1000).toFixed(0)} ms`).join(', '));
  const kilobytes = (bytes) => `${(bytes / 1000).toFixed(1)} KB`;
  const total = all.reduce((sum, r) => sum + (r.bytes ?? 0), 0);
  console.log(`load ${what}: ${kilobytes(total)} transferred (${all.map((r) => `${r.file} ${kilobytes(r.bytes ?? 0)}`).join(', ')}); ` +
    `the first prompt at ${prompted === null ? 'never' : `${prompted.toFixed(0)} ms`}`);
}

try {
  const results = screen([...await golden('results-2-10-3'), '?']);
  const notice = screen(await golden('notice'));

  // Opened from disk, the page only explains itself and says how to open it: no dead screen, no
  // buttons, no switch.
  const fromDisk = await browser.newPage();
  await fromDisk.goto(pathToFileURL(path.join(site, 'index.html')).href);
  const fallback = await fromDisk.$eval('#fallback', (e) => (e.hidden ? '' : e.textContent));
  check('opened from disk: the fallback text says it is not supported', /not supported/.test(fallback), fallback);
  const shownFromDisk = await fromDisk.evaluate(() => ['#about', '#terminal', '#controls', '#keybar', '#reader', 'button']
    .filter((selector) => [...document.querySelectorAll(selector)].some((e) => e.getClientRects().length > 0)));
  check('opened from disk: the explanation alone shows', JSON.stringify(shownFromDisk) === '["#about"]', JSON.stringify(shownFromDisk));
  await fromDisk.close();

  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') problems.push(message.text()); });
  await page.goto(`${address}?no-pauses`, { waitUntil: 'load' });
  await expectPrompt(page, 'the first question and its prompt', LITRES_PROMPT_ROW, '?', 3, UNDERLINE);
  check('a fixed 25x80 widget with the page\'s own font, the fallback text hidden', await page.evaluate(() =>
    window.davururi.term.rows === 25 && window.davururi.term.cols === 80 &&
    document.fonts.check('16px "DejaVu Sans Mono"') && document.getElementById('fallback').hidden));

  check('on a desktop: the text at 16 px, no key bar, no line about landscape', await page.evaluate(() =>
    window.davururi.term.options.fontSize === 16 && getComputedStyle(document.getElementById('keybar')).display === 'none' &&
    document.getElementById('turn').hidden));
  check('the page says what it is: a sentence, the keys folded away, the no-pauses parameter', await page.evaluate(() => {
    const about = document.getElementById('about');
    return /fuel economy/.test(about.querySelector('p').textContent) && !about.querySelector('details').open &&
      /Ctrl-C/.test(about.querySelector('details').textContent) && about.textContent.includes('?no-pauses');
  }));
  check('the widget in the console\'s normal colours, light grey on black', await page.evaluate(() => {
    const rows = getComputedStyle(document.querySelector('.xterm-rows'));
    const screen = getComputedStyle(document.querySelector('.xterm-viewport'));
    return rows.color === 'rgb(170, 170, 170)' && screen.backgroundColor === 'rgb(0, 0, 0)';
  }));
  check('the widget\'s source map is served beside its script', await page.evaluate(async () =>
    (await fetch('xterm/xterm.js.map')).ok));

  // The cursor blinks, as the program asks, by a class the page switches twice a second, and
  // only while the widget has the focus; the widget's animation, drawn every frame, is off.
  const BLINK_WATCH_MS = 1200;  // more than two phases of the blink
  const blinkSwitches = () => page.evaluate(async (watch) => {
    const box = document.getElementById('terminal');
    const first = box.classList.contains('cursor-off');
    const start = performance.now();
    while (performance.now() - start < watch) {
      await new Promise((resolve) => setTimeout(resolve, 50));
      if (box.classList.contains('cursor-off') !== first) return true;
    }
    return false;
  }, BLINK_WATCH_MS);
  check('the program\'s blinking cursor, without the widget\'s animation', await page.evaluate(() => {
    const element = document.querySelector('.xterm-rows .xterm-cursor');
    return element.classList.contains('xterm-cursor-blink') && getComputedStyle(element).animationName === 'none';
  }));
  check('focused, the cursor blinks', await blinkSwitches());
  await cpuAtRest(browser, page, 'at the first prompt, focused, before any key');
  await page.evaluate(() => window.davururi.term.blur());
  check('unfocused, no cursor and no blink', !await blinkSwitches() &&
    await page.evaluate(() => document.querySelector('.xterm-rows .xterm-cursor-underline, .xterm-rows .xterm-cursor-block') === null));
  await cpuAtRest(browser, page, 'at the first prompt, unfocused, before any key');
  await page.evaluate(() => window.davururi.term.focus());

  // A reply that does not convert is asked again.
  await reply(page, '12abc');
  await expectScreen(page, 'a failed reply: Redo from start', screen([LITRES_QUESTION, '? 12abc', '', 'Redo from start', '?']));

  // Editing keys, overwrite and insert mode, each step seen through before the next (a lone
  // Esc is told from a key's sequence by the time after it).
  const promptRow = 5;
  const editing = [
    [['12'], '? 12', 5, UNDERLINE],
    [['Home', '4'], '? 42', 4, UNDERLINE],
    [['End', 'ArrowLeft', 'Insert', '7'], '? 472', 5, BLOCK],
    [['Escape'], '?', 3, UNDERLINE],
    [['25', 'C-ArrowLeft'], '? 25', 3, UNDERLINE],
    [['Delete'], '? 5', 3, UNDERLINE],
    [['End', '.75', 'C-ArrowLeft'], '? 5.75', 5, UNDERLINE],
    [['Insert', '2'], '? 5.275', 6, BLOCK],
    [['Backspace'], '? 5.75', 5, BLOCK],
    [['2'], '? 5.275', 6, BLOCK],
  ];
  for (const [presses, text, column, shape] of editing) {
    await keys(page, ...presses);
    if (!await expectPrompt(page, `editing ${presses.join(' ')}`, promptRow, text, column, shape)) break;
  }
  check('keys make no audio context', await page.evaluate(() => window.davururi.audio() === null));
  const bellsBefore = await page.evaluate(() => window.davururi.bells);
  await keys(page, 'ArrowUp');
  check('Up beeps: the bell reaches the page as an event',
    await waitFor(page, (n) => window.davururi.bells === n + 1, [bellsBefore]));
  check('the bell makes the audio context, suspended after its tone', await waitFor(page, () => {
    window.bellAudio = window.davururi.audio();
    return window.bellAudio !== null && window.bellAudio.state === 'suspended';
  }));
  // Ctrl-2 and Ctrl-minus, as xterm sends them: NUL and the unit separator, which beep.
  await page.evaluate(() => {
    window.sent = [];
    window.davururi.term.onData((data) => window.sent.push(data));
  });
  for (const [key, byte] of [['2', '\x00'], ['Minus', '\x1f']]) {
    const bells = await page.evaluate(() => window.davururi.bells);
    await keys(page, `C-${key}`);
    check(`Ctrl-${key} reaches the program as ${JSON.stringify(byte)} and beeps`,
      await waitFor(page, (n) => window.davururi.bells === n + 1, [bells]) &&
      await page.evaluate((b) => window.sent.join('') === b, byte));
    await page.evaluate(() => { window.sent = []; });
  }
  await expectPrompt(page, 'the reply unchanged by them', promptRow, '? 5.275', 6, BLOCK);
  await cpuAtRest(browser, page, 'at a prompt, focused, after keys and bells');
  await page.evaluate(() => window.davururi.term.blur());
  await cpuAtRest(browser, page, 'at a prompt, unfocused, after keys and bells');
  await page.evaluate(() => window.davururi.term.focus());
  await keys(page, 'Enter');
  await reply(page, '100');
  await reply(page, '14.53');
  // The failed reply's rows stay above the accepted one.
  const echoAfterRedo = screen([LITRES_QUESTION, '? 12abc', '', 'Redo from start', '? 5.275', '',
    KILOMETERS_QUESTION, '? 100', '', COST_QUESTION, '? 14.53', 'You have entered:', '', '',
    placed([[1, 'Litres = '], [20, '  5.28']]), placed([[1, 'Kilometers = '], [20, '100.00']]),
    placed([[1, 'Cost ='], [20, '$14.53']]), '', CONFIRMATION_QUESTION, '?']);
  await expectScreen(page, 'the echo block', echoAfterRedo);

  // Declined: the entry screen again.
  await reply(page, 'n');
  await expectPrompt(page, 'a declined confirmation asks again', LITRES_PROMPT_ROW, '?', 3, UNDERLINE);
  await expectScreen(page, 'the entry screen again', screen([LITRES_QUESTION, '?']));

  // Ctrl-T through the page's button and through the key.
  await page.click('button[data-bytes="14"]');
  await expectRow(page, 'Ctrl-T button: the function-key line on row 25', BOTTOM_ROW, FUNCTION_KEY_LINE);
  await keys(page, 'C-t');
  await expectRow(page, 'Ctrl-T key: row 25 blank again', BOTTOM_ROW, '');
  await expectPrompt(page, 'the cursor is back at the reply', LITRES_PROMPT_ROW, '?', 3, UNDERLINE);

  // First calculation: the results screen, saved as the artefact.
  await reply(page, '2');
  await reply(page, '10');
  await reply(page, '3');
  await expectScreen(page, 'echo block of 2, 10, 3', echoScreen('2', '10', '3', ['  2.00', ' 10.00', '$ 3.00']));
  await reply(page, 'y');
  if (await expectScreen(page, 'results of 2, 10, 3 equal the golden rows', results)) {
    await expectPrompt(page, 'the another-calculation prompt', ANOTHER_PROMPT_ROW, '?', 3, UNDERLINE);
    await mkdir(artefacts, { recursive: true });
    await page.screenshot({ path: path.join(artefacts, 'results.png'), fullPage: true });
  }

  // Second cycle, ended by a break.
  await reply(page, 'y');
  await expectScreen(page, 'another calculation: the entry screen', screen([LITRES_QUESTION, '?']));
  await reply(page, '2');
  await reply(page, '10');
  await reply(page, '3');
  await reply(page, 'y');
  await expectScreen(page, 'the second cycle\'s results', results);
  await keys(page, 'n');
  await expectRow(page, 'the answer typed', ANOTHER_PROMPT_ROW, '? n');
  await keys(page, 'C-c');
  const broken = [...results];
  broken[ANOTHER_PROMPT_ROW - 1] = '? n*Break*';
  broken[ANOTHER_PROMPT_ROW] = 'Hit any key to return to system';
  await expectScreen(page, 'Ctrl-C: *Break* and Hit any key', broken);
  check('the run is not over before the key', await page.evaluate(() =>
    window.davururi.running() && document.getElementById('ended').hidden));
  // Keys within the short delay after the message are discarded: a key each moment until the
  // run ends.
  let ended = false;
  for (let i = 0; i < 50 && !ended; i++) {
    await keys(page, 'x');
    ended = await waitFor(page, () => !document.getElementById('ended').hidden, [], 100);
  }
  check('a key after the break ends the run and the page offers a new run',
    ended && await page.$eval('#ended', (e) => e.textContent.includes('The run has ended')));
  await expectScreen(page, 'the screen stays as the run left it', broken);

  // A new run in a fresh module instance, ended by the farewell.
  await page.click('#again');
  await expectScreen(page, 'a new run starts from a fresh screen', screen([LITRES_QUESTION, '?']));
  check('a second module instance', await page.evaluate(() => window.davururi.runs === 2));
  for (const text of ['2', '10', '3', 'y', 'n']) await reply(page, text);
  await expectScreen(page, 'the farewell notice', notice);
  check('the page says the run ended', await waitFor(page, () => !document.getElementById('ended').hidden));
  check('the end of the run closes the audio context', await page.evaluate(() =>
    window.bellAudio.state === 'closed' && window.davururi.audio() === null));

  await page.click('#reader');
  check('the screen-reader switch turns on the widget\'s screen-reader mode', await page.evaluate(() =>
    window.davururi.term.options.screenReaderMode === true && !!document.querySelector('.xterm-accessibility-tree')));
  check('the widget\'s own live region, which stops after 20 lines, is hidden', await page.evaluate(() =>
    getComputedStyle(document.querySelector('.xterm-accessibility .live-region')).display === 'none'));

  // With the screen reader on, a whole run: every line of a cycle is announced, once, to the
  // last figure and the question after it.
  await page.evaluate(() => {
    window.heard = [];
    new MutationObserver((changes) => {
      for (const change of changes) for (const node of change.addedNodes) window.heard.push(node.textContent);
    }).observe(document.getElementById('announcements'), { childList: true });
  });
  await page.click('#again');
  await expectPrompt(page, 'screen reader: the first question', LITRES_PROMPT_ROW, '?', 3, UNDERLINE);
  for (const text of ['2', '10', '3', 'y']) await reply(page, text);
  await expectPrompt(page, 'screen reader: the another-calculation prompt', ANOTHER_PROMPT_ROW, '?', 3, UNDERLINE);
  // Each prompt is announced as it is shown, before the reply: the screen reader speaks the
  // keys typed, and the echo is not announced again.
  const lines = (rows) => rows.map((row) => row.trim()).filter((row) => row !== '');
  const cycle = [LITRES_QUESTION, '?', KILOMETERS_QUESTION, '?', COST_QUESTION, '?',
    ...lines(echoScreen('2', '10', '3', ['  2.00', ' 10.00', '$ 3.00']).slice(8)), ...lines(results)];
  const heard = await waitFor(page, (n) => window.heard.length >= n, [cycle.length]) &&
    await page.evaluate(() => window.heard);
  check('screen reader: every line of the cycle announced once, in order', heard &&
    JSON.stringify(heard.slice(-cycle.length)) === JSON.stringify(cycle),
  `     heard  ${JSON.stringify(heard && heard.slice(-cycle.length - 3))}\n     wanted ${JSON.stringify(cycle)}`);
  // A desktop window narrower than the screen at 16 px: the text shrinks to the width, and grows
  // back with the window.
  await page.setViewport({ width: 600, height: 640 });
  const narrowed = await waitFor(page, () => {
    const right = document.querySelector('.xterm-screen').getBoundingClientRect().right;
    return window.davururi.term.options.fontSize < 16 && right <= document.body.getBoundingClientRect().right;
  });
  await page.setViewport({ width: 900, height: 640 });
  check('a narrower desktop window: the text shrinks to the width, and grows back', narrowed &&
    await waitFor(page, () => window.davururi.term.options.fontSize === 16));
  check('no errors on the page', problems.length === 0, problems.join('\n'));

  await loading('10 Mbit/s, 40 ms, served as web.sh serves', address);
  await loading('10 Mbit/s, 40 ms, compressed with gzip', compressed.address);
  await phone('portrait', 390, 844, results, broken);
  await phone('landscape', 844, 390, results, broken);

  // The one check with the pauses: the held screens, each in its turn.
  const paused = await browser.newPage();
  await paused.goto(address, { waitUntil: 'load' });
  await expectScreen(paused, 'with pauses: the title screen', screen(await golden('title')));
  await expectScreen(paused, 'with pauses: the introduction', screen(await golden('intro')));
  await expectScreen(paused, 'with pauses: the feedback notice', notice);
  await expectPrompt(paused, 'with pauses: then the first question', LITRES_PROMPT_ROW, '?', 3, UNDERLINE);
  await paused.close();
} catch (error) {
  check('no exception in the test', false, error.stack);
} finally {
  await browser.close();
  server.close();
  compressed.server.close();
  await rm(profile, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed; the results screen is in ${path.join(artefacts, 'results.png')}`);
process.exit(failed ? 1 : 0);
