#!/usr/bin/env python3
"""Serves a game's page folder to this machine's browsers, compressed.

    python3 scripts/serve-page.py [FOLDER] [--port N]

The build leaves NAME.br and NAME.gz beside the page's larger files; a browser that takes brotli
or gzip gets that copy (Content-Encoding), a third of the bytes to travel, and any other file or
browser gets the file as it is, as from `python3 -m http.server`. Bound to 127.0.0.1 only; port
0 picks a free one. The line "serving ... on http://127.0.0.1:PORT/" says where it listens.
"""
import argparse
import http.server
import os
import sys

# Preferred first: brotli's copy is the smaller.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings an Accept-Encoding header takes (q=0 refuses one)."""
    taken = set()
    for item in (header or "").split(","):
        name, _, params = item.strip().partition(";")
        refused = params.replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000")
        if name and not refused:
            taken.add(name.strip().lower())
    return taken


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
    }
    # A client that stops sending does not keep its thread.
    timeout = 30

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if os.path.isfile(path):
            taken = accepted(self.headers.get("Accept-Encoding"))
            for encoding, suffix in ENCODINGS:
                if encoding in taken and os.path.isfile(path + suffix):
                    return self.send_compressed(path, path + suffix, encoding)
        return super().send_head()

    def send_compressed(self, path, compressed, encoding):
        try:
            body = open(compressed, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        stat = os.fstat(body.fileno())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", self.date_time_string(int(stat.st_mtime)))
        self.end_headers()
        return body


def main():
    parser = argparse.ArgumentParser(description="Serves a game's page folder on 127.0.0.1, "
                                     "its .br or .gz copies to browsers that take them.")
    parser.add_argument("folder", nargs="?", default=".", help="the page's folder")
    parser.add_argument("--port", type=int, default=8000, help="the port (0: a free one)")
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"serve-page: error: {folder} holds no index.html", file=sys.stderr)
        return 2
    if not 0 <= args.port <= 65535:
        print(f"serve-page: error: the port {args.port} is not 0 to 65535", file=sys.stderr)
        return 2

    def handler(*handler_args, **kwargs):
        return Handler(*handler_args, directory=folder, **kwargs)

    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as error:
        print(f"serve-page: error: cannot listen on 127.0.0.1:{args.port}: {error}",
              file=sys.stderr)
        return 1
    print(f"serving {folder} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
