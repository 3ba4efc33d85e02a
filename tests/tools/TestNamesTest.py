#!/usr/bin/env python3
"""CTest's test list: every name is made of its suite, test and case names alone, so that
`ctest -R NAME` and `--rerun-failed` find it again after a rebuild (a parameter printed as its
bytes, pointers included, would change with each build)."""
import re
import subprocess
import sys
import unittest

BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else "."
# Letters, digits, underscores, the separators of gtest's names (instance/suite.test/case) and the
# <Type> of a typed test.
READABLE = re.compile(r"^[A-Za-z0-9_./<>-]+$")


def test_names():
    listing = subprocess.run(["ctest", "--test-dir", BUILD, "-N"], capture_output=True, text=True, check=True)
    return [m.group(1) for m in re.finditer(r"^\s*Test\s+#\d+: (.*)$", listing.stdout, re.MULTILINE)]


class TestNamesTest(unittest.TestCase):
    def test_every_name_is_readable_and_unique(self):
        names = test_names()
        self.assertGreater(len(names), 100, "the test list was not read")
        unreadable = [n for n in names if not READABLE.match(n)]
        self.assertEqual(unreadable, [], "names with parameter bytes or blanks")
        self.assertEqual(len(names), len(set(names)), "a name given twice")

    def test_parameterised_tests_are_named_by_their_cases(self):
        cases = [n for n in test_names() if n.count("/") >= 2]
        self.assertGreater(len(cases), 50, "the parameterised tests were not listed")
        numbered = [n for n in cases if re.search(r"/\d+$", n)]
        self.assertEqual(numbered, [], "a case named only by its number")


if __name__ == "__main__":
    unittest.main()
