# SPDX-License-Identifier: MIT
# ORVALIS.V on 10^5 rows of a sheet, in one headless LibreOffice, beside
# Calc's own formula for the same arithmetic, =B*3600/(C*4186), and beside
# LibreOffice's Analysis add-in, =EFFECT_ADD(B/1000;C): C++ that Calc calls
# through the same per-cell add-in path. Each column is one formula filled
# down, as a user drags it, except the array form: one array formula over
# the column. Times are of a whole recalculation (calculateAll), median of
# five; the filled-down columns also once the sheet is saved as .ods and
# opened again, as a user's sheet opens.
# Prints "name value" lines.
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

# name, formula ("#" the row's number), filled down (or one array formula)
COLUMNS = (
    ("calc_formula", "=B#*3600/(C#*4186)", True),
    ("effect_add", "=EFFECT_ADD(B#/1000;C#)", True),
    ("orvalis_v", "=ORVALIS.V(B#;C#)", True),
    ("orvalis_v_text", "=ORVALIS.V(B#;C#;1)", True),
    ("orvalis_v_array", "=ORVALIS.V(B1:B%d;C1:C%d)" % (ROWS, ROWS), False),
)


def recalculation_ms(document, name, when):
    times = []
    for _ in range(5):
        start = time.perf_counter()
        document.calculateAll()
        times.append((time.perf_counter() - start) * 1000)
    print("# %s, %s: %s" % (name, when, " ".join("%.0f" % t for t in times)), file=sys.stderr)
    return statistics.median(times)


def measure(office, work, name, formula, filled):
    """Prints NAME_filled_ms, and for a filled column NAME_opened_ms."""
    document = office.load("private:factory/scalc")
    sheet = document.Sheets.getByIndex(0)
    # Everyday figures: powers of 1 to 1000 kW over differences of 5 to 25 K.
    sheet.getCellRangeByPosition(1, 0, 2, ROWS - 1).setDataArray(
        tuple((1.0 + (row * 7919) % 1000 + (row % 100) / 100, 5.0 + row % 21) for row in range(ROWS)))
    column = sheet.getCellRangeByPosition(3, 0, 3, ROWS - 1)
    if filled:
        # The first row's formula filled down: setting 10^5 formulas one by
        # one takes Calc minutes.
        sheet.getCellByPosition(3, 0).setFormula(formula.replace("#", "1"))
        column.fillAuto(TO_BOTTOM, 1)
    else:
        column.setArrayFormula(formula)
    if sheet.getCellByPosition(3, ROWS - 1).getError() != 0:
        raise SystemExit("FAIL: %s gives error %d in the last row" %
                         (formula, sheet.getCellByPosition(3, ROWS - 1).getError()))
    print("%s_filled_ms %.0f" % (name, recalculation_ms(document, name, "filled")))
    if filled:
        saved = uno.systemPathToFileUrl(os.path.join(work, name + ".ods"))
        document.storeToURL(saved, (calc_test.prop("FilterName", "calc8"),))
        document.close(True)
        document = office.load(saved)
        print("%s_opened_ms %.0f" % (name, recalculation_ms(document, name, "opened")))
    document.close(True)


def main():
    work = tempfile.mkdtemp(prefix="orvalis-calc-bench-")
    office = calc_test.Office(os.path.join(work, "profile"))
    try:
        office.start()
        office.install(sys.argv[1])
        office.stop()
        office.start()
        for name, formula, filled in COLUMNS:
            measure(office, work, name, formula, filled)
    finally:
        office.stop()
        shutil.rmtree(work, ignore_errors=True)


main()
