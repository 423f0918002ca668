// The fixture's site in a real browser (Debian's chromium, driven by
// playwright-core; no browser is downloaded), opened from file://:
//   node browser_test.mjs SITE_FOLDER SCREENSHOT_FILE
// Searches a function, follows its call to the definition line, folds the
// #if 0 group whose lines are dimmed, finds the call graph's SVG, checks
// sorts the function table by a figure, checks that the hostile source's
// markup did nothing, and takes a screenshot.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [siteFolder, screenshot] = process.argv.slice(2);
const site = (page) => pathToFileURL(path.resolve(siteFolder, page)).href;
const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures++;
}

const browser = await chromium.launch({ executablePath, args, headless: true });
try {
  const page = await browser.newPage({ viewport: { width: 1100, height: 720 } });
  const dialogs = [];
  page.on('dialog', async (d) => { dialogs.push(d.message()); await d.dismiss(); });
  const outside = [];
  page.on('request', (r) => { if (!r.url().startsWith('file:')) outside.push(r.url()); });

  // The search: "/" focuses the box, the function is found and opened.
  await page.goto(site('index.html'));
  await page.keyboard.press('/');
  check(await page.evaluate(() => document.activeElement && document.activeElement.id === 'q'), '"/" focuses the search box');
  await page.keyboard.type('twic');
  const hit = page.locator('#results a', { hasText: 'twice' }).first();
  await hit.waitFor();
  check(await hit.isVisible(), 'the search finds the function twice');
  const kind = await hit.locator('.kind').textContent();
  check(kind === 'function \u00b7 main.c', `the result tells its kind and file (${kind})`);
  await hit.click();
  await page.waitForURL(/\/f\/\d+\/\d+\.html$/);
  check((await page.locator('h1').textContent()).startsWith('twice'), 'the result opens the function page');
  check(await page.locator('figure.graph svg a text').count() >= 2, 'the function page shows its call graph as SVG');

  // From the call in main (its line in the "Called by" table) to the
  // definition line of twice.
  await page.locator('table.calls a', { hasText: 'main.c:' }).first().click();
  await page.waitForURL(/\/s\/\d+\.html#L\d+$/);
  const callLine = new URL(page.url()).hash;
  const call = page.locator(`${callLine} a.c`, { hasText: 'twice' });
  check(await call.count() === 1, `the call stands on the linked line ${callLine}`);
  await call.click();
  await page.waitForFunction(() => location.hash === '#L6');
  check(await page.locator('#L6').isVisible(), 'the call leads to the definition line of twice (line 6)');

  // The #if 0 group: its lines are dimmed, and it folds.
  const left = page.locator('#L11');
  check(await left.evaluate((e) => e.classList.contains('x')), 'line 11 of the #if 0 group is marked left out');
  const opacity = await left.evaluate((e) => parseFloat(getComputedStyle(e).opacity));
  check(opacity < 1, `the left-out line is dimmed (opacity ${opacity})`);
  await page.locator('#L10').click({ position: { x: 200, y: 5 } });
  check(!(await left.isVisible()), 'the #if 0 group folds');
  await page.locator('#L10').click({ position: { x: 200, y: 5 } });
  check(await left.isVisible(), 'and opens again');

  await page.locator('#L27').scrollIntoViewIfNeeded();
  await page.locator('var', { hasText: 'total' }).first().hover();
  const use = page.locator('.uses-pop a').first();
  check(await use.count() === 1 && /^\d+\.html#L\d+$/.test(await use.getAttribute('href')),
    'the uses of an identifier link to the lines of a source page');
  await page.screenshot({ path: screenshot });

  // The function table sorts by a figure: main calls three functions, more
  // than any other, so it leads by fan-out from the highest down.
  await page.goto(site('index.html'));
  const fanOut = page.locator('#function-table th button', { hasText: 'Fan-out' });
  await fanOut.click();
  await fanOut.click();
  const top = await page.locator('#function-table tbody tr').first().locator('td').first().textContent();
  check(top === 'main', `sorted by fan-out downwards, main comes first (${top})`);

  // The hostile source: its markup is text.
  await page.goto(site('s/0.html'));
  await page.waitForTimeout(200);
  check(dialogs.length === 0, `no dialog was opened (${dialogs.join(', ')})`);
  check(await page.evaluate(() => window.HOSTILE_RAN === undefined), 'no script of the source ran');
  check(await page.evaluate(() => !document.querySelector('#added-by-source, img, iframe')), 'no element of the source was added');
  check((await page.locator('#L1').textContent()).includes('</script><script>'), 'the source shows its markup as text');
  check(outside.length === 0, `nothing was fetched from outside the site (${outside.join(', ')})`);
} finally {
  await browser.close();
}
process.exit(failures === 0 ? 0 : 1);
