// The browser build as an installed phone app: it starts offline after one visit and takes a
// new build at the next start; its manifest and icons, the server's compressed files, the
// Install row, vibration, and a canvas that takes no browser gestures.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { dump, inLocation, openGame as open, seedSave, shown as onScreen, startServer, until, useSite, webDir } from './support.js';

const site = useSite();

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const openGame = (page) => open(page, site.origin + '/');
const played = {
  isActiveFactory: ['bool', true],
  tutorialLevel: ['int', 6],
  ownFactories: ['int_list', [0]],
  moneyAmount: ['double', '100000'],
};

async function press(page, name) {
  const at = await onScreen(page, name);
  assert.ok(at, `${name} can be pressed`);
  await page.touchscreen.tap(at.x, at.y);
}

const shown = (state, widget) => state.settings?.widgets?.[widget]?.shown === true;

test('after one visit the game starts offline and a purchase is saved', async () => {
  const context = await site.browser.newContext(phone);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await openGame(page);
  // The worker is active once it holds every file of the build.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));

  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.cargotownReady === true, null, { timeout: 60000 });
  await press(page, 'marker');
  await until(page, (state) => inLocation(state) && state.playerData?.moneyAmount === 100,
              'the first location, offline');
  await press(page, 'factory:0/BuyBtn');
  await until(page, (state) => state.factories?.[0]?.isActive === true, 'the purchase');
  const saved = await page.evaluate(() => JSON.parse(localStorage.getItem('SaveData/ownFactories')));
  assert.deepEqual(saved.value, [0]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a new build is fetched in the background and starts at the next start, never in play', async () => {
  const live = await mkdtemp(join(tmpdir(), 'cargotown-site-'));
  await cp(webDir, live, { recursive: true });
  // The page and the worker are sent plain, so that the next build need only change those.
  for (const file of ['index.html.br', 'index.html.gz', 'sw.js.br', 'sw.js.gz']) await rm(join(live, file));
  const server = await startServer(live);
  const context = await site.browser.newContext(phone);
  const page = await context.newPage();
  try {
    await open(page, server.origin + '/');
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const html = await readFile(join(live, 'index.html'), 'utf8');
    await writeFile(join(live, 'index.html'), html.replace('<title>Cargo Town</title>', '<title>Next build</title>'));
    const worker = await readFile(join(live, 'sw.js'), 'utf8');
    await writeFile(join(live, 'sw.js'), worker.replace(/const VERSION = '[0-9a-f]+';/, "const VERSION = 'next';"));

    await open(page, server.origin + '/');
    assert.equal(await page.title(), 'Cargo Town', 'the second start still plays the build it has');
    // The next build is in place once its worker is the active one and holds the page.
    const nextInPlace = () => page.evaluate(async () => {
      const active = (await navigator.serviceWorker.getRegistration())?.active;
      const cached = await caches.match('index.html', { cacheName: 'cargotown-next' });
      return active?.state === 'activated' && (await caches.keys()).join() === 'cargotown-next' && cached !== undefined;
    });
    for (let i = 0; i < 600 && !(await nextInPlace()); i++) await page.waitForTimeout(100);
    assert.ok(await nextInPlace(), 'the next build was fetched in the background');
    assert.equal(await page.title(), 'Cargo Town', 'the running game is not swapped');
    assert.equal((await dump(page)).scene, 'World');
    await open(page, server.origin + '/');
    assert.equal(await page.title(), 'Next build');
  } finally {
    await context.close();
    server.close();
    await rm(live, { recursive: true, force: true });
  }
});

// The PNG's own width and height, from its header.
const pngSize = (bytes) => [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];

