// The options in the page's address: ?table opens straight onto the table of city, min, max and
// decks, as the game's --table does; without it the game starts on its menu.
//
//   node tests/web/address_test.mjs SITE_DIR OUT_DIR
import {join} from 'node:path';
import {check, failures, folders, launchBrowser, probe, sleep, startServer} from './page_kit.mjs';

const {site, out} = folders('address_test.mjs');

async function open(browser, query) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true,
                                 hasTouch: true},
                      userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile'});
  await page.goto(globalThis.siteUrl + query, {waitUntil: 'load'});
  await page.waitForFunction(() => window.orvantaStats && window.orvantaStats.frames > 0,
                             {timeout: 30000});
  await sleep(1500);
  return {context, page};
}

const {server, url} = await startServer(site);
globalThis.siteUrl = url;
const browser = await launchBrowser();
try {
  const straight = await open(browser, '?table&city=London&min=2000&max=50000&decks=6&seed=3');
  await straight.page.screenshot({path: join(out, 'table_of_the_address.png')});
  let p = await probe(straight.page);
  const texts = p.texts.map((t) => t.text).join(' | ');
  check(p.buttons.some((b) => b.name === 'ButtonDeal'), '?table opens straight onto a table');
  // The bar breaks stakes this long after the dash, onto a second line.
  check(/LONDON/.test(texts) && /2,000 -\s+50,000/.test(texts),
        `the table is the address's: London at 2,000 - 50,000 (${texts.slice(0, 120)}…)`);
  await straight.context.close();

  const plain = await open(browser, '?city=London&min=2000&seed=3');
  p = await probe(plain.page);
  check(!p.buttons.some((b) => b.name === 'ButtonDeal'), 'without ?table the game starts on its menu');
  await plain.context.close();
} catch (error) {
  check(false, `the run went through (${error.message})`);
} finally {
  await browser.close();
  server.kill();
}
console.log(`${failures.length === 0 ? 'the address holds' : `${failures.length} failed`}`);
process.exit(failures.length === 0 ? 0 : 1);
