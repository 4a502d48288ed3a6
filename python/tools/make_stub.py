"""Writes the type stub orvane/__init__.pyi from the built module, so that an editor shows the
signatures and the very words help() shows: the docstrings and the filters (their keywords and
descriptions, from the programs' option table) are read from the module, not written again.

    python3 make_stub.py PACKAGE_FOLDER      (with the package's parent folder on PYTHONPATH)
"""

import inspect
import os
import sys

import orvane
from orvane import _orvane


def doc(obj, indent):
    """The docstring without pybind11's signature lines, as a stub's docstring."""
    text = inspect.getdoc(obj) or ""
    lines = text.splitlines()
    # pybind11 starts a function's docstring with its signature, then a blank line.
    if lines and lines[0].startswith(getattr(obj, "__name__", "\0") + "("):
        lines = lines[2:] if len(lines) > 1 and not lines[1] else lines[1:]
    body = "\n".join(lines).replace("\\", "\\\\").replace('"""', '\\"\\"\\"')
    pad = " " * indent
    return pad + '"""' + body.replace("\n", "\n" + pad).replace(pad + "\n", "\n") + '"""\n'


def filter_parameters():
    kinds = {"": "bool", "N": "int", "LIST": "Union[str, Sequence[int]]"}
    return "".join(f"    {keyword}: Optional[{kinds.get(value, 'str')}] = None,\n"
                   for keyword, value, _ in _orvane._filters())


def attributes(cls, sample):
    names = [n for n in dir(cls) if not n.startswith("_") and isinstance(
        getattr(cls, n), property)]
    out = ""
    for name in names:
        value = getattr(sample, name)
        kind = {bool: "bool", int: "int", float: "float", str: "str", list: "List[Slot]"}.get(
            type(value), "Any")
        if name in ("atmosphere", "water", "climate", "life", "type"):
            kind = "Optional[str]"  # null for a code outside its table
        out += f"    @property\n    def {name}(self) -> {kind}:\n{doc(getattr(cls, name), 8)}"
    return out


def method(cls, name, signature):
    return f"    def {name}{signature}:\n{doc(getattr(cls, name), 8)}"


def main(folder):
    system = orvane.roll(1765500179)
    filters = filter_parameters()
    stub = f'''{doc(orvane, 0)}
# Written by make_stub.py from the built module.
import datetime
import os
from typing import Any, Dict, Iterator, List, Optional, Sequence, Tuple, Union

_Key = Union[int, str]
_Path = Union[str, "os.PathLike[str]"]

class CatalogueError(Exception):
{doc(orvane.CatalogueError, 4)}    path: str

class Entry:
{doc(orvane.Entry, 4)}    key: int
    name: str
    notes: str
    tags: List[str]
    added: datetime.datetime
    changed: datetime.datetime

class Slot:
{doc(orvane.Slot, 4)}{attributes(orvane.Slot, system.planets[0])}{method(orvane.Slot, "to_dict", "(self) -> Dict[str, Any]")}
class System:
{doc(orvane.System, 4)}{attributes(orvane.System, system)}{method(orvane.System, "to_dict", "(self) -> Dict[str, Any]")}{method(orvane.System, "csv_rows", "(self) -> List[Dict[str, str]]")}{method(orvane.System, "report", "(self) -> str")}{method(orvane.System, "trace", "(self) -> str")}{method(orvane.System, "sheet", "(self) -> str")}{method(orvane.System, "_repr_html_", "(self) -> str")}
class Finder(Iterator[System]):
{doc(orvane.Finder, 4)}    def __iter__(self) -> "Finder": ...
    def __next__(self) -> System: ...
{method(orvane.Finder, "close", "(self) -> None")}    def __enter__(self) -> "Finder": ...
    def __exit__(self, *args: Any) -> None: ...

class Hex:
{doc(orvane.Hex, 4)}    hex: str
    column: int
    row: int
    key: int
    system: System
    passes: bool
{method(orvane.Hex, "to_dict", "(self) -> Dict[str, Any]")}
class Catalogue:
{doc(orvane.Catalogue, 4)}    def __init__(self, path: Optional[_Path] = None) -> None: ...
    @property
    def path(self) -> str: ...
{method(orvane.Catalogue, "entries", "(self, tag: Optional[str] = None) -> List[Entry]")}{method(orvane.Catalogue, "get", "(self, key: _Key) -> Optional[Entry]")}{method(orvane.Catalogue, "add", "(self, key: _Key, *, name: Optional[str] = None, notes: Optional[str] = None, tags: Union[str, Sequence[str], None] = None) -> Entry")}{method(orvane.Catalogue, "edit", "(self, key: _Key, *, name: Optional[str] = None, notes: Optional[str] = None, add_tags: Union[str, Sequence[str], None] = None, remove_tags: Union[str, Sequence[str], None] = None) -> Entry")}{method(orvane.Catalogue, "remove", "(self, *keys: Union[_Key, Sequence[_Key]]) -> None")}{method(orvane.Catalogue, "export", "(self, file: _Path) -> None")}{method(orvane.Catalogue, "import_", "(self, file: _Path) -> Dict[str, int]")}{method(orvane.Catalogue, "close", "(self) -> None")}    def __enter__(self) -> "Catalogue": ...
    def __exit__(self, *args: Any) -> None: ...

def roll(key: _Key) -> System:
{doc(orvane.roll, 4)}
def find(
    *,
    start: _Key = 0,
    count: Optional[int] = None,
    limit: Optional[int] = None,
    jobs: Optional[int] = None,
{filters}) -> Finder:
{doc(orvane.find, 4)}
def census(
    *,
    start: _Key = 0,
    count: Optional[int] = None,
    jobs: Optional[int] = None,
{filters}) -> Dict[str, Any]:
{doc(orvane.census, 4)}
def sector(
    key: _Key,
    size: Union[Tuple[int, int], str] = (8, 10),
    *,
    jobs: Optional[int] = None,
{filters}) -> List[Hex]:
{doc(orvane.sector, 4)}'''
    with open(os.path.join(folder, "__init__.pyi"), "w", encoding="utf-8") as out:
        out.write(stub)


if __name__ == "__main__":
    main(sys.argv[1])
