"""orvane.Catalogue and orvane-catalogue share one file: what either writes, the other reads,
with the same limits, refusals and sentences."""

import datetime
import json
import os
import sqlite3
import stat

import pytest

import orvane


@pytest.fixture
def campaign(tmp_path):
    return str(tmp_path / "campaign.sqlite3")


def listed(program, path):
    return program.json_lines("list", "-f", "json", "--catalogue", path)


def as_json(entry):
    stamp = "%Y-%m-%dT%H:%M:%SZ"
    return {"key": entry.key, "name": entry.name, "notes": entry.notes, "tags": entry.tags,
            "added": entry.added.strftime(stamp), "changed": entry.changed.strftime(stamp)}


def test_what_the_module_writes_the_program_reads(catalogue_program, campaign):
    with orvane.Catalogue(campaign) as catalogue:
        assert not os.path.exists(campaign), "opening created the file"
        assert catalogue.entries() == [] and catalogue.get(1) is None
        assert not os.path.exists(campaign), "reading created the file"
        entry = catalogue.add(1765500179, name="Kepler's Rest", notes="line one\n\tline two",
                              tags=["core", "visited"])
        catalogue.add(-5, tags="frontier")
        catalogue.add(1765500179, tags=["sector-2"])  # tags are added to the entry's
        catalogue.edit(-5, name="Edge", remove_tags=["frontier"], add_tags=["rim"])
        entries = catalogue.entries()
    assert entry.name == "Kepler's Rest" and entry.added.tzinfo == datetime.timezone.utc
    assert [e.key for e in entries] == [-5, 1765500179]
    assert entries[1].tags == ["core", "sector-2", "visited"]
    assert entries[0].name == "Edge" and entries[0].tags == ["rim"]
    assert listed(catalogue_program, campaign) == [as_json(e) for e in entries]
    shown = catalogue_program.out("show", 1765500179, "--catalogue", campaign)
    assert "name     Kepler's Rest\n" in shown and shown.endswith("line one\n\tline two\n")


def test_what_the_program_writes_the_module_reads(catalogue_program, campaign):
    catalogue_program.run("add", 852, 506, "--name", "Twin", "--tag", "pair", "--catalogue",
                          campaign)
    catalogue_program.run("edit", 506, "--note", "second\nline", "--catalogue", campaign)
    catalogue = orvane.Catalogue(campaign)
    assert [as_json(e) for e in catalogue.entries()] == listed(catalogue_program, campaign)
    assert [e.key for e in catalogue.entries(tag="pair")] == [506, 852]
    assert catalogue.entries(tag="none") == []
    assert catalogue.get(506).notes == "second\nline"
    catalogue.remove(852)
    assert [e["key"] for e in listed(catalogue_program, campaign)] == [506]


def test_the_default_catalogue_is_the_programs(catalogue_program, campaign, monkeypatch):
    monkeypatch.setenv("ORVANE_CATALOGUE", campaign)
    orvane.Catalogue().add(7, name="Seven")
    assert listed(catalogue_program, campaign)[0]["name"] == "Seven"
    assert orvane.Catalogue().path == campaign


def test_export_and_import_are_the_programs(catalogue_program, campaign, tmp_path):
    catalogue_program.run("add", 1, 2, 3, "--tag", "a", "--catalogue", campaign)
    catalogue_program.run("edit", 2, "--name", "Two", "--catalogue", campaign)
    exported = tmp_path / "module.jsonl"
    catalogue = orvane.Catalogue(campaign)
    catalogue.export(exported)
    assert exported.read_text() == catalogue_program.out("export", "--catalogue", campaign)

    # Two copies of one catalogue, so that key 3 was added at the same second in both.
    other = str(tmp_path / "other.sqlite3")
    catalogue_program.run("add", 3, "--name", "Three", "--tag", "b", "--catalogue", other)
    by_program = str(tmp_path / "by-program.sqlite3")
    source, target = sqlite3.connect(other), sqlite3.connect(by_program)
    source.backup(target)
    target.close()
    source.close()
    with orvane.Catalogue(other) as copy:
        counts = copy.import_(exported)
        three = copy.get(3)
    assert counts["added"] == 2
    assert three.tags == ["a", "b"]  # tags are merged whichever side is newer
    summary = catalogue_program.out("import", exported, "--catalogue", by_program)
    assert summary == (
        "{added} added, {updated} updated, {kept} kept (the catalogue's were newer), "
        "{unchanged} unchanged\n".format(**counts))
    strip = lambda rows: [{k: v for k, v in r.items() if k != "changed"} for r in rows]
    assert strip(listed(catalogue_program, other)) == strip(listed(catalogue_program, by_program))


