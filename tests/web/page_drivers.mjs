// One page of a real browser, the same for the three engines the page is tested in: Chromium through
// its DevTools protocol, Firefox ESR through WebDriver BiDi, WebKit (WebKitGTK's MiniBrowser, Safari's
// engine) through classic WebDriver. Node's own WebSocket and fetch, no package.
//
// launch(name, languages) gives { openPage(), close() }, the browser asking pages for the languages
// given, most wanted first (navigator.languages; English when none are given); openPage() gives a page:
//   browser             'chromium', 'firefox' or 'webkit'
//   evaluate(expr)      the value of a JavaScript expression in the page (promises awaited), as JSON
//                       gives it; a fault of the expression fails with its message
//   navigate(url), reload()   return once the new document is there (not necessarily loaded)
//   mouse(actions)      [kind, x, y] steps in page coordinates: 'move', 'down', 'up' of the left button
//   touch               null where the driver has no touch; else touch([kind, x, y]...) with 'start', 'end'
//   keyPress(name, code, keyCode, modifiers)   a key pressed and released; name as KeyboardEvent.key,
//                       modifiers a list of 'Control', 'Shift', 'Alt', 'Meta'
//   screenshot()        the viewport as PNG bytes
//   close()             closes this page (a tab); the browser goes on
//   errors, warnings, logs   the page's console since it was opened: errors and uncaught exceptions,
//                       warnings, plain lines
//   send(method, params)      Chromium only: a DevTools command for this page
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export class Failure extends Error {}
// What a failure says when WebKit's web process crashed under the test.
export const crashed = "WebKit's web process crashed";
export function fail(why) { throw new Failure(why); }

// The viewport every page gets: room for the game at scale 2.
const viewport = { width: 800, height: 800 };

// Each browser's program; an environment variable of the same name overrides it.
const programs = {
  CHROMIUM: 'chromium',
  FIREFOX: 'firefox-esr',
  WEBKIT_DRIVER: 'WebKitWebDriver',
  MINIBROWSER: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
};
export function program(name) { return process.env[name] || programs[name]; }

export async function launch(name, languages = ['en-US', 'en']) {
  if (name === 'chromium') return launchChromium(languages);
  if (name === 'firefox') return launchFirefox(languages);
  if (name === 'webkit') return launchWebKit(languages);
  fail(`no driver for the browser "${name}"`);
}

// A program started with a fresh profile; resolves with the first match of `ready` in its standard error.
function start(command, args, ready, what) {
  const child = spawn(command, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  const found = new Promise((done, refuse) => {
    let text = '';
    const timer = setTimeout(() => refuse(new Failure(`${what} did not start within 30 s:\n${text}`)), 30000);
    child.stderr.on('data', chunk => {
      text += chunk;
      const match = ready.exec(text);
      if (match) { clearTimeout(timer); done(match[1]); }
    });
    child.on('error', error => { clearTimeout(timer); refuse(new Failure(`${what}: ${error.message}`)); });
    child.on('exit', code => { clearTimeout(timer); refuse(new Failure(`${what} ended at start (status ${code}):\n${text}`)); });
  });
  return { child, found };
}

// Ends a program and then removes its profile, once it has stopped writing there.
async function stop(child, profile) {
  if (child.exitCode === null && child.signalCode === null) {
    const ended = new Promise(done => child.once('exit', done));
    child.kill();
    await ended;
  }
  try {
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  } catch {
    // A browser's helpers may still write to it; page_test.sh's scratch folder goes anyway.
  }
}

// A WebSocket with numbered commands and their answers, and the events between them.
async function connect(url, what) {
  const socket = new WebSocket(url);
  await new Promise((done, refuse) => {
    socket.onopen = done;
    socket.onerror = () => refuse(new Failure(`no ${what} connection at ${url}`));
  });
  let next = 1;
  const waiting = new Map();
  const listeners = [];
  socket.onmessage = event => {
    const message = JSON.parse(event.data);
    if (message.id !== undefined && waiting.has(message.id)) {
      const { done, refuse, method } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) refuse(new Failure(`${method}: ${message.error.message ?? message.message ?? message.error}`));
      else done(message.result);
    } else if (message.method) {
      for (const listener of listeners) listener(message);
    }
  };
  const send = (method, params = {}, extra = {}) => new Promise((done, refuse) => {
    const id = next++;
    waiting.set(id, { done, refuse, method });
    socket.send(JSON.stringify({ id, method, params, ...extra }));
  });
  return { socket, send, listeners };
}

