#!/usr/bin/env python3
"""Fills the LibreOffice column of the spreadsheet number-format table.

Each case of the table becomes a row of a flat OpenDocument spreadsheet: the value in column A and
TEXT(A; format) in column B. LibreOffice (headless, en-US, private profile) converts the sheet to
CSV and the texts it computed go into the table's LibreOffice column. Cases noted "[1904]" go into a
second document whose null date is 1904-01-01.

  excel_format_libreoffice.py TABLE            rewrites TABLE's LibreOffice column in place
  excel_format_libreoffice.py TABLE --check    leaves TABLE alone; fails when LibreOffice now
                                               answers differently, or when a line not noted as
                                               the format rules' own ("Part") differs from it
Exit code 77 when soffice is not installed (reported as skipped).
"""
import csv
import os
import shutil
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape, quoteattr

COLUMNS = ["value", "type", "format", "expected", "colour", "is_date", "is_time", "libreoffice", "note"]
NUMERIC = {"Smallint", "Integer", "Single", "Double", "Currency", "Date", "Byte", "Int64", "ShortInt",
           "Word", "LongWord", "UInt64"}


def read_table(path):
    header, cases = [], []
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if not line:
                continue
            if line.startswith("#"):
                header.append(line)
                continue
            fields = line.split("\t")
            if len(fields) != len(COLUMNS):
                sys.exit(f"{path}: {len(fields)} fields in: {line!r}")
            cases.append(dict(zip(COLUMNS, fields)))
    return header, cases


def write_table(path, header, cases):
    with open(path, "w", encoding="utf-8") as f:
        for line in header:
            f.write(line + "\n")
        for case in cases:
            f.write("\t".join(case[c] for c in COLUMNS) + "\n")


def value_cell(case):
    kind, value = case["type"], case["value"]
    if kind in ("Null", "Empty"):
        return "<table:table-cell/>"
    if kind == "Boolean":
        v = "true" if value == "True" else "false"
        return f'<table:table-cell office:value-type="boolean" office:boolean-value="{v}"/>'
    if kind in NUMERIC:
        return f'<table:table-cell office:value-type="float" office:value="{value}"/>'
    return f'<table:table-cell office:value-type="string"><text:p>{escape(value)}</text:p></table:table-cell>'


def formula_cell(row, code):
    literal = '"' + code.replace('"', '""') + '"'
    return f"<table:table-cell table:formula={quoteattr(f'of:=TEXT([.A{row}];{literal})')}/>"


def document(cases, null_date):
    rows = "".join(f"<table:table-row>{value_cell(c)}{formula_cell(i + 1, c['format'])}</table:table-row>\n"
                   for i, c in enumerate(cases))
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:styles><style:default-style style:family="table-cell">
<style:text-properties fo:language="en" fo:country="US"/></style:default-style></office:styles>
<office:body><office:spreadsheet>
<table:calculation-settings><table:null-date table:date-value="{null_date}"/></table:calculation-settings>
<table:table table:name="Cases">
{rows}</table:table>
</office:spreadsheet></office:body></office:document>
"""


def libreoffice_texts(cases, null_date, work):
    if not cases:
        return []
    name = "cases" + null_date[:4]
    source = os.path.join(work, name + ".fods")
    with open(source, "w", encoding="utf-8") as f:
        f.write(document(cases, null_date))
    env = dict(os.environ, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8", SAL_USE_VCLPLUGIN="svp")
    profile = "file://" + os.path.join(work, "profile")
    subprocess.run(["soffice", f"-env:UserInstallation={profile}", "--headless", "--norestore", "--nologo",
                    "--convert-to", "csv:Text - txt - csv (StarCalc):9,34,76,1", "--outdir", work, source],
                   env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    with open(os.path.join(work, name + ".csv"), encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f, delimiter="\t"))
    rows += [[]] * (len(cases) - len(rows))
    return [r[1] if len(r) > 1 else "" for r in rows[:len(cases)]]


def fill(cases):
    work = tempfile.mkdtemp(prefix="excelformat-")
    try:
        for null_date, pick in (("1899-12-30", lambda c: "[1904]" not in c["note"]),
                                ("1904-01-01", lambda c: "[1904]" in c["note"])):
            chosen = [c for c in cases if pick(c)]
            for case, text in zip(chosen, libreoffice_texts(chosen, null_date, work)):
                case["libreoffice"] = text
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if shutil.which("soffice") is None:
        print("soffice is not installed")
        return 77
    path, check = sys.argv[1], "--check" in sys.argv[2:]
    header, cases = read_table(path)
    recorded = [c["libreoffice"] for c in cases]
    fill(cases)
    if not check:
        write_table(path, header, cases)
        return 0
    faults = 0
    for case, old in zip(cases, recorded):
        label = f"{case['value']!r} {case['type']} {case['format']!r}"
        if case["libreoffice"] != old:
            print(f"LibreOffice now gives {case['libreoffice']!r}, the table says {old!r}: {label}")
            faults += 1
        if not case["note"].startswith("Part") and case["libreoffice"] != case["expected"]:
            print(f"expected {case['expected']!r} but LibreOffice gives {case['libreoffice']!r}: {label}")
            faults += 1
    print(f"{len(cases)} cases, {faults} differences")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
