// The workloads in the browser: each one's page (wtw --web) opened in
// Debian's chromium, headless, against the same program run by the native
// wtwlib11 (headless, output to a file). For each it gives the run's time
// in the page (from the start of the program to its end, as the page
// measures it), the native time (median of the runs), their ratio (the goal
// is at most 3), when the page first showed the program after it began to
// load (goal 300 ms) and the longest time between two of the page's frames
// during the run (goal 16 ms, frames being 16.7 ms at 60 Hz). Prints a
// Markdown section; the page of hello's size goes under it.
//
// Usage: node bench/web.js BIN WORKLOAD...  (BIN: a build's bin folder with
// the page template). Needs tests/web/node_modules (tests/web/setup.sh).
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync, spawnSync } = require("child_process");

const [bin, ...workloads] = process.argv.slice(2);
const here = __dirname;
const { chromium } = require(path.join(here, "..", "tests", "web", "node_modules", "playwright-core"));
const runs = Number(process.env.BENCH_RUNS || 5);

function median(xs) {
  const s = xs.slice().sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

function nativems(dir) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const t0 = process.hrtime.bigint();
    spawnSync(path.join(bin, "wtwlib11"), ["prog.EXE"], {
      cwd: dir, stdio: ["ignore", fs.openSync(path.join(dir, "out.txt"), "w"), "ignore"],
      env: Object.assign({}, process.env, { WTW_DISPLAY: "headless" }) });
    times.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
  return median(times);
}

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.WTW_CHROMIUM || "/usr/bin/chromium",
    args: process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [] });
  const rows = [];
  for (const w of workloads) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "wtwwebbench."));
    fs.copyFileSync(path.join(here, w, w + ".bas"), path.join(dir, "prog.bas"));
    execFileSync(path.join(bin, "wtw"), ["prog.bas"], { cwd: dir, stdio: "ignore" });
    execFileSync(path.join(bin, "wtw"), ["--web", "prog.EXE"], { cwd: dir, stdio: "ignore" });
    const native = nativems(dir);
    const page = { run: [], first: [], longest: [] };
    for (let i = 0; i < runs; i++) {
      const context = await browser.newContext();
      const p = await context.newPage();
      await p.goto("file://" + path.join(dir, "prog.html") + "?close");
      await p.waitForFunction(() => document.body.dataset.ended === "true", null, { timeout: 600000 });
      const d = await p.evaluate(() => Object.assign({}, document.body.dataset));
      page.run.push(Number(d.runms));
      page.first.push(Number(d.firstframe));
      page.longest.push(Number(d.longestframe));
      await context.close();
    }
    const run = median(page.run);
    rows.push(`| ${w} | ${(native / 1000).toFixed(3)} | ${(run / 1000).toFixed(3)} | ${(run / native).toFixed(2)} | ` +
              `${median(page.first)} | ${median(page.longest)} |`);
    if (w === "hello") rows.hello = fs.statSync(path.join(dir, "prog.html")).size;
    fs.rmSync(dir, { recursive: true, force: true });
  }
  await browser.close();
  const version = spawnSync("/usr/bin/chromium", ["--version"], { encoding: "utf8" }).stdout.trim();
  console.log("## In the browser");
  console.log("");
  console.log(`Each workload's page (wtw --web) in ${version}, headless, against the native`);
  console.log("wtwlib11 (headless): the run's time in the page, the native time, their ratio");
  console.log("(goal at most 3), when the page first showed the program after it began to load");
  console.log("(goal 300 ms), and the longest time between two frames of the page during the");
  console.log(`run (goal 16 ms at 60 Hz); medians of ${runs} runs.`);
  console.log("");
  console.log("| workload | native (s) | in the page (s) | page/native | first shown (ms) | longest frame (ms) |");
  console.log("|---|---|---|---|---|---|");
  for (const r of rows) console.log(r);
  if (rows.hello) {
    console.log("");
    console.log(`The page of hello is ${rows.hello} bytes (goal at most 1 MB).`);
  }
})();