// Returns the value of `expression` as JSON text, so every driver hands back plain values.
function asJson(expression) {
  return `(async () => { const value = await (${expression}); return value === undefined ? 'null' : JSON.stringify(value); })()`;
}

// 1. Chromium, through the DevTools protocol; the languages as its command line gives them.
async function launchChromium(languages) {
  const profile = mkdtempSync(join(tmpdir(), 'olvendra-chromium-'));
  const { child, found } = start(program('CHROMIUM'), [
    `--lang=${languages[0]}`, `--accept-lang=${languages.join(',')}`,
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank'], /DevTools listening on (ws:\/\/\S+)/, 'Chromium');
  const connection = await found.catch(async error => { await stop(child, profile); throw error; });
  const { socket, send, listeners } = await connect(connection, 'DevTools');
  async function openPage() {
    const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
    const page = chromiumPage((method, params = {}) => send(method, params, { sessionId }));
    listeners.push(message => { if (message.sessionId === sessionId) page.listen(message); });
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Page.enable');
    await page.send('Emulation.setDeviceMetricsOverride', { ...viewport, deviceScaleFactor: 1, mobile: false });
    page.close = () => send('Target.closeTarget', { targetId });
    return page;
  }
  const close = async () => { socket.close(); await stop(child, profile); };
  return { openPage, close };
}

// The DevTools protocol's modifier bits and the page's console as it reports it.
const chromiumModifiers = { Alt: 1, Control: 2, Meta: 4, Shift: 8 };
function chromiumPage(send) {
  const page = { browser: 'chromium', send, errors: [], warnings: [], logs: [] };
  page.listen = message => {
    const p = message.params;
    const text = () => p.args.map(a => a.value ?? a.description).join(' ');
    if (message.method === 'Runtime.consoleAPICalled') {
      if (p.type === 'log') page.logs.push(text());
      if (p.type === 'warning') page.warnings.push(text());
      if (['error', 'assert'].includes(p.type)) page.errors.push(`console.${p.type}: ${text()}`);
    }
    if (message.method === 'Runtime.exceptionThrown')
      page.errors.push(`exception: ${p.exceptionDetails.exception?.description ?? p.exceptionDetails.text}`);
    if (message.method === 'Log.entryAdded' && p.entry.level === 'error') page.errors.push(`log: ${p.entry.text}`);
  };
  page.evaluate = async expression => {
    const reply = await send('Runtime.evaluate', { expression: asJson(expression), returnByValue: true, awaitPromise: true });
    if (reply.exceptionDetails) fail(`${expression}: ${reply.exceptionDetails.exception?.description ?? reply.exceptionDetails.text}`);
    return JSON.parse(reply.result.value);
  };
  page.navigate = url => send('Page.navigate', { url });
  page.reload = () => send('Page.reload');
  page.mouse = async steps => {
    const types = { move: 'mouseMoved', down: 'mousePressed', up: 'mouseReleased' };
    for (const [kind, x, y] of steps) {
      const button = kind === 'move' ? {} : { button: 'left', buttons: kind === 'down' ? 1 : 0, clickCount: 1 };
      await send('Input.dispatchMouseEvent', { type: types[kind], x, y, ...button });
    }
  };
  page.touch = async steps => {
    for (const [kind, x, y] of steps) {
      await send('Input.dispatchTouchEvent',
        kind === 'start' ? { type: 'touchStart', touchPoints: [{ x, y }] } : { type: 'touchEnd', touchPoints: [] });
    }
  };
  page.keyPress = async (name, code, keyCode, modifiers = []) => {
    const bits = modifiers.reduce((sum, m) => sum | chromiumModifiers[m], 0);
    const event = { key: name, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, modifiers: bits };
    await send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...event });
    await send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
  };
  page.screenshot = async () => Buffer.from((await send('Page.captureScreenshot', { format: 'png' })).data, 'base64');
  return page;
}

