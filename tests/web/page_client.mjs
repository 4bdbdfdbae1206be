// Drives build-web/olvendra.html in headless Chromium through its DevTools protocol, as a player would:
// Node's own WebSocket (node --experimental-websocket), no package.
// usage: node --experimental-websocket page_client.mjs test PAGE FRAMES-FOLDER ENGINE [SCREENSHOT.png]
//        (FRAMES-FOLDER: title.ppm and reply.ppm from olv_desktop_frames)
//        node --experimental-websocket page_client.mjs served URL FRAMES-FOLDER
//        node --experimental-websocket page_client.mjs bench PAGE   (olvendra-bench.html beside PAGE)
//        node --experimental-websocket page_client.mjs words PAGE   (what a screen reader finds)
// Chromium comes from $CHROMIUM (default: chromium on the PATH). Prints "PASS" or "FAIL: why" (status 1).
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const size = 360;
const [mode, pagePath, framesPath, enginePath, shotPath] = process.argv.slice(2);

class Failure extends Error {}
function fail(why) { throw new Failure(why); }

// 1. The browser: a fresh profile, nothing fetched from the network, the protocol on a free port.
async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'olvendra-chromium-'));
  const browser = spawn(process.env.CHROMIUM || 'chromium', [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
  const url = await new Promise((done, refuse) => {
    let text = '';
    const timer = setTimeout(() => refuse(new Failure(`Chromium did not start within 30 s:\n${text}`)), 30000);
    browser.stderr.on('data', chunk => {
      text += chunk;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (found) { clearTimeout(timer); done(found[1]); }
    });
    browser.on('exit', code => refuse(new Failure(`Chromium ended at start (status ${code}):\n${text}`)));
  });
  const socket = new WebSocket(url);
  await new Promise((done, refuse) => { socket.onopen = done; socket.onerror = () => refuse(new Failure('no DevTools connection')); });
  // The profile goes once the browser has ended and stopped writing to it.
  const close = async () => {
    socket.close();
    const ended = new Promise(done => browser.once('exit', done));
    browser.kill();
    await ended;
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    } catch {
      // Chromium's helpers may still write to it; page_test.sh's scratch folder goes anyway.
    }
  };
  return { socket, close };
}

// 2. One page of that browser: commands, events, and the page's console.
async function openPage(socket) {
  let next = 1;
  const waiting = new Map();
  const listeners = [];
  socket.onmessage = event => {
    const message = JSON.parse(event.data);
    if (message.id && waiting.has(message.id)) {
      const { done, refuse, method } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) refuse(new Failure(`${method}: ${message.error.message}`));
      else done(message.result);
    } else if (message.method) {
      for (const listener of listeners) listener(message);
    }
  };
  let sessionId;
  const send = (method, params = {}) => new Promise((done, refuse) => {
    const id = next++;
    waiting.set(id, { done, refuse, method });
    socket.send(JSON.stringify({ id, method, params, sessionId }));
  });
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  ({ sessionId } = await send('Target.attachToTarget', { targetId, flatten: true }));
  const errors = [];
  const logs = [];
  listeners.push(message => {
    const p = message.params;
    if (message.method === 'Runtime.consoleAPICalled' && p.type === 'log') logs.push(p.args.map(a => a.value).join(' '));
    if (message.method === 'Runtime.consoleAPICalled' && ['error', 'assert'].includes(p.type))
      errors.push(`console.${p.type}: ${p.args.map(a => a.value ?? a.description).join(' ')}`);
    if (message.method === 'Runtime.exceptionThrown')
      errors.push(`exception: ${p.exceptionDetails.exception?.description ?? p.exceptionDetails.text}`);
    if (message.method === 'Log.entryAdded' && p.entry.level === 'error') errors.push(`log: ${p.entry.text}`);
  });
  await send('Runtime.enable');
  await send('Log.enable');
  await send('Page.enable');
  await send('Emulation.setDeviceMetricsOverride', { width: 800, height: 800, deviceScaleFactor: 1, mobile: false });
  return { send, errors, logs };
}

