// The browser build on screens of every shape: phones of 390 x 844, 360 x 740 and 412 x 915,
// a phone on its side (844 x 390) and a 820 x 1180 tablet, each by touch. The game must fill the
// screen, keep every control on it, hold a phone on its side behind the request to turn it
// upright, and keep its controls out of a notch and a home bar. Screenshots of the menu, a
// table mid-hand, the store and the out-of-chips screen at every size go to the output folder.
//
//   node tests/web/shapes_test.mjs SITE_DIR OUT_DIR
//
// Needs puppeteer-core (ORVANTA_WEB_DRIVER) and a chromium on PATH (or CHROMIUM), as
// hand_test.mjs does.
import {join} from 'node:path';
import {check, failures, folders, launchBrowser, probe, sleep, startServer, waitFor} from
  './page_kit.mjs';

const {site, out} = folders('shapes_test.mjs');

// A control a finger can reach: interactable, drawn, its middle on the screen and the control a
// tap there reaches (panels that wait off the screen, or beside the stage, list theirs too).
let view = {width: 0, height: 0};
const shown = (b) => b.interactable && b.reachable && b.w > 0 && b.h > 0 && b.x + b.w / 2 > 0 &&
                     b.y + b.h / 2 > 0 && b.x + b.w / 2 < view.width && b.y + b.h / 2 < view.height;
const byLabel = (pattern) => (p) => p.buttons.find((b) => shown(b) && pattern.test(b.label.trim()));
const byName = (name) => (p) => p.buttons.find((b) => shown(b) && b.name === name);
async function tap(page, what, find) {
  const b = await waitFor(page, what, find);
  await page.touchscreen.tap(b.x + b.w / 2, b.y + b.h / 2);
  await sleep(400);
}

const phone = (width, height, scale) => ({width, height, deviceScaleFactor: scale, isMobile: true,
                                          hasTouch: true});
const upright = phone(390, 844, 3);
const sizes = [
  {name: '390x844', viewport: upright},
  {name: '360x740', viewport: phone(360, 740, 3)},
  {name: '412x915', viewport: phone(412, 915, 2.625)},
  // Played upright and turned on its side for each picture.
  {name: '844x390', viewport: upright, turned: phone(844, 390, 3)},
  {name: '820x1180', viewport: phone(820, 1180, 2)},
];

// The screen as the player sees it now: the canvas covers the page, every control that the
// probe lists lies on the screen (inside the safe area when there is one), and a phone on its
// side shows only the request to turn it.
async function look(page, size, what, safe = {top: 0, bottom: 0}) {
  const viewport = page.viewport();
  if (size.turned) {
    await page.setViewport(size.turned);
    view = size.turned;
    await sleep(600);
  }
  await page.screenshot({path: join(out, `${size.name}_${what}.png`)});
  const p = await probe(page);
  const canvas = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {w: r.width, h: r.height, vw: innerWidth, vh: innerHeight};
  });
  check(Math.abs(canvas.w - canvas.vw) < 1 && Math.abs(canvas.h - canvas.vh) < 1,
        `${size.name} ${what}: the game covers the whole page`);
  if (size.turned) {
    const notice = p.texts.some((t) => /TURN YOUR PHONE UPRIGHT/.test(t.text));
    check(notice, `${size.name} ${what}: a phone on its side is asked to turn upright`);
    await page.setViewport(viewport);
    view = viewport;
    await sleep(600);
    return;
  }
  const off = p.buttons.filter((b) => shown(b) && (b.x < -0.5 || b.x + b.w > view.width + 0.5 ||
                                      b.y < safe.top - 0.5 || b.y + b.h > view.height - safe.bottom + 0.5));
  check(off.length === 0, `${size.name} ${what}: every control keeps to the safe area` +
        (off.length ? ` (${off.map((b) => b.name).join(', ')})` : ''));
}

// The menu's middle card, TABLES, and the first table's PLAY.
async function toTable(page) {
  await tap(page, 'TABLES', byName('Tables'));
  await sleep(500);
  await tap(page, 'PLAY', byName('ButtonPlay'));
  await sleep(800);
}

