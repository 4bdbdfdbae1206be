// Drives build-web/olvendra.html in a real browser as a player would, and checks it against the desktop
// game: the same checks in Chromium, Firefox ESR and WebKit (page_drivers.mjs holds one driver for each).
// usage: node --experimental-websocket page_client.mjs test PAGE FRAMES-FOLDER ENGINE [SCREENSHOT.png]
//        (FRAMES-FOLDER: title.ppm and reply.ppm from olv_desktop_frames)
//        node --experimental-websocket page_client.mjs served URL FRAMES-FOLDER
//        node --experimental-websocket page_client.mjs bench PAGE   (olvendra-bench.html beside PAGE)
//        node --experimental-websocket page_client.mjs words PAGE   (what a screen reader finds; Chromium)
//        node --experimental-websocket page_client.mjs languages PAGE   (the page in the browser's language)
// The browser is $OLV_BROWSER: chromium (the default), firefox or webkit (which needs an X display);
// the programs come from $CHROMIUM, $FIREFOX, $WEBKIT_DRIVER and $MINIBROWSER when set. Prints "PASS"
// or "FAIL: why" (status 1).
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { Failure, fail, launch } from './page_drivers.mjs';

const size = 360;
const [mode, pagePath, framesPath, enginePath, shotPath] = process.argv.slice(2);

async function evaluate(page, expression) {
  return page.evaluate(expression);
}

// Polls the page every 50 ms until the expression is true; fails with WHAT after the deadline, and at
// once when the console shows an error. A page being replaced (a reload) may not answer for a moment.
async function waitFor(page, seconds, what, expression) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    let fault = null;
    try {
      if (await evaluate(page, expression)) return;
    } catch (error) {
      fault = error;
    }
    expectNoErrors(page);
    if (Date.now() > end) fail(`${what} did not happen within ${seconds} s${fault ? ` (${fault.message})` : ''}`);
    await new Promise(done => setTimeout(done, 50));
  }
}

// The page is loaded and the game waits for input with its title on the canvas.
async function openGame(page, url, reload) {
  if (reload) await page.reload();
  else await page.navigate(url);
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
  await page.mouse([['move', at.x, at.y], ['down', at.x, at.y], ['up', at.x, at.y]]);
}

// A click at game pixel (x, y); returns when the game has handled it and waits for input again.
async function click(page, x, y, seconds = 30) {
  const before = await evaluate(page, 'olvendra.status.taken');
  await pressAndRelease(page, x, y);
  await waitFor(page, seconds, `the game handling the press at (${x}, ${y})`,
    `olvendra.status.idle && olvendra.status.taken >= ${before + 3}`);
}

// A finger's tap at game pixel (x, y), as a touch screen makes it (where the driver has touch).
async function tap(page, x, y) {
  const before = await evaluate(page, 'olvendra.status.taken');
  const at = await pagePoint(page, x, y);
  await page.touch([['start', at.x, at.y], ['end', at.x, at.y]]);
  await waitFor(page, 30, `the game handling the tap at (${x}, ${y})`,
    `olvendra.status.idle && olvendra.status.taken >= ${before + 2}`);
}

// A key as the browser delivers one typed on a keyboard (name as KeyboardEvent.key, with the held
// MODIFIERS: 'Control', 'Shift', 'Alt', 'Meta'), without waiting.
async function pressKey(page, name, code, keyCode, modifiers = []) {
  await page.keyPress(name, code, keyCode, modifiers);
}

// The same; returns when the game has handled it.
async function key(page, name, code, keyCode, modifiers = []) {
  const before = await evaluate(page, 'olvendra.status.taken');
  await pressKey(page, name, code, keyCode, modifiers);
  await waitFor(page, 30, `the game handling the key ${name}`,
    `olvendra.status.idle && olvendra.status.taken > ${before}`);
}

async function move(page, x, y) {
  const before = await evaluate(page, 'olvendra.status.taken');
  const at = await pagePoint(page, x, y);
  await page.mouse([['move', at.x, at.y]]);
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

// The game's keys and the browser's own: a key event made in the page (so that no key reaches the
// browser's own handling, whatever the page decides), and whether the page cancelled it. A chord is
// "Ctrl+Shift+Alt+Meta+" modifiers before KeyboardEvent.key.
async function cancelledKeys(page, chords) {
  return evaluate(page, `${JSON.stringify(chords)}.map(chord => {
    const parts = chord === '+' ? ['+'] : chord.split('+');
    const key = parts.pop() || '+';
    const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ctrlKey: parts.includes('Ctrl'),
      shiftKey: parts.includes('Shift'), altKey: parts.includes('Alt'), metaKey: parts.includes('Meta') });
    return !document.body.dispatchEvent(event);
  })`);
}
async function expectCancelled(page, chords, cancelled) {
  const answers = await cancelledKeys(page, chords);
  const wrong = chords.filter((chord, i) => answers[i] !== cancelled);
  if (wrong.length > 0) fail(`the page ${cancelled ? 'left to the browser' : 'took from the browser'}: ${wrong.join(', ')}`);
}
// The browser's own shortcuts and keys the game does not use: never cancelled.
const browserKeys = ['F5', 'F11', 'F12', 'Tab', 'Shift+Tab', 'Ctrl+r', 'Ctrl+f', 'Ctrl+l', 'Ctrl+p', 'Ctrl+s', 'Ctrl+d',
  'Ctrl+1', 'Ctrl+c', 'Ctrl+t', 'Ctrl+w', 'Ctrl+Tab', 'Ctrl+a', 'Ctrl+h', 'Ctrl+u', 'Ctrl+Enter', 'Ctrl+ArrowLeft',
  'Ctrl+Shift+r', 'Alt+ArrowLeft', 'Alt+d', 'Alt+f', 'Alt+Enter', 'Meta+q', 'Meta+r', 'Meta+ArrowLeft',
  'Alt+Ctrl+z', 'Meta+Ctrl+q', '0', '9', 'PageDown', 'PageUp'];
// The game's keys that do nothing on the title: cancelled, and handed to the game.
const quietGameKeys = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Backspace', ...'abcdefgh12345678u', 'Shift+A',
  'Ctrl+z', 'Shift+ArrowUp', 'Shift+ArrowRight', 'm', 'w', 'Home', 'End'];

