#!/usr/bin/python3
"""Writes a 10 mm cube and a sphere of radius 5 mm with numpy-stl, binary and ASCII, into a folder."""
import math
import sys

import numpy
from stl import mesh, Mode

out = sys.argv[1]

# The cube's eight corners and its twelve triangles.
v = numpy.array([[0, 0, 0], [10, 0, 0], [10, 10, 0], [0, 10, 0],
                 [0, 0, 10], [10, 0, 10], [10, 10, 10], [0, 10, 10]], dtype=float)
f = numpy.array([[0, 3, 1], [1, 3, 2], [0, 4, 7], [0, 7, 3], [4, 5, 6], [4, 6, 7],
                 [5, 1, 2], [5, 2, 6], [2, 3, 6], [3, 7, 6], [0, 1, 5], [0, 5, 4]])

# A UV sphere about the origin.
R, NU, NV = 5.0, 48, 24
sphere = []
def p(i, j):
    th, ph = 2 * math.pi * i / NU, math.pi * j / NV
    return [R * math.sin(ph) * math.cos(th), R * math.sin(ph) * math.sin(th), R * math.cos(ph)]
for i in range(NU):
    for j in range(NV):
        a, b, c, d = p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1)
        if j > 0:
            sphere.append([a, b, c])
        if j < NV - 1:
            sphere.append([a, c, d])

for name, tris in (("cube", [v[t] for t in f]), ("sphere", sphere)):
    m = mesh.Mesh(numpy.zeros(len(tris), dtype=mesh.Mesh.dtype))
    for k, t in enumerate(tris):
        m.vectors[k] = numpy.array(t)
    m.save(f"{out}/{name}-binary.stl", mode=Mode.BINARY)
    m.save(f"{out}/{name}-ascii.stl", mode=Mode.ASCII)