test('the manifest names icons of their sizes, and the server sends the bundle compressed for good', async () => {
  const page = await (await fetch(site.origin + '/')).text();
  assert.match(await (await fetch(site.origin + '/index.html')).text(), /rel="manifest"/);
  const link = (rel) => new RegExp(`<link rel="${rel}"[^>]* href="([^"]+)"`).exec(page)?.[1];
  const manifest = await (await fetch(`${site.origin}/${link('manifest')}`)).json();
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(manifest.name && manifest.short_name && manifest.start_url && manifest.theme_color &&
            manifest.background_color, JSON.stringify(manifest));
  const kinds = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`).sort();
  assert.deepEqual(kinds, ['192x192 any', '192x192 maskable', '512x512 any', '512x512 maskable']);
  const icons = [...manifest.icons, { src: link('apple-touch-icon'), sizes: '180x180' }];
  for (const icon of icons) {
    const response = await fetch(`${site.origin}/${icon.src}`);
    assert.equal(response.headers.get('content-type'), 'image/png', icon.src);
    const side = Number(icon.sizes.split('x')[0]);
    assert.deepEqual(pngSize(Buffer.from(await response.arrayBuffer())), [side, side], icon.src);
  }
  assert.equal((await fetch(`${site.origin}/favicon.ico`)).status, 200);

  const script = /"cargotown.js": \{"url": "([^"]+)"/.exec(page)[1];
  const wasm = /"cargotown.wasm": \{"url": "([^"]+)"/.exec(page)[1];
  for (const [file, type] of [[script, 'text/javascript'], [wasm, 'application/wasm']]) {
    const response = await fetch(`${site.origin}/${file}`, { headers: { 'Accept-Encoding': 'br' } });
    assert.equal(response.headers.get('content-encoding'), 'br', file);
    assert.equal(response.headers.get('content-type'), type, file);
    assert.match(response.headers.get('cache-control'), /immutable/, file);
  }
  const gzip = await fetch(`${site.origin}/${wasm}`, { headers: { 'Accept-Encoding': 'gzip' } });
  assert.equal(gzip.headers.get('content-encoding'), 'gzip');
  assert.equal((await fetch(site.origin + '/')).headers.get('cache-control'), 'no-cache');
});

test('the browser\'s install offer shows the Install row, which opens its dialog once', async () => {
  const context = await site.browser.newContext(phone);
  const page = await context.newPage();
  await seedSave(page, played);
  await openGame(page);
  await until(page, (state) => inLocation(state), 'the saved location');
  await press(page, 'SettingsBtn');
  await until(page, (state) => state.panels?.[0] === 'Settings', 'the settings');
  assert.equal(shown(await dump(page), 'installBtn'), false, 'no Install row before an offer');
  await press(page, 'CloseSettingsBtn');
  await page.evaluate(() => {
    const offer = new Event('beforeinstallprompt', { cancelable: true });
    offer.prompt = () => { window.installDialogs = (window.installDialogs ?? 0) + 1; return Promise.resolve(); };
    offer.userChoice = Promise.resolve({ outcome: 'accepted' });
    window.dispatchEvent(offer);
  });
  await until(page, (state) => state.panels?.length === 0, 'the settings closed');
  await press(page, 'SettingsBtn');
  await until(page, (state) => shown(state, 'installBtn'), 'the Install row');
  await press(page, 'InstallBtn');
  await until(page, (state) => !shown(state, 'installBtn'), 'the Install row used');
  assert.equal(await page.evaluate(() => window.installDialogs), 1);
  await context.close();
});

test('a purchase vibrates the phone until the Vibration row turns it off', async () => {
  const context = await site.browser.newContext(phone);
  const page = await context.newPage();
  await seedSave(page, played);
  await page.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  await openGame(page);
  await until(page, (state) => inLocation(state), 'the saved location');
  await press(page, 'factory:1/BuyBtn');
  await until(page, (state) => state.factories?.[1]?.isActive === true, 'the purchase');
  const first = await page.evaluate(() => window.vibrations);
  assert.equal(first.length, 1, JSON.stringify(first));
  assert.ok(first[0] > 0 && first[0] <= 100, `a short buzz (${first[0]} ms)`);

  await press(page, 'SettingsBtn');
  await until(page, (state) => shown(state, 'vibrationOffBtn'), 'the Vibration row, on');
  await press(page, 'VibrationOffBtn');
  await until(page, (state) => state.playerData?.vibration === false, 'vibration off');
  await press(page, 'CloseSettingsBtn');
  await until(page, (state) => state.panels?.length === 0, 'the settings closed');
  await press(page, 'factory:2/BuyBtn');
  await until(page, (state) => state.factories?.[2]?.isActive === true, 'the second purchase');
  assert.equal(await page.evaluate(() => window.vibrations.length), 1);
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('SaveData/vibration')));
  assert.equal(stored.value, false);
  await context.close();
});

test('the canvas takes no browser gestures: no scrolling, zoom, selection or long-press menu', async () => {
  const context = await site.browser.newContext(phone);
  const page = await context.newPage();
  await openGame(page);
  const feel = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const style = getComputedStyle(canvas);
    const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    canvas.dispatchEvent(menu);
    return {
      touchAction: style.touchAction,
      userSelect: style.userSelect,
      overscroll: getComputedStyle(document.documentElement).overscrollBehaviorY,
      viewport: document.querySelector('meta[name="viewport"]').content,
      menuPrevented: menu.defaultPrevented,
    };
  });
  assert.equal(feel.touchAction, 'none');
  assert.equal(feel.userSelect, 'none');
  assert.equal(feel.overscroll, 'none');
  assert.match(feel.viewport, /user-scalable=no/);
  assert.equal(feel.menuPrevented, true);
  await context.close();
});
