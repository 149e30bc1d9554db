#!/usr/bin/env python3
"""Compares two 8-bit PNG frames of the same size, pixel by pixel.

  compare_frames.py A.png B.png [--tolerance 8] [--min-within 0.99]

Prints the share of pixels whose channels all lie within the tolerance (of
255) and the share that match exactly; exits 1 when the first share is below
--min-within, 2 when the files cannot be compared.
"""
import argparse
import struct
import sys
import zlib


def read_png(path):
    """Returns (width, height, rows of RGB bytes) of an 8-bit RGB/RGBA PNG."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path}: not a PNG file')
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat.append(body)
        elif kind == b'IEND':
            break
    if header is None:
        raise ValueError(f'{path}: no IHDR chunk')
    width, height, depth, color, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(color)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError(f'{path}: only 8-bit RGB or RGBA without interlacing is read')
    raw = zlib.decompress(b''.join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 0xFF
            elif kind != 0:
                raise ValueError(f'{path}: bad filter {kind} in row {y}')
        previous = line
        if channels == 4:
            line = bytearray(b for i, b in enumerate(line) if i % 4 != 3)
        rows.append(bytes(line))
    return width, height, rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('first')
    parser.add_argument('second')
    parser.add_argument('--tolerance', type=int, default=8)
    parser.add_argument('--min-within', type=float, default=0.99)
    args = parser.parse_args()
    try:
        w1, h1, a = read_png(args.first)
        w2, h2, b = read_png(args.second)
    except (OSError, ValueError, zlib.error) as error:
        print(f'compare_frames: {error}', file=sys.stderr)
        return 2
    if (w1, h1) != (w2, h2):
        print(f'compare_frames: sizes differ: {w1}x{h1} and {w2}x{h2}', file=sys.stderr)
        return 2
    within = exact = 0
    for row_a, row_b in zip(a, b):
        for x in range(0, len(row_a), 3):
            worst = max(abs(row_a[x + c] - row_b[x + c]) for c in range(3))
            within += worst <= args.tolerance
            exact += worst == 0
    total = w1 * h1
    print(f'within {args.tolerance}/255: {within / total:.4%}  exact: {exact / total:.4%}  '
          f'({total} pixels)')
    return 0 if within / total >= args.min_within else 1


if __name__ == '__main__':
    sys.exit(main())
