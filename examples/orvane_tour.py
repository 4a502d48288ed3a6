"""Orvane from Python: roll a key, find earthlike systems and put them in a data frame, take a
census, name a system in a campaign catalogue and write its sheet.

    PYTHONPATH=build/python python3 examples/orvane_tour.py [CATALOGUE]

CATALOGUE is the catalogue file to name the system in (default: campaign.sqlite3 here); the
sheet is written beside it as KEY.html. In a notebook, a System that is a cell's value shows as
that sheet. With pandas installed (python3-pandas) the systems found are a pandas DataFrame;
without it, the same rows are printed as a table.
"""

import os
import sys

import orvane


def frame_of(rows, columns):
    try:
        import pandas
    except ImportError:
        return None
    return pandas.DataFrame(rows)[columns]


def main(catalogue_path):
    # A key's system: what `orvane-roll 1765500179` prints, as attributes.
    system = orvane.roll(1765500179)
    print(system)
    print(f"star: class {system.star_class}, {system.description}, "
          f"{system.mass_vs_sol} solar masses, {len(system.planets)} slots")
    for slot in system.planets[:3]:
        print(f"  slot {slot.number}: {slot.type}, {slot.atmosphere}")

    # The first five keys with an earthlike world; their slots in the ecosphere, as `-f csv` rows.
    found = list(orvane.find(earthlike=True, limit=5))
    print("earthlike:", " ".join(str(s.key) for s in found))
    rows = [row for s in found for row in s.csv_rows() if row["in_ecosphere"] == "true"]
    columns = ["key", "class", "number", "type", "atmosphere", "water", "climate"]
    frame = frame_of(rows, columns)
    if frame is not None:
        print(frame.to_string(index=False))
    else:
        for row in rows:
            print("  ".join(row[c] for c in columns))

    # How often each kind of world turns up in the first 100,000 keys.
    census = orvane.census(count=100000)
    with_worlds = census["systems_with"]
    print(f"census: {census['systems']} systems, {with_worlds['earthlike']} with an earthlike "
          f"world, {with_worlds['sentient']} with sentient life")

    # Name the first one in the campaign's catalogue, as `orvane-catalogue add` would.
    first = found[0]
    with orvane.Catalogue(catalogue_path) as catalogue:
        entry = catalogue.add(first.key, name="Kepler's Rest", tags=["start"])
    print(f"catalogued: {entry.key} {entry.name} [{' '.join(entry.tags)}] "
          f"added {entry.added:%Y-%m-%d %H:%M} UTC")

    # Its sheet: what `orvane-roll -f html KEY` writes, and a notebook shows for `first`.
    sheet = os.path.join(os.path.dirname(os.path.abspath(catalogue_path)), f"{first.key}.html")
    with open(sheet, "w", encoding="utf-8") as out:
        out.write(first.sheet())
    print("sheet:", sheet)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "campaign.sqlite3")