async function evaluate(page, expression) {
  const reply = await page.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (reply.exceptionDetails) fail(`${expression}: ${reply.exceptionDetails.exception?.description ?? reply.exceptionDetails.text}`);
  return reply.result.value;
}

// Polls the page every 50 ms until the expression is true; fails with WHAT after the deadline, and at
// once when the console shows an error.
async function waitFor(page, seconds, what, expression) {
  const end = Date.now() + seconds * 1000;
  while (!(await evaluate(page, expression))) {
    expectNoErrors(page);
    if (Date.now() > end) fail(`${what} did not happen within ${seconds} s`);
    await new Promise(done => setTimeout(done, 50));
  }
}

// The page is loaded and the game waits for input with its title on the canvas.
async function openGame(page, url, reload) {
  if (reload) await page.send('Page.reload');
  else await page.send('Page.navigate', { url });
  await waitFor(page, 30, 'the title', 'typeof olvendra == "object" && olvendra.status.titleMs > 0 && olvendra.status.idle');
}

// The canvas's own pixels, red, green, blue.
async function canvasPixels(page) {
  const text = await evaluate(page, `(() => {
    const data = document.getElementById('game').getContext('2d').getImageData(0, 0, ${size}, ${size}).data;
    let s = '';
    for (let i = 0; i < data.length; i += 4) s += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return btoa(s);
  })()`);
  return Buffer.from(text, 'base64');
}

// The mouse moved to game pixel (x, y), and a press and release of its left button there: three events.
async function pressAndRelease(page, x, y) {
  const at = await pagePoint(page, x, y);
  await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...at });
  await page.send('Input.dispatchMouseEvent', { type: 'mousePressed', button: 'left', buttons: 1, clickCount: 1, ...at });
  await page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', button: 'left', buttons: 0, clickCount: 1, ...at });
}

// A click at game pixel (x, y); returns when the game has handled it and waits for input again.
async function click(page, x, y, seconds = 30) {
  const before = await evaluate(page, 'olvendra.status.taken');
  await pressAndRelease(page, x, y);
  await waitFor(page, seconds, `the game handling the press at (${x}, ${y})`,
    `olvendra.status.idle && olvendra.status.taken >= ${before + 3}`);
}

// A finger's tap at game pixel (x, y), as a touch screen makes it.
async function tap(page, x, y) {
  const before = await evaluate(page, 'olvendra.status.taken');
  const at = await pagePoint(page, x, y);
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitFor(page, 30, `the game handling the tap at (${x}, ${y})`,
    `olvendra.status.idle && olvendra.status.taken >= ${before + 2}`);
}

// A key, as the browser delivers one typed on a keyboard; returns when the game has handled it.
async function key(page, name, code, keyCode) {
  const before = await evaluate(page, 'olvendra.status.taken');
  const event = { key: name, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
  await page.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...event });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
  await waitFor(page, 30, `the game handling the key ${name}`,
    `olvendra.status.idle && olvendra.status.taken > ${before}`);
}

async function move(page, x, y) {
  const before = await evaluate(page, 'olvendra.status.taken');
  await page.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...(await pagePoint(page, x, y)) });
  await waitFor(page, 10, `the game handling the move to (${x}, ${y})`,
    `olvendra.status.idle && olvendra.status.taken > ${before}`);
}

// The middle of game pixel (x, y) in the page's coordinates, at whatever scale the canvas is shown.
async function pagePoint(page, x, y) {
  const r = await evaluate(page, `(() => { const r = document.getElementById('game').getBoundingClientRect();
    return { left: r.left, top: r.top, scale: r.width / ${size} }; })()`);
  return { x: r.left + (x + 0.5) * r.scale, y: r.top + (y + 0.5) * r.scale };
}

// What each square shows, rows from the top: X a black disc, O a white one, - the board's cloth.
function boardOf(pixels) {
  let board = '';
  for (let y = 0; y < 8; ++y) {
    for (let x = 0; x < 8; ++x) {
      const i = 3 * ((40 + 40 * y) * size + 40 + 40 * x);
      const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
      board += g > r + 30 && g > b + 30 ? '-' : (r + g + b) / 3 < 128 ? 'X' : 'O';
    }
  }
  return board;
}

