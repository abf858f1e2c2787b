// The browser build on a phone: headless Chromium emulating a 390 x 844 touch screen at scale 3
// loads the page, plays a whole hand by taps (chips, DEAL, STAND or HIT until the hand is
// settled), reloads, and must find the same chips, on screen and in the page's storage.
// Screenshots of every step go to the output folder; the figures (download size, time to the
// first interactive frame, frame times during the hand, memory) are printed as JSON.
//
//   node tests/web/hand_test.mjs SITE_DIR OUT_DIR
//
// Needs puppeteer-core (ORVANTA_WEB_DRIVER: the folder holding its node_modules) and a
// chromium on PATH (or CHROMIUM). The browser is never downloaded.
//
// Taps find their targets through the page's test hook (window.orvantaProbe: the buttons and
// texts on screen with their rectangles), so the test follows the layout, and it goes through
// whatever scene the game starts on: when no DEAL button is on screen it taps the button that
// leads to a table (a label like PLAY, or a table's city) until the table is there.
import {appendFileSync, cpSync, readdirSync, readFileSync, rmSync, statSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {check, failures, folders, launchBrowser, probe, sleep, startServer, waitFor} from
  './page_kit.mjs';

const {site, out} = folders('hand_test.mjs');

const button = (p, name) =>
  p.buttons.find((b) => b.name === name && b.interactable && b.w > 0 && b.h > 0);

async function tap(page, b) {
  await page.touchscreen.tap(b.x + b.w / 2, b.y + b.h / 2);
  await sleep(150);
}

let shot = 0;
async function screenshot(page, name) {
  const file = join(out, `${String(++shot).padStart(2, '0')}_${name}.png`);
  await page.screenshot({path: file});
  console.log(`     screenshot ${file}`);
}

// The chips the player holds, as the game shows them (the largest number among the texts of
// the chips counter) and as the page stored them.
async function chipsOnScreen(page) {
  const p = await probe(page);
  const counter = p.texts.find((t) => /cash|chip|money|balance/i.test(t.name) &&
                                      /\d/.test(t.text));
  return counter ? counter.text : null;
}
// The counter counts up and down to a new value: read it once it has held still for a second.
async function settledChips(page) {
  let last = await chipsOnScreen(page);
  for (let i = 0; i < 40; ++i) {
    await sleep(500);
    const now = await chipsOnScreen(page);
    if (now === last && i >= 1) return now;
    last = now;
  }
  return last;
}
async function storedRecord(page) {
  return page.evaluate(() => {
    const all = {};
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (key.startsWith('orvanta/')) all[key] = localStorage.getItem(key);
    }
    return all;
  });
}

// Taps through whatever comes before the table until its DEAL button is on screen: the first
// button on screen that leads to a table, in this order of preference (a prompt that pops up,
// like the invitation to rate the game after a win, is answered "later" first). QUICK PLAY
// comes before a bare PLAY: the house banner under the menu has a PLAY button of its own.
const towardsTable = [/^(later|not now|no thanks)$/i, /play as guest/i, /quick ?play/i, /^play$/i,
                      /las ?vegas/i, /^tables?$/i, /^(ok|continue)$/i];
async function reachTable(page) {
  const viewport = page.viewport();
  // The house advertisements' own buttons (the banner's PLAY) lead nowhere in the game.
  const advertising = new Set(['Play', 'Install']);
  const onScreen = (b) => b.interactable && b.w > 0 && !advertising.has(b.name) &&
                          b.x + b.w / 2 > 0 && b.y + b.h / 2 > 0 &&
                          b.x + b.w / 2 < viewport.width && b.y + b.h / 2 < viewport.height;
  const end = Date.now() + 40000;  // panels slide in, scenes load: patience on a slow machine
  while (Date.now() < end) {
    const p = await probe(page);
    if (p && button(p, 'ButtonDeal')) return;
    const visible = p ? p.buttons.filter(onScreen) : [];
    for (const pattern of towardsTable) {
      const next = visible.find((b) => pattern.test(b.label.trim()));
      if (next) {
        await tap(page, next);
        break;
      }
    }
    await sleep(900);
  }
  throw new Error('the table (a DEAL button) never came on screen');
}

