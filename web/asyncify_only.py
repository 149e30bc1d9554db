#!/usr/bin/env python3
"""Writes the list of functions Asyncify must instrument in the page's wasm.

    asyncify_only.py ADVICE MODULE_WAT OUT

ADVICE is what emcc prints for -sASYNCIFY_ADVISE -sASYNCIFY_IGNORE_INDIRECT:
the functions that reach a yielding import (emscripten_sleep) through direct
calls. MODULE_WAT is that link's wasm as text (wasm-dis; linked with
--profiling-funcs, so the functions keep their names). The list grows from
the advice to every function that can be on the stack when a yield happens:

- a function that calls a listed function directly;
- a function with an indirect call (call_indirect, or a JS invoke_* import
  that calls into the table) of the same signature as a listed function
  that is in the table: a virtual call or a function pointer that may lead
  to it. This is the step Asyncify's own analysis does not take when
  indirect calls are ignored, and which it takes for every indirect call
  otherwise.

OUT gets one function a line, as -sASYNCIFY_ONLY=@OUT reads them. Fails when
the advice names no function, since then nothing would yield.
"""
import re
import sys

NAME = r'\$(\S+)'
FUNC_RE = re.compile(r'^ \(func ' + NAME + r'(.*)$')
IMPORT_RE = re.compile(r'^ \(import "[^"]*" "[^"]*" \(func ' + NAME + r'(.*)\)\)$')
PARAM_RE = re.compile(r'\(param (?:\$\S+ )?([^)]*)\)')
RESULT_RE = re.compile(r'\(result ([^)]*)\)')
CALL_RE = re.compile(r'\((?:return_)?call ' + NAME)
CALL_INDIRECT_RE = re.compile(r'\((?:return_)?call_indirect (?:\$\S+ )?\(type \$(\S+)\)')
ELEM_RE = re.compile(r'^ \(elem ')
ADVICE_RE = re.compile(r'^\[asyncify\] (\S+) can change the state')
INVOKE_RE = re.compile(r'^invoke_([vijfd])([ijfd]*)$')
LETTER_TYPES = {'i': 'i32', 'j': 'i64', 'f': 'f32', 'd': 'f64'}


def signature(params, results):
    """A signature in wasm-dis's type naming: i32_i32_=>_none."""
    return ('_'.join(params) if params else 'none') + '_=>_' + ('_'.join(results) or 'none')


def header_signature(rest):
    params = [t for group in PARAM_RE.findall(rest) for t in group.split()]
    results = [t for group in RESULT_RE.findall(rest) for t in group.split()]
    return signature(params, results)


def invoke_target_signature(name):
    """invoke_vii(f, a, b) calls table entry f with (a, b): its signature."""
    match = INVOKE_RE.match(name)
    if not match:
        return None
    result = [] if match.group(1) == 'v' else [LETTER_TYPES[match.group(1)]]
    return signature([LETTER_TYPES[c] for c in match.group(2)], result)


def read_module(path):
    signatures = {}  # function -> signature
    calls = {}  # function -> direct callees
    indirect = {}  # function -> signatures it calls indirectly
    table = set()
    current = None
    with open(path, encoding='utf-8') as text:
        for line in text:
            imported = IMPORT_RE.match(line)
            if imported:
                signatures[imported.group(1)] = header_signature(imported.group(2))
                continue
            header = FUNC_RE.match(line)
            if header:
                current = header.group(1)
                signatures[current] = header_signature(header.group(2))
                calls[current] = set()
                indirect[current] = set()
                continue
            if ELEM_RE.match(line):
                table.update(re.findall(NAME, line))
                current = None
                continue
            if current is None or not line.startswith('  '):
                current = None
                continue
            for callee in CALL_RE.findall(line):
                target = invoke_target_signature(callee)
                if target:
                    indirect[current].add(target)
                else:
                    calls[current].add(callee)
            indirect[current].update(CALL_INDIRECT_RE.findall(line))
    return signatures, calls, indirect, table


def list_entry(name):
    """The name as the list takes it. Binaryen writes \\XX for a byte it
    escapes; the list takes names as they are, except that emcc reads '.' as
    a space, so a clone's suffix (f.1, f.2) becomes a wildcard (f*)."""
    name = re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)
    return name.split('.', 1)[0] + '*' if '.' in name else name


def main(advice_path, wat_path, out_path):
    with open(advice_path, encoding='utf-8') as advice:
        seeds = {m.group(1) for m in map(ADVICE_RE.match, advice) if m}
    signatures, calls, indirect, table = read_module(wat_path)
    listed = {name for name in seeds if name in calls}
    if not listed:
        sys.exit('asyncify_only.py: the advice names no function that yields')
    changed = True
    while changed:
        changed = False
        reachable = {signatures[name] for name in listed if name in table}
        for name in calls:
            if name in listed:
                continue
            if calls[name] & listed or indirect[name] & reachable:
                listed.add(name)
                changed = True
    with open(out_path, 'w', encoding='utf-8') as out:
        for entry in sorted({list_entry(name) for name in listed}):
            out.write(entry + '\n')


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit('usage: asyncify_only.py ADVICE MODULE_WAT OUT')
    main(*sys.argv[1:])
