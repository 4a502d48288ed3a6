"""examples/orvane_tour.py runs and shows what the programs show."""

import os
import subprocess
import sys

import orvane

EXAMPLE = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "orvane_tour.py")


def test_the_example_runs_and_agrees_with_the_programs(roll_program, catalogue_program,
                                                       tmp_path):
    campaign = tmp_path / "campaign.sqlite3"
    env = dict(os.environ, PYTHONPATH=os.path.dirname(os.path.dirname(orvane.__file__)))
    done = subprocess.run([sys.executable, EXAMPLE, str(campaign)], capture_output=True,
                          text=True, cwd=tmp_path, env=env, check=False)
    assert done.returncode == 0, done.stderr
    assert done.stderr == ""
    out = done.stdout.splitlines()
    keys = [line.split()[0] for line in
            roll_program.out("--find", "--earthlike", "--limit", 5).splitlines()]
    assert "earthlike: " + " ".join(keys) in out
    listed = catalogue_program.out("list", "--catalogue", campaign)
    assert listed.startswith(f"{keys[0]}  Kepler's Rest  [start]  class ")
    sheet = tmp_path / f"{keys[0]}.html"
    assert sheet.read_text() == roll_program.out("-f", "html", "--no-catalogue", keys[0])
    assert any(line.startswith("census: 100000 systems, ") for line in out)
