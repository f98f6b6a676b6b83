#!/usr/bin/python3
"""Draws the PostScript test drawing with cairo into a PDF (y flipped back to PostScript's)."""
import sys

import cairo

H = 300
surface = cairo.PDFSurface(sys.argv[1], 300, H)
ctx = cairo.Context(surface)
ctx.set_line_width(1)
ctx.move_to(72, H - 72)
ctx.line_to(144, H - 72)
ctx.line_to(144, H - 144)
ctx.close_path()
ctx.stroke()
ctx.move_to(150, H - 150)
ctx.curve_to(160, H - 200, 210, H - 200, 220, H - 150)
ctx.stroke()
ctx.rectangle(30, H - 240, 50, 40)
ctx.stroke()
surface.finish()
