// The web pages in Chromium: each program of the list is made into a page
// with `wtw --web` (its inc_* helpers beside it, for CHAIN), opened with its
// test's keys in the address (?keys=...&close) and, once the page says the
// run has ended, its screen text and its button and menu lines are compared
// with the headless run time's screen dump of the same input, and its exit
// code with the headless run's. The page of the program opened with
// "?close" ends when the program waits for more keys than the address
// gives, as the headless run ends at the end of its input. A screenshot of each page is kept.
//
// Usage: node pages.js BIN REPO ARTIFACTS CASE...
// A case is a program test's path under tests/programs (area/name), a
// program of tests/web (web/name), an example's (examples/name, its keys
// in tests/examples/name.in), or
// "reload:NAME" for a program of tests/web run twice in one page, the
// second time after a reload, whose second screen must hold the line
// "second run", "typed:NAME" for tests/web/typed.bas worked by the page's
// own keys, taps and key row (typedcase), or "files:NAME" for
// tests/web/files.bas given an upload and its files downloaded (filescase). Exits 77 when chromium or playwright-core cannot start.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync, spawnSync } = require("child_process");

const [bin, repo, artifacts, ...cases] = process.argv.slice(2);
let chromium;
try {
  ({ chromium } = require(path.join(__dirname, "node_modules", "playwright-core")));
} catch (e) {
  console.log("SKIP: playwright-core is not installed (tests/web/setup.sh installs it)");
  process.exit(77);
}
const browserpath = process.env.WTW_CHROMIUM || "/usr/bin/chromium";
if (!fs.existsSync(browserpath)) {
  console.log("SKIP: no chromium at " + browserpath);
  process.exit(77);
}

// A scratch folder with the program and its helpers, the helpers compiled.
function prepare(source) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "wtwweb."));
  const folder = path.dirname(source);
  const name = path.basename(source, ".bas");
  const helpers = [];
  for (const f of fs.readdirSync(folder)) {
    if (!f.startsWith("inc_")) continue;
    fs.copyFileSync(path.join(folder, f), path.join(dir, f));
    if (f.endsWith(".bas")) {
      const exe = f.replace(/\.bas$/, ".EXE");
      execFileSync(path.join(bin, "wtw"), ["-o", exe, f], { cwd: dir, stdio: "ignore" });
      helpers.push(exe);
    }
  }
  fs.copyFileSync(source, path.join(dir, name + ".bas"));
  return { dir, name, helpers };
}

// The headless run of the same program and input: its screen dump and exit code.
function headless(p, input) {
  const work = path.join(p.dir, "headless");
  fs.mkdirSync(work);
  execFileSync(path.join(bin, "wtw"), ["-o", path.join(work, "prog.EXE"), p.name + ".bas"], {
    cwd: p.dir, stdio: "ignore" });
  for (const h of p.helpers) fs.copyFileSync(path.join(p.dir, h), path.join(work, h));
  const dump = path.join(p.dir, "screen.txt");
  const r = spawnSync(path.join(bin, "wtwlib11"), ["prog.EXE"], {
    cwd: work, input, timeout: 20000,
    env: Object.assign({}, process.env, { WTW_DISPLAY: "headless", WTW_SCREENDUMP: dump }) });
  return { screen: fs.readFileSync(dump, "utf8"), code: r.status };
}

// The page of the program compiled as prog.EXE, as the program tests name
// it (a chained helper may chain back to it), with the helpers.
function makepage(p) {
  execFileSync(path.join(bin, "wtw"), ["-o", "prog.EXE", p.name + ".bas"], { cwd: p.dir, stdio: "ignore" });
  execFileSync(path.join(bin, "wtw"), ["--web", "prog.EXE", ...p.helpers, "-o", "page.html"], {
    cwd: p.dir, stdio: "ignore" });
  return "file://" + path.join(p.dir, "page.html");
}

// Every byte of the input as %XX, so the page reads the same bytes.
function percentbytes(bytes) {
  return Array.from(bytes, (b) => "%" + b.toString(16).padStart(2, "0")).join("");
}

// What the page shows: the grid's rows, then the lines of the controls.
async function pagescreen(page) {
  return page.evaluate(() => document.getElementById("screen-text").textContent +
                             document.getElementById("screen-controls").textContent);
}
async function waitended(page) {
  await page.waitForFunction(() => document.body.dataset.ended === "true", null, { timeout: 20000 });
}

async function programcase(browser, test) {
  // A program test, a program of tests/web, or an example with its keys
  // in tests/examples.
  const example = test.startsWith("examples/");
  const source = [path.join(repo, test + ".bas"), path.join(repo, "tests", test + ".bas"),
                  path.join(repo, "tests", "programs", test + ".bas")].find((f) => fs.existsSync(f));
  if (!source) return ["no program " + test];
  const infile = example ? path.join(repo, "tests", test + ".in") : source.replace(/\.bas$/, ".in");
  const input = fs.existsSync(infile) ? fs.readFileSync(infile) : Buffer.alloc(0);
  const p = prepare(source);
  const want = headless(p, input);
  const url = makepage(p) + "?keys=" + percentbytes(input) + "&close";
  const context = await browser.newContext();
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push("page error: " + e.message));
  await page.goto(url);
  await waitended(page);
  const got = await pagescreen(page);
  const code = Number(await page.evaluate(() => document.body.dataset.exitcode));
  await page.screenshot({ path: path.join(artifacts, test.replace("/", ".") + ".png") });
  await context.close();
  if (got !== want.screen) problems.push("screen differs:\n--- headless\n" + want.screen + "--- page\n" + got);
  // The page gives the whole number, a process its low byte.
  if (code % 256 !== want.code) problems.push("exit code " + code + ", headless " + want.code);
  return problems;
}

