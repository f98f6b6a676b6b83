#!/usr/bin/python3
"""Writes sheets.xls, the three-sheet workbook of the variable-text tests (needs python3-xlwt).

Run it from this folder when the fixture has to change: /usr/bin/python3 make_sheets.py
"""
import xlwt

book = xlwt.Workbook(encoding="utf-8")
first = book.add_sheet("Codes")
for row, (code, amount) in enumerate([("A-100", 1), ("B-200", 2.5), ("C-300", 1e-7)]):
    first.write(row, 0, code)
    first.write(row, 1, amount)
second = book.add_sheet("批次")
second.write(0, 0, "第一")
second.write(1, 2, 42)
third = book.add_sheet("Empty")
book.save("sheets.xls")