// The name and a match code typed as on a phone: a tap on the drawn field opens the page's own
// text field (the only kind a phone's keyboard opens for), whose text reaches the game.
const field = (p, name) => (p.fields || []).find((f) => f.name === name && f.w > 0);
const pageField = (page) => page.evaluate(() => {
  const input = document.getElementById('orvanta-field');
  return input && {shown: input.style.display !== 'none', focused: document.activeElement === input,
                   value: input.value, inputMode: input.inputMode};
});
async function typeByKeyboard(page) {
  let p;
  await tap(page, button(await probe(page), 'Avatar'));
  const name = await waitFor(page, 'the name field', (q) => field(q, 'NameInput'));
  await tap(page, name);
  let input = await pageField(page);
  check(input && input.shown && input.focused, 'a tap on the name field opens a focused text field');
  // The phone's keyboard: select what is there, type over it, Done.
  await page.evaluate(() => document.getElementById('orvanta-field').select());
  await page.keyboard.type('Zoë Tap');
  await page.keyboard.press('Enter');
  await sleep(300);
  input = await pageField(page);
  check(input && !input.shown, 'Done closes the text field');
  await tap(page, button(await probe(page), 'ButtonSave'));
  p = await waitFor(page, 'the saved name',
                    (q) => q.texts.find((t) => t.name === 'Name' && t.text === 'Zoë Tap') ? q : null,
                    5).catch(() => null);
  check(p !== null, 'the typed name is the player\'s name');

  // The player's seed in SETTINGS, typed the same way: every hand's shuffle takes it.
  await tap(page, button(await probe(page), 'ButtonSettings'));
  await waitFor(page, 'the seed field', (q) => field(q, 'PlayerSeedInput'));
  await sleep(700);  // the panel slides in
  await tap(page, field(await probe(page), 'PlayerSeedInput'));
  input = await pageField(page);
  check(input && input.shown && input.focused, 'a tap on the seed field opens a focused text field');
  await page.evaluate(() => document.getElementById('orvanta-field').select());
  await page.keyboard.type('phone seed 7');
  await page.keyboard.press('Enter');
  await sleep(300);
  p = await probe(page);
  const seed = field(p, 'PlayerSeedInput');
  check(seed && seed.text === 'phone seed 7', `the typed seed is the player's (${seed && seed.text})`);
  await tap(page, button(p, 'ButtonClose'));
  await sleep(900);

  // A match code, composed the way a phone's keyboard sends text (a composition, then its
  // commit), on a digits keyboard.
  // The row of choices is swiped until PRIVATE MATCH is in the middle, then tapped.
  const codeOnScreen = (q) => {
    const f = field(q, 'PMCodeInput');
    return f && f.y > 0 && f.y + f.h < page.viewport().height ? f : null;
  };
  const middle = page.viewport().width / 2;
  for (let i = 0; i < 4 && !codeOnScreen(await probe(page)); ++i) {
    const card = button(await probe(page), 'PrivateMatch');
    if (Math.abs(card.x + card.w / 2 - middle) < 40) {
      await tap(page, card);
    } else {
      const y = card.y + card.h / 2;
      await page.touchscreen.touchStart(middle + 80, y);
      for (let k = 1; k <= 6; ++k) {
        await page.touchscreen.touchMove(middle + 80 - k * 30, y);
        await sleep(16);
      }
      await page.touchscreen.touchEnd();
    }
    await sleep(900);
  }
  const code = await waitFor(page, 'the match code field', codeOnScreen);
  await sleep(700);  // the panel slides in
  await tap(page, field(await probe(page), 'PMCodeInput'));
  const cdp = await page.createCDPSession();
  await cdp.send('Input.imeSetComposition', {text: '47', selectionStart: 2, selectionEnd: 2});
  await cdp.send('Input.insertText', {text: '4711'});
  await cdp.detach();
  input = await pageField(page);
  check(input && input.inputMode === 'numeric', 'the match code gets a digits keyboard');
  p = await probe(page);
  check(field(p, 'PMCodeInput') && field(p, 'PMCodeInput').text === '4711',
        `the composed code reaches the game (${field(p, 'PMCodeInput') && field(p, 'PMCodeInput').text})`);
  check(code !== null, 'the match code field is on screen');
  // JOIN: the tap leaves the field (committing it) and joins the table.
  await tap(page, button(p, 'ButtonJoin'));
}

