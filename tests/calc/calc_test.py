# SPDX-License-Identifier: MIT
# The Calc extension, headless: installed into a throwaway profile with the
# Czech locale setting, a sheet filled with batch lines (the known
# conversions of tests/data and generated lines) as text cells and, where
# both texts are numbers, as number cells too; ORVALIS.V, ORVALIS.Q and
# ORVALIS.DT as numbers and as the window's text, compared with orvalis-cli
# on the same texts: the number nearest to its result, or Calc's error value
# for its message, and its text. Then the sheet saved as .ods, loaded again
# and computed again. The Function Wizard's texts, in Czech and in English.
# With --bundled in place of the .oxt, the extension that the Debian package
# installed for every user is computed.
#   /usr/bin/python3 tests/calc/calc_test.py OXT|--bundled ORVALIS_CLI LINES_FILE KNOWN_FILE
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

import uno
import unohelper
from com.sun.star.beans import PropertyValue
from com.sun.star.task import XInteractionHandler
from com.sun.star.ucb import XCommandEnvironment

# Calc's error codes, as cell.getError() gives them.
NO_VALUE = 519  # #VALUE!
ILLEGAL_FP_OPERATION = 503  # #NUM!
DIVISION_BY_ZERO = 532  # #DIV/0!
# What the error box says, and the error value each kind gives.
ERROR_OF_MESSAGE = {
    "Floating point division by zero.": DIVISION_BY_ZERO,
    "Invalid floating point operation.": ILLEGAL_FP_OPERATION,
    "Floating point overflow.": ILLEGAL_FP_OPERATION,
}
FUNCTION_OF = {"v": "ORVALIS.V", "q": "ORVALIS.Q", "dt": "ORVALIS.DT"}

failures = []


def fail(what):
    failures.append(what)
    if len(failures) <= 20:
        print("FAIL:", what, file=sys.stderr)


def prop(name, value):
    result = PropertyValue()
    result.Name = name
    result.Value = value
    return result


# --- The office -------------------------------------------------------------------


class Approve(unohelper.Base, XInteractionHandler):
    """Says yes to whatever the extension manager asks."""

    def handle(self, request):
        approve = uno.getTypeByName("com.sun.star.task.XInteractionApprove")
        for continuation in request.getContinuations():
            if continuation.queryInterface(approve) is not None:
                continuation.select()
                return


class CommandEnvironment(unohelper.Base, XCommandEnvironment):
    def getInteractionHandler(self):
        return Approve()

    def getProgressHandler(self):
        return None


class Office:
    """soffice --headless on a profile of its own, reached through a pipe."""

    def __init__(self, profile):
        self.profile = profile
        self.process = None
        self.context = None

    def start(self):
        pipe = "orvalis_calc_test_%d" % os.getpid()
        self.process = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
             "-env:UserInstallation=" + uno.systemPathToFileUrl(self.profile),
             "--accept=pipe,name=%s;urp;" % pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.time() + 120
        while True:
            try:
                self.context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                return
            except Exception:
                if time.time() > deadline or self.process.poll() is not None:
                    raise SystemExit("FAIL: soffice did not start")
                time.sleep(0.2)

    def service(self, name):
        return self.context.ServiceManager.createInstanceWithContext(name, self.context)

    def stop(self):
        try:
            self.service("com.sun.star.frame.Desktop").terminate()
        except Exception:
            pass
        try:
            self.process.wait(60)
        except subprocess.TimeoutExpired:
            self.process.kill()

    def install(self, oxt):
        manager = self.context.getValueByName("/singletons/com.sun.star.deployment.ExtensionManager")
        manager.addExtension(uno.systemPathToFileUrl(os.path.abspath(oxt)), (), "user", None,
                             CommandEnvironment())

    def configure(self, node, name, value):
        provider = self.service("com.sun.star.configuration.ConfigurationProvider")
        access = provider.createInstanceWithArguments(
            "com.sun.star.configuration.ConfigurationUpdateAccess", (prop("nodepath", node),))
        access.setPropertyValue(name, value)
        access.commitChanges()

    def set_locale_setting(self, tag):
        self.configure("/org.openoffice.Setup/L10N", "ooSetupSystemLocale", tag)

    def set_ui_language(self, tag):
        """Takes effect when the office starts again."""
        self.configure("/org.openoffice.Office.Linguistic/General", "UILocale", tag)

    def load(self, url):
        desktop = self.service("com.sun.star.frame.Desktop")
        return desktop.loadComponentFromURL(url, "_blank", 0, (prop("Hidden", True),))


# --- The cases --------------------------------------------------------------------