// The WebDriver names of the keys the tests press (the WebDriver standard's table of keys); a
// printable key is its own character.
const webDriverKeys = {
  Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
  Escape: '\uE00C', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  Meta: '\uE03D', F5: '\uE035', F11: '\uE03B', F12: '\uE03C',
};
function webDriverKey(name) {
  if (webDriverKeys[name]) return webDriverKeys[name];
  if ([...name].length !== 1) fail(`no WebDriver name for the key ${name}`);
  return name;
}
// The actions of a key pressed and released with modifiers, for both kinds of WebDriver.
function keyActions(name, modifiers) {
  const held = modifiers.map(webDriverKey);
  const value = webDriverKey(name);
  return [{
    type: 'key', id: 'keyboard', actions: [
      ...held.map(m => ({ type: 'keyDown', value: m })), { type: 'keyDown', value }, { type: 'keyUp', value },
      ...held.reverse().map(m => ({ type: 'keyUp', value: m }))],
  }];
}
// A move to where the pointer already is makes no event in a WebDriver browser (the DevTools protocol
// makes one): such a move goes by the next pixel first, so that the page sees the pointer arrive.
function pointerActions(steps, pointerType, last) {
  const actions = [];
  const moveTo = (x, y) => {
    [x, y] = [Math.floor(x), Math.floor(y)];
    if (last.x === x && last.y === y) actions.push({ type: 'pointerMove', x: x + 1, y, origin: 'viewport' });
    actions.push({ type: 'pointerMove', x, y, origin: 'viewport' });
    [last.x, last.y] = [x, y];
  };
  for (const [kind, x, y] of steps) {
    if (kind === 'move' || kind === 'start') moveTo(x, y);
    if (kind === 'down' || kind === 'start') actions.push({ type: 'pointerDown', button: 0 });
    if (kind === 'up' || kind === 'end') actions.push({ type: 'pointerUp', button: 0 });
  }
  return [{ type: 'pointer', id: pointerType, parameters: { pointerType }, actions }];
}

// 2. Firefox ESR, through WebDriver BiDi; the languages as a preference of its profile.
async function launchFirefox(languages) {
  const profile = mkdtempSync(join(tmpdir(), 'olvendra-firefox-'));
  writeFileSync(join(profile, 'user.js'), `user_pref("intl.accept_languages", "${languages.join(',')}");\n`);
  const { child, found } = start(program('FIREFOX'), ['--headless', '--remote-debugging-port=0', '--profile', profile, 'about:blank'],
    /WebDriver BiDi listening on (ws:\/\/\S+)/, 'Firefox');
  const address = await found.catch(async error => { await stop(child, profile); throw error; });
  const { socket, send, listeners } = await connect(`${address}/session`, 'WebDriver BiDi');
  await send('session.new', { capabilities: { alwaysMatch: { acceptInsecureCerts: false } } });
  await send('session.subscribe', { events: ['log.entryAdded'] });
  async function openPage() {
    const { context } = await send('browsingContext.create', { type: 'tab' });
    await send('browsingContext.setViewport', { context, viewport, devicePixelRatio: 1 });
    const page = { browser: 'firefox', errors: [], warnings: [], logs: [] };
    listeners.push(message => {
      const p = message.params;
      if (message.method !== 'log.entryAdded' || p.source?.context !== context) return;
      if (p.level === 'error') page.errors.push(`${p.type === 'javascript' ? 'exception' : 'console.error'}: ${p.text}`);
      else if (p.level === 'warn') page.warnings.push(p.text);
      else if (p.type === 'console' && p.method === 'log') page.logs.push(p.text);
    });
    page.evaluate = async expression => {
      const reply = await send('script.evaluate',
        { expression: asJson(expression), target: { context }, awaitPromise: true, resultOwnership: 'none' });
      if (reply.type === 'exception') fail(`${expression}: ${reply.exceptionDetails.text}`);
      return JSON.parse(reply.result.value);
    };
    page.navigate = url => send('browsingContext.navigate', { context, url, wait: 'interactive' });
    page.reload = () => send('browsingContext.reload', { context, wait: 'interactive' });
    const mouseAt = {};
    const fingerAt = {};
    page.mouse = steps => send('input.performActions', { context, actions: pointerActions(steps, 'mouse', mouseAt) });
    page.touch = steps => send('input.performActions', { context, actions: pointerActions(steps, 'touch', fingerAt) });
    page.keyPress = (name, code, keyCode, modifiers = []) =>
      send('input.performActions', { context, actions: keyActions(name, modifiers) });
    page.screenshot = async () => Buffer.from((await send('browsingContext.captureScreenshot', { context })).data, 'base64');
    page.close = () => send('browsingContext.close', { context });
    return page;
  }
  const close = async () => {
    await send('session.end').catch(() => {});
    socket.close();
    await stop(child, profile);
  };
  return { openPage, close };
}

