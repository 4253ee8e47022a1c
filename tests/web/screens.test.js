// The browser build's screens against stored references, the same picture of a state however
// it was drawn on the way, how soon the first frame shows, and the HUD keeping out of a phone's
// notch.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { drawn, dump, inLocation, openGame, repoDir, seedSave, shown, steps, stepUntil, useSite, webDir, where } from './support.js';

const references = join(repoDir, 'tests/screens/web');
const diffs = join(webDir, '..', 'screens-diff');
const update = Boolean(process.env.CARGOTOWN_UPDATE_REFERENCES);
// As in the window's reference test: compared at half size, a pixel has changed when a channel
// moves by more than 16 of 255 (rounding stays within a few levels, a real colour change is
// twenty and more), and a screen passes with at most 0.1 % of its pixels changed (stray edge
// pixels; a changed word is more).
const tolerance = 16;
const shareAllowed = 0.001;

const site = useSite();

// Halves the picture in the page and compares it with the reference; returns the counts, the
// halved picture and a picture of reference, screen and differences side by side.
function compareInPage(page, shot, reference) {
  return page.evaluate(async ({ shot, reference, tolerance }) => {
    const load = async (base64) => createImageBitmap(
      await (await fetch('data:image/png;base64,' + base64)).blob(),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const encode = async (canvas) => {
      const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    };
    const screen = await load(shot);
    const width = Math.floor(screen.width / 2), height = Math.floor(screen.height / 2);
    const half = new OffscreenCanvas(width, height);
    const g = half.getContext('2d');
    g.imageSmoothingQuality = 'low';
    g.drawImage(screen, 0, 0, width, height);
    const result = { half: await encode(half), total: width * height, differing: width * height };
    if (!reference) return result;
    const expected = await load(reference);
    if (expected.width !== width || expected.height !== height) return result;
    const side = new OffscreenCanvas(width * 3, height);
    const s = side.getContext('2d');
    s.drawImage(expected, 0, 0);
    s.drawImage(half, width, 0);
    const a = s.getImageData(0, 0, width, height), b = s.getImageData(width, 0, width, height);
    const marks = s.createImageData(width, height);
    result.differing = 0;
    for (let i = 0; i < a.data.length; i += 4) {
      const d = Math.max(Math.abs(a.data[i] - b.data[i]), Math.abs(a.data[i + 1] - b.data[i + 1]),
                         Math.abs(a.data[i + 2] - b.data[i + 2]));
      const differs = d > tolerance;
      result.differing += differs;
      for (let c = 0; c < 3; c++) marks.data[i + c] = differs ? (c === 0 ? 255 : 0) : 160 + a.data[i + c] / 4;
      marks.data[i + 3] = 255;
    }
    s.putImageData(marks, width * 2, 0);
    result.diff = await encode(side);
    return result;
  }, { shot: shot.toString('base64'), reference: reference?.toString('base64'), tolerance });
}

// The canvas once the game has drawn everything done so far.
async function canvasShot(page) {
  await drawn(page);
  return page.locator('#canvas').screenshot();
}

// Writes the picture of reference, screen and differences for a failed comparison.
async function writeDiff(name, result) {
  if (!result.diff) return '';
  await mkdir(diffs, { recursive: true });
  const file = join(diffs, name + '.png');
  await writeFile(file, Buffer.from(result.diff, 'base64'));
  return file;
}

// Checks (or with CARGOTOWN_UPDATE_REFERENCES stores) the canvas as the screen `name`.
async function expectScreen(page, name, failures) {
  const shot = await canvasShot(page);
  const file = join(references, name + '.png');
  const reference = update ? null : await readFile(file).catch(() => null);
  const result = await compareInPage(page, shot, reference);
  if (update) {
    await mkdir(references, { recursive: true });
    await writeFile(file, Buffer.from(result.half, 'base64'));
    return;
  }
  if (!reference) return failures.push(`${name}: no reference (tools/screens/update_references.sh)`);
  if (result.differing / result.total <= shareAllowed) return;
  failures.push(`${name}: ${result.differing} of ${result.total} pixels differ ${await writeDiff(name, result)}`);
}

async function tapAt(page, target) {
  const at = await shown(page, target);
  await page.touchscreen.tap(at.x, at.y);
}

// A phone as players hold it: drawn at three pixels a point.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// A page of its own with every factory owned and the office's trucks about to take the road,
// its clock moved only by the test's steps.
async function openMidGame(extra = {}) {
  const context = await site.browser.newContext(phone);
  const page = await context.newPage();
  await seedSave(page, {
    ...extra,
    isActiveFactory: ['bool', true],
    tutorialLevel: ['int', 6],
    ownFactories: ['int_list', [0, 1, 2, 3, 4]],
    factoriesLevels: ['int_list', [50, 50, 50, 50, 50]],
    shopTrucksAmount: ['int', 52],
    moneyAmount: ['double', '1e15'],
  });
  await openGame(page, site.origin + '/?seed=7&frozen=1');
  await stepUntil(page, (state) => inLocation(state), 'saved location');
  return { context, page };
}

test('every screen in the browser looks as its reference', async () => {
  const failures = [];
  // A new player on the map, then in the first location.
  let context = await site.browser.newContext(phone);
  let page = await context.newPage();
  await openGame(page, site.origin + '/?seed=7&frozen=1');
  await steps(page, 2);
  await expectScreen(page, 'world-map', failures);
  await tapAt(page, 'marker');
  await stepUntil(page, (state) => inLocation(state) && state.playerData?.moneyAmount === 100, 'factory scene');
  await steps(page, 10);
  await expectScreen(page, 'new-factory-scene', failures);
  await context.close();

  // Every factory owned and the office's trucks on the road, then each panel and popup.
  ({ context, page } = await openMidGame());
  await steps(page, 1000);
  await expectScreen(page, 'mid-game', failures);
  for (const [open, panel, close, name] of [['factory:0', 'FactoryPanel', 'CloseFactoryBtn', 'factory-panel'],
                                            ['office', 'ShopPanel', 'CloseShopBtn', 'office-panel'],
                                            ['SettingsBtn', 'Settings', 'CloseSettingsBtn', 'settings'],
                                            ['StatisticsBtn', 'Statistics', null, 'statistics']]) {
    await tapAt(page, open);
    await stepUntil(page, (state) => state.panels?.[0] === panel, panel);
    await steps(page, 25);  // past the popup's opening
    await expectScreen(page, name, failures);
    if (close) await tapAt(page, close);
    else await page.goBack();
    await stepUntil(page, (state) => state.panels?.length === 0, `${panel} closed`);
  }
  await context.close();

  // The settings as a German player sees them.
  ({ context, page } = await openMidGame({ language: ['int', 1] }));
  await tapAt(page, 'SettingsBtn');
  await stepUntil(page, (state) => state.panels?.[0] === 'Settings', 'Settings');
  await steps(page, 25);
  await expectScreen(page, 'settings-german', failures);
  await context.close();
  assert.deepEqual(failures, []);
});

// The mid-game town after the same steps, drawn once at the end or after each step of its last
// second: the coins, packages and amounts over the buildings, the trucks' turns and bobbing
// follow the game's frames, not the page's draws, so a slow page shows the same picture.
test('a state looks the same however often it was drawn on the way there', async () => {
  const drawnOnce = await openMidGame();
  await steps(drawnOnce.page, 1000);
  const drawnOften = await openMidGame();
  await steps(drawnOften.page, 950);
  for (let i = 0; i < 50; i++) {
    await steps(drawnOften.page, 1);
    await drawn(drawnOften.page);
  }
  const shots = [], states = [];
  for (const { page } of [drawnOnce, drawnOften]) {
    shots.push(await canvasShot(page));
    const { step, time, playerData } = await dump(page);
    states.push({ step, time, money: playerData.moneyAmount, trucks: playerData.shopTrucksAmount });
  }
  assert.deepEqual(states[1], states[0], 'both pages are in the same state');
  const once = await compareInPage(drawnOften.page, shots[0], null);
  const result = await compareInPage(drawnOften.page, shots[1], Buffer.from(once.half, 'base64'));
  assert.equal(result.differing, 0, `${result.differing} pixels differ ${await writeDiff('pacing', result)}`);
  await drawnOnce.context.close();
  await drawnOften.context.close();
});

// Prints how soon the first frame shows, with the page's own split of the start (a figure to
// read, not a pass mark: the machine's load moves it).
test('the first frame shows, and how soon is printed', async () => {
  const context = await site.browser.newContext(phone);
  const page = await context.newPage();
  const lines = [];
  page.on('console', (message) => { if (message.text().startsWith('start-up')) lines.push(message.text()); });
  await openGame(page, site.origin + '/');
  const firstFrame = await page.evaluate(() => Module.ccall('cargotown_first_frame', 'number', [], []));
  console.log(`browser ${lines[0] ?? 'start-up: not reported'} (target 1500 ms)`);
  assert.ok(firstFrame > 0, 'a first frame was drawn');
  await context.close();
});

test('on a tall phone with a notch the HUD keeps out of the safe area', async () => {
  const context = await site.browser.newContext({ viewport: { width: 360, height: 780 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await seedSave(page, {
    isActiveFactory: ['bool', true],
    tutorialLevel: ['int', 6],
    ownFactories: ['int_list', [0]],
  });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
  await openGame(page, site.origin + '/');
  await page.evaluate(() => window.cargotownSafeArea());
  const state = await dump(page);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, scale: c.width / c.getBoundingClientRect().width };
  });
  assert.deepEqual(state.render.safeArea.map(Math.round), [47, 0, 34, 0].map((v) => Math.round(v * canvas.scale)));
  // The HUD's top controls move down by the notch, its bottom ones up by the gesture bar.
  const inset = { SettingsBtn: 47, TapSpeedBtn: -34 };
  const withInsets = {};
  for (const button of Object.keys(inset)) withInsets[button] = await where(page, button);
  await page.evaluate(() => Module.ccall('cargotown_safe_area', null, ['number', 'number', 'number', 'number'], [0, 0, 0, 0]));
  for (const [button, shift] of Object.entries(inset)) {
    const without = await where(page, button);
    assert.ok(Math.abs(withInsets[button].y - without.y - shift) < 1, `${button}: ${without.y} -> ${withInsets[button].y}`);
  }
  await context.close();
});