// A fresh player (storage of its own) with the given chips, to the menu.
async function freshPlayer(browser, size, chips, css = '') {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({
    viewport: size.viewport,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
               'Chrome/124.0 Mobile Safari/537.36',
  });
  view = size.viewport;
  await page.evaluateOnNewDocument((cash, style) => {
    if (cash !== null && !localStorage.getItem('orvanta/wallet'))
      localStorage.setItem('orvanta/wallet', `i:${cash}`);
    if (style) document.addEventListener('DOMContentLoaded', () => {
      const s = document.createElement('style');
      s.textContent = style;
      document.head.appendChild(s);
    });
  }, chips, css);
  await page.goto(globalThis.siteUrl + '?seed=3', {waitUntil: 'load'});
  await page.waitForFunction(() => window.orvantaStats && window.orvantaStats.frames > 0,
                             {timeout: 30000});
  await tap(page, 'PLAY AS GUEST', byLabel(/play as guest/i));
  await sleep(1200);
  return {context, page};
}

const {server, url} = await startServer(site);
globalThis.siteUrl = url;
const browser = await launchBrowser();
try {
  for (const size of sizes) {
    const {context, page} = await freshPlayer(browser, size, null);
    await look(page, size, 'menu');
    await tap(page, 'STORE', byName('ButtonShop'));
    await sleep(400);
    await look(page, size, 'store');
    await tap(page, 'the store\'s close', byName('ButtonClose'));
    await toTable(page);
    await tap(page, 'DEAL', byName('ButtonDeal'));
    await waitFor(page, 'the player\'s turn', byName('ButtonStand'));
    await sleep(500);
    await look(page, size, 'table');
    await context.close();

    // Out of chips: a player of 5 chips stands until they are lost; DEAL then opens the popup,
    // MY RECORD the out-of-chips screen.
    const broke = await freshPlayer(browser, size, 5);
    await toTable(broke.page);
    for (let hand = 0; hand < 12; ++hand) {
      await tap(broke.page, 'DEAL', byName('ButtonDeal'));
      const next = await waitFor(broke.page, 'the turn or the popup',
                                 (p) => byName('ButtonRecord')(p) || byName('ButtonStand')(p));
      if (next.name === 'ButtonRecord') break;
      // The cards of the deal land first; a tap while they fly is not a command yet.
      await sleep(1000);
      await tap(broke.page, 'STAND', byName('ButtonStand'));
      // A prompt after a hand (rate the game, a level's reward) is answered first.
      const prompt = byLabel(/^(later|not now|no thanks|collect|ok)$/i);
      for (;;) {
        const found = await waitFor(broke.page, 'the next bet',
                                    (p) => byName('ButtonDeal')(p) || prompt(p), 30);
        if (found.name === 'ButtonDeal') break;
        await tap(broke.page, found.label, prompt);
      }
    }
    await tap(broke.page, 'MY RECORD', byName('ButtonRecord'));
    await sleep(600);
    await look(broke.page, size, 'out_of_chips');
    await broke.context.close();
  }

  // A notch of 47 points and a home bar of 34: the controls keep clear of both.
  const notched = sizes[0];
  const safe = {top: 47, bottom: 34};
  const {context, page} = await freshPlayer(
    browser, {...notched, name: '390x844_notch'}, null,
    `#safe-area { padding: ${safe.top}px 0 ${safe.bottom}px 0 !important; }`);
  await look(page, {...notched, name: '390x844_notch'}, 'menu', safe);
  await toTable(page);
  await waitFor(page, 'the table', byName('ButtonDeal'));
  await sleep(500);
  await look(page, {...notched, name: '390x844_notch'}, 'table', safe);
  await context.close();
} catch (error) {
  check(false, `the run went through (${error.message})`);
} finally {
  await browser.close();
  server.kill();
}
console.log(`${failures.length === 0 ? 'every shape holds' : `${failures.length} failed`}`);
process.exit(failures.length === 0 ? 0 : 1);
