#!/usr/bin/env python3
"""The layer check fails on each include that crosses the layer table and passes a tree that keeps it."""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-layers")

# One line per offence in layers-bad; every other include there is allowed and must not be reported.
EXPECTED_OFFENCES = [
    'document/LumoraDoc.cpp:3: "../engine/MarkEngine.h": document may not use engine (engine/MarkEngine.h)',
    "document/LumoraDoc.cpp:4: <QMessageBox>: document may not include Qt Widgets headers (QtWidgets)",
    "document/LumoraDoc.cpp:5: <frame/MainFrame.h>: document may not use gui (frame/MainFrame.h)",
    "document/LumoraDoc.h:4: <resources/Resource.h>: document may not use resources (resources/Resource.h)",
    "engine/MarkEngine.h:4: <QtWidgets/QLabel>: engine may not include Qt Widgets headers (QtWidgets)",
    "engine/MarkEngine.h:5: <document/LumoraDoc.h>: engine may not use document (document/LumoraDoc.h)",
    "frame/MainFrame.h:4: <app/LumoraApp.h>: gui may not use app (app/LumoraApp.h)",
    "platform/base/NumberText.h:3: <QString>: base may not include any Qt header",
    "platform/board/BoardApi.h:4: <QtCore/QObject>: board may not include any Qt header",
    "platform/devices/Beamset.h:3: <QDialog>: undo/units/devices may not include Qt Widgets headers (QtWidgets)",
    "platform/entities/VX_Entity.h:3: <BoardApi.h>: entities may not use board (platform/board/BoardApi.h)",
    "platform/entities/VX_Entity.h:5: <QWidget>: entities may not include Qt Widgets headers (QtWidgets)",
    "platform/language/LanguageText.h:3: <MessageBox.h>: language may not use framework (platform/framework/MessageBox.h)",
]


def run(tree):
    return subprocess.run(
        [sys.executable, SCRIPT, "--root", os.path.join(HERE, tree)], capture_output=True, text=True
    )


class CheckLayersTest(unittest.TestCase):
    def test_a_tree_with_crossing_includes_fails_with_one_line_each(self):
        result = run("layers-bad")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines(), EXPECTED_OFFENCES)

    def test_a_tree_that_keeps_the_table_passes(self):
        result = run("layers-clean")
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertEqual(result.stdout, "")

    def test_a_missing_root_is_an_error_not_a_pass(self):
        result = run("no-such-tree")
        self.assertEqual(result.returncode, 2)
        self.assertIn("no such folder", result.stderr)


if __name__ == "__main__":
    unittest.main()
