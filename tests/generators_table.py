#!/usr/bin/env python3
"""The generators' table in assets/tools/README.md agrees with the folder: every script there (the
generators, make_*.py, and the modules and checks beside them) has a row, and every script a row names exists and is run by the row's
own command (or imported by the others, as the drawing kit is).

Usage: python3 tests/generators_table.py [BINARY]   (the binary is not used; CTest passes it)
"""
import glob, os, re, sys, unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOLS = os.path.join(ROOT, "assets", "tools")
README = os.path.join(TOOLS, "README.md")


def table():
    """[(scripts named in the first cell, the command cell)] of the table's rows."""
    rows = []
    with open(README, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if not line.startswith("|") or len(cells) < 3 or cells[0] in ("script",) or set(cells[0]) <= {"-"}:
                continue
            rows.append((re.findall(r"`([^`]+\.py)`", cells[0]), cells[-1]))
    return rows


class GeneratorsTable(unittest.TestCase):
    rows = table()

    def test_the_table_has_rows(self):
        self.assertTrue(self.rows, "assets/tools/README.md holds no table of scripts")

    def test_every_script_in_the_folder_has_a_row(self):
        named = {script for scripts, _ in self.rows for script in scripts}
        for path in sorted(glob.glob(os.path.join(TOOLS, "*.py"))):
            name = os.path.basename(path)
            with self.subTest(script=name):
                self.assertIn(name, named, f"assets/tools/{name} has no row in the table of assets/tools/README.md")

    def test_every_row_names_a_script_that_exists_and_its_command_runs_it(self):
        for scripts, command in self.rows:
            with self.subTest(row=scripts):
                self.assertTrue(scripts, f"a row of assets/tools/README.md names no script: {command}")
                for name in scripts:
                    self.assertTrue(os.path.isfile(os.path.join(TOOLS, name)),
                                    f"the table of assets/tools/README.md names {name}, which is not in assets/tools/")
                if "imported" not in command:
                    self.assertIn(f"assets/tools/{scripts[0]}", command, f"the row of {scripts[0]} runs another script")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=1)
