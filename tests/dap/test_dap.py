"""The debug adapter wtwdbg driven by our own protocol client: breakpoints,
frames, stepping, variables, evaluate, conditions, run-time errors, pause
the transcript and a screen on a second terminal. Arguments: the bin folder, then unittest's own."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dapclient import Adapter  # noqa: E402

BIN = os.path.abspath(sys.argv.pop(1))
HERE = os.path.dirname(os.path.abspath(__file__))


class DapTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="wtwdap.")
        shutil.copy(os.path.join(HERE, "defs.bi"), cls.dir)
        for name in ("subs", "fault", "keys", "trapped", "terminal", "first", "second", "channels", "withinc",
                     "delay"):
            shutil.copy(os.path.join(HERE, name + ".bas"), cls.dir)
            subprocess.run([BIN + "/wtw", "-q", "-o", cls.exe(name), name + ".bas"], cwd=cls.dir, check=True,
                           stdout=subprocess.DEVNULL)
        subprocess.run([BIN + "/wtw", "-q", "--no-map", "-o", cls.exe("nomap"), "subs.bas"], cwd=cls.dir,
                       check=True, stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    @classmethod
    def exe(cls, name):
        return os.path.join(cls.dir, name.upper() + ".EXE")

    def source(self, name):
        return {"path": os.path.join(self.dir, name + ".bas")}

    def tearDown(self):
        self.dap.close()

    def start(self, name, lines=(), conditions=None, cwd=None, **launch):
        """An adapter with the program launched, breakpoints set, configured."""
        self.name = name
        self.dap = Adapter([BIN + "/wtwdbg"], cwd=cwd)
        self.assertTrue(self.dap.request("initialize", {"adapterID": "wtw"})["success"])
        args = {"program": self.exe(name), "host": "headless"}
        args.update(launch)
        self.assertTrue(self.dap.request("launch", args)["success"])
        self.dap.event("initialized")
        bps = [dict({"line": n}, **(conditions or {})) for n in lines]
        r = self.dap.request("setBreakpoints", {"source": self.source(name), "breakpoints": bps})
        self.assertTrue(self.dap.request("configurationDone")["success"])
        return r["body"]["breakpoints"]

    def stopped(self, reason):
        e = self.dap.event("stopped")
        self.assertEqual(e["body"]["reason"], reason)
        return e

    def frames(self):
        r = self.dap.request("stackTrace", {"threadId": 1})
        return [(f["name"], f["line"]) for f in r["body"]["stackFrames"]]

    def line(self):
        return self.frames()[0][1]

    def variables(self, ref):
        r = self.dap.request("variables", {"variablesReference": ref})
        return {v["name"]: v for v in r["body"]["variables"]}

    def finish(self):
        """Continues to the end, the breakpoints taken away; returns the
        exit code the exited event gives (the adapter's own is that of a
        plain run, the low byte)."""
        self.dap.request("setBreakpoints", {"source": self.source(self.name), "breakpoints": []})
        self.dap.request("continue", {"threadId": 1})
        code = self.dap.event("exited")["body"]["exitCode"]
        self.dap.event("terminated")
        self.dap.request("disconnect")
        self.assertEqual(self.dap.wait_end(), code & 255)
        return code

    def test_breakpoint_on_a_line_without_statement_moves_to_the_next(self):
        placed = self.start("subs", [12, 17])
        self.assertEqual([(b["verified"], b["line"]) for b in placed], [(True, 13), (True, 17)])
        self.stopped("breakpoint")
        self.assertEqual(self.frames(), [("X = X + 1", 13), ("GOSUB 100", 9)])
        self.dap.request("continue", {"threadId": 1})
        self.stopped("breakpoint")
        # Two GOSUB levels, each frame at the line of its GOSUB.
        self.assertEqual(self.frames(), [("200 PRINT \"DEEPER\"", 17), ("GOSUB 200", 14), ("GOSUB 100", 9)])
        self.finish()

    def test_open_for_loops_are_frames(self):
        self.start("subs", [6])
        self.stopped("breakpoint")
        self.assertEqual(self.frames(), [("A(I%) = I% * 10", 6), ("FOR I%", 5)])
        self.finish()

    def test_a_second_launch_is_refused_and_the_run_goes_on(self):
        # While stopped, the run is what serves the request: a launch that
        # replaced it freed the statements being run.
        self.start("subs", [6])
        self.stopped("breakpoint")
        for program in ("subs", "keys"):
            r = self.dap.request("launch", {"program": self.exe(program), "host": "headless"})
            self.assertEqual((r["success"], r["message"]), (False, "a program is launched already"))
        self.assertEqual(self.frames(), [("A(I%) = I% * 10", 6), ("FOR I%", 5)])
        self.finish()

    def test_frames_of_loops_and_gosubs_interleave_and_channels_show(self):
        self.start("channels", [11], cwd=self.dir)
        self.stopped("breakpoint")
        self.assertEqual(self.frames(), [('PRINT "J ="; J', 11), ("FOR K%", 10), ("GOSUB inner", 5), ("FOR J", 4)])
        files = self.variables(3)
        self.assertEqual(list(files), ["#3"])
        self.assertEqual(files["#3"]["value"], "OUTPUT, position 7")  # HELLO, carriage return, line feed
        self.finish()

    def test_stepping_over_into_and_out_of_gosubs(self):
        self.start("subs", [9])
        self.stopped("breakpoint")
        self.dap.request("next", {"threadId": 1})  # over GOSUB 100 and everything below it
        self.stopped("step")
        self.assertEqual(self.line(), 10)
        self.assertIn("DEEPER\nIN SUB 2 \n", self.dap.output())
        self.finish()
        self.start("subs", [9])
        self.stopped("breakpoint")
        for command, line, depth in [("stepIn", 13, 2), ("next", 14, 2), ("stepIn", 17, 3), ("stepOut", 15, 2),
                                     ("next", 16, 2), ("stepOut", 10, 1), ("next", 11, 1)]:
            self.dap.request(command, {"threadId": 1})
            self.stopped("step")
            frames = self.frames()
            self.assertEqual((command, frames[0][1], len(frames)), (command, line, depth))
        self.finish()

    def test_reading_and_changing_a_number_a_string_and_an_element(self):
        self.start("subs", [9])
        self.stopped("breakpoint")
        scopes = self.dap.request("scopes", {"frameId": 1})["body"]["scopes"]
        self.assertEqual([s["name"] for s in scopes], ["Variables", "Arrays", "Files"])
        plain = self.variables(1)
        self.assertEqual((plain["X"]["value"], plain["N$"]["value"], plain["I%"]["value"]), ("1", '"HELLO"', "6"))
        arrays = self.variables(2)
        self.assertEqual((arrays["A"]["indexedVariables"], arrays["A"]["value"]), (6, "number array (0 TO 5)"))
        ref = arrays["A"]["variablesReference"]
        page = self.dap.request("variables", {"variablesReference": ref, "filter": "indexed", "start": 2, "count": 3})
        self.assertEqual([(v["name"], v["value"]) for v in page["body"]["variables"]],
                         [("(2)", "20"), ("(3)", "30"), ("(4)", "40")])
        # Pages that reach beyond the array, or beyond any count.
        most = 2**63 - 1
        for start, count, names in [(4, most, ["(4)", "(5)"]), (most, most, []), (-3, 2, ["(0)", "(1)"]),
                                    (1e300, 1, ["(0)"]), (5, 0, ["(5)"])]:
            page = self.dap.request("variables", {"variablesReference": ref, "start": start, "count": count})
            self.assertEqual([v["name"] for v in page["body"]["variables"]], names, (start, count))
        for ref, name, value, shown in [(1, "X", "41", "41"), (1, "N$", '"BYE"', '"BYE"'), (1, "I%", "7.9", "7"),
                                        (ref, "(3)", "-2.5", "-2.5")]:
            r = self.dap.request("setVariable", {"variablesReference": ref, "name": name, "value": value})
            self.assertTrue(r["success"], r)
            self.assertEqual(r["body"]["value"], shown)
        self.assertFalse(self.dap.request("setVariable", {"variablesReference": 1, "name": "Q", "value": "1"})["success"])
        self.finish()
        self.assertTrue(self.dap.output().endswith("X = 42  N$ = BYE A(3) =-2.5 \n"), self.dap.output())

    def test_evaluate_over_the_program_variables(self):
        self.start("subs", [13])
        self.stopped("breakpoint")
        for expression, result in [("A(3) * 2 + LEN(N$)", "65"), ('LEFT$(N$, 2) + "!"', '"HE!"'), ("X = 1", "-1"),
                                   ("I% \\ 4", "1")]:
            r = self.dap.request("evaluate", {"expression": expression, "frameId": 1, "context": "watch"})
            self.assertEqual((expression, r["success"], r["body"]["result"]), (expression, True, result))
        for bad in ["A(3", "NOSUCH + 1", "A(9)"]:
            r = self.dap.request("evaluate", {"expression": bad, "frameId": 1})
            self.assertFalse(r["success"], bad)
        # Evaluating changes nothing the program goes on with.
        self.finish()
        self.assertTrue(self.dap.output().endswith("X = 2  N$ = HELLO A(3) = 30 \n"), self.dap.output())

    def test_conditional_and_hit_count_breakpoints(self):
        self.start("subs", [6], {"condition": "I% = 4"})
        self.stopped("breakpoint")
        self.assertEqual(self.variables(1)["I%"]["value"], "4")
        self.finish()
        self.start("subs", [6], {"condition": "I% > 1", "hitCondition": "2"})
        self.stopped("breakpoint")
        self.assertEqual(self.variables(1)["I%"]["value"], "3")
        self.finish()

    def test_a_breakpoint_in_an_empty_loop_is_hit_at_every_step(self):
        self.start("delay", [3], {"hitCondition": "150"})
        self.stopped("breakpoint")
        self.assertEqual(self.variables(1)["K%"]["value"], "150")
        self.finish()

    def test_run_time_error_stops_before_the_box(self):
        self.start("fault")
        e = self.stopped("exception")
        self.assertIn("run-time error 525 at line 3 of fault.bas: B(5) = 1", e["body"]["text"])
        self.assertEqual(self.line(), 3)
        self.assertEqual(self.dap.output("stderr"), "")  # the box comes after the stop
        self.assertEqual(self.finish(), 525)
        self.assertIn("runtime error 525", self.dap.output("stderr"))
        self.assertEqual(self.dap.output(), "BEFORE\n")

    def test_trapped_error_stops_with_its_filter_and_carries_on(self):
        for filters, stops in [(["error", "trapped"], True), (["error"], False)]:
            self.name = "trapped"
            self.dap = Adapter([BIN + "/wtwdbg"])
            self.dap.request("initialize", {"adapterID": "wtw"})
            self.dap.request("launch", {"program": self.exe("trapped"), "host": "headless"})
            self.dap.request("setExceptionBreakpoints", {"filters": filters})
            self.dap.request("configurationDone")
            if stops:
                e = self.stopped("exception")
                self.assertIn("trapped run-time error 1005 at line 3", e["body"]["text"])
                self.assertEqual(self.line(), 3)
            self.assertEqual(self.finish(), 0)
            self.assertEqual(self.dap.output(), "ERR = 1005 \n")
            self.dap.close()

    def test_run_time_errors_not_stopped_at_without_the_filter(self):
        self.dap = Adapter([BIN + "/wtwdbg"])
        self.dap.request("initialize", {"adapterID": "wtw"})
        self.dap.request("launch", {"program": self.exe("fault"), "host": "headless"})
        self.dap.request("setExceptionBreakpoints", {"filters": []})
        self.dap.request("configurationDone")
        self.assertEqual(self.dap.event("exited")["body"]["exitCode"], 525)
        self.assertFalse([e for e in self.dap.events if e["event"] == "stopped"])

    def test_pause_and_continue_in_an_inkey_loop_and_disconnect_ends_it(self):
        self.start("keys")
        self.assertEqual(self.dap.event("output")["body"]["output"], "WAITING\n")
        self.dap.request("pause", {"threadId": 1})
        self.stopped("pause")
        self.assertIn(self.line(), (3, 4))
        self.dap.request("continue", {"threadId": 1})
        self.dap.request("pause", {"threadId": 1})
        self.stopped("pause")
        self.dap.request("continue", {"threadId": 1})
        self.assertTrue(self.dap.request("disconnect", {"terminateDebuggee": True})["success"])
        self.assertEqual(self.dap.wait_end(), 0)

    def test_terminate_ends_the_program_and_the_session_goes_on_to_disconnect(self):
        self.start("keys")
        self.dap.event("output")
        self.assertTrue(self.dap.request("terminate")["success"])
        self.assertEqual(self.dap.event("exited")["body"]["exitCode"], 0)
        self.dap.event("terminated")
        self.assertFalse(self.dap.request("evaluate", {"expression": "1"})["success"])
        self.dap.request("disconnect")
        self.assertEqual(self.dap.wait_end(), 0)

    def test_keys_from_a_file_and_the_transcript_equals_a_plain_run(self):
        keys = os.path.join(self.dir, "keys.in")
        with open(keys, "w") as f:
            f.write("q")
        for name in ("subs", "keys", "fault"):
            with open(keys) as given:
                plain = subprocess.run([BIN + "/wtwlib11", self.exe(name)], stdin=given, capture_output=True,
                                       env=dict(os.environ, WTW_DISPLAY="headless"))
            written = os.path.join(self.dir, name + ".transcript")
            self.start(name, [3], input=keys, stopOnEntry=True, transcript=written)
            self.stopped("entry")
            self.dap.request("continue", {"threadId": 1})
            self.stopped("breakpoint")
            if name == "fault":
                self.dap.request("continue", {"threadId": 1})
                self.stopped("exception")
            self.assertEqual(self.finish() & 255, plain.returncode)
            self.assertEqual(self.dap.output(), plain.stdout.decode(), name)
            with open(written, "rb") as f:
                self.assertEqual(f.read(), plain.stdout, name)
            self.dap.close()

    def test_the_editor_launch_configurations_compile_and_debug_the_open_file(self):
        folder = os.path.join(HERE, "..", "..", "editors", "vscode")
        with open(os.path.join(folder, "package.json")) as f:
            debugger = json.load(f)["contributes"]["debuggers"][0]
        with open(os.path.join(folder, "launch.json")) as f:
            configurations = json.load(f)["configurations"]
        with open(os.path.join(folder, "tasks.json")) as f:
            tasks = {t["label"]: t for t in json.load(f)["tasks"]}
        declared = debugger["configurationAttributes"]["launch"]["properties"]
        work = tempfile.mkdtemp(prefix="wtwdapvs.", dir=self.dir)
        shutil.copy(os.path.join(HERE, "subs.bas"), work)
        names = {"${file}": os.path.join(work, "subs.bas"), "${fileDirname}": work,
                 "${fileBasenameNoExtension}": "subs"}
        for c in configurations + debugger["initialConfigurations"]:
            self.assertEqual(c["type"], debugger["type"])
            task = tasks[c["preLaunchTask"]]
            args = [names.get(a, a) for a in task["args"]]
            subprocess.run([BIN + "/" + task["command"]] + args, cwd=work, check=True, stdout=subprocess.DEVNULL)
            launch = {k: v for k, v in c.items() if k not in ("type", "request", "name", "preLaunchTask")}
            self.assertLessEqual(set(launch), set(declared))
            for k, v in list(launch.items()):
                for name, value in names.items():
                    v = v.replace(name, value) if isinstance(v, str) else v
                launch[k] = v
            self.name = "subs"
            self.dap = Adapter([BIN + "/wtwdbg"], env=dict(os.environ, WTW_DISPLAY="headless"))
            self.dap.request("initialize", {"adapterID": debugger["type"]})
            self.assertTrue(self.dap.request("launch", launch)["success"], c["name"])
            self.dap.request("setBreakpoints", {"source": {"path": names["${file}"]}, "breakpoints": [{"line": 17}]})
            self.dap.request("configurationDone")
            self.stopped("breakpoint")
            self.assertEqual(len(self.frames()), 3)
            self.finish()
            self.dap.close()

    @unittest.skipUnless(shutil.which("tmux"), "tmux is not installed")
    def test_the_screen_on_a_second_terminal(self):
        server = os.path.join(self.dir, "tmux.0")
        tmux = ["tmux", "-S", server]
        subprocess.run(tmux + ["new-session", "-d", "-x", "100", "-y", "30", "sleep 600"], check=True)
        self.addCleanup(subprocess.run, tmux + ["kill-server"], stderr=subprocess.DEVNULL)
        pane = subprocess.run(tmux + ["display", "-p", "#{pane_tty}"], capture_output=True, text=True).stdout.strip()

        def screen_shows(text):
            deadline = time.monotonic() + 20
            while time.monotonic() < deadline:
                shown = subprocess.run(tmux + ["capture-pane", "-p"], capture_output=True, text=True).stdout
                if text in shown:
                    return
                time.sleep(0.05)
            self.fail("the terminal never showed " + text)

        self.start("terminal", [3], host="tty", terminal=pane)
        screen_shows("NAME?")
        subprocess.run(tmux + ["send-keys", "BOB", "Enter"], check=True)
        self.stopped("breakpoint")
        self.assertEqual(self.variables(1)["N$"]["value"], '"BOB"')
        self.assertEqual(self.finish(), 0)
        screen_shows("HI BOB")
        self.assertEqual(self.dap.output(), "ON THE TERMINAL\nNAME? BOB\nHI BOB\n")

    def test_a_breakpoint_in_an_included_file(self):
        # The included file lies beside the program, and a file of the same
        # name in the debugger's own folder (tests/dap) is not it.
        self.name = "withinc"
        self.dap = Adapter([BIN + "/wtwdbg"], cwd=HERE)
        self.dap.request("initialize", {"adapterID": "wtw"})
        self.dap.request("launch", {"program": self.exe("withinc"), "host": "headless"})
        include = {"path": os.path.join(self.dir, "defs.bi")}
        placed = self.dap.request("setBreakpoints", {"source": include, "breakpoints": [{"line": 1}]})
        self.assertEqual(placed["body"]["breakpoints"][0]["line"], 2)
        self.dap.request("configurationDone")
        self.stopped("breakpoint")
        frame = self.dap.request("stackTrace", {"threadId": 1})["body"]["stackFrames"][0]
        self.assertEqual((frame["name"], frame["line"], frame["source"]["path"]), ("T = 3", 2, include["path"]))
        self.dap.request("next", {"threadId": 1})
        self.stopped("step")
        self.assertEqual((self.line(), self.variables(1)["T"]["value"]), (2, "3"))
        self.finish()

    def test_a_chained_program_is_debugged_by_its_own_map_and_names(self):
        self.name = "first"
        self.dap = Adapter([BIN + "/wtwdbg"], cwd=self.dir)
        self.dap.request("initialize", {"adapterID": "wtw"})
        self.dap.request("launch", {"program": self.exe("first"), "host": "headless"})
        for name, line in [("first", 2), ("second", 3)]:
            placed = self.dap.request("setBreakpoints", {"source": self.source(name), "breakpoints": [{"line": line}]})
            self.assertEqual(placed["body"]["breakpoints"][0]["verified"], name == "first")
        self.dap.request("configurationDone")
        self.stopped("breakpoint")
        self.assertEqual(self.frames(), [("F = 1", 2)])
        self.dap.request("continue", {"threadId": 1})
        changed = self.dap.event("breakpoint")["body"]["breakpoint"]
        self.assertEqual((changed["verified"], changed["line"]), (False, 2))
        changed = self.dap.event("breakpoint")["body"]["breakpoint"]
        self.assertEqual((changed["verified"], changed["line"]), (True, 3))
        self.stopped("breakpoint")
        r = self.dap.request("stackTrace", {"threadId": 1})["body"]["stackFrames"][0]
        self.assertEqual((r["name"], r["line"], r["source"]["name"]), ("S = 5", 3, "second.bas"))
        self.assertEqual(self.dap.request("evaluate", {"expression": "S + 1"})["body"]["result"], "1")
        self.dap.request("next", {"threadId": 1})
        self.stopped("step")
        self.assertEqual(self.variables(1)["S"]["value"], "5")
        self.finish()
        self.assertEqual(self.dap.output(), "FIRST\nSECOND\nS = 5 \n")

    def test_a_program_without_its_map_debugs_by_statement_offsets(self):
        placed = self.start("nomap", [80], stopOnEntry=True)
        self.assertEqual((placed[0]["verified"], placed[0]["line"]), (True, 80))
        self.assertIn("debugging by statement offsets", self.dap.output("console"))
        self.stopped("entry")
        self.assertEqual(self.line(), 0)
        self.dap.request("next", {"threadId": 1})
        self.stopped("step")
        self.assertEqual(self.line(), 10)
        self.dap.request("continue", {"threadId": 1})
        self.stopped("breakpoint")
        self.assertEqual(self.frames()[0][1], 80)
        self.finish()


if __name__ == "__main__":
    unittest.main(verbosity=2)