// The board after `disc` plays (x, y): every line of the other colour closed by one of `disc` turns.
function play(board, x, y, disc) {
  const squares = board.split('');
  const other = disc === 'X' ? 'O' : 'X';
  squares[8 * y + x] = disc;
  for (const [dx, dy] of [[1, 0], [-1, 0], [0, 1], [0, -1], [1, 1], [1, -1], [-1, 1], [-1, -1]]) {
    const run = [];
    let [cx, cy] = [x + dx, y + dy];
    while (cx >= 0 && cx < 8 && cy >= 0 && cy < 8 && squares[8 * cy + cx] === other) {
      run.push(8 * cy + cx);
      cx += dx;
      cy += dy;
    }
    if (cx >= 0 && cx < 8 && cy >= 0 && cy < 8 && squares[8 * cy + cx] === disc) for (const i of run) squares[i] = disc;
  }
  return squares.join('');
}

// The squares where `disc` may play, as [x, y]: those where it turns at least one disc.
function legalSquares(board, disc) {
  const squares = [];
  for (let i = 0; i < 64; ++i) {
    if (board[i] !== '-') continue;
    const after = play(board, i % 8, Math.floor(i / 8), disc);
    let changed = 0;
    for (let k = 0; k < 64; ++k) if (after[k] !== board[k]) changed++;
    if (changed > 1) squares.push([i % 8, Math.floor(i / 8)]);
  }
  return squares;
}

function expectNoErrors(page) {
  if (page.errors.length > 0) fail(`the page's console shows errors:\n  ${page.errors.join('\n  ')}`);
}

// How many pixels of the canvas differ from the desktop's frame in the named PPM file.
function differingPixels(pixels, name) {
  const frame = readFileSync(join(framesPath, name));
  const header = frame.length - 3 * size * size; // after the PPM's header
  let differing = 0;
  for (let i = 0; i < size * size; ++i) {
    if (pixels.compare(frame, header + 3 * i, header + 3 * i + 3, 3 * i, 3 * i + 3) !== 0) differing++;
  }
  return differing;
}

// The menu's DIFFICULTY LEVEL line, as the strip of the window it is drawn on.
function difficultyLine(pixels) {
  return pixels.subarray(3 * size * 143, 3 * size * 157);
}

