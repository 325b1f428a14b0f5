"""A small client of the debug adapter protocol, over the adapter's stdin
and stdout: Content-Length framing, one request at a time, waiting with a
deadline for its response and for the events it causes."""
import json
import os
import select
import subprocess
import time

DEADLINE = 20.0  # seconds any one wait may take on a loaded machine


class Adapter:
    def __init__(self, command, env=None, cwd=None):
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, cwd=cwd)
        self.seq = 0
        self.buffer = b""
        self.events = []  # events not yet taken, in order
        self.log = []     # every message both ways, for the record
        # WTW_DAP_RECORD names a folder that keeps the bytes each session
        # sent, one file a session (the fuzz target's seeds).
        self.record = None
        folder = os.environ.get("WTW_DAP_RECORD")
        if folder:
            self.record = open(os.path.join(folder, "session.%d" % self.proc.pid), "wb")

    def send(self, command, arguments=None):
        self.seq += 1
        message = {"seq": self.seq, "type": "request", "command": command}
        if arguments is not None:
            message["arguments"] = arguments
        self.log.append(("->", message))
        body = json.dumps(message).encode()
        framed = b"Content-Length: %d\r\n\r\n" % len(body) + body
        if self.record:
            self.record.write(framed)
            self.record.flush()
        self.proc.stdin.write(framed)
        self.proc.stdin.flush()
        return self.seq

    def _read(self, deadline):
        """The next message, or None at the end of the adapter's output."""
        fd = self.proc.stdout.fileno()
        while True:
            end = self.buffer.find(b"\r\n\r\n")
            if end >= 0:
                length = int(self.buffer[:end].split(b":")[1])
                if len(self.buffer) >= end + 4 + length:
                    body = self.buffer[end + 4:end + 4 + length]
                    self.buffer = self.buffer[end + 4 + length:]
                    message = json.loads(body)
                    self.log.append(("<-", message))
                    return message
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no message from the adapter in time")
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    return None
                self.buffer += chunk

    def request(self, command, arguments=None):
        """Sends a request and returns its response; events on the way are kept."""
        seq = self.send(command, arguments)
        deadline = time.monotonic() + DEADLINE
        while True:
            message = self._read(deadline)
            if message is None:
                raise EOFError("the adapter ended before answering " + command)
            if message["type"] == "response" and message["request_seq"] == seq:
                return message
            if message["type"] == "event":
                self.events.append(message)

    def event(self, name):
        """Waits for the next event of that name; the events before it stay kept."""
        for i, e in enumerate(self.events):
            if e["event"] == name:
                return self.events.pop(i)
        deadline = time.monotonic() + DEADLINE
        while True:
            message = self._read(deadline)
            if message is None:
                raise EOFError("the adapter ended before the event " + name)
            if message["type"] == "event":
                if message["event"] == name:
                    return message
                self.events.append(message)

    def output(self, category="stdout"):
        """The text of the output events of a category taken so far."""
        return "".join(e["body"]["output"] for e in self.events
                       if e["event"] == "output" and e["body"].get("category") == category)

    def wait_end(self):
        return self.proc.wait(timeout=DEADLINE)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.proc.stdin.close()
        self.proc.stdout.close()
        if self.record:
            self.record.close()
