"""What the tests compare the module with: the programs of the same build, named by CTest in
ORVANE_ROLL and ORVANE_CATALOGUE_PROGRAM."""

import json
import os
import subprocess

import pytest


def _program(variable):
    path = os.environ.get(variable)
    if not path:
        pytest.skip(f"{variable} names no program; run the tests through CTest")
    return path


class Program:
    def __init__(self, path):
        self.path = path
        self.name = os.path.basename(path)

    def run(self, *args, env=None, check=True):
        done = subprocess.run(
            [self.path, *map(str, args)], capture_output=True, env=env, check=False
        )
        if check and done.returncode != 0:
            raise AssertionError(
                f"{self.name} {' '.join(map(str, args))} exited {done.returncode}: "
                f"{done.stderr.decode(errors='replace')}"
            )
        return done

    def out(self, *args, **kwargs):
        return self.run(*args, **kwargs).stdout.decode()

    def json_lines(self, *args):
        return [json.loads(line) for line in self.out(*args).splitlines()]

    def refusal(self, *args):
        """The sentence the program prints after its name for a bad command line."""
        done = self.run(*args, check=False)
        assert done.returncode == 2, (args, done.returncode)
        first = done.stderr.decode().splitlines()[0]
        prefix = self.name + ": "
        assert first.startswith(prefix), first
        return first[len(prefix):]


@pytest.fixture(scope="session")
def roll_program():
    return Program(_program("ORVANE_ROLL"))


@pytest.fixture(scope="session")
def catalogue_program():
    return Program(_program("ORVANE_CATALOGUE_PROGRAM"))
