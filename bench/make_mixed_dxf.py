#!/usr/bin/python3
"""Writes a DXF of N mixed entities in -50..50 mm (R2018, millimetres): lines, light and old-style
polylines with bulges, arcs, circles, ellipses, splines by control and by fit points, texts,
MTEXTs, points and inserts of a block that inserts another.

Usage: make_mixed_dxf.py COUNT OUTPUT.dxf [SEED]
"""
import random
import sys

import ezdxf


def main():
    count = int(sys.argv[1])
    out = sys.argv[2]
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    doc = ezdxf.new("R2018")
    doc.header["$INSUNITS"] = 4
    inner = doc.blocks.new("INNER", base_point=(1, 1))
    inner.add_line((1, 1), (4, 2))
    inner.add_circle((2, 2), 1)
    outer = doc.blocks.new("OUTER")
    outer.add_lwpolyline([(0, 0), (3, 0), (3, 3)], close=True)
    outer.add_blockref("INNER", (4, 0), dxfattribs={"rotation": 30})
    msp = doc.modelspace()

    def xy():
        return rng.uniform(-45, 45), rng.uniform(-45, 45)

    for i in range(count):
        x, y = xy()
        kind = i % 12
        if kind == 0:
            msp.add_line((x, y), (x + rng.uniform(-3, 3), y + rng.uniform(-3, 3)))
        elif kind == 1:
            msp.add_lwpolyline([(x, y, 0, 0, 0.4), (x + 2, y, 0, 0, 0), (x + 2, y + 2, 0, 0, -0.3), (x, y + 3)],
                               format="xyseb", close=i % 24 == 1)
        elif kind == 2:
            msp.add_polyline2d([(x, y, 0, 0, 0.2), (x + 1, y + 1, 0, 0, 0), (x + 2, y, 0, 0, 0)], format="xyseb")
        elif kind == 3:
            msp.add_arc((x, y), rng.uniform(0.5, 4), rng.uniform(0, 360), rng.uniform(0, 360))
        elif kind == 4:
            msp.add_circle((x, y), rng.uniform(0.2, 4))
        elif kind == 5:
            msp.add_ellipse((x, y), major_axis=(rng.uniform(1, 4), rng.uniform(-2, 2)), ratio=0.5,
                            start_param=0.3, end_param=5.0)
        elif kind == 6:
            msp.add_open_spline([(x, y), (x + 1, y + 2), (x + 2, y - 1), (x + 3, y + 1), (x + 4, y)], degree=3)
        elif kind == 7:
            msp.add_spline([(x, y), (x + 1, y + 1.5), (x + 2.5, y + 0.5), (x + 4, y + 2)])
        elif kind == 8:
            msp.add_text("T%d" % i, dxfattribs={"height": 2.5, "insert": (x, y)})
        elif kind == 9:
            msp.add_mtext("M%d" % i, dxfattribs={"char_height": 2, "insert": (x, y), "attachment_point": 5})
        elif kind == 10:
            msp.add_point((x, y))
        else:
            msp.add_blockref("OUTER", (x, y), dxfattribs={"rotation": rng.uniform(0, 90)})
    doc.saveas(out)


if __name__ == "__main__":
    main()
