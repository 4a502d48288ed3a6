"""Orvane's star systems from Python: roll, find, count, map and catalogue them.

Every figure is the one the programs print, made by the same libraries: orvane.roll(KEY) is
`orvane-roll KEY`, orvane.find(...) is `orvane-roll --find ...`, orvane.census(...) is
`orvane-roll --census -f json ...`, orvane.sector(KEY) is `orvane-roll --sector KEY`, and
orvane.Catalogue is the catalogue `orvane-catalogue` keeps.
"""

import dataclasses
import datetime
from typing import List

from ._orvane import (  # noqa: F401
    Catalogue,
    CatalogueError,
    Finder,
    Hex,
    Slot,
    System,
    census,
    find,
    roll,
    sector,
)
from . import _orvane

__all__ = [
    "Catalogue",
    "CatalogueError",
    "Entry",
    "Finder",
    "Hex",
    "Slot",
    "System",
    "census",
    "find",
    "roll",
    "sector",
]


@dataclasses.dataclass(frozen=True)
class Entry:
    """A catalogued system: its key, name, notes, tags, and when it was added and last changed
    (UTC)."""

    key: int
    name: str
    notes: str
    tags: List[str]
    added: datetime.datetime
    changed: datetime.datetime


def _utc(text):
    # The catalogue writes its times as 2026-12-12T21:04:08Z.
    moment = datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%SZ")
    return moment.replace(tzinfo=datetime.timezone.utc)


def _make_entry(key, name, notes, tags, added, changed):
    return Entry(key, name, notes, list(tags), _utc(added), _utc(changed))


_orvane._make_entry = _make_entry
