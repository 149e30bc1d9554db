#!/usr/bin/env python3
"""web/asyncify_only.py on a small module: which functions it lists.

    python3 tests/web/asyncify_only_test.py

A yield (Swap) reached through a virtual call (Present), a direct caller of
that (Frame, and a clone of it), a JS invoke_* into the table; functions
whose indirect calls cannot reach a listed function by their signature stay
off the list. Exits 1 on the first difference.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, '..', '..', 'web', 'asyncify_only.py')

MODULE = r'''(module
 (type $i32_=>_none (func (param i32)))
 (type $none_=>_none (func))
 (import "a" "m" (func $emscripten_sleep (param i32)))
 (import "a" "e" (func $invoke_vi (param i32 i32)))
 (table $0 4 4 funcref)
 (elem (i32.const 1) $Surface::Swap\28\29 $Other\28int\29 $Tick\28\29)
 (func $Surface::Swap\28\29 (param $0 i32)
  (call $emscripten_sleep
   (i32.const 0)
  )
 )
 (func $Other\28int\29 (param $0 i32)
 )
 (func $Tick\28\29
 )
 (func $Device::Present\28\29 (param $0 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (i32.load
    (local.get $0)
   )
  )
 )
 (func $App::Frame\28\29 (param $0 i32)
  (call $Device::Present\28\29
   (local.get $0)
  )
 )
 (func $App::Frame\28\29.1 (param $0 i32)
  (call $App::Frame\28\29
   (local.get $0)
  )
 )
 (func $ViaInvoke (param $0 i32)
  (call $invoke_vi
   (i32.const 1)
   (local.get $0)
  )
 )
 (func $NoArgumentCall
  (call_indirect (type $none_=>_none)
   (i32.const 3)
  )
 )
 (func $Unrelated (result i32)
  (i32.const 1)
 )
)
'''

ADVICE = ('[asyncify] emscripten_sleep is an import that can change the state\n'
          '[asyncify] Surface::Swap\\28\\29 can change the state due to emscripten_sleep\n')

EXPECTED = ['App::Frame()', 'App::Frame()*', 'Device::Present()', 'Surface::Swap()', 'ViaInvoke']


def run(advice):
    with tempfile.TemporaryDirectory() as scratch:
        paths = [os.path.join(scratch, name) for name in ('advice.txt', 'module.wat', 'only.txt')]
        for path, text in zip(paths, (advice, MODULE)):
            with open(path, 'w', encoding='utf-8') as out:
                out.write(text)
        done = subprocess.run([sys.executable, SCRIPT, *paths], capture_output=True, text=True)
        listed = open(paths[2], encoding='utf-8').read().split('\n')[:-1] if done.returncode == 0 else None
        return done.returncode, listed, done.stderr


def main():
    code, listed, stderr = run(ADVICE)
    if code != 0 or listed != EXPECTED:
        sys.exit(f'asyncify_only.py listed {listed} (exit {code}, {stderr.strip()}), expected {EXPECTED}')
    code, listed, stderr = run('[asyncify] emscripten_sleep is an import that can change the state\n')
    if code == 0 or 'names no function' not in stderr:
        sys.exit(f'advice without a yielding function: exit {code}, {stderr.strip()!r}')
    print(f'asyncify_only.py lists {", ".join(EXPECTED)}; fails on advice without a yield')


if __name__ == '__main__':
    main()