// The keys of fault 2 on the title: the browser's stay the browser's; the game's are the game's.
async function titleKeys(page, title) {
  const before = await evaluate(page, 'olvendra.status.taken');
  await expectCancelled(page, browserKeys, false);
  await expectCancelled(page, quietGameKeys, true);
  // V switches the words between brief and full: twice, to leave them as they were.
  await expectCancelled(page, ['v', 'V'], true);
  // A Control key by itself (which silences the game's words) reaches the game but stays the browser's
  // too, as the start of its Ctrl chords.
  await expectCancelled(page, ['Control'], false);
  await waitFor(page, 10, 'the game handling the keys', `olvendra.status.idle && olvendra.status.taken >= ${before + quietGameKeys.length + 3}`);
  if (Buffer.compare(await canvasPixels(page), title) !== 0) fail('keys that do nothing on the title changed it');
  // Enter and Space open the menu; q there does nothing; Escape goes back. Each is the page's.
  for (const [chord, shows] of [['Enter', 'menu'], ['q', 'menu'], ['Escape', 'title'], [' ', 'menu'], ['Escape', 'title']]) {
    const taken = await evaluate(page, 'olvendra.status.taken');
    await expectCancelled(page, [chord], true);
    await waitFor(page, 10, `the game handling ${chord}`, `olvendra.status.idle && olvendra.status.taken > ${taken}`);
    if ((Buffer.compare(await canvasPixels(page), title) === 0) !== (shows === 'title')) fail(`${chord} did not lead to the ${shows}`);
  }
  console.log(`keys: ${browserKeys.length} of the browser's left alone, the game's taken`);
}

async function test(page, url) {
  // 1. The title equals the desktop's first frame, pixel for pixel; the keys the game does not use
  //    stay the browser's.
  await openGame(page, url, false);
  const title = await canvasPixels(page);
  const differing = differingPixels(title, 'title.ppm');
  if (differing !== 0) fail(`the title differs from the desktop's in ${differing} pixels`);
  console.log(`title: the desktop's frame pixel for pixel, drawn ${Math.round(await evaluate(page, 'olvendra.status.titleMs'))} ms after opening`);
  await titleKeys(page, title);

  // 2. A tap opens the menu (a click where the driver has no touch); DIFFICULTY LEVEL stepped from
  //    MEDIUM to HARD, with its sound; START; the start message taken away.
  if (page.touch) {
    await evaluate(page, `window.addEventListener('pointerdown', e => { window.olvPointer = e.pointerType; })`);
    await tap(page, 180, 250);
    const pointer = await evaluate(page, 'window.olvPointer');
    if (pointer !== 'touch') fail(`the tap reached the page as a press of a ${pointer}`);
  } else {
    console.log(`tap: ${page.browser}'s driver has no touch; a click opens the menu`);
    await click(page, 180, 250);
  }
  await move(page, 180, 150);
  const medium = Buffer.from(difficultyLine(await canvasPixels(page)));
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
  if (shotPath) writeFileSync(shotPath, await page.screenshot());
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

  // 5. A game again, with Escape pressed during the fade that START begins: dropped, as on the
  //    desktop, so the start message stays instead of the game going back to the title.
  const beforeStart = await evaluate(page, 'olvendra.status.taken');
  await evaluate(page, `window.addEventListener('keydown', () => { window.olvKeyAsleep = olvendra.status.asleep; })`);
  await pressAndRelease(page, 100, 225);
  await waitFor(page, 10, 'the fade after START', 'olvendra.status.asleep');
  await pressKey(page, 'Escape', 'Escape', 27);
  await waitFor(page, 10, 'the key during the fade', 'window.olvKeyAsleep !== undefined');
  if (!(await evaluate(page, 'window.olvKeyAsleep'))) fail('Escape came after the fade: the check proves nothing');
  await waitFor(page, 10, 'the start message', `olvendra.status.idle && olvendra.status.taken >= ${beforeStart + 3}`);
  if (Buffer.compare(await canvasPixels(page), title) === 0)
    fail('Escape pressed during the fade after START was not dropped: the game took it afterwards');
  console.log('a key pressed during the fade after START was dropped');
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

  // 6. The close box back to the title, and the close box of the title ends the game: the settings
  //    stay, the frame is dimmed, and a press starts anew.
  await click(page, 100, 225);
  await click(page, 180, 180);
  await click(page, 349, 11);
  const before = await canvasPixels(page);
  if (Buffer.compare(before, title) !== 0) fail('the close box of a game did not lead back to the title');
  const at = await pagePoint(page, 349, 11);
  await page.mouse([['down', at.x, at.y], ['up', at.x, at.y]]);
  await waitFor(page, 10, 'the end of the game after the close box of the title', 'olvendra.status.ended');
  const dimmed = await canvasPixels(page);
  let darker = 0;
  for (let i = 0; i < dimmed.length; ++i) if (dimmed[i] < title[i]) darker++;
  if (darker < dimmed.length * 0.9) fail(`after the end only ${darker} of ${dimmed.length} values are dimmed`);
  const kept = await evaluate(page, `Array.from(localStorage.getItem('olvend.dat') || '', c => c.charCodeAt(0))`);
  if (kept.length !== 28 || kept[4] !== 2) fail(`olvend.dat holds [${kept}] after the end`);
  await page.mouse([['down', at.x, at.y], ['up', at.x, at.y]]);
  await waitFor(page, 30, 'the title again after a press on the ended game',
    'typeof olvendra == "object" && !olvendra.status.ended && olvendra.status.titleMs > 0 && olvendra.status.idle');
  console.log('the close box ended the game with the settings kept, and a press started it again');

  // 7. Ctrl+Q is the page's too, and ends the game from the title as the close box does.
  await expectCancelled(page, ['Ctrl+q'], true);
  await waitFor(page, 10, 'the end of the game after Ctrl+Q', 'olvendra.status.ended');
  console.log('Ctrl+Q ended the game');
  expectNoErrors(page);
  return { medium, stepped, stored };
}

