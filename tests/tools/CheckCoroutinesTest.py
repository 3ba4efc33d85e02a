#!/usr/bin/env python3
"""scripts/check-coroutines: coroutines that would refer to what may be gone are found."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-coroutines"


def check(root):
    return subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)


class CheckCoroutinesTest(unittest.TestCase):
    def test_the_repository_passes(self):
        result = check(SCRIPT.parents[1])
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_planted_coroutines(self):
        cases = [
            ("Sequence IEMove(float x, float y);", True),
            ("Sequence ClsPlay::IEStep(std::int32_t Bidx_,\n    std::int32_t step) {}", True),
            ("auto s = [](int n) -> Sequence { co_return; };", True),
            ("Sequence IEShow(const std::string& text);", False),
            ("Sequence Panel::IEFill(std::vector<int>&\n    values) {}", False),
            ("Sequence IESay(std::string_view text);", False),
            ("auto s = [this]() -> Sequence { co_return; };", False),
            ("auto s = [&board](int n) mutable -> Sequence { co_return; };", False),
        ]
        for text, passes in cases:
            with self.subTest(text=text), tempfile.TemporaryDirectory() as root:
                source = pathlib.Path(root) / "src" / "board" / "Probe.h"
                source.parent.mkdir(parents=True)
                source.write_text("#pragma once\n" + text + "\n", encoding="utf-8")
                result = check(root)
                self.assertEqual(result.returncode == 0, passes, result.stdout)
                if not passes:
                    self.assertIn("Probe.h:2:", result.stdout)


if __name__ == "__main__":
    unittest.main()
