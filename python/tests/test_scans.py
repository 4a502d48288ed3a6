"""find(), census() and sector() against orvane-roll --find, --census and --sector on the same
keys, their filters refused in the programs' words, and how a long scan behaves: streaming,
without the GIL, and stopped by Ctrl+C."""

import json
import os
import threading
import _thread

import pytest

import orvane

# (keyword arguments, the same filters on orvane-roll's command line)
FILTERS = [
    ({}, []),
    ({"earthlike": True}, ["--earthlike"]),
    ({"star_class": "gk", "min_slots": 6}, ["--class", "gk", "--min-slots", "6"]),
    ({"stellar_type": [4, 5], "world_type": "gas", "min_worlds": 2},
     ["--stellar-type", "4,5", "--type", "gas", "--min-worlds", "2"]),
    ({"stellar_type": "1,3", "oxygen": True, "water": True, "ecosphere": False},
     ["--stellar-type", "1,3", "--oxygen", "--water"]),
    ({"life": True, "temperate": True, "sentient": None}, ["--life", "--temperate"]),
    ({"sentient": True}, ["--sentient"]),
    ({"min_worlds": 0, "world_type": "empty"}, ["--min-worlds", "0", "--type", "empty"]),
]


def lines_of(systems):
    return [s.to_dict() for s in systems]


@pytest.mark.parametrize("filters,options", FILTERS)
def test_find_yields_what_the_program_finds(roll_program, filters, options):
    start, count = 68000, 6000  # holds the one sentient system of the first 100,000 keys
    expected = roll_program.json_lines("--find", *options, "--from", start, "--count", count,
                                       "--limit", 10**6, "-f", "json", "-j", 2)
    found = lines_of(orvane.find(start=start, count=count, jobs=2, **filters))
    assert found == expected
    assert found, "a filter that finds nothing here shows nothing"


def test_find_stops_at_the_limit_and_the_last_key(roll_program):
    assert [s.key for s in orvane.find(earthlike=True, limit=3)] == [506, 852, 1382]
    expected = roll_program.json_lines("--find", "--from", 2147483640, "-f", "json")
    found = lines_of(orvane.find(start=2147483640))
    assert found == expected and len(found) == 8
    assert lines_of(orvane.find(start="-2147483648", count=5, jobs=1)) == \
        roll_program.json_lines("--find", "--from=-2147483648", "--count", 5, "-f", "json")


def test_the_results_do_not_depend_on_the_jobs():
    one = [s.key for s in orvane.find(count=300000, life=True, jobs=1)]
    assert one == [s.key for s in orvane.find(count=300000, life=True, jobs=3)]


@pytest.mark.parametrize("filters,options", FILTERS[:4])
def test_census_equals_the_programs(roll_program, filters, options):
    expected = json.loads(roll_program.out("--census", *options, "--from", -5000, "--count",
                                           150000, "-f", "json"))
    assert orvane.census(start=-5000, count=150000, **filters) == expected


def test_census_counts_a_million_keys_by_default(roll_program):
    census = orvane.census(jobs=2)
    assert census["scanned"] == 1000000
    assert census == json.loads(roll_program.out("--census", "-f", "json"))


@pytest.mark.parametrize("filters,options", FILTERS[:3])
@pytest.mark.parametrize("key,size", [(1765500023, (8, 10)), (2147483647 - 11, "3x4")])
def test_sector_lays_out_the_programs_hexes(roll_program, key, size, filters, options):
    hexes = orvane.sector(key, size=size, **filters)
    size_text = size if isinstance(size, str) else f"{size[0]}x{size[1]}"
    columns, rows = map(int, size_text.split("x"))
    assert [h.hex for h in hexes] == [f"{c:02d}{r:02d}" for c in range(1, columns + 1)
                                      for r in range(1, rows + 1)]
    assert [h.key for h in hexes] == list(range(key, key + columns * rows))
    expected = roll_program.json_lines("--sector", key, "--size", size_text, *options, "-f",
                                       "json")
    assert [h.to_dict() for h in hexes if h.passes] == expected
    if filters:
        assert not all(h.passes for h in hexes)
    for h in hexes:
        assert h.system.to_dict() == orvane.roll(h.key).to_dict()


BAD_FILTERS = [
    ({"star_class": "GQ"}, ["--class", "GQ"]),
    ({"star_class": ""}, ["--class="]),
    ({"stellar_type": [4, 9]}, ["--stellar-type", "4,9"]),
    ({"stellar_type": "4,"}, ["--stellar-type", "4,"]),
    ({"min_slots": -1}, ["--min-slots=-1"]),
    ({"min_slots": "x"}, ["--min-slots", "x"]),
    ({"min_slots": 1.5}, ["--min-slots", "1.5"]),
    ({"min_worlds": 1001}, ["--min-worlds", "1001"]),
    ({"world_type": "moon"}, ["--type", "moon"]),
]


