# SPDX-License-Identifier: MIT
# ORVALIS.V on 10^5 rows of a sheet beside Calc's own formula for the same
# arithmetic, =B*3600/(C*4186), in one headless LibreOffice: the time of a
# whole recalculation of each column (median of five). Prints "name value".
#   /usr/bin/python3 bench/calc_bench.py OXT    (ORVALIS_CALC_ROWS: other than 10^5 rows)
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "calc"))
import calc_test  # noqa: E402  (the headless office of the tests)
from com.sun.star.sheet.FillDirection import TO_BOTTOM  # noqa: E402

ROWS = int(os.environ.get("ORVALIS_CALC_ROWS", "100000"))


def recalculation_ms(document, sheet, formula):
    """Fills column D with the formula on every row ("#" the row's number),
    then times five whole recalculations."""
    # The first row's formula filled down, as a user drags it: setting 10^5
    # formulas one by one takes Calc minutes.
    sheet.getCellByPosition(3, 0).setFormula(formula.replace("#", "1"))
    column = sheet.getCellRangeByPosition(3, 0, 3, ROWS - 1)
    column.fillAuto(TO_BOTTOM, 1)
    times = []
    for _ in range(5):
        start = time.perf_counter()
        document.calculateAll()
        times.append((time.perf_counter() - start) * 1000)
    print("# %s: %s" % (formula, " ".join("%.0f" % t for t in times)), file=sys.stderr)
    column.clearContents(0xFFFF)
    return statistics.median(times)


def main():
    work = tempfile.mkdtemp(prefix="orvalis-calc-bench-")
    office = calc_test.Office(os.path.join(work, "profile"))
    try:
        office.start()
        office.install(sys.argv[1])
        office.stop()
        office.start()
        document = office.load("private:factory/scalc")
        sheet = document.Sheets.getByIndex(0)
        # Everyday figures: powers of 1 to 1000 kW over differences of 5 to 25 K.
        sheet.getCellRangeByPosition(1, 0, 2, ROWS - 1).setDataArray(
            tuple((1.0 + (row * 7919) % 1000 + (row % 100) / 100, 5.0 + row % 21) for row in range(ROWS)))
        print("calc_formula_ms %.0f" % recalculation_ms(document, sheet, "=B#*3600/(C#*4186)"))
        print("orvalis_v_ms %.0f" % recalculation_ms(document, sheet, "=ORVALIS.V(B#;C#)"))
        document.close(True)
    finally:
        office.stop()
        shutil.rmtree(work, ignore_errors=True)


main()