async function test(page, url) {
  // 1. The title equals the desktop's first frame, pixel for pixel.
  await openGame(page, url, false);
  const title = await canvasPixels(page);
  const differing = differingPixels(title, 'title.ppm');
  if (differing !== 0) fail(`the title differs from the desktop's in ${differing} pixels`);
  console.log(`title: the desktop's frame pixel for pixel, drawn ${Math.round(await evaluate(page, 'olvendra.status.titleMs'))} ms after opening`);

  // 2. A tap opens the menu; DIFFICULTY LEVEL stepped from MEDIUM to HARD, with its sound; START; the
  //    start message taken away.
  await tap(page, 180, 250);
  await click(page, 180, 150);
  if ((await evaluate(page, 'olvendra.status.sounds')) === 0) fail('the pressed options line played no sound');
  const stepped = Buffer.from(difficultyLine(await canvasPixels(page)));
  await click(page, 100, 225);
  await click(page, 180, 180);
  const start = boardOf(await canvasPixels(page));
  if ((start.match(/X/g) || []).length !== 2 || (start.match(/O/g) || []).length !== 2)
    fail(`the board at the start shows ${start}`);

  // 3. C4 for black, and the computer's (white's) reply equals the engine's choice at HARD.
  const afterC4 = play(start, 2, 3, 'X');
  const reply = execFileSync(enginePath, ['choose', afterC4, '1', '1', '0', '2']).toString().trim();
  const [rx, ry] = reply.split(' ').map(Number);
  const expected = play(afterC4, rx, ry, 'O');
  //    A second press, on a square black could take after the reply, is made while the game is busy
  //    with C4: the game handles it during the computer's turn, where it is lost, as on the desktop,
  //    instead of playing it afterwards as black's next move.
  const [lx, ly] = legalSquares(expected, 'X')[0];
  const taken = await evaluate(page, 'olvendra.status.taken');
  await pressAndRelease(page, 40 + 40 * 2, 40 + 40 * 3);
  await pressAndRelease(page, 40 + 40 * lx, 40 + 40 * ly);
  await waitFor(page, 60, 'the reply to C4', `olvendra.status.idle && olvendra.status.taken >= ${taken + 6}`);
  const replied = await canvasPixels(page);
  const shown = boardOf(replied);
  if (shown !== expected) fail(`after C4 and the reply ${reply} the board shows\n  ${shown}, expected\n  ${expected}`);
  const differingAfter = differingPixels(replied, 'reply.ppm');
  if (differingAfter !== 0) fail(`the frame after the reply differs from the desktop's in ${differingAfter} pixels`);
  if (shotPath) {
    const shot = await page.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(shotPath, Buffer.from(shot.data, 'base64'));
  }
  console.log(`C4, and the computer replied ${String.fromCharCode(97 + rx)}${ry + 1} as olvendra-engine chose; the frame is the desktop's`);

  // 4. After a reload the stored settings hold HARD, and the menu shows it. The game is left first through
  //    the close box: a game the page was reloaded in would be resumed at the title's press.
  await click(page, 349, 11);
  await openGame(page, url, true);
  const stored = await evaluate(page, `Array.from(localStorage.getItem('olvend.dat') || '', c => c.charCodeAt(0))`);
  if (stored.length !== 28 || stored[4] !== 2) fail(`olvend.dat holds [${stored}] after the reload`);
  await click(page, 180, 250);
  await move(page, 180, 150);
  if (Buffer.compare(Buffer.from(difficultyLine(await canvasPixels(page))), stepped) !== 0)
    fail('after the reload the menu shows another DIFFICULTY LEVEL than was chosen');
  console.log('DIFFICULTY LEVEL HARD survived the reload');

  // 5. A game again, keys, the close box back to the title, and the close box
  //    of the title ends the game: the settings stay, the frame is dimmed, and a press starts anew.
  await click(page, 100, 225);
  await click(page, 180, 180);
  // The keys as on the desktop: the first arrow shows the keyboard cursor, Escape leads back to the
  // title and Enter opens the menu there.
  const plain = await canvasPixels(page);
  await key(page, 'ArrowLeft', 'ArrowLeft', 37);
  if (Buffer.compare(await canvasPixels(page), plain) === 0) fail('the first arrow key showed no cursor');
  await key(page, 'Escape', 'Escape', 27);
  if (Buffer.compare(await canvasPixels(page), title) !== 0) fail('Escape in a game did not lead back to the title');
  await key(page, 'Enter', 'Enter', 13);
  if (Buffer.compare(await canvasPixels(page), title) === 0) fail('Enter on the title did not open the menu');
  console.log('keys: an arrow shows the cursor, Escape leads to the title, Enter opens the menu');
  await click(page, 100, 225);
  await click(page, 180, 180);
  await click(page, 349, 11);
  const before = await canvasPixels(page);
  if (Buffer.compare(before, title) !== 0) fail('the close box of a game did not lead back to the title');
  const at = await pagePoint(page, 349, 11);
  await page.send('Input.dispatchMouseEvent', { type: 'mousePressed', button: 'left', buttons: 1, clickCount: 1, ...at });
  await page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', button: 'left', buttons: 0, clickCount: 1, ...at });
  await waitFor(page, 10, 'the end of the game after the close box of the title', 'olvendra.status.ended');
  const dimmed = await canvasPixels(page);
  let darker = 0;
  for (let i = 0; i < dimmed.length; ++i) if (dimmed[i] < title[i]) darker++;
  if (darker < dimmed.length * 0.9) fail(`after the end only ${darker} of ${dimmed.length} values are dimmed`);
  const kept = await evaluate(page, `Array.from(localStorage.getItem('olvend.dat') || '', c => c.charCodeAt(0))`);
  if (kept.length !== 28 || kept[4] !== 2) fail(`olvend.dat holds [${kept}] after the end`);
  await page.send('Input.dispatchMouseEvent', { type: 'mousePressed', button: 'left', buttons: 1, clickCount: 1, ...at });
  await page.send('Input.dispatchMouseEvent', { type: 'mouseReleased', button: 'left', buttons: 0, clickCount: 1, ...at });
  await waitFor(page, 30, 'the title again after a press on the ended game',
    'typeof olvendra == "object" && !olvendra.status.ended && olvendra.status.titleMs > 0 && olvendra.status.idle');
  console.log('the close box ended the game with the settings kept, and a press started it again');
  expectNoErrors(page);
}

