"""roll(): each view of a system equals what orvane-roll prints for the same key."""

import csv
import html.parser
import io
import json

import pytest

import orvane

# The worked keys of the README and the golden trace, both ends of the key range, a cluster, a
# phenomenon, a system with sentient life, and keys on either side of 0.
KEYS = [1765500179, 506, 852, 1572, 71263, -2147483648, 2147483647, 48, 110, 0, -1]


@pytest.mark.parametrize("key", KEYS)
def test_every_view_equals_the_program(roll_program, key):
    system = orvane.roll(key)
    assert system.key == key
    assert system.to_dict() == json.loads(roll_program.out("-f", "json", key))
    text = roll_program.out(key)
    assert system.trace() + system.report() == text
    assert system.report() and text.endswith(system.report())
    rows = list(csv.DictReader(io.StringIO(roll_program.out("-f", "csv", key), newline="")))
    assert system.csv_rows() == rows
    page = roll_program.out("-f", "html", "--no-catalogue", key)
    assert system.sheet() == page
    assert framed_page(system._repr_html_()) == page


def framed_page(cell):
    """The page a notebook cell's frame shows: its one iframe's srcdoc."""
    frames = []

    class Frames(html.parser.HTMLParser):
        def handle_starttag(self, tag, attrs):
            frames.append((tag, dict(attrs)))

    Frames().feed(cell)
    assert [tag for tag, _ in frames] == ["iframe"]
    return frames[0][1]["srcdoc"]


@pytest.mark.parametrize("key", [1765500179, 48, 110])
def test_attributes_are_the_exports_fields(key):
    system = orvane.roll(key)
    exported = system.to_dict()
    for field, value in exported["star"].items():
        name = "star_class" if field == "class" else field
        assert getattr(system, name) == value, field
    assert len(system.planets) == len(exported["planets"])
    for slot, fields in zip(system.planets, exported["planets"]):
        assert slot.to_dict() == fields
        for field, value in fields.items():
            assert getattr(slot, field) == value, field


def test_the_golden_trace_and_report():
    import os

    golden = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "golden",
                          "roll_1765500179.txt")
    with open(golden, encoding="utf-8") as f:
        expected = f.read()
    system = orvane.roll(1765500179)
    assert system.trace() + system.report() == expected


def test_keys_as_text_and_as_numbers_give_one_system():
    assert orvane.roll("1765500179").to_dict() == orvane.roll(1765500179).to_dict()
    assert orvane.roll("-5").key == -5


@pytest.mark.parametrize("bad", ["x", "2147483648", "-2147483649", "1.5", "", " 7", "0x10"])
def test_bad_keys_are_refused_in_the_programs_words(roll_program, bad):
    with pytest.raises(ValueError) as refused:
        orvane.roll(bad)
    assert str(refused.value) == roll_program.refusal("--", bad)


@pytest.mark.parametrize("bad", [2**31, -(2**31) - 1, 1.0, True, None])
def test_keys_of_other_types_or_outside_32_bits_are_refused(bad):
    with pytest.raises(ValueError, match="is not a key; a key is a whole number from "
                                         "-2147483648 to 2147483647"):
        orvane.roll(bad)
