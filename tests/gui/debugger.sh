#!/bin/bash
# A program debugged by wtwdbg with the window host: its window is there
# while the debugger stops it at a breakpoint, its screen shows what it
# wrote, and the output events carry the same transcript as a headless run.
#   debugger.sh BIN REPO
set -u
bin=$1
repo=$2
. "$repo/tests/gui/xvfb.sh"
cd "$GUI_TMP" || exit 1
cp "$repo/tests/gui/programs/debugged.bas" . || exit 1
"$bin/wtw" -o debugged.EXE debugged.bas >/dev/null || fail "debugged.bas does not compile"
WTW_DISPLAY=headless "$bin/wtwlib11" debugged.EXE </dev/null >plain.txt || fail "the plain run failed"
xvfb_start

WTW_SCREENDUMP=debugged.screen python3 - "$bin" "$repo" "$GUI_TMP" <<'PY' || fail "the debugged run in the window went wrong"
import os, subprocess, sys, time
bin, repo, work = sys.argv[1:4]
sys.path.insert(0, os.path.join(repo, "tests", "dap"))
from dapclient import Adapter
dap = Adapter([bin + "/wtwdbg"])
dap.request("initialize", {"adapterID": "wtw"})
assert dap.request("launch", {"program": work + "/debugged.EXE", "host": "gui"})["success"]
dap.request("setBreakpoints", {"source": {"path": work + "/debugged.bas"}, "breakpoints": [{"line": 5}]})
dap.request("configurationDone")
assert dap.event("stopped")["body"]["reason"] == "breakpoint"
deadline = time.monotonic() + 20
while not subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Debugged$"],
                         capture_output=True).stdout.strip():
    assert time.monotonic() < deadline, "no window while the program is stopped"
    time.sleep(0.05)
dap.request("continue", {"threadId": 1})
assert dap.event("exited")["body"]["exitCode"] == 0
dap.request("disconnect")
assert dap.wait_end() == 0
with open(work + "/plain.txt") as f:
    plain = f.read()
assert dap.output() == plain, (dap.output(), plain)
PY
grep -q "IN THE WINDOW" debugged.screen || fail "the window's screen lacks the program's output"
grep -q "X = 7" debugged.screen || fail "the window's screen lacks the line after the breakpoint"
echo "PASS"
