"""Reads the page that the client's headline browser shows, through the web
engine's remote debugging port (QTWEBENGINE_REMOTE_DEBUGGING=127.0.0.1:PORT):
the list of pages over HTTP, then one Runtime.evaluate over a WebSocket.
Only the few parts of the WebSocket protocol that this needs are here: one
text frame out (masked, as a client must send it), text frames back."""

import base64
import json
import os
import socket
import struct
import urllib.request


def pages(port, timeout=2.0):
    """The pages the engine shows, as the list the /json/list endpoint gives."""
    with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=timeout) as answer:
        return [p for p in json.load(answer) if p.get("type") == "page"]


class _Socket:
    def __init__(self, url, timeout):
        assert url.startswith("ws://")
        host_port, _, path = url[len("ws://"):].partition("/")
        host, _, port = host_port.partition(":")
        self.sock = socket.create_connection((host, int(port)), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        request = ("GET /%s HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % (path, host_port, key))
        self.sock.sendall(request.encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(1)
            if not chunk:
                raise ConnectionError("the debugging port closed the handshake")
            head += chunk
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise ConnectionError("the debugging port refused the WebSocket: %r" % head[:80])

    def _exactly(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise ConnectionError("the debugging port closed the connection")
            data += chunk
        return data

    def send_text(self, text):
        payload = text.encode()
        mask = os.urandom(4)
        header = bytes([0x81])
        if len(payload) < 126:
            header += bytes([0x80 | len(payload)])
        elif len(payload) < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", len(payload))
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", len(payload))
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def receive_text(self):
        message = b""
        while True:
            first, second = self._exactly(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._exactly(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._exactly(8))[0]
            mask = self._exactly(4) if second & 0x80 else None
            payload = self._exactly(length)
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            opcode = first & 0x0F
            if opcode == 0x8:
                raise ConnectionError("the debugging port closed the WebSocket")
            if opcode in (0x1, 0x0):
                message += payload
                if first & 0x80:
                    return message.decode()
            # Pings and other control frames are not answered: one exchange is short.

    def close(self):
        self.sock.close()


def evaluate(port, expression, timeout=5.0):
    """The value of a JavaScript expression in the shown page, or None when
    no page is shown."""
    shown = pages(port, timeout)
    if not shown:
        return None
    ws = _Socket(shown[0]["webSocketDebuggerUrl"], timeout)
    try:
        ws.send_text(json.dumps({"id": 1, "method": "Runtime.evaluate",
                                 "params": {"expression": expression, "returnByValue": True}}))
        while True:
            answer = json.loads(ws.receive_text())
            if answer.get("id") == 1:
                return answer.get("result", {}).get("result", {}).get("value")
    finally:
        ws.close()


def page_text(port):
    """The visible text of the shown page."""
    return evaluate(port, "document.body ? document.body.innerText : ''")


def page_html(port):
    return evaluate(port, "document.documentElement.outerHTML")
