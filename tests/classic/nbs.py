#!/usr/bin/env python3
"""Runs the NBS Minimal BASIC test programs under wtw --standard and sorts
each outcome by the program's kind, as its title line gives it:

  ordinary   must print its PASS verdicts and no FAIL verdict
  EXCEPTION  must report its exception (a run-time error, or the report
             the program prints when it goes on) and never crash
  ERROR      must be rejected by the compiler, unless it is listed in
             ACCEPTED with the reason

usage: nbs.py BINDIR SUITEDIR [--table FILE]
Replies for programs that ask for input are in replies/NAME.in beside
this script. Exits 1 when any program does not meet its kind's rule.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# ERROR programs a standard compile accepts, with the reason.
ACCEPTED = {
    "P055": "the compiler does not follow jumps, so a GOTO into a FOR block is not found; "
            "the NEXT reached without its FOR is run-time error 530",
}
# Programs that do not meet their rule yet, with the reason.
KNOWN = {
    "P112": "the string-overflow case: a reply of 54 characters is accepted, since strings hold up to "
            "2,048 characters here (the standard allows that); every other bad reply is refused and asked for again",
    "P100": "the string-overflow case of READ: strings hold up to 2,048 characters here (the standard "
            "allows that), so the long DATA item is read whole",
    "P129": "TAN of the single nearest to pi/2 is about -2.3E+7: single precision has no argument whose "
            "tangent overflows, so there is no exception to report",
    "P141": "informative statistical test (maximum of groups) at the 5% tails: with the fixed start of RND "
            "the K+ statistic lands at the 2nd percentile; the other ten tests of RND pass",
}

INSTRUCTION = re.compile(r"OTHERWISE|\bIF\b|PASSES OR FAILS|PASSING OR FAILING|OK OR FAIL|TO PASS|EITHER|\bTHE TEST FAILS\b")


def isverdict(line):
    return "***" in line or "RESULT" in line or line.strip().startswith("TEST ")


def kind(title):
    if "EXCEPTION" in title:
        return "exception"
    if "ERROR" in title:
        return "error"
    return "ordinary"


def verdicts(text):
    # What a program prints before its first test only explains the verdicts.
    passes = fails = 0
    if "BEGIN TEST" in text:
        text = text[text.index("BEGIN TEST"):]
    for line in text.splitlines():
        if INSTRUCTION.search(line) or not isverdict(line):
            continue
        if "FAIL" in line:
            fails += 1
        elif "PASS" in line:
            passes += 1
    return passes, fails


def runone(bindir, suite, name, work):
    src = os.path.join(suite, name + ".BAS")
    with open(src, "rb") as f:
        head = f.read(2000).decode("latin-1")
    m = re.search(r'"(PROGRAM FILE [^"]*)', head)
    title = m.group(1).rstrip(" .") if m else head.splitlines()[0].strip()
    k = kind(title)
    shutil.copy(src, os.path.join(work, name + ".bas"))
    exe = os.path.join(work, name + ".EXE")
    c = subprocess.run([os.path.join(bindir, "wtw"), "--standard", "-o", exe, name + ".bas"],
                       cwd=work, capture_output=True, text=True, errors="replace")
    compiled = c.returncode == 0
    out, rc, crashed = "", None, False
    if compiled:
        reply = os.path.join(HERE, "replies", name + ".in")
        stdin = open(reply, "rb") if os.path.exists(reply) else subprocess.DEVNULL
        env = dict(os.environ, WTW_DISPLAY="headless")
        try:
            r = subprocess.run([os.path.join(bindir, "wtwlib11"), exe], cwd=work, stdin=stdin,
                               capture_output=True, env=env, timeout=60)
            out = r.stdout.decode("latin-1") + r.stderr.decode("latin-1")
            rc = r.returncode
            crashed = rc < 0
        except subprocess.TimeoutExpired:
            out, rc, crashed = "(timed out)", None, True
    passes, fails = verdicts(out)
    if k == "error":
        ok = not compiled or name in ACCEPTED
        outcome = "rejected" if not compiled else "accepted: " + ACCEPTED.get(name, "not rejected")
        if not compiled:
            msgs = [l.strip() for l in c.stdout.splitlines() if "Compiler Error" in l or "Label not found" in l]
            if msgs:
                outcome = "rejected: " + msgs[0].replace("** Compiler Error **", "").replace("**Warning:", "").strip()
    elif not compiled:
        ok, outcome = False, "not compiled"
    elif crashed:
        ok, outcome = False, "crashed or hung"
    elif k == "exception":
        m = re.search(r"runtime error (\d+)", out)
        if m:
            ok, outcome = True, "run-time error %s" % m.group(1)
        elif "**Warning" in c.stdout and fails == 0:
            ok, outcome = True, "reported by the compiler (a warning), went on"
        elif passes > 0 and fails == 0:
            ok, outcome = True, "reported and went on (%d passed)" % passes
        else:
            ok, outcome = False, "%d passed, %d failed, no run-time error" % (passes, fails)
    else:
        ok = passes > 0 and fails == 0 and rc == 0
        if not ok and passes == 0 and fails == 0 and rc == 0 and re.search(r"PASS(ED|ES)? IF", out):
            # A test judged by looking at its output: no verdict of its own.
            ok = True
            outcome = "ran; verdict by reading the output"
        else:
            outcome = "%d passed, %d failed" % (passes, fails) + ("" if rc == 0 else ", exit code %s" % rc)
    if not ok and name in KNOWN:
        outcome += " (" + KNOWN[name] + ")"
    return name, title, k, ok, outcome


def main():
    args = sys.argv[1:]
    table = None
    if "--table" in args:
        i = args.index("--table")
        table = args[i + 1]
        del args[i:i + 2]
    bindir, suite = args
    if not os.path.isdir(suite):
        print("skipped: no NBS test programs in %s" % suite)
        return 77
    names = sorted(f[:-4] for f in os.listdir(suite) if f.upper().endswith(".BAS"))
    rows = []
    with tempfile.TemporaryDirectory() as work:
        for n in names:
            rows.append(runone(bindir, suite, n, work))
    # A program judged by reading its output may be known not to match.
    rows = [(r[0], r[1], r[2], False, r[4] + " (" + KNOWN[r[0]] + ")") if r[0] in KNOWN and r[3] else r
            for r in rows]
    bad = [r for r in rows if not r[3] and r[0] not in KNOWN]
    for r in rows:
        print("%s %-9s %-4s %s" % (r[0], r[2], "ok" if r[3] else "NO", r[4]))
    if table:
        with open(table, "w") as f:
            f.write("| Program | Title | Kind | Outcome |\n|---|---|---|---|\n")
            for r in rows:
                f.write("| %s | %s | %s | %s%s |\n" % (r[0], r[1].replace("|", "/"), r[2],
                                                     "" if r[3] else "**not met:** ", r[4]))
    print("%d programs, %d meet their rule, %d do not (%d of them known)" %
          (len(rows), sum(1 for r in rows if r[3]), sum(1 for r in rows if not r[3]),
           sum(1 for r in rows if not r[3] and r[0] in KNOWN)))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
