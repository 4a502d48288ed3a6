"""help() and the type stub describe each filter in the words of orvane-roll --help."""

import ast
import os
import re

import pytest

import orvane

SCANS = [orvane.find, orvane.census, orvane.sector]


def words(text):
    return " ".join(text.split())


def help_entries(roll_program):
    """Each filter option's description in --help, by keyword."""
    text = roll_program.out("--help")
    entries = {}
    for match in re.finditer(r"^  --([a-z-]+)(?: [A-Z]+)?\s+(.*?)(?=^  -|^\S|\Z)", text,
                             re.M | re.S):
        entries[match.group(1)] = words(match.group(2))
    return entries


def test_help_gives_each_filter_the_programs_description(roll_program):
    entries = help_entries(roll_program)
    filters = orvane._orvane._filters()
    assert [keyword for keyword, _, _ in filters][:2] == ["star_class", "stellar_type"]
    for scan in SCANS:
        doc = words(scan.__doc__)
        for keyword, value, description in filters:
            option = {"star_class": "class", "world_type": "type"}.get(keyword, keyword)
            assert entries[option.replace("_", "-")] == words(description)
            assert f"{keyword}={value or 'True'}: {words(description)}" in doc


def test_the_stub_declares_what_the_module_has():
    path = os.path.join(os.path.dirname(orvane.__file__), "__init__.pyi")
    with open(path, encoding="utf-8") as f:
        stub = ast.parse(f.read())
    declared = {node.name: node for node in stub.body
                if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
    assert set(orvane.__all__) <= set(declared)
    keywords = [keyword for keyword, _, _ in orvane._orvane._filters()]
    for scan in SCANS:
        node = declared[scan.__name__]
        assert [a.arg for a in node.args.kwonlyargs][-len(keywords):] == keywords
        assert words(ast.get_docstring(node)) in words(scan.__doc__)
    system = {n.name for n in declared["System"].body if isinstance(n, ast.FunctionDef)}
    star_fields = orvane.roll(1).to_dict()["star"]
    assert {"star_class" if f == "class" else f for f in star_fields} <= system
