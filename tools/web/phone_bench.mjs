// What a phone pays for the browser build, measured in headless Chromium through DevTools:
//
//   node tools/web/phone_bench.mjs [load] [frames] [--seconds S]
//
// load:   the first visit on a 1.6 Mbit/s line with 150 ms round trips: the bytes over the wire
//         up to the first frame and when that frame came, from the page's start.
// frames: the page's own work each frame (the game's update and its draw submission, on the
//         page's thread) at 390x844, pixel ratio 3, with the CPU slowed four times, in a
//         played town; its median and 95th percentile, and the quality the drawing settled on.
//         WebGL runs on SwiftShader here and the throttling slows only the page's thread, so
//         the figure is relative: it compares builds, it is not a phone's frame time.
// Serves build-web/site with tools/web/serve.py (tools/web/build.sh first).
import { launchBrowser, seedSave, startServer } from '../../tests/web/support.js';

const args = process.argv.slice(2);
const wanted = (name) => args.includes(name) || !args.some((a) => a === 'load' || a === 'frames');
const seconds = Number(args[args.indexOf('--seconds') + 1]) || 20;

async function load(browser, origin) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8,
  });
  let bytes = 0, counting = true;
  cdp.on('Network.loadingFinished', (event) => { if (counting) bytes += event.encodedDataLength; });
  await page.goto(origin + '/');
  await page.waitForFunction(() => window.cargotownReady === true, null, { timeout: 120000, polling: 50 });
  const firstFrame = await page.waitForFunction(
    () => Module.ccall('cargotown_first_frame', 'number', [], []) || false, null, { polling: 50 });
  counting = false;
  const ms = await firstFrame.jsonValue();
  console.log(`load: ${bytes} bytes over the wire before the first frame, first frame after ${Math.round(ms)} ms ` +
              '(1.6 Mbit/s, 150 ms round trips, nothing cached)');
  await context.close();
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

async function frames(browser, origin) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             hasTouch: true, isMobile: true });
  const page = await context.newPage();
  // A town in play: three factories of some levels, the office's trucks on the roads.
  await seedSave(page, {
    isActiveFactory: ['bool', true],
    tutorialLevel: ['int', 6],
    ownFactories: ['int_list', [0, 1, 2]],
    factoriesLevels: ['int_list', [25, 12, 5, 0, 0]],
    shopTrucksAmount: ['int', 8],
    cityLevel: ['int', 20],
    moneyAmount: ['double', '10000'],
  });
  const cdp = await context.newCDPSession(page);
  await page.goto(origin + '/');
  await page.waitForFunction(() => window.cargotownReady === true, null, { timeout: 120000 });
  await page.waitForFunction(() => window.cargotownDump().scene === 'FactoryScene');
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  // The quality settles first; then the page's work is read over the measured stretch.
  await page.waitForTimeout(5000);
  await page.evaluate(() => window.cargotownFrameWork());
  await page.waitForTimeout(seconds * 1000);
  const samples = await page.evaluate(() => window.cargotownFrameWork());
  const state = await page.evaluate(() => window.cargotownDump());
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width,
                                            document.getElementById('canvas').height]);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const figures = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return `median ${percentile(sorted, 0.5).toFixed(2)} ms, 95th percentile ${percentile(sorted, 0.95).toFixed(2)} ms`;
  };
  console.log(`frames: the page's own work at 4x CPU throttling, ${samples.length} frames in ${seconds} s, ` +
              `canvas ${canvas[0]}x${canvas[1]}, quality ${state.render.quality} (relative: SwiftShader, no GPU)`);
  console.log(`  a frame (update and draw):  ${figures(samples.map(([u, d]) => u + d))}`);
  console.log(`  its update (fixed steps):   ${figures(samples.map(([u]) => u))}`);
  console.log(`  its draw submission:        ${figures(samples.map(([, d]) => d))}`);
  await context.close();
}

const server = await startServer();
const browser = await launchBrowser();
try {
  if (wanted('load')) await load(browser, server.origin);
  if (wanted('frames')) await frames(browser, server.origin);
} finally {
  await browser.close();
  server.close();
}