// The game outlives the page: a reload in the middle of a game resumes it at the title's first press, the
// record goes out through the browser's copy event and comes in through its paste event, and a move taken
// back is played again by R. Uses only evaluate, waitFor, openGame, canvasPixels, click and key. With
// OLV_WEB_RECORD_SHOTS=FOLDER the pasted record and the redone move are kept there as PNG screenshots.
async function record(page, url) {
  const stored = `localStorage.getItem('olvend.game') || ''`;
  const shots = process.env.OLV_WEB_RECORD_SHOTS;
  async function keep(name) {
    if (!shots) return;
    const shot = await page.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(join(shots, `${name}.png`), Buffer.from(shot.data, 'base64'));
  }
  // The browser's clipboard events, as Ctrl+C and Ctrl+V make them, with a clipboard of their own.
  const copy = `(() => { const data = new DataTransfer();
    document.dispatchEvent(new ClipboardEvent('copy', { clipboardData: data, bubbles: true, cancelable: true }));
    return data.getData('text/plain'); })()`;
  async function paste(text) {
    const before = await evaluate(page, 'olvendra.status.taken');
    await evaluate(page, `(() => { const data = new DataTransfer(); data.setData('text/plain', ${JSON.stringify(text)});
      document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true })); })()`);
    await waitFor(page, 30, 'the game handling the paste', `olvendra.status.idle && olvendra.status.taken > ${before}`);
  }

  // 1. A game with one turn played (C4 and the reply), stored under its own name.
  await openGame(page, url, true);
  await click(page, 180, 250);
  await click(page, 100, 225);
  await click(page, 180, 180);
  await click(page, 40 + 40 * 2, 40 + 40 * 3, 60);
  if (!/^played 2$/m.test(await evaluate(page, stored))) fail(`olvend.game holds ${await evaluate(page, stored)}`);
  const before = await canvasPixels(page);

  // 2. Reloaded: the title as always; its first press goes back into the game, and once the start message
  //    is clicked away the frame is the one before the reload.
  await openGame(page, url, true);
  await click(page, 180, 180);
  await click(page, 180, 180);
  if (Buffer.compare(await canvasPixels(page), before) !== 0) fail('the resumed game differs from the one before the reload');
  console.log('a reload in the middle of a game: its first press on the title resumed it, frame for frame');

  // 3. The copy event carries the record so far.
  const copied = await evaluate(page, copy);
  if (!/^c4[a-h][1-8]$/.test(copied)) fail(`the copy event put "${copied}" on the clipboard`);

  // 4. Taken back and played again by R: the frame before the take back.
  await key(page, 'Backspace', 'Backspace', 8);
  if (Buffer.compare(await canvasPixels(page), before) === 0) fail('Backspace took nothing back');
  await key(page, 'r', 'KeyR', 82);
  if (Buffer.compare(await canvasPixels(page), before) !== 0) fail('R did not play the turn taken back again');
  await keep('page-redo');
  console.log(`copied "${copied}"; Backspace then R gave the frame before the take back`);

  // 5. From the title a pasted record opens its game; an illegal one changes nothing; Escape forgets it.
  await key(page, 'Escape', 'Escape', 27);
  if ((await evaluate(page, stored)) !== '') fail('the game left by Escape is still stored');
  await paste('1. F5 d6 2. c3, d3');
  if (!/^played 4\nmoves f5d6c3d3$/m.test(await evaluate(page, stored)))
    fail(`after the paste olvend.game holds ${await evaluate(page, stored)}`);
  await click(page, 180, 180);
  await keep('page-pasted');
  const pasted = await canvasPixels(page);
  await paste('f5 f5');
  if (Buffer.compare(await canvasPixels(page), pasted) !== 0) fail('an illegal record changed the game');
  if ((await evaluate(page, copy)) !== 'f5d6c3d3') fail('the pasted game copies another record');
  await key(page, 'Escape', 'Escape', 27);
  console.log('a pasted record opened its game; an illegal one changed nothing');
  expectNoErrors(page);
}