// FREE CHIPS on the menu: a house video (three seconds long in this test) watched to its end
// and closed credits its chips.
const coins = (p) => {
  const t = p.texts.find((x) => x.name === 'AvailableCoins');
  return t ? Number(t.text.replace(/\D/g, '')) : NaN;
};
async function watchVideo(page) {
  let p = await waitFor(page, 'the menu', (q) => button(q, 'Avatar') ? q : null, 30);
  const guest = button(p, 'ButtonGuest');
  if (guest) await tap(page, guest);
  await sleep(900);
  p = await probe(page);
  const before = coins(p);
  const reward = Number((p.texts.find((t) => t.name === 'AdReward') || {text: ''}).text.replace(/\D/g, ''));
  // The first video may still be loading: FREE CHIPS then says so, and is tapped again later.
  let close = null;
  for (let i = 0; i < 10 && !close; ++i) {
    const video = button(await probe(page), 'ButtonVideo');
    if (video) await tap(page, video);
    close = await waitFor(page, 'the video\'s close control', (q) => button(q, 'Close'), 5)
      .catch(() => null);
    if (!close) {
      const dismiss = (await probe(page)).buttons.find((b) => b.label.trim() === 'OK' &&
                                                             b.interactable && b.w > 0);
      if (dismiss) await tap(page, dismiss);
    }
  }
  check(close !== null, 'a rewarded video shows in the browser');
  if (!close) return;
  await sleep(3500);
  await screenshot(page, 'video_watched');
  await tap(page, button(await probe(page), 'Close'));
  p = await waitFor(page, 'the credited chips', (q) => coins(q) === before + reward ? q : null, 10)
    .catch(() => null);
  check(p !== null, `the watched video credits ${reward} chips (${before} before)`);
}

// At the table: a bet of the smallest chip (unless one stands), DEAL, and STAND until the hand
// is over; `midHand` runs once the player's turn has come. With `reloads` the page is expected
// to reload when the hand ends, so the next bet is not waited for.
const settledHand = (q) => button(q, 'ButtonDeal') && !button(q, 'ButtonStand');
async function playByStanding(page, midHand, reloads = false) {
  await reachTable(page);
  const p = await probe(page);
  const chip = p.buttons.filter((b) => /coin|chip/i.test(b.name) && b.interactable && b.w > 0)
    .sort((a, b) => b.y - a.y || a.x - b.x)[0];
  if (!button(p, 'ButtonClearBet') && chip) await tap(page, chip);
  await tap(page, button(await probe(page), 'ButtonDeal'));
  const turn = await waitFor(page, 'the player\'s turn', (q) => button(q, 'ButtonStand') || null, 10)
    .catch(() => null);  // a natural ends the hand at once
  if (turn && midHand) await midHand();
  // STAND until the hand goes on (a tap while the cards still fly may go unheard).
  for (let i = 0; i < 4; ++i) {
    await sleep(900);
    const q = await probe(page).catch(() => null);
    const stand = q && button(q, 'ButtonStand');
    if (!stand) break;
    await tap(page, stand);
  }
  if (!reloads) await waitFor(page, 'the next bet', (q) => settledHand(q) || null, 30);
}

