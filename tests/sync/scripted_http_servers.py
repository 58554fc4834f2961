"""Small HTTP servers on 127.0.0.1 for what a real calendar server never does, for the Windows
client under Wine, which cannot run the C++ scripted server of the Linux tests.

Usage: scripted_http_servers.py PORTS_FILE CERTIFICATE KEY

Three servers on free ports: the main one answers by the path asked for; the other one only
counts the requests it gets (GET /count tells how many came before); the third one adds its own to that
count, over TLS with the certificate given (one no system trusts). The ports go to PORTS_FILE as
"MAIN OTHER TLS" once all listen. Runs until it is killed.
"""

import http.server
import os
import ssl
import sys
import threading
import time

other_requests = 0
main_connections = 0
lock = threading.Lock()


class Main(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def setup(self):
        global main_connections
        super().setup()
        with lock:
            main_connections += 1

    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length) if length else b""
        path = self.path
        if path == "/old/":
            self.reply(301, headers=[("Location", "/new/")])
        elif path == "/new/":
            self.reply(207, b"moved " + self.command.encode() + b" " + body)
        elif path == "/away/":
            self.reply(307, headers=[("Location", f"http://127.0.0.1:{other_port}/stolen/")])
        elif path == "/loop/":
            self.reply(302, headers=[("Location", "/loop/")])
        elif path == "/announced":
            self.reply(200, b"x" * (3 << 20))
        elif path == "/unannounced":
            # No length: the body ends when the connection does.
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(b"x" * (3 << 20))
            self.close_connection = True
        elif path == "/small":
            self.reply(200, b"y" * (1 << 20))
        elif path == "/stall":
            self.send_response(207)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.write(b"<multi")
            self.wfile.flush()
            time.sleep(20)
            self.close_connection = True
        elif path == "/hang-up":
            self.close_connection = True
        elif path == "/connections":
            with lock:
                count = main_connections
            self.reply(200, str(count).encode())
        elif path in ("/basic", "/digest") and "Authorization" not in self.headers:
            challenge = (
                'Basic realm="cal"'
                if path == "/basic"
                else 'Digest realm="cal", nonce="dcd98b7102dd2f0e", qop="auth", algorithm=MD5'
            )
            self.reply(401, b"sign in", headers=[("WWW-Authenticate", challenge)])
        elif path in ("/echo", "/basic", "/digest"):
            # The request as it came: method, headers in order, body.
            text = self.command + "\n"
            for name, value in self.headers.items():
                text += f"{name}: {value}\n"
            self.reply(200, text.encode() + b"\n" + body)
        else:
            self.reply(404)

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = handle_any


class Other(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def handle_any(self):
        global other_requests
        length = int(self.headers.get("Content-Length", "0"))
        if length:
            self.rfile.read(length)
        with lock:
            if self.path != "/count":
                other_requests += 1
            count = other_requests
        body = str(count).encode()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = handle_any


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def main():
    global other_port
    main_server = Server(("127.0.0.1", 0), Main)
    other_server = Server(("127.0.0.1", 0), Other)
    other_port = other_server.server_address[1]
    tls_server = Server(("127.0.0.1", 0), Other)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    tls_server.socket = context.wrap_socket(tls_server.socket, server_side=True)
    for server in (main_server, other_server, tls_server):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    with open(sys.argv[1] + ".part", "w") as ports:
        ports.write(
            f"{main_server.server_address[1]} {other_port} {tls_server.server_address[1]}\n"
        )
    # Whole or not at all for the script that waits for it.
    os.rename(sys.argv[1] + ".part", sys.argv[1])
    threading.Event().wait()


if __name__ == "__main__":
    main()