// The page from a static web server: the title is the desktop's, the menu opens, the tab shows the game's
// icon, and nothing is asked of the server but the page (page_test.sh reads the server's log).
async function served(page, url) {
  await openGame(page, url, false);
  const differing = differingPixels(await canvasPixels(page), 'title.ppm');
  if (differing !== 0) fail(`served, the title differs from the desktop's in ${differing} pixels`);
  await tap(page, 180, 250);
  const icon = await evaluate(page, `document.getElementById('icon').href`);
  if (!icon.startsWith('data:image/png')) fail(`the page's icon is ${icon.slice(0, 40)}`);
  expectNoErrors(page);
  console.log('served by a web server: the title is the desktop\'s and the menu opens');
}

// What a screen reader finds, from Chromium's accessibility tree: the canvas as an application with its
// label and the focus, and the live region's sentences after a move, a pass and the result of a game of
// two players typed from the keyboard.
async function axTree(page) {
  const { nodes } = await page.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map(node => [node.nodeId, node]));
  const text = node => (node.childIds || []).map(id => byId.get(id)).filter(Boolean)
    .map(child => child.role?.value === 'StaticText' ? child.name?.value ?? '' : text(child)).join('\n');
  return { nodes, text };
}

async function spoken(page) {
  const { nodes, text } = await axTree(page);
  const log = nodes.find(node => node.role?.value === 'log');
  if (!log) fail('the accessibility tree has no live region (role log)');
  const live = (log.properties || []).find(p => p.name === 'live')?.value?.value;
  if (live !== 'polite') fail(`the live region is ${live}, not polite`);
  return text(log).split('\n').filter(line => line !== '');
}

async function typeKeys(page, text) {
  for (const c of text) {
    if (/[a-z]/.test(c)) await key(page, c, `Key${c.toUpperCase()}`, c.toUpperCase().charCodeAt(0));
    else await key(page, c, `Digit${c}`, c.charCodeAt(0));
  }
}

async function expectSaid(page, sentence) {
  const said = await spoken(page);
  if (!said.includes(sentence)) fail(`the live region lacks "${sentence}"; it holds:\n  ${said.slice(-8).join('\n  ')}`);
}