def test_a_bad_import_line_changes_nothing(catalogue_program, campaign, tmp_path):
    bad = tmp_path / "bad.jsonl"
    bad.write_text('{"key": 1, "name": "One"}\n\n{"key": "x"}\n')
    catalogue = orvane.Catalogue(campaign)
    with pytest.raises(ValueError) as refused:
        catalogue.import_(bad)
    program = catalogue_program.run("import", bad, "--catalogue", campaign, check=False)
    assert program.returncode == 2
    assert str(refused.value) == program.stderr.decode().splitlines()[0].split(": ", 1)[1]
    assert catalogue.entries() == [] and listed(catalogue_program, campaign) == []


# (the module's change, the same change on orvane-catalogue's command line)
BAD_TEXT = [
    (dict(name="a\tb"), ["--name", "a\tb"]),
    (dict(name="x" * 201), ["--name", "x" * 201]),
    (dict(tags=["bad tag"]), ["--tag", "bad tag"]),
    (dict(notes="\x07"), ["--note", "\x07"]),
]


@pytest.mark.parametrize("change,options", BAD_TEXT)
def test_bad_text_is_refused_in_the_programs_words(catalogue_program, campaign, change,
                                                   options):
    with pytest.raises(ValueError) as refused:
        orvane.Catalogue(campaign).add(1, **change)
    assert str(refused.value) == catalogue_program.refusal("add", 1, *options, "--catalogue",
                                                           campaign)
    assert not os.path.exists(campaign)


def test_keys_that_are_not_there(catalogue_program, campaign):
    catalogue = orvane.Catalogue(campaign)
    catalogue.add(1)
    with pytest.raises(KeyError) as missing:
        catalogue.edit(2, name="Two")
    program = catalogue_program.run("edit", 2, "--name", "Two", "--catalogue", campaign,
                                    check=False)
    assert missing.value.args[0] == program.stderr.decode().strip().split(": ", 1)[1]
    with pytest.raises(KeyError, match="^'3 is not in the catalogue .*; 4 is not in the"):
        catalogue.remove([3, 1], 4)
    assert catalogue.entries() == []
    with pytest.raises(ValueError, match="is not a key"):
        catalogue.get("x")


@pytest.mark.parametrize("content", [b"SQLite format 3\x00" + bytes(100), b"not a catalogue\n",
                                     b""])
def test_a_foreign_file_is_refused_and_left_as_it_was(catalogue_program, tmp_path, content):
    foreign = tmp_path / "notes.db"
    foreign.write_bytes(content)
    with pytest.raises(orvane.CatalogueError) as refused:
        orvane.Catalogue(foreign).add(1, name="One")
    program = catalogue_program.run("add", 1, "--name", "One", "--catalogue", foreign,
                                    check=False)
    assert program.returncode == 1
    assert str(refused.value) == program.stderr.decode().strip().split(": ", 1)[1]
    assert str(foreign) in str(refused.value) and refused.value.path == str(foreign)
    assert foreign.read_bytes() == content


def test_a_read_only_catalogue_reads_and_refuses_changes(catalogue_program, campaign):
    catalogue_program.run("add", 1, "--name", "One", "--catalogue", campaign)
    os.chmod(campaign, stat.S_IRUSR)
    if os.access(campaign, os.W_OK):
        pytest.skip("run as root: a read-only file can still be written")
    catalogue = orvane.Catalogue(campaign)
    assert catalogue.get(1).name == "One"
    with pytest.raises(orvane.CatalogueError):
        catalogue.add(2)
    assert [e["key"] for e in listed(catalogue_program, campaign)] == [1]


def test_a_closed_catalogue_says_so(campaign):
    with orvane.Catalogue(campaign) as catalogue:
        pass
    with pytest.raises(ValueError, match="is closed"):
        catalogue.entries()