// 3. WebKit: WebKitGTK's MiniBrowser under the WebDriver server WebKitWebDriver, on the X display of
//    $DISPLAY. Classic WebDriver talks to the current window only, so each page makes its own current
//    before a command.
async function freePort() {
  const server = createServer();
  await new Promise(done => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  await new Promise(done => server.close(done));
  return port;
}

// WebKitGTK gives a page the language of its own locale alone, and a fresh machine has no locale but
// C.UTF-8 (whose pages get "C", which is English to the game): the locale of the first language is
// compiled into the profile, where glibc finds it through LOCPATH. The locales of the languages tested.
const webKitLocales = { de: 'de_DE', es: 'es_ES', fr: 'fr_FR', it: 'it_IT', ja: 'ja_JP', pl: 'pl_PL', 'pt-BR': 'pt_BR' };
function webKitLocale(languages, profile) {
  const locale = webKitLocales[languages[0]];
  if (!locale) return { LANG: 'C.UTF-8' };
  const folder = join(profile, 'locale');
  mkdirSync(folder);
  // localedef ends with status 1 for mere warnings of Debian's locale sources: its output is what counts.
  const made = spawnSync('localedef', ['-c', '-i', locale, '-f', 'UTF-8', join(folder, `${locale}.UTF-8`)], { encoding: 'utf8' });
  if (!existsSync(join(folder, `${locale}.UTF-8`)))
    fail(`the locale ${locale} could not be compiled for WebKit (bash scripts/deps.sh web-test): ${made.stderr || made.error}`);
  return { LOCPATH: folder, LANG: `${locale}.UTF-8` };
}

async function launchWebKit(languages) {
  const port = await freePort();
  const profile = mkdtempSync(join(tmpdir(), 'olvendra-webkit-'));
  const child = spawn(program('WEBKIT_DRIVER'), [`--port=${port}`, '--host=127.0.0.1'],
    { stdio: ['ignore', 'ignore', 'pipe'],
      // A fresh profile; no accessibility bridge, which looks for a session bus that a test has not; the
      // language's locale.
      env: { ...process.env, HOME: profile, XDG_DATA_HOME: join(profile, 'data'), XDG_CACHE_HOME: join(profile, 'cache'),
        NO_AT_BRIDGE: '1', GTK_A11Y: 'none', LANGUAGE: '', LC_ALL: '', LC_MESSAGES: '', LC_CTYPE: '',
        ...webKitLocale(languages, profile) } });
  let log = '';
  child.stderr.on('data', chunk => { log += chunk; });
  const base = `http://127.0.0.1:${port}`;
  async function http(method, path, body) {
    const reply = await fetch(base + path, {
      method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body) });
    const answer = await reply.json();
    if (!reply.ok) {
      // The MiniBrowser ends its session when its web process crashes (now and then at a press after
      // a reload, WebKitGTK 2.50): said in words of its own, so that page_test.sh can tell it apart.
      await new Promise(done => setTimeout(done, 500));
      if (/WebProcess CRASHED/.test(log)) fail(`${crashed} (${method} ${path})`);
      fail(`WebKit ${method} ${path}: ${answer.value?.error}: ${answer.value?.message}` +
        (log ? `\n  WebKitWebDriver's last words: ${log.slice(-600)}` : ''));
    }
    return answer.value;
  }
  // 3.1. The server answers once it is up.
  const end = Date.now() + 30000;
  for (;;) {
    if (child.exitCode !== null) fail(`WebKitWebDriver ended at start (status ${child.exitCode}):\n${log}`);
    try {
      await http('GET', '/status');
      break;
    } catch (error) {
      if (error instanceof Failure || Date.now() > end) {
        await stop(child, profile);
        fail(`WebKitWebDriver did not start within 30 s:\n${log}`);
      }
      await new Promise(done => setTimeout(done, 100));
    }
  }
  const session = await http('POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: program('MINIBROWSER'), args: ['--automation'] } } },
  }).catch(async error => { await stop(child, profile); throw error; });
  const id = session.sessionId;
  const command = (method, path, body) => http(method, `/session/${id}${path}`, body);
  let current = await command('GET', '/window');
  let first = true;
  async function openPage() {
    // 3.2. The window the session opened is the first page; each further one is a new tab.
    const handle = first ? current : (await command('POST', '/window/new', { type: 'tab' })).handle;
    first = false;
    // Its touch actions arrive as a mouse's (WebKitGTK 2.50), so it has none here.
    const page = { browser: 'webkit', errors: [], warnings: [], logs: [], touch: null };
    const here = async () => {
      if (current !== handle) await command('POST', '/window', { handle });
      current = handle;
    };
    await here();
    await command('POST', '/window/rect', { width: viewport.width, height: viewport.height + 100 }).catch(() => {});
    // 3.3. The driver does not pass the console on: the page keeps what it shows in a list of its own,
    //      taken with every value (errors before the first evaluation show as a page that never
    //      reaches its title, or in its message line).
    const keepConsole = `(() => {
      if (window.olvConsole) return;
      const kept = window.olvConsole = [];
      for (const level of ['error', 'warn', 'log']) {
        const original = console[level].bind(console);
        console[level] = (...args) => { kept.push([level, args.map(String).join(' ')]); original(...args); };
      }
      window.addEventListener('error', e => kept.push(['exception', String(e.message)]));
      window.addEventListener('unhandledrejection', e => kept.push(['exception', String(e.reason)]));
    })()`;
    page.evaluate = async expression => {
      await here();
      const script = `${keepConsole}; return (async () => { let value, fault = null;
        try { value = await (${expression}); } catch (e) { fault = String(e && e.stack || e); }
        const kept = window.olvConsole.splice(0);
        return JSON.stringify([value === undefined ? null : value, fault, kept]); })()`;
      const [value, fault, kept] = JSON.parse(await command('POST', '/execute/sync', { script, args: [] }));
      for (const [level, text] of kept) {
        if (level === 'error' || level === 'exception') page.errors.push(`${level === 'error' ? 'console.error' : 'exception'}: ${text}`);
        else if (level === 'warn') page.warnings.push(text);
        else page.logs.push(text);
      }
      if (fault !== null) fail(`${expression}: ${fault}`);
      return value;
    };
    page.navigate = async url => { await here(); await command('POST', '/url', { url }); };
    page.reload = async () => { await here(); await command('POST', '/refresh', {}); };
    const mouseAt = {};
    page.mouse = async steps => { await here(); await command('POST', '/actions', { actions: pointerActions(steps, 'mouse', mouseAt) }); };
    page.keyPress = async (name, code, keyCode, modifiers = []) => {
      await here();
      await command('POST', '/actions', { actions: keyActions(name, modifiers) });
    };
    page.screenshot = async () => { await here(); return Buffer.from(await command('GET', '/screenshot'), 'base64'); };
    page.close = async () => { await here(); await command('DELETE', '/window'); current = null; };
    return page;
  }
  const close = async () => {
    await command('DELETE', '').catch(() => {});
    await stop(child, profile);
  };
  return { openPage, close };
}