async function words(page, url) {
  await page.send('Accessibility.enable');
  await openGame(page, url, false);
  // 1. The canvas: an application with a label naming the game and its keys, focused from the start.
  const { nodes } = await axTree(page);
  const canvas = nodes.find(node => node.role?.value === 'application');
  const label = canvas?.name?.value ?? '';
  if (!label.includes('Reversi') || !label.includes('d3') || !label.includes('L says the legal squares'))
    fail(`the canvas's accessible node is ${JSON.stringify(canvas?.role)} "${label}"`);
  const focusedProperty = (canvas.properties || []).find(p => p.name === 'focused')?.value?.value;
  if (focusedProperty !== true || (await evaluate(page, 'document.activeElement.id')) !== 'game')
    fail('the canvas does not have the keyboard focus when the page opens');
  const title = (await spoken(page))[0] ?? '';
  if (!title.startsWith('Olvendra, Reversi. Title.')) fail(`the first sentence is "${title}"`);
  // 2. HUMAN VS HUMAN from the keyboard (MODE stepped twice), START, the start message taken away.
  await key(page, 'Enter', 'Enter', 13);
  await key(page, 'ArrowDown', 'ArrowDown', 40);
  await key(page, 'Enter', 'Enter', 13);
  await key(page, 'Enter', 'Enter', 13);
  await expectSaid(page, 'Mode: human versus human.');
  for (let i = 0; i < 6; ++i) await key(page, 'ArrowDown', 'ArrowDown', 40);
  await key(page, 'Enter', 'Enter', 13);
  await expectSaid(page, 'New game. Two players: the first plays black, the second white. Press Enter to begin.');
  await key(page, 'Enter', 'Enter', 13);
  // 3. A short game with a pass: white has no square after A8, black ends it with G2. Each move is
  //    played by the tests' own rules as well, for the counts said.
  const moves = ['d3', 'c5', 'b6', 'f3', 'f5', 'c6', 'c7', 'c2', 'b1', 'b7', 'a8', 'g2'];
  let board = '---------------------------OX------XO---------------------------';
  let disc = 'X';
  for (const move of moves) {
    const [x, y] = [move.charCodeAt(0) - 97, Number(move[1]) - 1];
    if (!legalSquares(board, disc).some(([lx, ly]) => lx === x && ly === y)) fail(`${move} is not legal for ${disc}`);
    const before = board;
    board = play(board, x, y, disc);
    let turned = -1;
    for (let i = 0; i < 64; ++i) if (board[i] !== before[i]) turned++;
    await typeKeys(page, move);
    const count = d => (board.match(new RegExp(d, 'g')) || []).length;
    await expectSaid(page, `${disc === 'X' ? 'Black' : 'White'} ${move.toUpperCase()}, turns ${turned}. ` +
      `Black ${count('X')}, white ${count('O')}.`);
    if (move === 'd3') console.log(`words: after D3 the live region says "${(await spoken(page)).at(-1)}"`);
    const other = disc === 'X' ? 'O' : 'X';
    disc = legalSquares(board, other).length > 0 ? other : disc;
  }
  await expectSaid(page, 'White cannot move and passes. Black to move.');
  const result = (await spoken(page)).at(-1);
  const blacks = (board.match(/X/g) || []).length;
  const expected = `Game over. The first player, black, wins. Black ${blacks}, white ${64 - blacks - (board.match(/-/g) || []).length}. Enter goes back to the title.`;
  if (result !== expected) fail(`the result said is "${result}", expected "${expected}"`);
  console.log(`words: a pass and the result: "${result}"`);
  expectNoErrors(page);
}

// The figures of bench/web.sh: from opening the page to its title, five times; then the bench page's
// HARD replies.
async function bench(page, url) {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    await page.send('Page.navigate', { url: 'about:blank' });
    await openGame(page, url, false);
    times.push(Math.round(await evaluate(page, 'olvendra.status.titleMs')));
  }
  console.log(`from opening the page to its title: ${times.join(', ')} ms`);
  await page.send('Page.navigate', { url: url.replace(/olvendra\.html$/, 'olvendra-bench.html') });
  const end = Date.now() + 900 * 1000;
  while (!page.logs.some(line => line.startsWith('bench: worst'))) {
    if (Date.now() > end) fail('the bench page did not finish within 900 s');
    await new Promise(done => setTimeout(done, 200));
  }
  for (const line of page.logs) if (line.startsWith('bench: ')) console.log(line.slice(7));
  expectNoErrors(page);
}

async function main() {
  const url = /^https?:/.test(pagePath) ? pagePath : 'file://' + resolve(pagePath);
  const { socket, close } = await launch();
  try {
    const page = await openPage(socket);
    if (mode === 'test') {
      await test(page, url);
      await record(page, url);
    }
    else if (mode === 'bench') await bench(page, url);
    else if (mode === 'served') await served(page, url);
    else if (mode === 'words') await words(page, url);
    else fail(`unknown mode ${mode}`);
    console.log('PASS');
  } finally {
    await close();
  }
}

main().catch(error => {
  console.log(error instanceof Failure ? `FAIL: ${error.message}` : `FAIL: ${error.stack}`);
  process.exit(1);
});
