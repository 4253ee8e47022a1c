// Plays the browser build in headless Chromium: the map, a touch on the entry marker, a click
// on a factory's price sign, the picture, and the save kept in the browser across a reload.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { dump, inLocation, openGame as open, poll, seedSave, shown, stepUntil, until, useSite, webDir } from './support.js';

const site = useSite();

const openGame = (page) => open(page, site.origin + '/');

test('a phone enters the first location, buys a factory and finds it again after a reload', async () => {
  const context = await site.browser.newContext({ viewport: { width: 405, height: 720 }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await openGame(page);
  assert.equal((await dump(page)).scene, 'World');

  const marker = await shown(page, 'marker');
  await page.touchscreen.tap(marker.x, marker.y);
  await until(page, (state) => inLocation(state), 'the factory scene');
  await until(page, (state) => state.playerData?.moneyAmount === 100, 'the starting money');

  const buy = await shown(page, 'factory:0/BuyBtn');
  await page.mouse.click(buy.x, buy.y);
  await until(page, (state) => state.factories?.[0]?.isActive === true, 'the purchase');
  assert.equal((await dump(page)).playerData.moneyAmount, 50);

  const picture = await page.screenshot({ path: join(webDir, '..', 'web-screenshot.png') });
  assert.ok(picture.length > 15000, `the canvas shows the scene (${picture.length} bytes)`);

  await openGame(page);
  await until(page, (state) => inLocation(state), 'the saved location after a reload');
  const state = await dump(page);
  assert.deepEqual(state.playerData.ownFactories, [0]);
  assert.deepEqual(errors, []);
  await context.close();
});

// The page's clock moves by the test's steps here: a tap on a building is a release soon after
// the press in game time, which one long frame of a slow page would exceed.
test('a phone opens both upgrade panels by touch, buys from them and closes them with back', async () => {
  const context = await site.browser.newContext({ viewport: { width: 405, height: 720 }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await seedSave(page, {
    isActiveFactory: ['bool', true],
    tutorialLevel: ['int', 6],
    ownFactories: ['int_list', [0]],
    moneyAmount: ['double', '1000'],
  });
  await open(page, site.origin + '/?frozen=1');
  await stepUntil(page, (state) => inLocation(state), 'the saved location');
  for (const [target, panel, buy] of [['factory:0', 'FactoryPanel', 'factoryPanel.factoryUpgradeBtn'],
                                      ['office', 'ShopPanel', 'shopPanel.wrappingBtn']]) {
    const at = await shown(page, target);
    await page.touchscreen.tap(at.x, at.y);
    await stepUntil(page, (state) => state.panels?.[0] === panel, `the ${panel}`);
    const picture = await page.screenshot({ path: join(webDir, '..', `web-${panel}.png`) });
    assert.ok(picture.length > 20000, `the ${panel} is drawn (${picture.length} bytes)`);
    const money = (await dump(page)).playerData.moneyAmount;
    const button = await shown(page, buy);
    await page.touchscreen.tap(button.x, button.y);
    await stepUntil(page, (state) => state.playerData.moneyAmount < money, `a purchase through ${buy}`);
    await page.goBack();
    await stepUntil(page, (state) => state.panels?.length === 0, `the ${panel} closed by back`);
  }
  assert.equal(page.url(), site.origin + '/?frozen=1', 'back stays in the game');
  await context.close();
});

test('a second tab offers to take the game over, after which the first saves nothing', async () => {
  const context = await site.browser.newContext({ viewport: { width: 405, height: 720 } });
  const first = await context.newPage();
  await open(first, site.origin + '/?frozen');
  assert.equal((await dump(first)).scene, 'World');

  const second = await context.newPage();
  await second.goto(site.origin + '/?frozen');
  await second.waitForSelector('#take-over', { state: 'visible' });
  assert.equal(await second.textContent('#in-use-text'), 'Cargo Town is open in another tab');
  assert.notEqual(await second.evaluate(() => window.cargotownReady), true, 'the game waits');

  await second.click('#take-over');
  await second.waitForFunction(() => window.cargotownReady === true, null, { timeout: 60000 });
  await first.waitForSelector('#take-over', { state: 'visible' });
  assert.match(await first.textContent('#in-use-text'), /no longer saves/);
  assert.match((await dump(first)).playerData.saveProblem, /another tab/);

  // The first tab hidden (which saves the time of leaving) and run on: nothing reaches the
  // storage the second tab now plays from.
  const stored = () => second.evaluate(() => Object.fromEntries(
    Object.keys(localStorage).filter((key) => key.startsWith('SaveData/')).map((key) => [key, localStorage.getItem(key)])));
  const before = await stored();
  await first.evaluate(() => {
    Module.ccall('cargotown_pause', null, ['number'], [1]);
    Module.ccall('cargotown_steps', null, ['number'], [100]);
  });
  assert.deepEqual(await stored(), before);
  assert.equal(before['SaveData/exitTime'], undefined);
  await context.close();
});

test('a saved entry the game cannot read costs only its own key', async () => {
  const context = await site.browser.newContext({ viewport: { width: 405, height: 720 } });
  const page = await context.newPage();
  const messages = [];
  page.on('console', (message) => messages.push(message.text()));
  await page.addInitScript(() => {
    if (!sessionStorage.getItem('seeded')) {
      localStorage.setItem('SaveData/moneyAmount', 'not a saved value');
      localStorage.setItem('SaveData/deliveriesAmount', '{"type":"int","value":7}');
      sessionStorage.setItem('seeded', '1');
    }
  });
  await openGame(page);
  assert.ok(messages.some((text) => text.includes("'moneyAmount' cannot be read")), messages.join('\n'));
  const marker = await shown(page, 'marker');
  await page.mouse.click(marker.x, marker.y);
  await until(page, (state) => inLocation(state), 'the factory scene');
  const state = await dump(page);
  assert.equal(state.playerData.moneyAmount, 100);
  assert.equal(state.playerData.deliveriesAmount, 7);
  assert.equal(state.playerData.saveNotice, 'Save: moneyAmount could not be read and starts over');
  // The rest of the save goes on being saved.
  assert.notEqual(await page.evaluate(() => localStorage.getItem('SaveData/timesLaunched')), null);
  await context.close();
});

test('sound waits for the first tap, plays through a running audio context and holds while the page is hidden', async () => {
  const context = await site.browser.newContext({ viewport: { width: 405, height: 720 }, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  // Keeps every audio context the page makes, and counts the sounds it starts.
  await page.addInitScript(() => {
    window.audioContexts = [];
    window.soundsStarted = 0;
    const Original = window.AudioContext;
    window.AudioContext = class extends Original {
      constructor(...args) {
        super(...args);
        window.audioContexts.push(this);
      }
    };
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      window.soundsStarted += 1;
      return start.apply(this, args);
    };
  });
  await openGame(page);
  const start = (await dump(page)).step;
  await until(page, (state) => state.step >= start + 15, 'the game playing on');
  assert.equal(await page.evaluate(() => window.audioContexts.length), 0, 'no audio before a tap');

  const marker = await shown(page, 'marker');
  await page.touchscreen.tap(marker.x, marker.y);
  await until(page, (state) => inLocation(state), 'the factory scene');
  await poll(page, () => window.soundsStarted > 0 && window.audioContexts[0]?.state === 'running',
             'a sound through a running audio context');
  const audio = await page.evaluate(() => ({
    contexts: window.audioContexts.length,
    state: window.audioContexts[0]?.state,
    started: window.soundsStarted,
  }));
  assert.deepEqual({ contexts: audio.contexts, state: audio.state }, { contexts: 1, state: 'running' });
  assert.ok(audio.started > 0, 'the music is playing');

  // A hidden page runs no frames, so the sound itself must hold until it shows again.
  const visibility = (hidden) => page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { value, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await visibility(true);
  await page.waitForFunction(() => window.audioContexts[0].state === 'suspended');
  await visibility(false);
  await page.waitForFunction(() => window.audioContexts[0].state === 'running');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a save exported from the settings comes back in a fresh browser through the file picker', async () => {
  const exporter = await site.browser.newContext({ viewport: { width: 405, height: 720 }, acceptDownloads: true });
  const page = await exporter.newPage();
  await seedSave(page, {
    isActiveFactory: ['bool', true],
    tutorialLevel: ['int', 6],
    ownFactories: ['int_list', [0]],
    factoriesLevels: ['int_list', [3, 0, 0, 0, 0]],
    moneyAmount: ['double', '1234.5'],
  });
  await openGame(page);
  await until(page, (state) => inLocation(state), 'the saved location');
  const press = async (target, name) => {
    const at = await shown(target, name);
    await target.mouse.click(at.x, at.y);
  };
  await press(page, 'SettingsBtn');
  await until(page, (state) => state.panels?.[0] === 'Settings', 'the settings');
  const [download] = await Promise.all([page.waitForEvent('download'), press(page, 'ExportSaveBtn')]);
  const file = join(webDir, '..', 'web-export.json');
  await download.saveAs(file);
  const exported = JSON.parse(await readFile(file, 'utf8'));
  assert.equal(exported.format, 'cargotown-save');
  assert.deepEqual(exported.values.moneyAmount, { type: 'double', value: '1234.5' });
  await exporter.close();

  const importer = await site.browser.newContext({ viewport: { width: 405, height: 720 } });
  const fresh = await importer.newPage();
  const errors = [];
  fresh.on('pageerror', (error) => errors.push(String(error)));
  await openGame(fresh);
  await press(fresh, 'marker');
  await until(fresh, (state) => inLocation(state), 'a new game');
  assert.equal((await dump(fresh)).playerData.moneyAmount, 100);
  await press(fresh, 'SettingsBtn');
  await until(fresh, (state) => state.panels?.[0] === 'Settings', 'the settings');
  const [chooser] = await Promise.all([fresh.waitForEvent('filechooser'), press(fresh, 'ImportSaveBtn')]);
  await Promise.all([fresh.waitForEvent('load'), chooser.setFiles(file)]);
  await poll(fresh, () => window.cargotownReady === true, 'the game after the import');
  await until(fresh, (state) => inLocation(state) && state.playerData?.moneyAmount === 1234.5,
              'the imported progress');
  const state = await dump(fresh);
  assert.deepEqual(state.playerData.ownFactories, [0]);
  assert.deepEqual(state.playerData.factoriesLevels, [3, 0, 0, 0, 0]);
  assert.deepEqual(errors, []);
  await importer.close();
});

test('the first start speaks the browser\'s language until the player has chosen one', async () => {
  const caption = (state) => state.gameGUI?.widgets?.['factoryPanel.factoryUpgradeBtn']?.caption;
  const cases = [
    { locale: 'fr-FR', saved: null, caption: 'AMÉLIORER', stock: '0,0' },
    { locale: 'de-DE', saved: null, caption: 'AUSBAUEN', stock: '0,0' },
    { locale: 'de-DE', saved: 0, caption: 'UPGRADE', stock: '0.0' },
  ];
  for (const c of cases) {
    const context = await site.browser.newContext({ viewport: { width: 405, height: 720 }, locale: c.locale });
    const page = await context.newPage();
    await seedSave(page, { isActiveFactory: ['bool', true], ...(c.saved === null ? {} : { language: ['int', c.saved] }) });
    await openGame(page);
    await until(page, (state) => inLocation(state) && caption(state) === c.caption, `"${c.caption}" in ${c.locale}`);
    assert.equal((await dump(page)).gameGUI.widgets.packagesAmount.text, c.stock);
    await context.close();
  }
  // A running page switches at once, as a check of the layout in every language does.
  const context = await site.browser.newContext({ viewport: { width: 405, height: 720 }, locale: 'en-US' });
  const page = await context.newPage();
  await seedSave(page, { isActiveFactory: ['bool', true] });
  await openGame(page);
  await until(page, (state) => inLocation(state) && caption(state) === 'UPGRADE', 'English');
  await page.evaluate(() => window.cargotownLanguage(1));
  assert.equal(caption(await dump(page)), 'AUSBAUEN');
  await context.close();
});