async function load(page, url) {
  const started = Date.now();
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => window.orvantaStats && window.orvantaStats.frames > 0,
                             {timeout: 30000});
  // First interactive frame: measured from navigation start by the page's own clock.
  const firstFrame = await page.evaluate(() => window.orvantaStats.firstFrameAt);
  return {firstFrameMs: Math.round(firstFrame), wallMs: Date.now() - started};
}

// The host serves a copy of the site, so that the test can put a newer build there.
const served = join(out, 'served');
rmSync(served, {recursive: true, force: true});
cpSync(site, served, {recursive: true});
const {server, url} = await startServer(served);
const browser = await launchBrowser();
const figures = {};
try {
  const page = await browser.newPage();
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => consoleLines.push(`pageerror: ${e.message}`));
  await page.emulate({
    viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
               'Chrome/124.0 Mobile Safari/537.36',
  });

  const first = await load(page, url + '?seed=7&video=3');
  figures.firstInteractiveFrameMs = first.firstFrameMs;
  figures.firstFrameWallMs = first.wallMs;  // seen from the test, navigation included
  await sleep(1500);
  await screenshot(page, 'loaded');
  // Installable: the browser's own check finds nothing missing once the service worker runs.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const cdp = await page.createCDPSession();
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  await cdp.detach();
  check(installabilityErrors.length === 0,
        `the page is installable (${installabilityErrors.map((e) => e.errorId).join(', ') || 'no errors'})`);
  await watchVideo(page);
  await typeByKeyboard(page);
  await reachTable(page);
  await sleep(800);
  await screenshot(page, 'table');
  // The menu's music was started on the page and plays on at the table.
  check(await page.evaluate(() => window.orvantaAudio && window.orvantaAudio.music) === 'playing',
        'the background music plays');

  const before = await chipsOnScreen(page);
  // Bet: the smallest chip of the tray (the lowest row of chips on screen, leftmost), twice.
  let p = await probe(page);
  const chips = p.buttons.filter((b) => /coin|chip/i.test(b.name) && b.interactable && b.w > 0);
  const lowest = Math.max(...chips.map((b) => b.y));
  const chip = chips.filter((b) => b.y > lowest - 4).sort((a, b) => a.x - b.x)[0];
  if (chip) {
    await tap(page, chip);
    await tap(page, chip);
  }
  await sleep(600);
  await screenshot(page, 'bet');

  await page.evaluate(() => { window.orvantaStats.recent.length = 0; });
  // The main thread's share of a core during the hand (the browser's own task time).
  const perf = await page.createCDPSession();
  await perf.send('Performance.enable');
  const taskSeconds = async () => (await perf.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const handStart = {task: await taskSeconds(), wall: Date.now()};
  await tap(page, button(await probe(page), 'ButtonDeal'));
  // The player's turn: STAND (or HIT) as offered; the hand may also end at once (a natural).
  const settled = (q) => button(q, 'ButtonDeal') && !button(q, 'ButtonStand');
  await waitFor(page, 'the player\'s turn or a settled hand',
                (q) => button(q, 'ButtonStand') || button(q, 'ButtonHit') || null, 20)
    .catch(() => null);
  await sleep(900);
  await screenshot(page, 'player_turn');
  p = await probe(page);
  let hits = 0;
  while (button(p, 'ButtonHit') && hits < 1) {  // one hit shows the hit path, then stand
    await tap(page, button(p, 'ButtonHit'));
    ++hits;
    await sleep(1200);
    p = await probe(page);
    await screenshot(page, 'after_hit');
  }
  if (button(p, 'ButtonStand')) await tap(page, button(p, 'ButtonStand'));
  await sleep(800);
  await screenshot(page, 'result');
  await waitFor(page, 'the next bet', (q) => settled(q) || null, 30);
  await sleep(1200);
  await screenshot(page, 'next_bet');

  // The rules at the table, by touch: RULES opens them, CLOSE puts them away.
  const rules = button(await probe(page), 'ButtonHowToPlay');
  check(rules, 'the table offers its rules');
  if (rules) {
    await tap(page, rules);
    await sleep(800);
    await screenshot(page, 'how_to_play');
    // The rules' own CLOSE: the one beside their CREDITS (other panels have a close of their own).
    const close = await waitFor(page, 'the rules\' CLOSE', (q) => {
      const credits = button(q, 'ButtonCredits');
      return credits && q.buttons.find((b) => b.name === 'ButtonClose' && b.interactable &&
                                              Math.abs(b.y - credits.y) < 4);
    }, 5);
    await tap(page, close);
    await sleep(800);
    check(!button(await probe(page), 'ButtonCredits'), 'the rules are put away');
  }
  const frames = await page.evaluate(() => window.orvantaStats.recent.slice());
  frames.sort((a, b) => a - b);
  const pick = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))];
  figures.handFrames = frames.length;
  figures.mainThreadShareDuringHand = +((await taskSeconds() - handStart.task) /
                                        ((Date.now() - handStart.wall) / 1000)).toFixed(3);
  await perf.detach();
  figures.frameMsMedian = +pick(0.5).toFixed(2);
  figures.frameMsP95 = +pick(0.95).toFixed(2);
  figures.frameMsMax = +frames[frames.length - 1].toFixed(2);

  // HISTORY by touch: the hand just played heads the list, a tap shows it whole, REPLAY deals it
  // again on the table and no chip moves.
  const history = button(await probe(page), 'ButtonHistory');
  check(history, 'the table offers its history');
  if (history) {
    const chipsBeforeReplay = await settledChips(page);
    await tap(page, history);
    const row = await waitFor(page, 'the newest hand in HISTORY', (q) => button(q, 'HistoryRow0'), 5)
      .catch(() => null);
    await sleep(400);
    await screenshot(page, 'history');
    check(row && /Dealer /.test(row.label), `the newest hand is listed (${row && row.label})`);
    if (row) await tap(page, row);
    const replay = await waitFor(page, 'the hand shown whole', (q) => button(q, 'ButtonReplay'), 5)
      .catch(() => null);
    await sleep(400);
    await screenshot(page, 'history_hand');
    check(replay, 'a kept hand can be replayed');
    if (replay) {
      await tap(page, replay);
      const caption = await waitFor(page, 'the replay', (q) =>
        q.texts.find((t) => t.name === 'ReplayCaption' && /REPLAY/.test(t.text)), 5).catch(() => null);
      check(caption, 'the table says it replays the hand');
      await sleep(1500);
      await screenshot(page, 'replay');
      await waitFor(page, 'the end of the replay', (q) =>
        !q.texts.find((t) => t.name === 'ReplayCaption') && button(q, 'ButtonDeal'), 20)
        .catch(() => null);
      const chipsAfterReplay = await settledChips(page);
      check(chipsAfterReplay === chipsBeforeReplay,
            `a replay moves no chip (${chipsBeforeReplay}, then ${chipsAfterReplay})`);
    }
  }

  // The chips held are compared with no bet on the table (a new visit starts with the table's
  // minimum bet placed): CLEAR takes a standing bet back.
  const clearBet = async () => {
    const clear = button(await probe(page), 'ButtonClearBet');
    if (clear) await tap(page, clear);
  };
  await clearBet();
  const after = await settledChips(page);
  const storedBefore = await storedRecord(page);
  check(after !== null, `the chips are on screen after the hand (${after})`);
  check(Object.keys(storedBefore).length > 0, 'the player\'s record is in the page\'s storage');
  console.log(`     chips before the hand ${before}, after ${after}`);

  const metrics = await page.metrics();
  figures.jsHeapUsedMB = +(metrics.JSHeapUsedSize / 1048576).toFixed(1);
  figures.wasmMemoryMB = await page.evaluate(() =>
    +(Module.HEAP8.buffer.byteLength / 1048576).toFixed(1));

  // Reload: the same chips, read back from storage.
  const firstVisitLines = consoleLines.length;
  await page.reload({waitUntil: 'load'});
  await page.waitForFunction(() => window.orvantaStats && window.orvantaStats.frames > 0,
                             {timeout: 30000});
  await sleep(1500);
  await reachTable(page);
  await sleep(800);
  await screenshot(page, 'reloaded');
  await clearBet();
  const reloaded = await settledChips(page);
  const storedAfter = await storedRecord(page);
  check(reloaded === after, `the same chips after a reload (${after} then ${reloaded})`);
  const chipKeys = Object.keys(storedBefore).filter((k) => /wallet|chip|money/i.test(k));
  check(chipKeys.length > 0 && chipKeys.every((k) => storedAfter[k] === storedBefore[k]),
        `the stored chips are kept (${chipKeys.map((k) => k + '=' + storedBefore[k]).join(', ')})`);

  // A signed-in player's photo shows: the sign-in sandbox's photos and the picture cache are
  // files of the page's own, which it reads itself (a fresh profile: first start, sign-in).
  const other = await browser.createBrowserContext();
  const signIn = await other.newPage();
  await signIn.emulate({viewport: {width: 390, height: 844, deviceScaleFactor: 1, isMobile: true,
                                   hasTouch: true}, userAgent: 'Mozilla/5.0 (Linux; Android 14)'});
  await load(signIn, url + '?seed=7');
  await tap(signIn, await waitFor(signIn, 'the social sign-in', (q) => button(q, 'ButtonFacebook')));
  await tap(signIn, await waitFor(signIn, 'a test account', (q) => button(q, 'Choice0')));
  const photo = await waitFor(signIn, 'the player\'s photo', (q) => q.photos > 0 || null, 10)
    .catch(() => null);
  check(photo !== null, 'the signed-in player\'s photo shows');
  await other.close();

  // Storage full before a deal: a chip placed cannot be stored, the red band shows, DEAL is
  // refused in the player's words, and the stored record stays whole; once space is freed the
  // band goes by itself.
  const texts = async () => (await probe(page)).texts.map((t) => t.text).join(' | ');
  const storedFull = await storedRecord(page);
  await page.evaluate(() => {
    const block = 'x'.repeat(256 * 1024);
    for (let i = 0; ; ++i) {
      try {
        localStorage.setItem('filler/' + i, block);
      } catch (e) {
        for (let size = 128 * 1024; size >= 16; size /= 2) {
          try { localStorage.setItem('filler/small' + size, 'x'.repeat(size)); } catch (e2) {}
        }
        return;
      }
    }
  });
  p = await probe(page);
  const fullChip = p.buttons.filter((b) => /coin|chip/i.test(b.name) && b.interactable && b.w > 0)
    .sort((a, b) => b.y - a.y || a.x - b.x)[0];
  if (fullChip) await tap(page, fullChip);
  await tap(page, button(await probe(page), 'ButtonDeal'));
  await sleep(800);
  await screenshot(page, 'storage_full');
  const fullTexts = await texts();
  check(/PROGRESS CANNOT BE SAVED/.test(fullTexts), 'a full storage shows the red band');
  check(/Your device is full/.test(fullTexts), 'DEAL is refused while storage is full');
  check(!button(await probe(page), 'ButtonStand'), 'no hand is dealt that cannot be stored');
  const storedWhileFull = await storedRecord(page);
  check(Object.keys(storedFull).every((k) => k === 'orvanta/.record' ||
                                              storedWhileFull[k] === storedFull[k]),
        'the stored record is as it was before storage filled');
  // Started on a full storage, the game shows the player's own record (not a fresh player's).
  await page.reload({waitUntil: 'load'});
  await page.waitForFunction(() => window.orvantaStats && window.orvantaStats.frames > 0,
                             {timeout: 30000});
  await reachTable(page);
  await sleep(800);
  const startedFull = await texts();
  check(startedFull.includes('Zoë Tap') && /PROGRESS CANNOT BE SAVED/.test(startedFull),
        'started on a full storage, the game shows the player\'s own record and the band');
  await page.evaluate(() => {
    for (const key of Object.keys(localStorage)) if (key.startsWith('filler/')) localStorage.removeItem(key);
  });
  const bandGone = await waitFor(page, 'the band to go',
                                 (q) => !q.texts.some((t) => /PROGRESS CANNOT BE SAVED/.test(t.text)) || null,
                                 10).catch(() => null);
  check(bandGone !== null, 'the band goes once space is freed');
  const ok = (await probe(page)).buttons.find((b) => /^ok$/i.test(b.label.trim()) && b.interactable && b.w > 0);
  if (ok) await tap(page, ok);

  // Two tabs: the second waits behind a notice until PLAY HERE takes the record over; the
  // first then stops writing and says so.
  const second = await browser.newPage();
  await second.emulate({viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                                   hasTouch: true}});
  await second.goto(url, {waitUntil: 'load'});
  await second.waitForSelector('#record-blocker', {visible: true, timeout: 20000});
  check(/open in another tab/.test(await second.$eval('#record-blocker', (e) => e.textContent)) &&
        !(await second.evaluate(() => window.orvantaStats && window.orvantaStats.frames > 0)),
        'a second tab says the game is open elsewhere and does not start');
  await screenshot(second, 'second_tab');
  await second.click('#record-blocker button');
  await second.waitForFunction(() => window.orvantaStats && window.orvantaStats.frames > 0,
                               {timeout: 30000});
  await page.waitForSelector('#record-blocker', {visible: true, timeout: 10000});
  check(/now open in another tab/.test(await page.$eval('#record-blocker', (e) => e.textContent)),
        'PLAY HERE takes the record over and the first tab says so');
  const beforeStale = await storedRecord(second);
  check(await page.evaluate(() => !window.orvantaRecordWritable()),
        'the first tab writes the record no more');
  check(JSON.stringify(await storedRecord(second)) === JSON.stringify(beforeStale),
        'the record is the second tab\'s');

  // Clearing the site's data while a tab is open leaves no half record.
  await second.evaluate(() => localStorage.clear());
  await reachTable(second).catch(() => {});
  p = await probe(second);
  const clearedChip = p && p.buttons.filter((b) => /coin|chip/i.test(b.name) && b.interactable && b.w > 0)[0];
  if (clearedChip) await tap(second, clearedChip);
  await sleep(500);
  const afterClear = await storedRecord(second);
  check(Object.keys(afterClear).length === 0,
        `no half record after the site's data is cleared (${Object.keys(afterClear).join(', ')})`);
  check(/was cleared/.test(await second.$eval('#record-blocker', (e) => e.textContent).catch(() => '')),
        'the tab says its saved game was cleared');
  await screenshot(second, 'record_cleared');
  await second.close();
  // The first tab plays again (and reads the record afresh) from its own PLAY HERE.
  await Promise.all([page.waitForNavigation({waitUntil: 'load'}),
                     page.click('#record-blocker button')]);
  await page.waitForFunction(() => window.orvantaStats && window.orvantaStats.frames > 0,
                             {timeout: 30000});
  check(await page.evaluate(() => window.orvantaRecordWritable()),
        'PLAY HERE in the first tab takes the record back');

  // A new version found during a hand waits for the hand's end; then the page reloads onto it.
  await page.evaluate(() => { window.orvantaTestMarker = 1; });
  let keptMidHand = null;
  await playByStanding(page, async () => {
    appendFileSync(join(served, 'sw.js'), '\n// a newer build\n');
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.update()));
    await sleep(4000);
    keptMidHand = await page.evaluate(() => window.orvantaTestMarker === 1);
  }, true);
  if (keptMidHand === null) {
    console.log('     (the hand was a natural: no turn to find the new version in)');
  } else {
    check(keptMidHand, 'a new version found during a hand does not interrupt it');
    let moved = false;
    for (let i = 0; i < 40 && !moved; ++i) {
      await sleep(500);
      moved = await page.evaluate(() => window.orvantaTestMarker === undefined &&
                                        !!window.orvantaStats && window.orvantaStats.frames > 0)
        .catch(() => false);
    }
    check(moved, 'after the hand the page reloads onto the new version');
  }

  // Offline: with the host gone, a reload starts the game from what the service worker kept,
  // and a hand is played.
  server.kill();
  await page.reload({waitUntil: 'load'});
  await page.waitForFunction(() => window.orvantaStats && window.orvantaStats.frames > 0,
                             {timeout: 30000});
  await playByStanding(page);
  await screenshot(page, 'offline_hand');
  check(true, 'a reload without the host starts the game and plays a hand');

  // A quiet console: what keeps happening (the leaderboard away) is said once, not every cycle.
  const said = {};
  consoleLines.slice(0, firstVisitLines).filter((l) => /^(warn|error)/.test(l))
    .forEach((l) => { said[l] = (said[l] || 0) + 1; });
  const repeated = Object.keys(said).filter((l) => said[l] > 2);
  check(repeated.length === 0, `no warning repeats${repeated.length ? ': ' + repeated.join(' | ') : ''}`);
  // The storage filled on purpose above is the one error the game must report.
  const errors = consoleLines.filter((l) => /^(error|pageerror)/.test(l) &&
                                            !/Store writes are failing/.test(l));
  check(errors.length === 0, `no errors on the page${errors.length ? ': ' + errors.join(' | ') : ''}`);
  if (failures.length) console.log(consoleLines.join('\n'));
} catch (error) {
  failures.push(String(error && error.stack || error));
  const pages = await browser.pages();
  if (pages.length) {
    await pages[pages.length - 1].screenshot({path: join(out, 'failure.png')}).catch(() => {});
    const p = await probe(pages[pages.length - 1]).catch(() => null);
    if (p) console.log('     on screen: ' + p.buttons.map((b) => `${b.name} "${b.label}"`).join(', '));
  }
  console.log(`FAIL ${error && error.stack || error}`);
} finally {
  await browser.close();
  server.kill();
}