def read_lines(path):
    lines = []
    with open(path, encoding="utf-8") as file:
        for line in file:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 3 and fields[0] in FUNCTION_OF:
                lines.append(fields)
    return lines


def known_lines(path):
    """The known conversions as batch lines."""
    lines = []
    with open(path, encoding="utf-8") as file:
        for line in file:
            fields = line.rstrip("\n").split("\t")
            if not line.startswith("#") and len(fields) == 6:
                lines.append(fields[1:4])
    return lines


def as_number(text):
    """The double a text with "," means, or None when it is no plain number
    that a user would type into a number cell."""
    if not text or text.strip() != text or "." in text:
        return None
    try:
        number = float(text.replace(",", "."))
    except ValueError:
        return None
    return number if math.isfinite(number) else None


def number_text(number):
    """The shortest text that gives back the double, with ",": how the
    extension reads a number cell (Python's repr is the shortest)."""
    text = repr(number)
    if text.endswith(".0"):
        text = text[:-2]
    return text.replace(".", ",")


def cli_lines(rows):
    """The texts the extension reads from each row's cells. An empty text
    makes an empty cell, which Calc hands to an add-in as the number 0, as to
    its own functions: it cannot be told from a 0."""
    def text(value):
        return number_text(value) if isinstance(value, float) else value or "0"
    return [[op, text(first), text(second)] for op, first, second in rows]


def orvalis_cli(cli, lines):
    """orvalis-cli's result and message for each line."""
    given = "".join("\t".join(line) + "\n" for line in lines)
    run = subprocess.run([cli, "--decimal-mark", ",", "--batch"], input=given.encode("utf-8"),
                         capture_output=True, check=False)
    outputs = run.stdout.decode("utf-8").split("\n")[:-1]
    if len(outputs) != len(lines):
        raise SystemExit("FAIL: orvalis-cli gave %d lines for %d" % (len(outputs), len(lines)))
    return [tuple(output.split("\t")[3:5]) for output in outputs]


def expected_number(result, message):
    """(value, error code) that a number cell should show."""
    if message:
        return None, ERROR_OF_MESSAGE.get(message, NO_VALUE)
    number = float(result.replace(",", "."))
    nonzero = any(digit in "123456789" for digit in result.split("E")[0])
    if math.isinf(number) or (number == 0 and nonzero):
        return None, ILLEGAL_FP_OPERATION
    return number, 0


# --- The Function Wizard ---------------------------------------------------------

# Calc's category of add-in functions, as FunctionDescriptions numbers it.
ADD_IN_CATEGORY = 11
# What the Function Wizard shows of ORVALIS.V where LibreOffice runs in
# Czech and otherwise: the description, then each argument's name and
# description.
WIZARD_TEXTS = {
    "cs": ("Objemový průtok V [m3/hod] z tepelného výkonu Q [kW] a teplotního spádu dT [K], "
           "s číslicemi okna Orvalis.",
           [("Q", "Tepelný výkon v kW: číslo nebo text"),
            ("dT", "Teplotní spád v K: číslo nebo text"),
            ("jako_text", "PRAVDA: místo čísla text okna Orvalis, výsledek nebo chybové hlášení")]),
    "en-US": ("Volume flow V [m3/h] from heat power Q [kW] and temperature difference dT [K], "
              "with the Orvalis window's digits.",
              [("Q", "Heat power in kW: a number or a text"),
               ("dT", "Temperature difference in K: a number or a text"),
               ("as_text", "TRUE: the Orvalis window's text instead of a number, the result or "
                           "the error's message")]),
}


def check_wizard(office, language):
    descriptions = office.service("com.sun.star.sheet.FunctionDescriptions")
    found = {}
    for index in range(descriptions.getCount()):
        fields = {field.Name: field.Value for field in descriptions.getByIndex(index)}
        if fields["Name"].startswith("ORVALIS."):
            found[fields["Name"]] = fields
    if sorted(found) != ["ORVALIS.DT", "ORVALIS.Q", "ORVALIS.V"]:
        fail("the Function Wizard lists %s" % sorted(found))
        return
    for name, fields in found.items():
        if fields["Category"] != ADD_IN_CATEGORY:
            fail("%s is in category %d, not among the add-ins" % (name, fields["Category"]))
    v = found["ORVALIS.V"]
    shown = (v["Description"], [(a.Name, a.Description) for a in v["Arguments"]])
    if shown != (WIZARD_TEXTS[language][0], WIZARD_TEXTS[language][1]):
        fail("in %s the Function Wizard shows ORVALIS.V as %r" % (language, shown))


# --- The sheet --------------------------------------------------------------------

