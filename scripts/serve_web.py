#!/usr/bin/env python3
"""Serves one folder, the browser build's site/, as a static host would:
    serve_web.py --site SITE_DIR [--host ADDR] [PORT]
- only files inside SITE_DIR (no listing, no path outside it, no dot-files);
- names that carry a content hash (NAME.HASH.EXT, web/make_site.py) are sent
  as immutable for a year; anything else (index.html) is revalidated on every
  use, by an ETag of its content;
- NAME.br or NAME.gz beside a file is sent in its place to a client that
  accepts that encoding (Vary: Accept-Encoding).
Binds ADDR (default 127.0.0.1, this machine only); a port that is taken is
said in one line, exit 1.
"""
import argparse
import errno
import hashlib
import http.server
import mimetypes
import os
import re
import socket
import sys
import urllib.parse

HASHED = re.compile(r'^[\w-]+\.[0-9a-f]{12}\.\w+$')
TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
         '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm',
         '.data': 'application/octet-stream'}
ENCODINGS = [('br', '.br'), ('gzip', '.gz')]


def accepted(header):
    # The codings a client takes, without those it refuses with q=0.
    taken = set()
    for part in (header or '').split(','):
        coding, _, params = part.strip().partition(';')
        q = params.strip()
        if q.startswith('q=') and float(q[2:] or 0) == 0:
            continue
        taken.add(coding.strip().lower())
    return taken


class SiteHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def version_string(self):
        return 'pelto-serve'
    site = ''

    def file_for(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path == '/':
            path = '/index.html'
        parts = path.split('/')[1:]
        if (not path.startswith('/') or len(parts) != 1 or not parts[0] or
                parts[0].startswith('.') or '\\' in parts[0] or '\0' in parts[0]):
            return None
        full = os.path.realpath(os.path.join(self.site, parts[0]))
        if os.path.dirname(full) != self.site or not os.path.isfile(full):
            return None
        return full

    def send_file(self, with_body):
        full = self.file_for()
        if full is None:
            self.send_error(404, 'Not found')
            return
        name = os.path.basename(full)
        sent, coding = full, None
        taken = accepted(self.headers.get('Accept-Encoding'))
        for candidate, suffix in ENCODINGS:
            if candidate in taken and os.path.isfile(full + suffix):
                sent, coding = full + suffix, candidate
                break
        with open(sent, 'rb') as f:
            body = f.read()
        tag = '"%s%s"' % (hashlib.sha256(body).hexdigest()[:20], '-' + coding if coding else '')
        immutable = HASHED.match(name) is not None
        if not immutable and tag in [t.strip() for t in
                                     self.headers.get('If-None-Match', '').split(',')]:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Cache-Control', 'no-cache')
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return
        self.send_response(200)
        ext = os.path.splitext(name)[1]
        self.send_header('Content-Type', TYPES.get(ext) or mimetypes.guess_type(name)[0] or
                         'application/octet-stream')
        if coding:
            self.send_header('Content-Encoding', coding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(len(body)))
        self.send_header('ETag', tag)
        self.send_header('Cache-Control', 'public, max-age=31536000, immutable' if immutable
                         else 'no-cache')
        self.send_header('X-Content-Type-Options', 'nosniff')
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def do_GET(self):
        self.send_file(True)

    def do_HEAD(self):
        self.send_file(False)


def main():
    parser = argparse.ArgumentParser(prog='scripts/serve-web.sh',
                                     usage='scripts/serve-web.sh [--host ADDR] [PORT]',
                                     description='Serves the browser build\'s site/ folder '
                                                 '(WEB_BUILD_DIR/site, default build-web/site).')
    parser.add_argument('--site', required=True, help=argparse.SUPPRESS)
    parser.add_argument('--host', default='127.0.0.1',
                        help='the address to listen on (default 127.0.0.1: this machine only; '
                             '0.0.0.0 or :: for every network)')
    parser.add_argument('port', nargs='?', type=int, default=8000,
                        help='the port (default 8000; 0: any free one)')
    args = parser.parse_intermixed_args()
    SiteHandler.site = os.path.realpath(args.site)

    class Server(http.server.ThreadingHTTPServer):
        address_family = socket.AF_INET6 if ':' in args.host else socket.AF_INET
        daemon_threads = True

    try:
        server = Server((args.host, args.port), SiteHandler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            print(f'serve-web.sh: port {args.port} on {args.host} is in use (another server?): '
                  f'stop it, or give another port, e.g. scripts/serve-web.sh {args.port + 1}',
                  file=sys.stderr)
        else:
            print(f'serve-web.sh: cannot listen on {args.host} port {args.port}: '
                  f'{error.strerror}', file=sys.stderr)
        return 1
    port = server.server_address[1]
    shown = f'[{args.host}]' if ':' in args.host else args.host
    if args.host in ('0.0.0.0', '::'):
        print(f'Serving on every network, port {port}: open http://<this machine\'s address>:'
              f'{port}/ (add ?time=1000&frames=N&keys=...&stats=1 to script a run)',
              file=sys.stderr)
    else:
        print(f'Serving on {shown} port {port}: open http://{shown}:{port}/ '
              f'(add ?time=1000&frames=N&keys=...&stats=1 to script a run)', file=sys.stderr)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
