#!/usr/bin/env python3
"""Checks the files a random run of the grid demo's commands left in a folder.

The folder holds steps.txt (a line per step: its number, its action, 1 when an Undo followed it;
TAB between) and for each step N the cells the grid showed after it (sN.txt, as the demo's cells
action writes them), the CSV file Save as CSV wrote then (sN.csv) and, for a step undone, the
cells after the Undo (uN.txt). Prints a line per fault found, nothing when every save held what
the grid showed and every Undo brought back the cells its step changed (after a paste, the cells
before it).
"""
import csv
import sys
from pathlib import Path


def unescape(cell):
    out, i = [], 0
    while i < len(cell):
        if cell[i] == "\\" and i + 1 < len(cell):
            out.append({"t": "\t", "r": "\r", "n": "\n", "\\": "\\"}.get(cell[i + 1], cell[i + 1]))
            i += 2
        else:
            out.append(cell[i])
            i += 1
    return "".join(out)


# A line break is one whatever its form: CR LF, CR or LF, and character 11 (a CSV file written
# without multi-line cells holds a line break so).
def line_breaks(text):
    return text.replace("\r\n", "\n").replace("\r", "\n").replace("\x0b", "\n")


def shown(path):
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [[unescape(c) for c in line.split("\t")] for line in lines]


def saved(path):
    with open(path, encoding="utf-8-sig", newline="") as f:
        return [row for row in csv.reader(f)]


def difference(first, second, names=("shown", "saved")):
    first = [[line_breaks(c) for c in row] for row in first]
    second = [[line_breaks(c) for c in row] for row in second]
    if len(first) != len(second):
        return "%d rows %s, %d %s" % (len(first), names[0], len(second), names[1])
    for r, (a, b) in enumerate(zip(first, second)):
        if a != b:
            return "row %d %s %r, %s %r" % (r, names[0], a, names[1], b)
    return None


# The cells after Undo are those before the step. A paste may have grown the grid to hold what
# it pasted (as the grid's settings allow); its Undo takes back the texts it wrote, the only thing
# the grid's undo steps hold, so the rows and columns it added stay, empty.
def undone_to(before, back, grows):
    if back == before:
        return True
    if not grows or len(back) < len(before):
        return False
    for r, row in enumerate(back):
        kept = before[r] if r < len(before) else []
        if row[:len(kept)] != kept or any(row[len(kept):]):
            return False
    return True


def main(folder):
    faults = check(Path(folder))
    # The first faults tell where; the count how many followed.
    for fault in faults[:3]:
        print(fault)
    if len(faults) > 3:
        print("... %d faults in all" % len(faults))


def check(folder):
    faults = []
    before = None
    copied = False
    for line in (folder / "steps.txt").read_text(encoding="utf-8").splitlines():
        number, action, undone = line.split("\t")
        state = folder / ("s%s.txt" % number)
        if not state.exists():
            faults.append("step %s (%s): the program ended before it" % (number, action))
            return faults
        cells = shown(state)
        problem = difference(cells, saved(folder / ("s%s.csv" % number)))
        if problem:
            faults.append("step %s (%s): the save differs from the grid: %s" % (number, action, problem))
        if undone == "1":
            back = shown(folder / ("u%s.txt" % number))
            # A step that changed no cell left nothing of its own to undo; but a paste after a
            # copy or cut wrote cells (the same texts or not), and Undo takes that paste back,
            # never an earlier step.
            pasted = action == "menu:Paste" and copied
            if (cells != before or pasted) and not undone_to(before, back, action == "menu:Paste"):
                faults.append("step %s (%s): Undo did not bring the cells back: %s"
                              % (number, action, difference(before, back, ("before", "after Undo"))))
            cells = back
        before = cells
        copied = copied or action in ("menu:Copy", "menu:Cut")
    return faults


if __name__ == "__main__":
    main(sys.argv[1])