@pytest.mark.parametrize("filters,options", BAD_FILTERS)
@pytest.mark.parametrize("call", [
    lambda **f: next(orvane.find(**f)),
    lambda **f: orvane.census(count=1, **f),
    lambda **f: orvane.sector(0, **f),
])
def test_bad_filters_are_refused_in_the_programs_words(roll_program, call, filters, options):
    with pytest.raises(ValueError) as refused:
        call(**filters)
    assert str(refused.value) == roll_program.refusal("--find", *options)


def test_unknown_filters_and_non_flags_are_refused():
    with pytest.raises(ValueError, match="^unknown filter 'class'; the filters are star_class, "
                                         "stellar_type, min_slots, world_type, ecosphere, .*, "
                                         "min_worlds$"):
        orvane.find(**{"class": "G"})
    with pytest.raises(ValueError, match="^earthlike is True or False, not 1$"):
        orvane.census(earthlike=1)


# (a call with a bad range, the same range on orvane-roll's command line); the sentence is the
# program's, with the argument's name in place of the option's.
BAD_RANGES = [
    (lambda: orvane.find(start="x"), ["--find", "--from", "x"], "start", "--from"),
    (lambda: orvane.find(count=0), ["--find", "--count", "0"], "count", "--count"),
    (lambda: orvane.census(start=2147483640, count=9),
     ["--census", "--from", "2147483640", "--count", "9"], "count", "--count"),
    (lambda: orvane.find(limit=-3), ["--find", "--limit=-3"], "limit", "--limit"),
    (lambda: orvane.census(jobs=0), ["--census", "--jobs", "0"], "jobs", "--jobs"),
    (lambda: orvane.sector(0, size=(8, 100)), ["--sector", "0", "--size", "8x100"], "size",
     "--size"),
    (lambda: orvane.sector(2147483647, size="1x2"), ["--sector", "2147483647", "--size", "1x2"],
     None, None),
]


@pytest.mark.parametrize("call,options,name,option", BAD_RANGES)
def test_bad_ranges_are_refused_in_the_programs_words(roll_program, call, options, name,
                                                      option):
    with pytest.raises(ValueError) as refused:
        call()
    sentence = roll_program.refusal(*options)
    if name is not None:
        sentence = sentence.replace(option, name, 1)
    assert str(refused.value) == sentence


def threads():
    return len(os.listdir("/proc/self/task"))


def wait_for(condition):
    """Waits for a state another thread brings about; the test's timeout ends a wait that
    never ends."""
    event = threading.Event()
    while not condition():
        event.wait(0.01)


def resident_kib():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS")


def test_find_streams_in_flat_memory():
    systems = orvane.find(count=2**32 - 2**31, jobs=2)  # every key passes: one system each
    for _ in range(50000):
        next(systems)
    before = resident_kib()
    for _ in range(400000):
        next(systems)
    assert resident_kib() - before < 16 * 1024
    systems.close()


def test_closing_or_dropping_a_find_ends_its_threads():
    idle = threads()
    systems = orvane.find(min_slots=1000)  # nothing passes: the search runs to the last key
    wait_for(lambda: threads() > idle)
    systems.close()
    assert threads() == idle
    with pytest.raises(StopIteration):
        next(systems)
    systems = orvane.find(min_slots=1000)
    wait_for(lambda: threads() > idle)
    del systems
    assert threads() == idle


def test_closing_a_find_another_thread_reads_ends_that_read():
    idle = threads()
    systems = orvane.find(min_slots=1000)
    read = []
    reader = threading.Thread(target=lambda: read.append(list(systems)))
    reader.start()
    wait_for(lambda: threads() > idle + 1)
    systems.close()
    reader.join()
    assert read == [[]]
    wait_for(lambda: threads() == idle)  # a joined Python thread may still be leaving the kernel


def interrupt_once_scanning(idle, work_done):
    """Once the scan's threads run, does some Python work (which needs the GIL the scan must have
    let go), then interrupts the main thread as Ctrl+C would."""
    def run():
        wait_for(lambda: threads() > idle + 1)
        total = 0
        for i in range(200000):
            total += i
        work_done.append(total)
        _thread.interrupt_main()
    helper = threading.Thread(target=run)
    helper.start()
    return helper


@pytest.mark.parametrize("scan", [
    lambda: orvane.census(start=-2**31, count=2**32, jobs=1),
    lambda: list(orvane.find(start=-2**31, min_slots=1000, jobs=1)),
])
def test_ctrl_c_stops_a_long_scan_while_other_threads_run(scan):
    idle = threads()
    work_done = []
    helper = interrupt_once_scanning(idle, work_done)
    with pytest.raises(KeyboardInterrupt):
        scan()  # every key: minutes, were it not stopped
    helper.join()
    assert work_done == [sum(range(200000))]
    wait_for(lambda: threads() == idle)  # a joined Python thread may still be leaving the kernel
