// The browser build as a screen reader and a keyboard meet it: on a 360 x 740 phone, a whole hand
// is played only through the page's mirrored controls, found by their accessible names in
// Chromium's accessibility tree and pressed from the keyboard, with the live region's sentences
// checked along the way. The canvas is never tapped.
//
//   node tests/web/a11y_test.mjs SITE_DIR OUT_DIR
import {join} from 'node:path';
import {check, failures, folders, launchBrowser, sleep, startServer} from './page_kit.mjs';

const {site, out} = folders('a11y_test.mjs');

// The buttons of the accessibility tree, with their names, as a screen reader lists them.
async function axButtons(cdp) {
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  return nodes.filter((n) => !n.ignored && n.role && n.role.value === 'button')
    .map((n) => ({name: n.name ? n.name.value : '', disabled: (n.properties || []).some(
      (p) => p.name === 'disabled' && p.value.value)}));
}

// Presses the first enabled button whose accessible name matches, from the keyboard: the
// element is found through the accessibility tree (an aria selector), focused, and Enter goes.
async function press(page, cdp, pattern, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const found = (await axButtons(cdp)).find((b) => pattern.test(b.name) && !b.disabled);
    if (found) {
      const handle = await page.$(`aria/${found.name}[role="button"]`);
      if (handle) {
        await handle.focus();
        await page.keyboard.press('Enter');
        await handle.dispose();
        await sleep(200);
        return found.name;
      }
    }
    await sleep(150);
  }
  throw new Error(`no enabled button named like ${pattern} in the accessibility tree`);
}

const announced = (page) => page.evaluate(() => window.orvantaAnnounced || []);
async function waitSaid(page, pattern, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const said = (await announced(page)).find((s) => pattern.test(s));
    if (said) return said;
    await sleep(150);
  }
  return null;
}

const {server, url} = await startServer(site);
const browser = await launchBrowser(['--force-renderer-accessibility']);
try {
  const page = await browser.newPage();
  await page.emulate({
    viewport: {width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
               'Chrome/124.0 Mobile Safari/537.36',
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Accessibility.enable');
  await page.goto(url + '?seed=7', {waitUntil: 'load'});
  await page.waitForFunction(() => window.orvantaStats && window.orvantaStats.frames > 0,
                             {timeout: 30000});

  // From the first screen to the table, by names alone.
  const named = await press(page, cdp, /play as guest/i, 30);
  check(/guest/i.test(named), `the sign-in offers "${named}" to a screen reader`);
  await sleep(1500);
  const menu = await axButtons(cdp);
  check(menu.length >= 5 && menu.every((b) => b.name.trim().length > 0),
        `every control of the menu has a name (${menu.map((b) => b.name).join(' | ')})`);
  for (let i = 0; i < 6; ++i) {
    const names = (await axButtons(cdp)).map((b) => b.name);
    if (names.some((n) => /^deal$/i.test(n))) break;
    // The TABLES card of the menu's row, then a table's PLAY (the house banner's own Play
    // control leads out of the game, so a city's card comes first).
    const next = [/^tables\b/i, /^las vegas\b.*play$/i, /^play$/i].find(
      (p) => names.some((n) => p.test(n)));
    if (!next) break;
    await press(page, cdp, next);
    await sleep(1500);
  }
  const table = await axButtons(cdp);
  const order = table.map((b) => b.name);
  check(order.includes('Deal'), `the table offers Deal (${order.join(' | ')})`);
  // Reading order: the bet row left to right, and the chips by their worth.
  check(order.indexOf('Clear') >= 0 && order.indexOf('Clear') < order.indexOf('Deal') &&
        order.indexOf('Deal') < order.indexOf('x2 bet'), 'the bet row reads Clear, Deal, x2 bet');
  check(order.some((n) => /^Chip [\d,]+$/.test(n)), 'the chips are read by their worth');
  await page.screenshot({path: join(out, 'a11y_table.png')});

  // The hand: the bet is on the table already; Deal, then Stand whenever a turn is asked.
  check(await waitSaid(page, /^Your bet is [\d,]+\. Deal when ready\.$/) !== null,
        'the table says the bet');
  await press(page, cdp, /^Deal$/);
  const turn = await waitSaid(page, /^Dealer shows .+\. You have .+\. .+\.$/, 15);
  const natural = turn ? null : await waitSaid(page, /^Blackjack!/, 1);
  check(turn !== null || natural !== null, `the turn is told: "${turn || natural}"`);
  if (turn) {
    await page.screenshot({path: join(out, 'a11y_turn.png')});
    await press(page, cdp, /^Stand$/);
  }
  const result = await waitSaid(page,
    /^(Dealer (has|busts with) .+|Blackjack!|You bust with \d+\.).* You (win|lose) [\d,]+\.$|You get your stake back\.$/);
  check(result !== null, `the result is told: "${result}"`);
  const region = await page.evaluate(() => {
    const r = document.getElementById('orvanta-announcer');
    return r && {live: r.getAttribute('aria-live'), role: r.getAttribute('role'), text: r.textContent};
  });
  check(region && region.live === 'polite' && region.role === 'status',
        'the announcements go to a polite live region');
  // The next bet is offered again, and the controls follow the scene.
  const bets = async () => (await announced(page)).filter((s) => /^Your bet is/.test(s)).length;
  const end = Date.now() + 15000;
  while ((await bets()) < 2 && Date.now() < end) await sleep(200);
  check((await bets()) >= 2, 'the next bet is told');
  // STAND went with the hand; the keyboard's focus came to DEAL, in the same row, so Enter
  // deals the next hand.
  await sleep(500);
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.textContent);
  check(focused === 'Deal', `the keyboard's focus moves on to Deal (${focused})`);
  await page.screenshot({path: join(out, 'a11y_next_bet_focus.png')});
  console.log(JSON.stringify({said: await announced(page)}, null, 1));

  // A phone that asks for reduced motion: the MOTION setting starts at REDUCED. (One tab holds
  // the record at a time: the first one goes.)
  await page.close();
  const calm = await browser.newPage();
  await calm.emulate({
    viewport: {width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true},
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
               'Chrome/124.0 Mobile Safari/537.36',
  });
  await calm.emulateMediaFeatures([{name: 'prefers-reduced-motion', value: 'reduce'}]);
  const calmTree = await calm.createCDPSession();
  await calmTree.send('Accessibility.enable');
  await calm.goto(url + '?seed=7', {waitUntil: 'load'});
  await calm.waitForFunction(() => window.orvantaStats && window.orvantaStats.frames > 0,
                             {timeout: 30000});
  await press(calm, calmTree, /play as guest/i, 8).catch(() => null);  // signed in already
  await sleep(1200);
  // The won hand before asks for a rating: later.
  await press(calm, calmTree, /^Later$/, 3).catch(() => null);
  await sleep(800);
  await press(calm, calmTree, /^Settings$/);
  await sleep(1200);
  const settings = (await axButtons(calmTree)).map((b) => b.name);
  check(settings.includes('Motion reduced'),
        `the system's reduced motion shows in the settings (${settings.join(' | ')})`);
  await calm.screenshot({path: join(out, 'a11y_settings_reduced_motion.png')});
} finally {
  await browser.close();
  server.kill();
}
if (failures.length) {
  console.error(`${failures.length} check(s) failed`);
  process.exit(1);
}