async function reloadcase(browser, test) {
  const p = prepare(path.join(repo, "tests", "web", test + ".bas"));
  const url = makepage(p) + "?close";
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url);
  await waitended(page);
  await page.reload();
  await waitended(page);
  const got = await pagescreen(page);
  await page.screenshot({ path: path.join(artifacts, "reload." + path.basename(test) + ".png") });
  await context.close();
  return got.includes("second run") ? [] : ["after the reload the page shows:\n" + got];
}

// The page's own input on a touch screen: typing, a special key, the font
// commands (the smaller cell, made the default and kept across a reload), a
// tap on a button, a menu worked with Alt and Enter, and a key of the key
// row.
async function typedcase(browser, test) {
  const p = prepare(path.join(repo, "tests", "web", test + ".bas"));
  const url = makepage(p);
  const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push("page error: " + e.message));
  await page.goto(url);
  const shows = (text) => page.waitForFunction(
    (t) => document.getElementById("screen-text").textContent.includes(t), text, { timeout: 10000 });
  await shows("Name?");
  await page.keyboard.type("Ann");
  await page.keyboard.press("Enter");
  await shows("Hello, Ann");
  await page.keyboard.press("F1");
  await shows("key 2  59");
  // Ctrl+minus: the next smaller cell (8 x 14), so a picture of 26 rows of 14 pixels.
  await page.keyboard.press("Control+Minus");
  await page.waitForFunction(() => document.getElementById("screen").height === 26 * 14, null, { timeout: 10000 })
    .catch(() => problems.push("after Ctrl+minus the picture is not 26 x 14 pixels high"));
  // Ctrl+0: "Make Current Font Default", which must outlive a reload (below).
  await page.keyboard.press("Control+0");
  // The button's middle: column 30 + 3, row 10 of the text window, under the bar.
  const box = await page.locator("#screen").boundingBox();
  await page.touchscreen.tap(box.x + (32.5 / 80) * box.width, box.y + (10.5 / 26) * box.height);
  await shows("key 1  84");
  // Alt with a letter no title has is no key, as in the window.
  await page.keyboard.press("Alt+z");
  await page.keyboard.press("Alt+g");
  await page.keyboard.press("Enter");
  await shows("key 1  72");
  await page.locator("#keyrow button", { hasText: /^F2$/ }).tap();
  await waitended(page);
  await shows("key 2  60");
  await page.screenshot({ path: path.join(artifacts, "typed." + test + ".png") });
  await page.reload();
  await shows("Name?");
  if ((await page.locator("#screen").evaluate((c) => c.height)) !== 26 * 14)
    problems.push("after a reload the font made the default is not kept");
  await context.close();
  return problems;
}

// Files through the page: an upload the program reads, and the file it
// writes and its LPRINT output downloaded from the page's file list.
async function filescase(browser, test) {
  const p = prepare(path.join(repo, "tests", "web", test + ".bas"));
  const url = makepage(p);
  const context = await browser.newContext({ acceptDownloads: true });
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push("page error: " + e.message));
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById("screen-text").textContent.includes("Upload"));
  const upload = path.join(p.dir, "up.txt");
  fs.writeFileSync(upload, "an uploaded line\r\n");
  await page.locator("#upload").setInputFiles(upload);
  await page.waitForFunction(() => document.getElementById("filelist").textContent.includes("up.txt"));
  await page.keyboard.press("Enter");
  await waitended(page);
  const screen = await pagescreen(page);
  if (!screen.includes("read: an uploaded line")) problems.push("the upload was not read:\n" + screen);
  await page.locator("#files summary").click();
  for (const [name, want] of [["down.txt", "written by the program"], ["LPRINT.TXT", "printed by the program"]]) {
    const link = page.locator("#filelist a", { hasText: name });
    const [download] = await Promise.all([page.waitForEvent("download"), link.click()]);
    const got = fs.readFileSync(await download.path(), "latin1");
    if (!got.includes(want)) problems.push(name + " downloads as " + JSON.stringify(got));
  }
  await page.screenshot({ path: path.join(artifacts, "files." + test + ".png") });
  await context.close();
  return problems;
}

(async () => {
  fs.mkdirSync(artifacts, { recursive: true });
  let browser;
  try {
    browser = await chromium.launch({
      executablePath: browserpath,
      args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [] });
  } catch (e) {
    console.log("SKIP: chromium cannot start: " + e.message);
    process.exit(77);
  }
  let failed = 0;
  for (const c of cases) {
    const colon = c.indexOf(":");
    const [kind, test] = colon > 0 ? [c.slice(0, colon), c.slice(colon + 1)] : ["program", c];
    const run = { reload: reloadcase, typed: typedcase, files: filescase, program: programcase }[kind];
    let problems;
    try {
      problems = await run(browser, test);
    } catch (e) {
      problems = [String(e && e.message || e)];
    }
    console.log((problems.length ? "FAIL " : "ok   ") + c);
    for (const line of problems) console.log(line);
    if (problems.length) ++failed;
  }
  await browser.close();
  console.log(cases.length - failed + " passed, " + failed + " failed");
  process.exit(failed ? 1 : 0);
})();