// The download: every file the page fetches on a first visit, compressed as a host sends it.
const siteFiles = readdirSync(site);
const named = (pattern) => siteFiles.find((f) => pattern.test(f));
const gz = (f) => gzipSync(readFileSync(join(site, f)), {level: 9}).length;
figures.wasmBytes = statSync(join(site, named(/^orvanta\..*\.wasm$/))).size;
figures.wasmGzipBytes = gz(named(/^orvanta\..*\.wasm$/));
figures.jsBytes = statSync(join(site, named(/^orvanta\..*\.js$/))).size;
figures.jsGzipBytes = gz(named(/^orvanta\..*\.js$/));
// What a first visit downloads: the page and what its service worker keeps for offline play.
const kept = JSON.parse(/self\.orvantaBuild = (.*);/.exec(readFileSync(join(site, 'sw.js'), 'utf8'))[1]);
figures.downloadGzipBytes = gz('index.html') + gz('sw.js') +
  kept.files.filter((f) => f !== './').reduce((sum, f) => sum + gz(f), 0);
check(figures.downloadGzipBytes <= 600 * 1024,
      `the compressed download is at most 600 KB (${(figures.downloadGzipBytes / 1024).toFixed(0)} KB)`);
console.log('figures ' + JSON.stringify(figures));
process.exit(failures.length ? 1 : 0);
