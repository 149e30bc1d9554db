#!/usr/bin/env python3
"""Makes the folder to deploy from the browser build's files:
    make_site.py BUILD_DIR SITE_DIR
reads BUILD_DIR/site_files.txt and writes SITE_DIR (emptied first) with each
file but index.html renamed NAME.HASH.EXT, HASH the first 12 hex digits of
the SHA-256 of what is written. A name another file mentions is rewritten
there to the hashed name before that file is hashed, so a file's hash covers
every file it pulls in: a rebuilt page.js or pelto.wasm gives index.html new
names, and a browser never runs a new file beside an old one it cached.
The page's text files go without their comments and spare whitespace
(JavaScript through Emscripten's own whitespace minifier, the pass emcc
gives pelto.js), so that they weigh what they do, not what their notes do.
A file may hold @size:NAME@, which becomes NAME's size in bytes as served.
Beside each file goes NAME.gz (gzip -9) and, where the brotli tool is
installed, NAME.br, for a server to send to a client that takes them; each
only where it is smaller.
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys

ENTRY = 'index.html'


def mention(name):
    # The name as a word of its own: not part of a longer file name.
    return re.compile(r'(?<![\w.-])' + re.escape(name) + r'(?![\w-]|\.\w)')


def hashed_name(name, content):
    digest = hashlib.sha256(content).hexdigest()[:12]
    stem, dot, ext = name.rpartition('.')
    return f'{stem}.{digest}.{ext}' if dot else f'{name}.{digest}'


def is_text(name):
    return name.endswith(('.html', '.js', '.css'))


def js_minifier():
    # emcc's folder holds tools/acorn-optimizer.js; Debian's acorn for it.
    emcc = shutil.which('emcc')
    tool = emcc and os.path.join(os.path.dirname(os.path.realpath(emcc)), 'tools',
                                 'acorn-optimizer.js')
    return tool if tool and os.path.isfile(tool) and shutil.which('node') else None


def minified(name, text, build):
    if name.endswith('.css'):
        text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
        text = re.sub(r'\s*([{};,>])\s*', r'\1', text)  # the page's CSS has no strings there
        return re.sub(r':\s+', ':', text).strip() + '\n'
    if name.endswith('.html'):
        text = re.sub(r'<!--.*?-->', '', text, flags=re.S)
        return re.sub(r'\n\s*\n', '\n', text)
    tool = js_minifier()
    if not tool:
        return text
    env = dict(os.environ)
    env['NODE_PATH'] = '/usr/share/nodejs' + (':' + env['NODE_PATH'] if env.get('NODE_PATH')
                                              else '')
    return subprocess.run(['node', tool, os.path.join(build, name), 'minifyWhitespace'],
                          check=True, stdout=subprocess.PIPE, env=env).stdout.decode('utf-8')


def make_site(build, site, names):
    contents = {}
    for name in names:
        with open(os.path.join(build, name), 'rb') as f:
            contents[name] = f.read()
        if is_text(name):
            contents[name] = minified(name, contents[name].decode('utf-8'), build).encode('utf-8')
    # Who mentions whom (text files only; a file's mention of itself does not count).
    refers = {name: set() for name in names}
    for name in names:
        if is_text(name):
            text = contents[name].decode('utf-8')
            refers[name] = {other for other in names
                            if other not in (name, ENTRY) and mention(other).search(text)}
    final = {}  # original name -> name in the site
    sizes = {}  # name in the site -> bytes
    pending = list(names)
    while pending:
        ready = [name for name in pending if refers[name] <= final.keys()]
        if not ready:
            sys.exit('make_site.py: the site\'s files mention each other in a cycle: ' +
                     ', '.join(pending))
        for name in ready:
            content = contents[name]
            if is_text(name):
                text = re.sub(r'@size:([\w.-]+)@',
                              lambda m: str(sizes[final[m.group(1)]]) if m.group(1) in final
                              else m.group(0), content.decode('utf-8'))
                for other in sorted(refers[name], key=len, reverse=True):
                    text = mention(other).sub(final[other], text)
                content = text.encode('utf-8')
            final[name] = name if name == ENTRY else hashed_name(name, content)
            sizes[final[name]] = len(content)
            contents[name] = content
            pending.remove(name)

    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(site)
    brotli = shutil.which('brotli')
    for name in names:
        path = os.path.join(site, final[name])
        with open(path, 'wb') as f:
            f.write(contents[name])
        compressed = [(['gzip', '-9', '-n', '-c', path], '.gz')]
        if brotli:
            compressed.append(([brotli, '-q', '11', '-c', path], '.br'))
        for command, suffix in compressed:
            packed = subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout
            if len(packed) < len(contents[name]):
                with open(path + suffix, 'wb') as f:
                    f.write(packed)
    return final


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: make_site.py BUILD_DIR SITE_DIR')
    build, site = sys.argv[1:]
    with open(os.path.join(build, 'site_files.txt')) as f:
        names = [line.strip() for line in f if line.strip()]
    if ENTRY not in names:
        sys.exit(f'make_site.py: {ENTRY} is not in {build}/site_files.txt')
    final = make_site(build, site, names)
    for name in names:
        print(f'{name} -> {final[name]}')


if __name__ == '__main__':
    main()