// 8. A stored value that the game did not write (of another length, or with a character above 255) is
//    damaged: the game starts from the defaults (MEDIUM, whatever the value says), says so on the
//    console, and its next save replaces the value whole.
async function damagedSettings(page, url, { medium, stored }) {
  const hard = String.fromCharCode(...stored); // HARD, as the game stored it
  const cases = [
    ['a character above 255', hard.slice(0, 24) + '\u0104' + hard.slice(25)],
    ['one character short', hard.slice(0, 27)],
    ['one character long', hard + '\0'],
    ['empty', ''],
  ];
  for (const [what, value] of cases) {
    // Stored once the page is being left: the game saves its own settings then.
    await evaluate(page, `window.addEventListener('pagehide', () => localStorage.setItem('olvend.dat', ${JSON.stringify(value)}))`);
    const warned = page.warnings.length;
    await openGame(page, url, true);
    await click(page, 180, 250);
    await move(page, 180, 150);
    if (Buffer.compare(Buffer.from(difficultyLine(await canvasPixels(page))), medium) !== 0)
      fail(`a stored value ${what} was not taken as damaged: the menu does not show the default DIFFICULTY LEVEL`);
    // The next save (HARD chosen) reads the value again and replaces it whole. (WebKit's driver shows
    // the console only from the first look at the page on, so the warning may come from that read.)
    await click(page, 180, 150);
    const saved = await evaluate(page, `Array.from(localStorage.getItem('olvend.dat') || '', c => c.charCodeAt(0))`);
    if (saved.length !== 28 || saved[4] !== 2 || saved[24] !== 0) fail(`after a stored value ${what} the game saved [${saved}]`);
    if (!page.warnings.slice(warned).some(line => /olvend\.dat.*damaged/.test(line)))
      fail(`a stored value ${what}: no warning on the console (it shows: ${page.warnings.slice(warned).join(' | ')})`);
  }
  expectNoErrors(page);
  console.log(`damaged stored values (${cases.map(c => c[0]).join(', ')}) gave the defaults, and a save replaced them`);
}

