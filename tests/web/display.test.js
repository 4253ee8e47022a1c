// The page on a phone's screen and in a desktop window: drawn at the device's own pixels, turned
// to landscape and back with every tap still working, and Escape as the back key.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { dump, inLocation, openGame, seedSave, useSite, webDir, where } from './support.js';

const site = useSite();

// The page's own budget: a 430 x 932 phone at ratio 3.
const kPixelBudget = 1290 * 2796;

// A player with a factory, rich enough to buy.
const playerWithAFactory = {
  isActiveFactory: ['bool', true],
  tutorialLevel: ['int', 6],
  ownFactories: ['int_list', [0]],
  moneyAmount: ['double', '1000'],
};

// The canvas's CSS box and backing store, and the screen the game last drew on.
async function screenOf(page) {
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const box = c.getBoundingClientRect();
    return { cssWidth: box.width, cssHeight: box.height, width: c.width, height: c.height };
  });
  return { ...canvas, game: (await dump(page)).render.screen };
}

// The backing store the page should give a CSS box at `ratio`, within the budget.
function expectedBacking(cssWidth, cssHeight, ratio) {
  const r = Math.min(ratio, Math.sqrt(kPixelBudget / (cssWidth * cssHeight)));
  return { width: Math.round(cssWidth * r), height: Math.round(cssHeight * r) };
}

async function untilDrawnAt(page, width, height, ratio) {
  const want = expectedBacking(width, height, ratio);
  for (let i = 0; i < 300; i++) {
    const s = await screenOf(page);
    if (s.width === want.width && s.height === want.height && s.game[0] === want.width &&
        s.game[1] === want.height)
      return s;
    await page.waitForTimeout(100);
  }
  assert.fail(`the canvas never drew at ${want.width}x${want.height} for ${width}x${height} at ${ratio}`);
}

// The game's clock moves only by these steps (the page is opened frozen), so that a tap is
// one however slowly the software renderer draws.
const steps = (page, count) => page.evaluate((n) => Module.ccall('cargotown_steps', null, ['number'], [n]), count);

async function stepUntil(page, check, what) {
  for (let i = 0; i < 200; i++) {
    if (check(await dump(page))) return;
    await steps(page, 5);
    await page.waitForTimeout(20);
  }
  assert.fail(`no ${what} after 1000 steps`);
}

// Opens a panel by a tap on its building and closes it by a tap on its cross.
async function openAndCloseByTouch(page, target, panel, close) {
  const at = await where(page, target);
  assert.ok(at, `${target} is on the screen`);
  await page.touchscreen.tap(at.x, at.y);
  await stepUntil(page, (state) => state.panels?.[0] === panel, `the ${panel} by a tap on ${target}`);
  await steps(page, 25);  // past the popup's opening
  const cross = await where(page, close);
  assert.ok(cross, `${close} is on the screen`);
  await page.touchscreen.tap(cross.x, cross.y);
  await stepUntil(page, (state) => state.panels?.length === 0, `the ${panel} closed by ${close}`);
}

test('a phone at ratio 3 draws at its own pixels, turns to landscape and back, and every tap works', async () => {
  const context = await site.browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  await seedSave(page, playerWithAFactory);
  await openGame(page, site.origin + '/?frozen=1');
  await stepUntil(page, (state) => inLocation(state), 'the saved location');
  for (const [width, height] of [[390, 844], [844, 390], [390, 844]]) {
    await page.setViewportSize({ width, height });
    const s = await untilDrawnAt(page, width, height, 3);
    assert.equal(s.cssWidth, width, 'the canvas fills the page');
    assert.equal(s.cssHeight, height, 'the canvas fills the page');
    assert.equal(s.game[2], s.width / s.cssWidth, 'the game sizes its interface by the ratio drawn at');
    if (width > height) {
      // The interface keeps the portrait play area, centred, with the town beside it.
      const gear = await where(page, 'SettingsBtn');
      const column = height * 9 / 16;
      assert.ok(gear.x > (width - column) / 2 && gear.x < (width + column) / 2,
                `the settings button lies in the centred column (${gear.x})`);
      await page.screenshot({ path: join(webDir, '..', 'web-landscape.png') });
    }
    await openAndCloseByTouch(page, 'factory:0', 'FactoryPanel', 'CloseFactoryBtn');
    await openAndCloseByTouch(page, 'office', 'ShopPanel', 'CloseShopBtn');
  }
  await context.close();
});

test('a desktop browser fills its window, Escape closes the top panel, the other buttons and the wheel do nothing', async () => {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await seedSave(page, playerWithAFactory);
  await openGame(page, site.origin + '/?frozen=1');
  await stepUntil(page, (state) => inLocation(state), 'the saved location');
  const s = await untilDrawnAt(page, 1280, 800, 1);
  assert.deepEqual([s.cssWidth, s.cssHeight], [1280, 800], 'the canvas fills the window');
  // Dragged to a high-density screen: the canvas follows the new ratio, within the budget.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 800, deviceScaleFactor: 2, mobile: false });
  const dense = await untilDrawnAt(page, 1280, 800, 2);
  assert.ok(dense.width * dense.height <= kPixelBudget, `${dense.width}x${dense.height} keeps to the budget`);
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false });
  await untilDrawnAt(page, 1280, 800, 1);

  const office = await where(page, 'office');
  await page.mouse.click(office.x, office.y, { button: 'right' });
  await page.mouse.click(office.x, office.y, { button: 'middle' });
  await page.mouse.move(office.x, office.y);
  await page.mouse.wheel(0, 600);
  await steps(page, 25);
  assert.deepEqual((await dump(page)).panels, [], 'no panel opens but by the left button');
  assert.equal(await page.evaluate(() => window.scrollY), 0, 'the page does not scroll');

  await page.mouse.click(office.x, office.y);
  await stepUntil(page, (state) => state.panels?.[0] === 'ShopPanel', 'the office panel by a click');
  await page.keyboard.press('Escape');
  await stepUntil(page, (state) => state.panels?.length === 0, 'the office panel closed by Escape');
  await context.close();
});
