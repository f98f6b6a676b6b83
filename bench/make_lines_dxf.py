#!/usr/bin/python3
"""Writes a DXF of N random unit lines with both ends in -50..50 mm (R2018, millimetres).

Usage: make_lines_dxf.py COUNT OUTPUT.dxf [SEED]
"""
import math
import random
import sys

import ezdxf


def main():
    count = int(sys.argv[1])
    out = sys.argv[2]
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    doc = ezdxf.new("R2018")
    doc.header["$INSUNITS"] = 4
    msp = doc.modelspace()
    for _ in range(count):
        # A unit line whose two ends both lie inside the square.
        x, y = rng.uniform(-49, 49), rng.uniform(-49, 49)
        a = rng.uniform(0, 2 * math.pi)
        msp.add_line((x, y), (x + math.cos(a), y + math.sin(a)))
    doc.saveas(out)


if __name__ == "__main__":
    main()
