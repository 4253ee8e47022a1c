// What the browser tests share: the site's own server, headless Chromium on the software
// renderer, and the page hooks of the game. Tests wait on the game's own state (a scene, a
// target on the screen, a frame drawn), never for a fixed time: a slow machine only takes
// longer.
import { after, before } from 'node:test';
import { execFileSync, spawn } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';

export const repoDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = resolve(process.env.CARGOTOWN_WEB_DIR ?? join(repoDir, 'build-web/site'));

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

// Serves the site (or another folder) as the README does, through tools/web/serve.py
// (compressed files, cache headers); resolves to { origin, close }.
// The site's server and a browser for the tests of one file, started before them and
// stopped after them: `site.origin`, `site.browser`.
export function useSite() {
  const site = {};
  before(async () => {
    site.server = await startServer();
    site.origin = site.server.origin;
    site.browser = await launchBrowser();
  });
  after(async () => {
    await site.browser?.close();
    site.server?.close();
  });
  return site;
}

export async function startServer(site = webDir) {
  const server = spawn('python3', [join(repoDir, 'tools/web/serve.py'), '--port', '0', site],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  const origin = await new Promise((done, fail) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const match = /on (http:\/\/[^/\s]+)\//.exec(text);
      if (match) done(match[1]);
    });
    server.on('exit', (code) => fail(new Error(`tools/web/serve.py ended (${code}): ${text}`)));
  });
  return { origin, close: () => server.kill() };
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
}

// How long a wait on the game's state may last: software rendering on a busy machine is slow.
const patience = 60000;

// Loads the page and waits for the game's first frame.
export async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.cargotownReady === true, null, { timeout: patience });
  await poll(page, () => Module.ccall('cargotown_first_frame', 'number', [], []) > 0, 'the first frame');
}

// Waits until `check` (run in the page) holds.
export async function poll(page, check, what, arg) {
  try {
    await page.waitForFunction(check, arg, { timeout: patience, polling: 50 });
  } catch {
    assert.fail(`timed out waiting for ${what}`);
  }
}

// Waits until the page has drawn a frame after everything done so far.
export async function drawn(page) {
  const before = await page.evaluate(() => Module.ccall('cargotown_frames_drawn', 'number', [], []));
  await poll(page, (n) => Module.ccall('cargotown_frames_drawn', 'number', [], []) > n, 'a frame drawn', before);
}

export const dump = (page) => page.evaluate(() => window.cargotownDump());

// A location whose scene has started: its save is read and its level set up. The scene's name
// changes a frame before that, while the player's data still holds the world map's values.
export const inLocation = (state) => state.scene === 'FactoryScene' && state.level != null;

// Starts the page's game from a save of `keys` ({ key: [type, value] }), put in the browser's
// storage as the game keeps it, before the game reads it.
export function seedSave(page, keys) {
  return page.addInitScript((entries) => {
    for (const [key, [type, value]] of Object.entries(entries))
      localStorage.setItem('SaveData/' + key, JSON.stringify({ type, value }));
  }, keys);
}

// A target's position in page coordinates, or null while it is not on the screen.
export async function where(page, name) {
  return page.evaluate((target) => {
    const pixel = window.cargotownTarget(target);
    if (!pixel) return null;
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { x: box.left + pixel[0] * box.width / canvas.width, y: box.top + pixel[1] * box.height / canvas.height };
  }, name);
}

// Runs `count` fixed steps of a frozen page's game at once.
export const steps = (page, count) => page.evaluate((n) => Module.ccall('cargotown_steps', null, ['number'], [n]), count);

// Runs a frozen page's steps until the game's state passes `check`.
export async function stepUntil(page, check, what) {
  for (let i = 0; i < 500; i++) {
    if (check(await dump(page))) return;
    await steps(page, 5);
  }
  assert.fail(`no ${what} after 2500 steps`);
}

// A target's position once it is on the screen.
export async function shown(page, name) {
  await poll(page, (target) => window.cargotownTarget(target) !== null, `${name} on the screen`, name);
  return where(page, name);
}

// Waits until the game's state passes `check`.
export async function until(page, check, what) {
  let state;
  for (const end = Date.now() + patience; Date.now() < end;) {
    if (check((state = await dump(page)))) return;
    await page.waitForTimeout(50);
  }
  assert.fail(`timed out waiting for ${what} (scene ${state?.scene}, step ${state?.step}, panels ${JSON.stringify(state?.panels)})`);
}
