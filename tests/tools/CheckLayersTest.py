#!/usr/bin/env python3
"""scripts/check-layers: the tree passes, and a planted upward or sideways include fails it."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers"


def check(root):
    return subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)


def plant(root, files, tree="src"):
    for path, text in files.items():
        target = pathlib.Path(root) / tree / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(text, encoding="utf-8")


class CheckLayersTest(unittest.TestCase):
    def test_the_repository_passes(self):
        result = check(SCRIPT.parents[1])
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_planted_includes(self):
        cases = [
            # (source, include, passes)
            ("board/Rules.cpp", "state/ClsData.h", True),
            ("board/Rules.cpp", "board/Other.h", True),
            ("app/Main.cpp", "screens/Menu.h", True),
            ("platform/sdl/Window.cpp", "platform/engine/Engine.h", True),
            ("platform/sdl/Window.cpp", "platform/io/Files.h", True),
            ("platform/io/Files.cpp", "platform/web/BrowserStorage.h", True),
            ("platform/net/Client.cpp", "platform/engine/Component.h", True),
            ("state/Records.h", "platform/net/Client.h", True),
            ("state/Records.h", "board/BoardModel.h", False),
            ("rules/BoardRules.cpp", "state/ClsData.h", True),
            ("board/ClsPlay.cpp", "rules/BoardRules.h", True),
            ("rules/BoardRules.cpp", "platform/engine/Sequence.h", False),
            ("rules/Replay.cpp", "platform/io/Files.h", True),
            ("state/SaveFiles.cpp", "rules/BoardRules.h", False),
            ("platform/engine/Engine.cpp", "screens/UiKit.h", False),
            # platform's sub-layers among themselves
            ("platform/engine/Engine.cpp", "platform/net/Client.h", False),
            ("platform/io/Files.cpp", "platform/engine/Engine.h", False),
            ("platform/time/LocalDateTime.cpp", "platform/io/Files.h", False),
            ("platform/net/Client.cpp", "platform/sdl/Window.h", False),
            ("platform/sdl/Window.cpp", "platform/net/Client.h", False),
            ("platform/time/LocalDateTime.cpp", "platform/web/BrowserPage.h", False),
            ("refill/Panel.cpp", "online/Cloud.h", False),
            ("screens/Menu.cpp", "app/GameScenes.h", False),
        ]
        for source, include, passes in cases:
            with self.subTest(source=source, include=include), tempfile.TemporaryDirectory() as root:
                plant(root, {source: f'#include "{include}"\n'})
                result = check(root)
                self.assertEqual(result.returncode == 0, passes, result.stdout)
                if not passes:
                    self.assertIn(f"{source}:1:", result.stdout)

    def test_server_layers(self):
        cases = [
            # (tree, source, include, passes)
            ("server", "api/GameApi.cpp", "store/Store.h", True),
            ("server", "main/main.cpp", "net/HttpServer.h", True),
            ("server", "store/SqlStore.cpp", "rules/Replay.h", True),
            ("server", "store/SqlStore.cpp", "api/GameApi.h", False),
            ("server", "base/Crypto.cpp", "store/Store.h", False),
            ("server", "api/GameApi.cpp", "online/LocalGameServices.h", False),
            ("src", "online/Client.cpp", "api/GameApi.h", False),
        ]
        for tree, source, include, passes in cases:
            with self.subTest(source=source, include=include), tempfile.TemporaryDirectory() as root:
                plant(root, {source: f'#include "{include}"\n'}, tree)
                result = check(root)
                self.assertEqual(result.returncode == 0, passes, result.stdout)

    def test_a_folder_without_a_layer_fails(self):
        for source in ("extras/Thing.cpp", "platform/Thing.cpp", "platform/extras/Thing.cpp"):
            with self.subTest(source=source), tempfile.TemporaryDirectory() as root:
                plant(root, {source: "int x;\n"})
                self.assertNotEqual(check(root).returncode, 0)


if __name__ == "__main__":
    unittest.main()
