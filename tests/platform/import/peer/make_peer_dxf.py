#!/usr/bin/python3
"""Writes DXF drawings made by a peer program (ezdxf) and ezdxf's own flattening of each.

Usage: make_peer_dxf.py FOLDER
For each drawing NAME it writes NAME.dxf and NAME.txt: one flattened curve per block of
"x y" lines (blocks separated by a blank line), inserts expanded, polylines split into their
lines and arcs, and every curve flattened by ezdxf from its exact form at 0.0005 mm.
"""
import os
import sys

import ezdxf
from ezdxf import disassemble


def drawing_r2018(doc):
    msp = doc.modelspace()
    msp.add_line((-40, -20), (40, -20))
    msp.add_arc((20, 10), 10, 30, 250)
    msp.add_circle((0, 0), 15)
    msp.add_lwpolyline([(-40, 0, 0, 0, 1), (-20, 0, 0, 0, -0.4), (-10, 10, 0, 0, 0), (-30, 20)], format="xyseb")
    msp.add_lwpolyline([(0, 30, 0, 0, 0.3), (10, 30), (10, 40)], format="xyseb", close=True)
    msp.add_ellipse((0, 25), major_axis=(12, 5), ratio=0.4, start_param=0.3, end_param=5.0)
    msp.add_open_spline([(-30, 30), (-20, 40), (-10, 30), (0, 40), (5, 35), (8, 45)], degree=3)
    msp.add_open_spline([(20, 30), (30, 45), (40, 30)], degree=2)
    inner = doc.blocks.new("INNER", base_point=(1, 1))
    inner.add_line((1, 1), (4, 2))
    inner.add_circle((2, 2), 1)
    star = doc.blocks.new("STAR")
    star.add_lwpolyline([(0, 0), (5, 0), (5, 5)], close=True)
    star.add_arc((0, 0), 3, 0, 90)
    nested = doc.blocks.new("NESTED")
    nested.add_line((0, 0), (2, 0))
    nested.add_blockref("INNER", (6, 0), dxfattribs={"rotation": 30})
    msp.add_blockref("STAR", (30, -10))
    msp.add_blockref("STAR", (30, 0), dxfattribs={"rotation": 45})
    msp.add_blockref("STAR", (-45, -45), dxfattribs={"xscale": 2, "yscale": 0.5})
    # ezdxf expands a rotated insert inside a non-uniformly scaled one only approximately, so
    # the nested case is scaled uniformly.
    msp.add_blockref("NESTED", (-20, -45), dxfattribs={"rotation": 20, "xscale": 1.5, "yscale": 1.5})

def drawing_r12(doc):
    msp = doc.modelspace()
    msp.add_line((-40, -20), (40, -20))
    msp.add_arc((20, 10), 10, 30, 250)
    msp.add_circle((0, 0), 15)
    msp.add_polyline2d([(-40, 0, 0, 0, 1), (-20, 0, 0, 0, -0.4), (-10, 10, 0, 0, 0), (-30, 20, 0, 0, 0)],
                       format="xyseb")
    block = doc.blocks.new("B")
    block.add_line((0, 0), (5, 5))
    block.add_arc((0, 0), 3, 0, 90)
    msp.add_blockref("B", (10, 10), dxfattribs={"rotation": 45, "xscale": 2, "yscale": 0.5})


def drawing_fit(doc):
    # Splines by fit points, with and without the end directions stored: CAD programs draw
    # them from the fit points alone.
    msp = doc.modelspace()
    msp.add_spline([(0, 0), (10, 15), (25, 5), (40, 20), (50, 0)])
    msp.add_spline([(-40, -10), (-30, 0), (-10, -5)])
    msp.add_spline([(0, -40), (5, -20), (20, -25), (30, -10), (35, -30), (50, -35), (60, -20)])
    tangents = msp.add_spline([(-50, 20), (-40, 35), (-20, 30), (-10, 45)])
    tangents.dxf.start_tangent = (0, 1, 0)
    tangents.dxf.end_tangent = (1, -1, 0)
    steep = msp.add_spline([(-50, -50), (-49, -30), (-30, -29), (-29, -49)])
    steep.dxf.start_tangent = (1, 0, 0)
    steep.dxf.end_tangent = (0, -1, 0)


def write(folder, name, version, build):
    doc = ezdxf.new(version)
    doc.header["$INSUNITS"] = 4
    build(doc)
    doc.saveas(os.path.join(folder, name + ".dxf"))
    with open(os.path.join(folder, name + ".txt"), "w") as out:
        for e in disassemble.recursive_decompose(doc.modelspace()):
            parts = list(e.virtual_entities()) if e.dxftype() in ("LWPOLYLINE", "POLYLINE") else [e]
            for part in parts:
                kind = part.dxftype()
                if kind == "LINE":
                    points = [part.dxf.start, part.dxf.end]
                elif kind in ("CIRCLE", "ARC", "ELLIPSE", "SPLINE"):
                    points = list(part.flattening(0.0005))
                else:
                    continue
                out.writelines("%.9f %.9f\n" % (v[0], v[1]) for v in points)
                out.write("\n")

if __name__ == "__main__":
    folder = sys.argv[1]
    write(folder, "peer_r2018", "R2018", drawing_r2018)
    write(folder, "peer_r12", "R12", drawing_r12)
    write(folder, "peer_fit", "R2018", drawing_fit)