# Columns: A op, B and C the texts (as text or number cells), D the number,
# E the text.
def fill(sheet, rows):
    """rows: (op, first, second), each text a str (a text cell) or a float
    (a number cell)."""
    last = len(rows) - 1
    sheet.getCellRangeByPosition(0, 0, 2, last).setDataArray(tuple(tuple(row) for row in rows))
    formulas = []
    for row, (op, _, _) in enumerate(rows):
        cells = "B%d;C%d" % (row + 1, row + 1)
        formulas.append(("=%s(%s)" % (FUNCTION_OF[op], cells), "=%s(%s;1)" % (FUNCTION_OF[op], cells)))
    sheet.getCellRangeByPosition(3, 0, 4, last).setFormulaArray(tuple(formulas))


def check(sheet, rows, expected, where):
    for row, ((op, first, second), (result, message)) in enumerate(zip(rows, expected)):
        name = "%s: %s(%r; %r)" % (where, FUNCTION_OF[op], first, second)
        number_cell = sheet.getCellByPosition(3, row)
        text_cell = sheet.getCellByPosition(4, row)
        value, error = expected_number(result, message)
        if number_cell.getError() != error:
            fail("%s gives error %d, not %d" % (name, number_cell.getError(), error))
        elif error == 0 and number_cell.getValue() != value:
            fail("%s gives %r, not %r" % (name, number_cell.getValue(), value))
        if text_cell.getString() != (message or result):
            fail("%s gives the text %r, not %r" % (name, text_cell.getString(), message or result))


def main():
    oxt, cli, lines_file, known_file = sys.argv[1:5]
    changed = 0
    text_rows = known_lines(known_file) + read_lines(lines_file)
    # The same lines in number cells, where both texts are numbers.
    number_rows = []
    for op, first, second in text_rows:
        a, b = as_number(first), as_number(second)
        if a is not None and b is not None:
            number_rows.append((op, a, b))
    rows = [tuple(row) for row in text_rows] + number_rows
    expected = orvalis_cli(cli, cli_lines(rows))

    work = tempfile.mkdtemp(prefix="orvalis-calc-test-")
    office = Office(os.path.join(work, "profile"))
    try:
        office.start()
        if oxt != "--bundled":
            office.install(oxt)
        office.set_locale_setting("cs-CZ")
        office.set_ui_language("cs")
        office.stop()
        office.start()
        check_wizard(office, "cs")
        document = office.load("private:factory/scalc")
        sheet = document.Sheets.getByIndex(0)
        fill(sheet, rows)
        document.calculateAll()
        check(sheet, rows, expected, "new sheet")
        saved = uno.systemPathToFileUrl(os.path.join(work, "sheet.ods"))
        document.storeToURL(saved, (prop("FilterName", "calc8"),))
        document.close(True)
        document = office.load(saved)
        document.calculateAll()
        # What the loaded cells hold: .ods keeps a number cell's value in
        # fewer digits than some doubles need.
        sheet = document.Sheets.getByIndex(0)
        loaded = [tuple(row) for row in
                  sheet.getCellRangeByPosition(0, 0, 2, len(rows) - 1).getDataArray()]
        changed = sum(1 for a, b in zip(rows, loaded) if a != b)
        check(sheet, loaded, orvalis_cli(cli, cli_lines(loaded)), "saved and loaded")
        document.close(True)
        # The locale setting changed while the office runs: texts are read
        # with its mark from then on. 2.5 · 3600 / (20 · 4186) =
        # 0.10750119445771619...
        office.set_locale_setting("en-US")
        document = office.load("private:factory/scalc")
        cell = document.Sheets.getByIndex(0).getCellByPosition(0, 0)
        cell.setFormula('=ORVALIS.V("2.5";"20";1)')
        document.calculateAll()
        if cell.getString() != "0.107501194457716":
            fail("after the locale setting changed to en-US: %r" % cell.getString())
        document.close(True)
        # In English where LibreOffice does not run in Czech.
        office.set_ui_language("en-US")
        office.stop()
        office.start()
        check_wizard(office, "en-US")
    finally:
        office.stop()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d of %d cells wrong" % (len(failures), 2 * len(rows)), file=sys.stderr)
        return 1
    print("Calc extension (%s): %d lines as text and %d as numbers, each as a number and as text, "
          "as orvalis-cli gives them, in a new sheet and in one saved as .ods and loaded again "
          "(%d rows hold other values after loading); the Function Wizard's texts in Czech and English"
          % ("bundled" if oxt == "--bundled" else os.path.basename(oxt), len(text_rows),
             len(number_rows), changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
