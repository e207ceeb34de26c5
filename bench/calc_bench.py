# SPDX-License-Identifier: MIT
# ORVALIS.V on 10^5 rows of a sheet beside Calc's own formula for the same
# arithmetic, =B*3600/(C*4186), in one headless LibreOffice: the time of a
# whole recalculation of the column (median of five), once just after the
# formula is filled down the column, as a user drags it, and once in the
# same sheet saved as .ods and opened again, as a user's sheet opens.
# Prints "name value".
#   /usr/bin/python3 bench/calc_bench.py OXT    (ORVALIS_CALC_ROWS: other than 10^5 rows)
import os
import shutil
import statistics
import sys
import tempfile
import time

import uno

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "calc"))
import calc_test  # noqa: E402  (the headless office of the tests)
from com.sun.star.sheet.FillDirection import TO_BOTTOM  # noqa: E402

ROWS = int(os.environ.get("ORVALIS_CALC_ROWS", "100000"))


def recalculation_ms(document, formula, when):
    times = []
    for _ in range(5):
        start = time.perf_counter()
        document.calculateAll()
        times.append((time.perf_counter() - start) * 1000)
    print("# %s, %s: %s" % (formula, when, " ".join("%.0f" % t for t in times)), file=sys.stderr)
    return statistics.median(times)


def measure(office, work, name, formula):
    """Prints NAME_filled_ms and NAME_opened_ms for the formula on every row
    ("#" the row's number) of column D."""
    document = office.load("private:factory/scalc")
    sheet = document.Sheets.getByIndex(0)
    # Everyday figures: powers of 1 to 1000 kW over differences of 5 to 25 K.
    sheet.getCellRangeByPosition(1, 0, 2, ROWS - 1).setDataArray(
        tuple((1.0 + (row * 7919) % 1000 + (row % 100) / 100, 5.0 + row % 21) for row in range(ROWS)))
    # The first row's formula filled down: setting 10^5 formulas one by one
    # takes Calc minutes.
    sheet.getCellByPosition(3, 0).setFormula(formula.replace("#", "1"))
    sheet.getCellRangeByPosition(3, 0, 3, ROWS - 1).fillAuto(TO_BOTTOM, 1)
    print("%s_filled_ms %.0f" % (name, recalculation_ms(document, formula, "filled down")))
    saved = uno.systemPathToFileUrl(os.path.join(work, name + ".ods"))
    document.storeToURL(saved, (calc_test.prop("FilterName", "calc8"),))
    document.close(True)
    document = office.load(saved)
    print("%s_opened_ms %.0f" % (name, recalculation_ms(document, formula, "saved and opened")))
    document.close(True)


def main():
    work = tempfile.mkdtemp(prefix="orvalis-calc-bench-")
    office = calc_test.Office(os.path.join(work, "profile"))
    try:
        office.start()
        office.install(sys.argv[1])
        office.stop()
        office.start()
        measure(office, work, "calc_formula", "=B#*3600/(C#*4186)")
        measure(office, work, "orvalis_v", "=ORVALIS.V(B#;C#)")
    finally:
        office.stop()
        shutil.rmtree(work, ignore_errors=True)


main()
