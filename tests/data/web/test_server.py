#!/usr/bin/python3
"""A small web server for the download tests, on 127.0.0.1 and a free port (printed first on
standard output). With --cert and --key it speaks https.

Paths:
  /files/<name>          200, a body of 4096 bytes naming the file, with its length
  /redirect/<name>       302 to /files/chair.m3d
  /redirect-twice/<name> 302 to /redirect/<name>
  /to-http/<name>        302 to http://127.0.0.1:<--http-port>/files/<name>
  /no-location/<name>    302 without a Location
  /missing/<name>        404 with an error page
  /secret/<name>         401 unless the request carries the user "user" with the password "pass"
  /no-length/<name>      200, 10000 bytes without a length, ended by closing the connection
  /short/<name>          200, announces 100000 bytes, sends 100 and closes
  /slow/<name>           200, 200000 bytes with a length, 1000 bytes every 20 ms
  /big/<size>/<name>     200, <size> bytes with a length, streamed in blocks of 1 MiB
  /root/<name>           200, the file <name> of the --root folder (404 when there is none)
"""

import argparse
import base64
import http.server
import os
import ssl
import sys
import time


def body(name, size=4096):
    pattern = f"part file {name}\n".encode()
    return (pattern * (size // len(pattern) + 1))[:size]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    http_port = 0
    root = None

    def log_message(self, *args):
        pass

    def answer(self, code, data=b"", headers=(), length=True):
        self.send_response(code)
        for key, value in headers:
            self.send_header(key, value)
        if length:
            self.send_header("Content-Length", str(len(data)))
        else:
            self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)
        if not length:
            self.close_connection = True

    def do_GET(self):
        parts = self.path.split("/")
        kind, name = (parts[1], parts[-1]) if len(parts) > 2 else ("", "")
        if kind == "files":
            self.answer(200, body(name))
        elif kind == "redirect":
            self.answer(302, headers=[("Location", "/files/chair.m3d")])
        elif kind == "redirect-twice":
            self.answer(302, headers=[("Location", f"/redirect/{name}")])
        elif kind == "to-http":
            self.answer(302, headers=[("Location", f"http://127.0.0.1:{self.http_port}/files/{name}")])
        elif kind == "no-location":
            self.answer(302)
        elif kind == "missing":
            self.answer(404, b"<html><body>Not Found</body></html>", [("Content-Type", "text/html")])
        elif kind == "secret":
            expected = "Basic " + base64.b64encode(b"user:pass").decode()
            if self.headers.get("Authorization") == expected:
                self.answer(200, body(name))
            else:
                self.answer(401, b"denied", [("WWW-Authenticate", 'Basic realm="parts"')])
        elif kind == "no-length":
            self.answer(200, body(name, 10000), length=False)
        elif kind == "short":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body(name, 100))
            self.close_connection = True
        elif kind == "slow":
            data = body(name, 200000)
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            try:
                for at in range(0, len(data), 1000):
                    self.wfile.write(data[at:at + 1000])
                    self.wfile.flush()
                    time.sleep(0.02)
            except (BrokenPipeError, ConnectionResetError):
                self.close_connection = True
        elif kind == "big" and len(parts) > 3:
            size = int(parts[2])
            block = body(name, 1 << 20)
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            try:
                sent = 0
                while sent < size:
                    chunk = block[:min(len(block), size - sent)]
                    self.wfile.write(chunk)
                    sent += len(chunk)
            except (BrokenPipeError, ConnectionResetError):
                self.close_connection = True
        elif kind == "root" and Handler.root and os.path.isfile(os.path.join(Handler.root, name)):
            with open(os.path.join(Handler.root, name), "rb") as served:
                self.answer(200, served.read())
        else:
            self.answer(404, b"no such path")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--http-port", type=int, default=0)
    parser.add_argument("--root")
    arguments = parser.parse_args()
    Handler.http_port = arguments.http_port
    Handler.root = arguments.root
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if arguments.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(arguments.cert, arguments.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    sys.exit(0)


if __name__ == "__main__":
    main()
