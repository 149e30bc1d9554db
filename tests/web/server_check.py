#!/usr/bin/env python3
"""What scripts/serve-web.sh answers, checked over HTTP:
    server_check.py BASE_URL SITE_DIR
- index.html revalidated (no-cache, an ETag that answers 304), the hashed
  files immutable;
- brotli, then gzip, where the client takes them, the file itself where it
  takes neither, each with Vary: Accept-Encoding, and the same bytes once
  decoded;
- the build tree beside site/, paths out of it and dot-files: 404.
Exits 1 with one line per fault.
"""
import gzip
import http.client
import os
import re
import sys
import urllib.parse

base, site = sys.argv[1:3]
host = urllib.parse.urlsplit(base)
faults = []


def get(path, headers=None, method='GET'):
    connection = http.client.HTTPConnection(host.hostname, host.port, timeout=30)
    connection.request(method, path, headers=headers or {})  # the path sent as it is
    response = connection.getresponse()
    body = response.read()
    connection.close()
    return response.status, {k.lower(): v for k, v in response.getheaders()}, body


entry_status, entry, _ = get('/index.html')
if entry_status != 200 or entry.get('cache-control') != 'no-cache' or 'etag' not in entry:
    faults.append(f'index.html: {entry_status}, Cache-Control {entry.get("cache-control")}, '
                  f'ETag {entry.get("etag")}')
else:
    status, _, _ = get('/index.html', {'If-None-Match': entry['etag']})
    if status != 304:
        faults.append(f'index.html with its ETag: {status}, not 304')
    status, _, _ = get('/', {})
    if status != 200:
        faults.append(f'/: {status}')

hashed = [name for name in sorted(os.listdir(site))
          if re.match(r'^[\w-]+\.[0-9a-f]{12}\.\w+$', name)]
if not hashed:
    faults.append('no hashed file in site/')
for name in hashed:
    with open(os.path.join(site, name), 'rb') as f:
        original = f.read()
    for accept, expected in [('gzip, deflate, br', 'br'), ('gzip', 'gzip'), ('identity', None),
                             ('br;q=0, gzip', 'gzip')]:
        if expected == 'br' and not os.path.isfile(os.path.join(site, name + '.br')):
            expected = 'gzip'
        status, headers, body = get('/' + name, {'Accept-Encoding': accept})
        coding = headers.get('content-encoding')
        if coding == 'gzip':
            body = gzip.decompress(body)
        elif coding == 'br':  # no brotli decoder here: the copy the build made
            with open(os.path.join(site, name + '.br'), 'rb') as f:
                body = original if body == f.read() else b''
        if (status != 200 or coding != expected or body != original or
                headers.get('cache-control') != 'public, max-age=31536000, immutable' or
                headers.get('vary') != 'Accept-Encoding'):
            faults.append(f'{name} for Accept-Encoding "{accept}": {status}, encoding {coding} '
                          f'(expected {expected}), Cache-Control {headers.get("cache-control")}, '
                          f'Vary {headers.get("vary")}, body {"same" if body == original else "other"}')

for path in ['/CMakeCache.txt', '/build.ninja', '/site_files.txt', '/../site_files.txt',
             '/%2e%2e/site_files.txt', '/..%2fsite_files.txt', '/site/index.html', '/.',
             '/.hidden', '//etc/passwd']:
    status, _, _ = get(path)
    if status != 404:
        faults.append(f'{path}: {status}, not 404')

for fault in faults:
    print(f'FAIL: the server: {fault}', file=sys.stderr)
if not faults:
    print(f'The server: index.html revalidated, {len(hashed)} hashed files immutable and '
          'compressed, paths out of site/ 404')
sys.exit(1 if faults else 0)