// 9. Two pages of the game at once (two tabs) take the lock of the settings one at a time: the second
//    waits while the first holds it, gives up after its wait, and gets it once the page that held it
//    is closed; the game's own save waits for it and keeps what the other page wrote meanwhile.
async function storedBytes(page) {
  return evaluate(page, `Array.from(localStorage.getItem('olvend.dat') || '', c => c.charCodeAt(0))`);
}
async function twoPages(browser, page, url) {
  const other = await browser.openPage();
  await openGame(other, url, false);
  await openGame(page, url, false);
  const lock = (p, ms) => evaluate(p, `olvendra.lockFile('olvend.dat', ${ms})`);
  const pending = () => evaluate(page, 'navigator.locks.query().then(q => q.pending.length)');
  // 9.1. The first page holds it; the second asks and waits.
  if ((await lock(page, 2000)) !== 0) fail('the first page did not get the lock');
  await evaluate(other, `(window.olvLock = null, olvendra.lockFile('olvend.dat', 20000).then(a => { window.olvLock = a; }), 0)`);
  await waitFor(page, 10, 'the second page asking for the lock', `navigator.locks.query().then(q => q.pending.length === 1)`);
  if ((await evaluate(other, 'window.olvLock')) !== null) fail('the second page got the lock that the first holds');
  // 9.2. Given up by the first, it is the second's.
  await evaluate(page, `olvendra.unlockFile('olvend.dat')`);
  await waitFor(other, 10, 'the lock passing to the second page', 'window.olvLock === 0');
  // 9.3. The first waits for it no longer than it asks to, and says it is held elsewhere.
  const waited = await evaluate(page, `(async () => { const start = performance.now();
    const answer = await Promise.race([olvendra.lockFile('olvend.dat', 300),
      new Promise(done => setTimeout(() => done('no answer within 5 s'), 5000))]);
    return [answer, performance.now() - start]; })()`);
  if (waited[0] !== 1 || waited[1] < 290 || waited[1] > 5000) fail(`a page waiting 300 ms for a held lock: ${waited}`);
  if ((await pending()) !== 0) fail('a page that gave up on the lock still waits for it');

  // 9.4. The player steps an option in the first page while the second holds the lock: the save waits
  //      for it. The second page writes a board won there, as the game does under the lock, and gives
  //      it up; the first page's save then keeps that board beside its own option.
  const before = await storedBytes(page);
  const counted = () => evaluate(page, `Number(localStorage.getItem('olvend.dat.count'))`);
  const count = await counted();
  await click(page, 180, 250);
  let taken = await evaluate(page, 'olvendra.status.taken');
  await pressAndRelease(page, 180, 150);
  await waitFor(page, 10, "the game's save waiting for the lock", 'navigator.locks.query().then(q => q.pending.length === 1)');
  const won = [...before];
  won[24] = before[24] + 1;
  await evaluate(other, `(async () => { olvendra.writeStorage('olvend.dat', ${JSON.stringify(won)});
    await olvendra.countWrite('olvend.dat'); olvendra.unlockFile('olvend.dat'); })()`);
  await waitFor(page, 10, 'the save once the lock was free', `olvendra.status.idle && olvendra.status.taken >= ${taken + 3}`);
  const merged = await storedBytes(page);
  if (merged[24] !== won[24] || merged[4] !== (before[4] + 1) % 3)
    fail(`a save made while another page held the lock left [${merged}]; that page wrote [${won}]`);
  if ((await counted()) !== count + 2) fail(`two saves under the lock counted ${(await counted()) - count} writes`);

  // 9.5. Another page's write reaches this page's copy of local storage a little later (Chromium,
  //      WebKit): one counted in IndexedDB but not yet here holds back the lock until it arrives.
  await evaluate(page, `new Promise(done => { const open = indexedDB.open('olvendra', 1); open.onsuccess = () => {
    const transaction = open.result.transaction('counts', 'readwrite');
    transaction.objectStore('counts').put(Number(localStorage.getItem('olvend.dat.count')) + 1, 'olvend.dat');
    transaction.oncomplete = () => { open.result.close(); done(0); }; }; })`);
  await evaluate(page, `(window.olvLock = null, olvendra.lockFile('olvend.dat', 5000).then(a => { window.olvLock = a; }), 0)`);
  await waitFor(page, 10, 'the lock granted',
    `navigator.locks.query().then(q => q.held.some(l => l.name === 'olvendra/olvend.dat'))`);
  if ((await evaluate(page, 'window.olvLock')) !== null) fail('a page took the lock before its copy of local storage had caught up');
  await evaluate(other, `localStorage.setItem('olvend.dat.count', Number(localStorage.getItem('olvend.dat.count')) + 1)`);
  await waitFor(page, 10, 'the lock once the write had arrived', 'window.olvLock === 0');
  await evaluate(page, `olvendra.unlockFile('olvend.dat')`);

  // 9.6. Held by the other page for longer than the game waits (2 s), the lock is given up on: the
  //      save is made all the same, and the console says so once.
  if ((await lock(other, 2000)) !== 0) fail('the second page did not get the free lock');
  taken = await evaluate(page, 'olvendra.status.taken');
  const started = Date.now();
  await pressAndRelease(page, 180, 150);
  for (;;) {
    if (await evaluate(page, `olvendra.status.idle && olvendra.status.taken >= ${taken + 3}`)) break;
    if (Date.now() - started > 15000) fail('a save while another page held the lock for ever did not end');
    await new Promise(done => setTimeout(done, 50));
  }
  const slow = Date.now() - started;
  const told = page.errors.filter(line => /without its lock/.test(line));
  if (slow < 1900 || told.length !== 1 || page.errors.length !== 1 || (await storedBytes(page))[4] !== (before[4] + 2) % 3)
    fail(`a save while another page held the lock took ${slow} ms and left [${await storedBytes(page)}]; the console: ${page.errors}`);
  page.errors.length = 0;

  // 9.7. The game file's lock, taken without waiting by the game at its start and held while its page lives:
  //      one page's game holds it, and an ask without waiting is answered at once, held or free.
  const held = await evaluate(page, `navigator.locks.query().then(q => q.held.map(l => l.name))`);
  if (held.filter(name => name === 'olvendra/olvend.game').length !== 1) fail(`the locks held: ${held}`);
  const now = p => evaluate(p, `(async () => { const start = performance.now();
    return [await olvendra.lockFile('olvend.check', 0), performance.now() - start]; })()`);
  const asked = [await now(page), await now(other)];
  await evaluate(page, `olvendra.unlockFile('olvend.check')`);
  asked.push(await now(other));
  await evaluate(other, `olvendra.unlockFile('olvend.check')`);
  if (asked.map(a => a[0]).join() !== '0,1,0' || asked.some(a => a[1] > 1000))
    fail(`asked without waiting, a free, a held and a freed lock answered ${JSON.stringify(asked)}`);

  // 9.8. A page that is closed while it holds the lock leaves it free.
  await other.close();
  if ((await lock(page, 5000)) !== 0) fail('the lock of a closed page was not freed');
  await evaluate(page, `olvendra.unlockFile('olvend.dat')`);
  // 9.9. Where the browser gives no Web Locks (a page over plain HTTP from another machine), the page
  //      goes on alone and says so once on the console.
  const warned = page.warnings.length;
  const alone = await evaluate(page, `(Object.defineProperty(navigator, 'locks', { value: undefined }),
    Promise.all([olvendra.lockFile('olvend.dat', 2000), olvendra.lockFile('olvend.dat', 2000)]))`);
  const warnings = page.warnings.slice(warned).filter(line => /Web Locks/.test(line)).length;
  if (alone.join() !== '2,2' || warnings !== 1) fail(`without Web Locks the page answered ${alone} and warned ${warnings} times`);
  expectNoErrors(page);
  console.log('two pages: the lock held by one at a time, a bounded wait, freed when its page closed; ' +
    "the game's save waits for it and keeps the other page's board; the game file's lock held by one page's game, " +
    'an ask without waiting answered at once; none without Web Locks');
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
    writeFileSync(join(shots, `${name}.png`), await page.screenshot());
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

  // 3. The copy event carries the record so far, and the game says so.
  const copied = await evaluate(page, copy);
  if (!/^c4[a-h][1-8]$/.test(copied)) fail(`the copy event put "${copied}" on the clipboard`);
  const told = await evaluate(page, `document.getElementById('words').textContent`);
  if (told !== 'Record copied, 2 moves.') fail(`after the copy event the live region holds "${told}"`);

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
  if (page.touch) await tap(page, 180, 250);
  else await click(page, 180, 250);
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

// The sentences in the live regions, the polite region's and the assertive one's.
async function regions(page) {
  const { nodes, text } = await axTree(page);
  const region = politeness => {
    const node = nodes.find(n => !n.ignored && (n.properties || []).some(p => p.name === 'live' && p.value?.value === politeness));
    if (!node) fail(`the accessibility tree has no ${politeness} live region`);
    return text(node).split('\n').filter(line => line !== '');
  };
  return { polite: region('polite'), assertive: region('assertive') };
}

// All the sentences in the live regions.
async function spoken(page) {
  const { polite, assertive } = await regions(page);
  return [...polite, ...assertive];
}

async function typeKeys(page, text) {
  for (const c of text) {
    if (/[a-z]/.test(c)) await key(page, c, `Key${c.toUpperCase()}`, c.toUpperCase().charCodeAt(0));
    else await key(page, c, `Digit${c}`, c.charCodeAt(0));
  }
}

// Returns once the page has drawn two frames: the live regions' sentences have been sent to screen
// readers, and a sentence said after that leaves no event before it in the regions.
async function wordsSent(page) {
  await evaluate(page, 'new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(0))))');
}

// The live regions hold exactly these sentences: only the newest words, in the region that fits them.
async function expectRegions(page, polite, assertive, when) {
  const seen = await regions(page);
  if (JSON.stringify(seen) !== JSON.stringify({ polite, assertive }))
    fail(`${when} the live regions hold ${JSON.stringify(seen)}, not ${JSON.stringify({ polite, assertive })}`);
}

// Every sentence put into the live regions from now on, in its order, as screen readers are sent them:
// window.olvSaid; those put there while the game was in a timed wait also in window.olvSaidAsleep.
async function recordSaid(page) {
  await evaluate(page, `(() => {
    window.olvSaid = [];
    window.olvSaidAsleep = [];
    const observer = new MutationObserver(changes => changes.forEach(change => change.addedNodes.forEach(node => {
      olvSaid.push(node.textContent);
      if (olvendra.status.asleep) olvSaidAsleep.push(node.textContent);
    })));
    for (const id of ['words', 'urgent']) observer.observe(document.getElementById(id), { childList: true });
    return 0; })()`);
}

// The sentence was put into the live regions after the one looked for before it.
async function expectSaid(page, sentence) {
  const [found, said] = await evaluate(page, `(() => { const i = olvSaid.indexOf(${JSON.stringify(sentence)});
    return i < 0 ? [false, olvSaid.slice(-8)] : [true, olvSaid.splice(0, i + 1)]; })()`);
  if (!found) fail(`the live regions were not given "${sentence}"; they were given:\n  ${said.join('\n  ')}`);
}

// The hidden board as a screen reader finds it: the names of the grid's cells, a list for each of its
// rows (null when there is no grid), and the role and name of the canvas's active descendant ('' for none).
async function boardSeen(page) {
  const { nodes } = await axTree(page);
  const byId = new Map(nodes.map(node => [node.nodeId, node]));
  const shown = ids => (ids || []).map(id => byId.get(id)).filter(node => node && !node.ignored);
  const canvas = nodes.find(node => node.role?.value === 'application');
  const property = (canvas?.properties || []).find(p => p.name === 'activedescendant');
  const activeId = property?.value?.relatedNodes?.[0]?.backendDOMNodeId;
  const active = nodes.find(node => activeId !== undefined && node.backendDOMNodeId === activeId);
  const grid = nodes.find(node => !node.ignored && node.role?.value === 'grid');
  const rows = grid ? shown(grid.childIds).filter(node => node.role?.value === 'row') : null;
  return {
    cells: rows && rows.map(row => shown(row.childIds).filter(node => node.role?.value === 'gridcell').map(node => node.name?.value)),
    active: active ? `${active.role?.value} ${active.name?.value}` : '',
  };
}

// What each cell should say, by the tests' own rules, with `disc` to move: "D3, empty, legal, turns 1".
function cellNames(board, disc) {
  const rows = [];
  for (let y = 0; y < 8; ++y) {
    rows.push([]);
    for (let x = 0; x < 8; ++x) {
      const square = 8 * y + x;
      let name = `${'ABCDEFGH'[x]}${y + 1}, ${{ X: 'black', O: 'white', '-': 'empty' }[board[square]]}`;
      if (legalSquares(board, disc).some(([lx, ly]) => lx === x && ly === y)) name += `, legal, turns ${turnsOf(board, x, y, disc)}`;
      rows[y].push(name);
    }
  }
  return rows;
}
function turnsOf(board, x, y, disc) {
  const after = play(board, x, y, disc);
  let turned = -1;
  for (let i = 0; i < 64; ++i) if (after[i] !== board[i]) turned++;
  return turned;
}

async function expectBoard(page, board, disc, when) {
  const seen = (await boardSeen(page)).cells;
  const expected = cellNames(board, disc);
  if (JSON.stringify(seen) !== JSON.stringify(expected))
    fail(`${when} the grid holds ${JSON.stringify(seen)}, not ${JSON.stringify(expected)}`);
}

async function expectActive(page, active, when) {
  const seen = (await boardSeen(page)).active;
  if (seen !== active) fail(`${when} the canvas's active descendant is "${seen}", not "${active}"`);
}

async function words(page, url) {
  await page.send('Accessibility.enable');
  await openGame(page, url, false);
  // 1. The canvas: an application with a short name and its keys in its description, focused from the
  //    start; no board on the title.
  const { nodes } = await axTree(page);
  const canvas = nodes.find(node => node.role?.value === 'application');
  const label = canvas?.name?.value ?? '';
  const description = canvas?.description?.value ?? '';
  if (label !== 'Olvendra, Reversi' || !['d3', 'L legal squares', 'W where you are', 'Ctrl silence'].every(words => description.includes(words)))
    fail(`the canvas's accessible node is ${JSON.stringify(canvas?.role)} "${label}", described as "${description}"`);
  const focusedProperty = (canvas.properties || []).find(p => p.name === 'focused')?.value?.value;
  if (focusedProperty !== true || (await evaluate(page, 'document.activeElement.id')) !== 'game')
    fail('the canvas does not have the keyboard focus when the page opens');
  if ((await boardSeen(page)).cells !== null) fail('the title has a board in the accessibility tree');
  const title = (await spoken(page))[0] ?? '';
  if (!title.startsWith('Olvendra, Reversi. Title.')) fail(`the first sentence is "${title}"`);
  await recordSaid(page);
  // 2. HUMAN VS HUMAN from the keyboard (MODE stepped twice), START, the start message taken away.
  await key(page, 'Enter', 'Enter', 13);
  await key(page, 'ArrowDown', 'ArrowDown', 40);
  await key(page, 'Enter', 'Enter', 13);
  await key(page, 'Enter', 'Enter', 13);
  await expectSaid(page, 'Mode: human versus human.');
  for (let i = 0; i < 6; ++i) await key(page, 'ArrowDown', 'ArrowDown', 40);
  //    A words' key pressed during the fade after START (P, the last sentence again) is answered before
  //    the fade is over; nothing else is said during it.
  const taken = await evaluate(page, 'olvendra.status.taken');
  await pressKey(page, 'Enter', 'Enter', 13);
  await waitFor(page, 10, 'the fade after START', 'olvendra.status.asleep');
  await pressKey(page, 'p', 'KeyP', 80);
  await waitFor(page, 10, 'the start message', `olvendra.status.idle && olvendra.status.taken >= ${taken + 2}`);
  const asleep = await evaluate(page, 'olvSaidAsleep');
  if (asleep.length !== 1) fail(`P pressed during the fade after START: said during the fade ${JSON.stringify(asleep)}`);
  await expectSaid(page, 'New game. Two players: the first plays black, the second white. Press Enter to begin.');
  await key(page, 'Enter', 'Enter', 13);
  // 3. The live regions hold only the newest words: an answer cuts off the one before it.
  await wordsSent(page);
  await key(page, 'l', 'KeyL', 76);
  await expectRegions(page, ['Legal for black: D3 turns 1, C4 turns 1, F5 turns 1, E6 turns 1.'], [], 'after L');
  await wordsSent(page);
  await key(page, 'i', 'KeyI', 73);
  await expectRegions(page, ['Black 2, white 2. Black to move.'], [], 'after I');
  //    The board as a grid of eight rows of eight cells, each named by what is on its square; the first
  //    arrow key makes the cursor's square (D3) the canvas's active descendant, and the next moves it.
  let board = '---------------------------OX------XO---------------------------';
  let disc = 'X';
  await expectBoard(page, board, disc, 'at the start');
  await expectActive(page, '', 'before an arrow key');
  await wordsSent(page);
  await key(page, 'ArrowUp', 'ArrowUp', 38);
  await expectActive(page, 'gridcell D3, empty, legal, turns 1', 'after the first arrow key');
  //    The cursor's step is said by its cell, not by the live regions as well; it cuts off the counts.
  await expectRegions(page, [], [], 'after the first arrow key');
  await key(page, 'ArrowRight', 'ArrowRight', 39);
  await key(page, 'ArrowDown', 'ArrowDown', 40);
  await expectActive(page, 'gridcell E4, black', 'after Right and Down');
  console.log(`words: the board is a grid of 8 rows of 8 cells; the cursor's cell is "${(await boardSeen(page)).active}"`);
  //    A square typed that cannot be played: the cursor's cell moves there and says so, the regions not.
  await typeKeys(page, 'a1');
  await expectActive(page, 'gridcell A1, empty', 'after a1');
  await expectRegions(page, [], [], 'after a1');
  // 4. A short game with a pass: white has no square after A8, black ends it with G2. Each move is
  //    played by the tests' own rules as well, for the counts said and the grid; the cursor's cell
  //    follows the typed squares.
  const moves = ['d3', 'c5', 'b6', 'f3', 'f5', 'c6', 'c7', 'c2', 'b1', 'b7', 'a8', 'g2'];
  for (const move of moves) {
    const [x, y] = [move.charCodeAt(0) - 97, Number(move[1]) - 1];
    if (!legalSquares(board, disc).some(([lx, ly]) => lx === x && ly === y)) fail(`${move} is not legal for ${disc}`);
    const turned = turnsOf(board, x, y, disc);
    board = play(board, x, y, disc);
    await wordsSent(page);
    await typeKeys(page, move);
    await expectSaid(page, `${disc === 'X' ? 'Black' : 'White'} ${move.toUpperCase()}, turns ${turned}.`);
    //    A move after the cursor's steps interrupts them (the assertive region); a move after a move waits
    //    for it (the polite one).
    if (move === 'd3') await expectRegions(page, [], ['Black D3, turns 1.'], 'after D3');
    if (move === 'c5') await expectRegions(page, ['White C5, turns 1.'], [], 'after C5');
    if (move === 'a8') await expectSaid(page, 'White cannot move and passes. Black to move.');
    const played = `gridcell ${move.toUpperCase()}, ${disc === 'X' ? 'black' : 'white'}`;
    const other = disc === 'X' ? 'O' : 'X';
    disc = legalSquares(board, other).length > 0 ? other : disc;
    await expectBoard(page, board, disc, `after ${move}`);
    await expectActive(page, played, `after ${move}`);
  }
  const result = (await spoken(page)).at(-1);
  const blacks = (board.match(/X/g) || []).length;
  const expected = `Game over. The first player, black, wins. Black ${blacks}, white ${64 - blacks - (board.match(/-/g) || []).length}. Left reviews the game. Enter goes back to the title.`;
  if (result !== expected) fail(`the result said is "${result}", expected "${expected}"`);
  console.log(`words: a pass and the result: "${result}"`);
  //    Ctrl by itself silences the game: nothing of its words stays in the regions.
  await key(page, 'Control', 'ControlLeft', 17);
  await expectRegions(page, [], [], 'after Ctrl');
  // 5. Back on the title the board is gone again, and with it the active cell.
  await expectActive(page, 'gridcell G2, black', 'at the result');
  await key(page, 'Enter', 'Enter', 13);
  const left = await boardSeen(page);
  if (left.cells !== null || left.active !== '') fail(`back on the title the tree still has the board (active: "${left.active}")`);
  // 6. The regions' rules, with sentences given at once (in one task, before any frame is drawn): an
  //    event not yet sent to screen readers is cut off by nothing but a silence; a step or an answer is
  //    cut off by whatever comes after it; an event after a step or an answer goes into the assertive
  //    region.
  const seen = await evaluate(page, `(() => {
    const seen = () => ['words', 'urgent'].map(id => [...document.getElementById(id).children].map(p => p.textContent).join(' | '));
    const steps = [];
    olvendra.silence();
    olvendra.say('event 1', 1);
    olvendra.say('step', 0);
    steps.push(seen());
    olvendra.say('answer', 2);
    steps.push(seen());
    olvendra.say('event 2', 1);
    steps.push(seen());
    olvendra.silence();
    steps.push(seen());
    return steps; })()`);
  const rules = [['event 1 | step', ''], ['event 1 | answer', ''], ['event 1', 'event 2'], ['', '']];
  if (JSON.stringify(seen) !== JSON.stringify(rules)) fail(`the live regions went through ${JSON.stringify(seen)}, not ${JSON.stringify(rules)}`);
  // 7. A key ends a timed wait of the page at once (the game then answers it and sleeps on), however long
  //    the wait: a key pressed during a message of two seconds is not answered at its end.
  const woken = await evaluate(page, `(async () => {
    const start = performance.now();
    const slept = olvendra.sleep(20000);
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'i', bubbles: true, cancelable: true }));
    await slept;
    olvendra.sleepOver();
    return performance.now() - start; })()`);
  if (!(woken < 10000)) fail(`a key ended a wait of 20 s after ${Math.round(woken)} ms`);
  expectNoErrors(page);
}

// The review of a finished game (Chromium, whose DevTools turn the real mouse wheel): the game's record
// pasted, the wheel a notch away from the player, then Home. Each step's board and line equal the desktop's
// frames as soon as its position is solved, while the page goes on solving the rest of the game for the
// graph; Escape then leaves at once, the page answering while the solver works.
async function review(page, url) {
  const record = 'd3c3b3e3f3c5f6g2b5c6f4a5h1f5d6e7d7e6d8c4c7b7a8b6a4f8g4b4e8a3a7g5g8c2h4g3a2h3c1d1d2e1f1f7a6h6e2b8g7c8h5g6h2h7h8g1b2f2a1b1';
  await openGame(page, url, true);
  const before = await evaluate(page, 'olvendra.status.taken');
  await evaluate(page, `(() => { const data = new DataTransfer(); data.setData('text/plain', ${JSON.stringify(record)});
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true })); })()`);
  await waitFor(page, 30, 'the finished game pasted', `olvendra.status.idle && olvendra.status.taken > ${before}`);
  // The board and the line below it, without the graph's strip at the right.
  const boardAndLine = (pixels, frame) => {
    let differing = 0;
    const desktop = readFileSync(join(framesPath, frame));
    const header = desktop.length - 3 * size * size;
    for (let y = 0; y < size; ++y) {
      for (let x = 0; x < 340; ++x) {
        const i = 3 * (y * size + x);
        if (pixels.compare(desktop, header + i, header + i + 3, i, i + 3) !== 0) differing++;
      }
    }
    return differing;
  };
  async function expectStep(frame, what) {
    const start = Date.now();
    const end = start + 60 * 1000;
    let differing = -1;
    while ((differing = boardAndLine(await canvasPixels(page), frame)) !== 0) {
      expectNoErrors(page);
      if (Date.now() > end) fail(`${what}: the board and its line differ from the desktop's in ${differing} pixels after 60 s`);
      await new Promise(done => setTimeout(done, 50));
    }
    console.log(`review: ${what} shown as on the desktop ${Date.now() - start} ms after the input`);
  }
  const at = await pagePoint(page, 180, 180);
  await page.send('Input.dispatchMouseEvent', { type: 'mouseWheel', x: at.x, y: at.y, deltaX: 0, deltaY: -100 });
  await expectStep('review-last.ppm', 'the wheel: the last move');
  await pressKey(page, 'Home', 'Home', 36);
  await expectStep('review-first.ppm', 'Home: the first move');
  // The page goes on solving the last twenty positions; it still answers, and Escape leaves the review.
  const solving = !(await evaluate(page, 'olvendra.status.idle'));
  const left = Date.now();
  await key(page, 'Escape', 'Escape', 27);
  const title = await canvasPixels(page);
  if (differingPixels(title, 'title.ppm') !== 0) fail('Escape in the review did not lead to the title');
  console.log(`review: Escape ${solving ? 'while solving' : 'after the solving'} reached the title in ${Date.now() - left} ms`);
  expectNoErrors(page);
}

// The page in the browser's languages, each browser with two lists of them: one whose first language with
// a catalogue is further down the list (under a region's tag), and one that has none (the game's own
// English). The page's lang attribute, its own words and the game's words: the title's, the menu's, a
// menu line's with its value, the start of a game and a cell of the board.
const pageLanguages = {
  pl: {
    lang: 'pl', board: 'Plansza', keys: 'Enter otwiera menu i gra', title: 'Olvendra, Reversi. Ekran tytułowy.',
    menu: 'Menu opcji.', line: 'Tryb: człowiek przeciw komputerowi.',
    start: 'Nowa gra. Grasz czarnymi przeciw komputerowi, poziom średni.', d3: 'D3, puste, dozwolone, odwraca 1 pionek',
  },
  'pt-BR': {
    lang: 'pt-BR', board: 'Tabuleiro', keys: 'Enter abre o menu e joga', title: 'Olvendra, Reversi. Tela de título.',
    menu: 'Menu de opções.', line: 'Modo: humano contra computador.',
    start: 'Nova partida. Você joga com as pretas contra o computador, nível médio.', d3: 'D3, vazia, válida, vira uma peça',
  },
  de: {
    lang: 'de', board: 'Brett', keys: 'Enter öffnet das Menü und spielt', title: 'Olvendra, Reversi. Titelbild.',
    menu: 'Optionsmenü.', line: 'Modus: Mensch gegen Computer.',
    start: 'Neues Spiel. Du spielst Schwarz gegen den Computer, Stufe mittel.', d3: 'D3, leer, möglich, wendet einen Stein',
  },
  en: {
    lang: 'en', board: 'Board', keys: 'Enter opens the menu and plays', title: 'Olvendra, Reversi. Title.',
    menu: 'Options menu.', line: 'Mode: human versus computer.',
    start: 'New game. You play black against the computer, medium.', d3: 'D3, empty, legal, turns 1',
  },
};
const browserLanguages = {
  chromium: [[['ja', 'pl', 'en-US'], 'pl'], [['ja', 'ko'], 'en']],
  firefox: [[['pt-BR', 'pt'], 'pt-BR'], [['ja'], 'en']],
  webkit: [[['de'], 'de'], [['ja'], 'en']],
};

// The newest sentence in the live regions.
async function lastSentence(page) {
  return evaluate(page, `[...document.getElementById('words').children, ...document.getElementById('urgent').children]
    .map(line => line.textContent).at(-1) ?? ''`);
}

async function languages(name, url) {
  for (const [asked, language] of browserLanguages[name]) {
    const expected = pageLanguages[language];
    const browser = await launch(name, asked);
    try {
      const page = await browser.openPage();
      const when = `with the browser's languages ${asked.join(', ')}`;
      const check = (what, seen, wanted, whole = true) => {
        if (whole ? seen !== wanted : !seen.startsWith(wanted)) fail(`${when}, ${what} is "${seen}", not "${wanted}"`);
      };
      await openGame(page, url, false);
      check('the page\'s lang', await evaluate(page, 'document.documentElement.lang'), expected.lang);
      check('the board\'s name', await evaluate(page, `document.getElementById('board').getAttribute('aria-label')`), expected.board);
      check('the keys', await evaluate(page, `document.getElementById('keys').textContent`), expected.keys, false);
      check('the title\'s words', await lastSentence(page), expected.title, false);
      // The menu, its first line stepped to, and a game started from its last line: START.
      await key(page, 'Enter', 'Enter', 13);
      check('the menu\'s words', await lastSentence(page), expected.menu, false);
      await key(page, 'ArrowDown', 'ArrowDown', 40);
      check('the first menu line', await lastSentence(page), expected.line);
      for (let i = 0; i < 6; ++i) await key(page, 'ArrowDown', 'ArrowDown', 40);
      await recordSaid(page);
      await key(page, 'Enter', 'Enter', 13);
      await waitFor(page, 30, 'the start of a game', 'document.getElementById("square-d3").textContent !== ""');
      const said = await evaluate(page, 'olvSaid');
      if (!said.some(sentence => sentence.startsWith(expected.start)))
        fail(`${when}, the start of a game was not said as "${expected.start}": ${JSON.stringify(said)}`);
      check('the cell D3', await evaluate(page, `document.getElementById('square-d3').textContent`), expected.d3);
      expectNoErrors(page);
      console.log(`languages: ${asked.join(', ')} -> lang="${expected.lang}", "${expected.d3}"`);
    } finally {
      await browser.close();
    }
  }
}

// The figures of bench/web.sh: from opening the page to its title, five times; then the bench page's
// HARD replies.
async function bench(page, url) {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    await page.navigate('about:blank');
    await openGame(page, url, false);
    times.push(Math.round(await evaluate(page, 'olvendra.status.titleMs')));
  }
  console.log(`from opening the page to its title: ${times.join(', ')} ms`);
  // The endgame positions to solve, from the file named by $OLV_BENCH_POSITIONS, go after '#'.
  const positions = process.env.OLV_BENCH_POSITIONS ? readFileSync(process.env.OLV_BENCH_POSITIONS, 'utf8') : '';
  await page.navigate(url.replace(/olvendra\.html$/, 'olvendra-bench.html') + '#' + encodeURIComponent(positions));
  // Each figure as it comes: a slow machine shows how far the page has got.
  const end = Date.now() + 1800 * 1000;
  let shown = 0;
  const showNew = () => {
    for (; shown < page.logs.length; ++shown) {
      const line = page.logs[shown];
      if (line.startsWith('bench: ') && line !== 'bench: done') console.log(line.slice(7));
    }
  };
  while (!page.logs.some(line => line.startsWith('bench: done'))) {
    showNew();
    if (Date.now() > end) fail('the bench page did not finish within 1800 s');
    await new Promise(done => setTimeout(done, 200));
  }
  showNew();
  expectNoErrors(page);
}

async function main() {
  const url = /^https?:/.test(pagePath) ? pagePath : 'file://' + resolve(pagePath);
  const name = process.env.OLV_BROWSER || 'chromium';
  if (mode === 'languages') {
    await languages(name, url);
    console.log(`PASS (${name})`);
    return;
  }
  const browser = await launch(name);
  try {
    const page = await browser.openPage();
    if (mode === 'test') {
      const seen = await test(page, url);
      // The record's checks dispatch clipboard events of their own making, which Firefox's copy event does
      // not fill (not yet looked into): Chromium only, for now.
      if (page.browser === 'chromium') await record(page, url);
      if (page.browser === 'chromium') await review(page, url);
      await damagedSettings(page, url, seen);
      await twoPages(browser, page, url);
    } else if (mode === 'bench') {
      await bench(page, url);
    } else if (mode === 'served') {
      await served(page, url);
    } else if (mode === 'words') {
      await words(page, url);
    } else {
      fail(`unknown mode ${mode}`);
    }
    console.log(`PASS (${name})`);
  } finally {
    await browser.close();
  }
}

main().catch(error => {
  console.log(error instanceof Failure ? `FAIL: ${error.message}` : `FAIL: ${error.stack}`);
  process.exit(1);
});
