"""How fast the Python module is against the programs, in one run:

  find:  iterating orvane.find(earthlike=True, count=2**22, jobs=1) against reading
         `orvane-roll --find --earthlike --count 4194304 -f json -j 1` to its end
         (with --limit high enough that it stops only at the end of the range): the module's
         rate over the program's (at least 0.9 wanted);
  roll:  orvane.roll(key) for 100,000 keys against the C++ loop that rolls and exports the same
         keys (orvane-roll-export-bench): the module's cost over the loop's (at most 2 wanted).

Each is timed three times and the best time is kept, as others may share the machine.

  PYTHONPATH=build/python python3 bench/python/python_bench.py build/orvane-roll \\
      build/orvane-roll-export-bench
(or `cmake --build build --target orvane-python-bench`)
"""

import subprocess
import sys
import time

import orvane

FIND_KEYS = 2**22
ROLL_KEYS = 100000
FIRST_KEY = 1765500000
RUNS = 3


def best(measure):
    return min(measure() for _ in range(RUNS))


def module_find():
    start = time.perf_counter()
    found = sum(1 for _ in orvane.find(earthlike=True, count=FIND_KEYS, jobs=1))
    took = time.perf_counter() - start
    module_find.found = found
    return took


def program_find(roll_program):
    def measure():
        start = time.perf_counter()
        with subprocess.Popen([roll_program, "--find", "--earthlike", "--count", str(FIND_KEYS),
                               "--limit", str(FIND_KEYS), "-f", "json", "-j", "1"],
                              stdout=subprocess.PIPE) as program:
            lines = sum(1 for _ in program.stdout)
        took = time.perf_counter() - start
        if program.returncode != 0:
            raise SystemExit(f"orvane-roll exited {program.returncode}")
        program_find.found = lines
        return took
    return measure


def module_roll():
    start = time.perf_counter()
    for key in range(FIRST_KEY, FIRST_KEY + ROLL_KEYS):
        orvane.roll(key)
    return time.perf_counter() - start


def loop_roll(loop_program):
    def measure():
        out = subprocess.run([loop_program, str(FIRST_KEY), str(ROLL_KEYS)], check=True,
                             capture_output=True, text=True).stdout
        return float(out.split()[0])
    return measure


def main(roll_program, loop_program):
    module = best(module_find)
    program = best(program_find(roll_program))
    if module_find.found != program_find.found:
        raise SystemExit(f"the module found {module_find.found} systems, the program "
                         f"{program_find.found}")
    find_ratio = program / module  # rates: keys per second, the same keys on both sides
    print(f"find: module {FIND_KEYS / module / 1e6:.2f} M keys/s, program "
          f"{FIND_KEYS / program / 1e6:.2f} M keys/s ({module_find.found} systems each): "
          f"the module's rate is {find_ratio:.2f}x the program's (at least 0.9 wanted)")
    roll = best(module_roll)
    loop = best(loop_roll(loop_program))
    roll_ratio = roll / loop
    print(f"roll: module {roll / ROLL_KEYS * 1e6:.2f} us a key, C++ roll and export "
          f"{loop / ROLL_KEYS * 1e6:.2f} us a key: the module costs {roll_ratio:.2f}x the loop "
          f"(at most 2 wanted)")
    return 0 if find_ratio >= 0.9 and roll_ratio <= 2 else 1


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
