# SPDX-License-Identifier: MIT
# The Calc extension, headless: installed into a throwaway profile with the
# Czech locale setting, a sheet filled with batch lines (the known
# conversions of tests/data and generated lines) as text cells and, where
# both texts are numbers, as number cells too; ORVALIS.V, ORVALIS.Q and
# ORVALIS.DT as numbers and as the window's text, compared with orvalis-cli
# on the same texts: the number nearest to its result, or Calc's error value
# for its message, and its text. The same lines again over whole ranges, one
# array formula a function and form, and with a single value beside a
# range; ranges of two shapes as Calc's own operators take them. Then the
# sheet saved as .ods, loaded again and computed again. The Function
# Wizard's texts, in Czech and in English, and which arguments it requires.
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
import zipfile

import uno
import unohelper
from com.sun.star.beans import PropertyValue
from com.sun.star.task import XInteractionHandler
from com.sun.star.ucb import XCommandEnvironment

# Calc's error codes, as cell.getError() gives them.
NOT_AVAILABLE = 32767  # #N/A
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

    def start(self, address_space=None):
        """With `address_space`, the office may map no more bytes than that
        (prlimit --as), and its allocations fail beyond them."""
        pipe = "orvalis_calc_test_%d" % os.getpid()
        limit = ["prlimit", "--as=%d" % address_space, "--"] if address_space else []
        self.process = subprocess.Popen(
            limit + ["soffice", "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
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

    def mapped_bytes(self):
        """How much of its address space soffice.bin has mapped now."""
        profile = uno.systemPathToFileUrl(self.profile).encode()
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as file:
                    command = file.read()
                if b"soffice.bin" not in command or profile not in command:
                    continue
                with open("/proc/%s/status" % pid) as file:
                    for line in file:
                        if line.startswith("VmSize:"):
                            return int(line.split()[1]) * 1024
            except OSError:
                continue
        raise SystemExit("FAIL: no soffice.bin of the test's profile")

    def alive(self):
        """Whether the office still answers and computes."""
        if self.process.poll() is not None:
            return False
        try:
            document = self.load("private:factory/scalc")
            cell = document.Sheets.getByIndex(0).getCellByPosition(0, 0)
            cell.setFormula("=ORVALIS.V(100;20)")
            document.calculateAll()
            value = cell.getValue()
            document.close(True)
            # 100 · 3600 / (20 · 4186) = 4.3000477783086...
            return value == 4.30004777830865
        except Exception:
            return False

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
    # Below the least normal double a double has fewer bits the smaller it
    # is, and would show other digits than the result's.
    if math.isinf(number) or (nonzero and abs(number) < sys.float_info.min):
        return None, ILLEGAL_FP_OPERATION
    return number, 0


# --- The Function Wizard ---------------------------------------------------------

# Calc's category of add-in functions, as FunctionDescriptions numbers it.
ADD_IN_CATEGORY = 11
# What the Function Wizard shows of ORVALIS.V where LibreOffice runs in
# Czech and otherwise: the description, then each argument's name,
# description, and whether it is optional. The two quantities are required.
WIZARD_TEXTS = {
    "cs": ("Objemový průtok V [m3/hod] z tepelného výkonu Q [kW] a teplotního spádu dT [K], "
           "se stejnými číslicemi jako program Orvalis: v 80bitové aritmetice, do poslední "
           "číslice. Pro sloupec vyplňte dolů =ORVALIS.V(A2;B2), nebo zadejte jeden maticový "
           "vzorec přes sloupec.",
           [("Q", "Tepelný výkon v kW: číslo, text nebo oblast buněk", False),
            ("dT", "Teplotní spád v K: číslo, text nebo oblast buněk", False),
            ("jako_text", "PRAVDA: místo čísla text, který ukáže program Orvalis: výsledek, "
                          "nebo chybové hlášení", True)]),
    "en-US": ("Volume flow V [m3/h] from heat power Q [kW] and temperature difference dT [K], "
              "with the same digits as the Orvalis program: in 80-bit arithmetic, to the last "
              "digit. For a column, fill =ORVALIS.V(A2;B2) down, or enter one array formula over "
              "the column.",
              [("Q", "Heat power in kW: a number, a text or a range of cells", False),
               ("dT", "Temperature difference in K: a number, a text or a range of cells", False),
               ("as_text", "TRUE: instead of a number, the text the Orvalis program shows: the "
                           "result or the error's message", True)]),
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
    shown = (v["Description"], [(a.Name, a.Description, a.IsOptional) for a in v["Arguments"]])
    if shown != (WIZARD_TEXTS[language][0], WIZARD_TEXTS[language][1]):
        fail("in %s the Function Wizard shows ORVALIS.V as %r" % (language, shown))


# --- The Extension Manager ----------------------------------------------------------

DESCRIPTIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "calc",
                            "description")


def check_extension_manager(office, language, repository):
    """The extension as the Extension Manager lists it: its description in
    the language LibreOffice runs in, and its icon."""
    manager = office.context.getValueByName("/singletons/com.sun.star.deployment.ExtensionManager")
    found = [package for package in manager.getDeployedExtensions(repository, None, None)
             if package.getIdentifier().Value == "cz.orvalis.calc"]
    if len(found) != 1:
        fail("the Extension Manager lists %d Orvalis extensions in %s" % (len(found), repository))
        return
    with open(os.path.join(DESCRIPTIONS, language.split("-")[0] + ".txt"), encoding="utf-8") as file:
        expected = file.read().strip()
    if found[0].getDescription().strip() != expected:
        fail("in %s the Extension Manager describes it as %r" % (language, found[0].getDescription()))
    if found[0].getIcon(False) is None:
        fail("the Extension Manager shows no icon")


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


# The same rows on a sheet of their own, grouped by function: for each
# function one block of rows, over which D holds one array formula of the
# numbers, E one of the texts, and F one of the texts with the single text
# "20" beside the block's first range.
BESIDE = "20"


def fill_ranges(sheet, rows):
    """Returns the rows in the order the sheet holds them."""
    ordered = sorted(rows, key=lambda row: list(FUNCTION_OF).index(row[0]))
    sheet.getCellRangeByPosition(0, 0, 2, len(ordered) - 1).setDataArray(
        tuple(tuple(row) for row in ordered))
    start = 0
    while start < len(ordered):
        op = ordered[start][0]
        end = start
        while end + 1 < len(ordered) and ordered[end + 1][0] == op:
            end += 1
        first, second = "B%d:B%d" % (start + 1, end + 1), "C%d:C%d" % (start + 1, end + 1)
        for column, arguments in ((3, "%s;%s" % (first, second)), (4, "%s;%s;1" % (first, second)),
                                  (5, '%s;"%s";1' % (first, BESIDE))):
            sheet.getCellRangeByPosition(column, start, column, end).setArrayFormula(
                "=%s(%s)" % (FUNCTION_OF[op], arguments))
        start = end + 1
    return ordered


def check_beside(sheet, rows, expected, where):
    for row, ((op, first, _), (result, message)) in enumerate(zip(rows, expected)):
        shown = sheet.getCellByPosition(5, row).getString()
        if shown != (message or result):
            fail("%s: %s(%r; %r; 1) over a range gives %r, not %r"
                 % (where, FUNCTION_OF[op], first, BESIDE, shown, message or result))


# The values the shapes are tried on, A1:C4, and the arguments: single
# values (a number, a cell), ranges (a column, a row, 2 x 2, two columns).
SHAPE_VALUES = ((100.0, 20.0, 20.0), (10.0, 10.0, 10.0), (1.0, 5.0, 5.0), (7.0, 3.0, 3.0))
SINGLES = ("100", "B3")
RANGES = ("C1:C4", "A1:B1", "A1:B2", "A1:B4")


def shape_cases():
    """Every pairing of a single value with a range, in both orders, and two
    columns beside one, each with and without the third argument; ranges of
    two shapes. ORVALIS.V's arguments, and whether it gives the text."""
    pairs = [(single, extent) for single in SINGLES for extent in RANGES]
    pairs += [(extent, single) for single, extent in pairs]
    pairs += [("A1:B4", "C1:C4"), ("C1:C4", "A1:B4"), ("A1:A4", "B1:B2"), ("A1:B2", "A1:B2"),
              ("A1:A4", "B1:B4"), ("A1:B1", "C1:C4")]
    return [(first, second, as_text) for first, second in pairs for as_text in (False, True)]


def argument_value(argument, row, column):
    """The value an argument gives a result's element: a number as it is, a
    cell its value, a range the cell of the element's row and column, an
    extent of 1 repeated."""
    if argument[0].isdigit():
        return float(argument)
    cells = argument.split(":")
    first_column, first_row = ord(cells[0][0]) - ord("A"), int(cells[0][1:]) - 1
    last_column, last_row = ((ord(cells[1][0]) - ord("A"), int(cells[1][1:]) - 1)
                             if len(cells) == 2 else (first_column, first_row))
    r = first_row + (0 if last_row == first_row else row)
    c = first_column + (0 if last_column == first_column else column)
    return SHAPE_VALUES[r][c]


def check_shapes(office, cli):
    """Each pairing of shapes as an array formula over 4 x 2 cells beside
    Calc's own formula over the same ranges: where Calc's own has an element,
    ours is what the function gives for that element's two values alone (as
    orvalis-cli computes them), a number or the text; where Calc's own shows
    #N/A beyond its result, so does ours."""
    document = office.load("private:factory/scalc")
    sheet = document.Sheets.getByIndex(0)
    sheet.getCellRangeByName("A1:C4").setDataArray(SHAPE_VALUES)
    cases = shape_cases()
    for k, (first, second, as_text) in enumerate(cases):
        top = 6 + 5 * k
        ours = sheet.getCellRangeByPosition(0, top, 1, top + 3)
        ours.setArrayFormula("=ORVALIS.V(%s;%s%s)" % (first, second, ";1" if as_text else ""))
        calcs = sheet.getCellRangeByPosition(3, top, 4, top + 3)
        calcs.setArrayFormula("=%s*3600/(%s*4186)" % (first, second))
    document.calculateAll()
    for k, (first, second, as_text) in enumerate(cases):
        top = 6 + 5 * k
        name = "{=ORVALIS.V(%s;%s%s)}" % (first, second, ";1" if as_text else "")
        for row in range(4):
            for column in range(2):
                cell = sheet.getCellByPosition(column, top + row)
                calc = sheet.getCellByPosition(column + 3, top + row)
                where = "%s, row %d column %d" % (name, row + 1, column + 1)
                if calc.getError() == NOT_AVAILABLE:
                    if cell.getError() != NOT_AVAILABLE:
                        fail("%s: %r where Calc's own formula has no element" % (where, cell.getString()))
                    continue
                if calc.getError() != 0:
                    fail("%s: Calc's own formula gives error %d" % (where, calc.getError()))
                    continue
                pair = (argument_value(first, row, column), argument_value(second, row, column))
                (result, message), = orvalis_cli(cli, cli_lines([("v", *pair)]))
                if as_text:
                    if cell.getString() != (message or result):
                        fail("%s gives %r, not %r for %r" % (where, cell.getString(), result, pair))
                    continue
                value, error = expected_number(result, message)
                if cell.getError() != error or (error == 0 and cell.getValue() != value):
                    fail("%s gives %r (error %d), not %r for %r"
                         % (where, cell.getValue(), cell.getError(), value, pair))
    # With C1:C4 = 20, 10, 5, 3 beside 100: four results, each its row's.
    texts = [sheet.getCellByPosition(0, 6 + 5 * cases.index(("100", "C1:C4", True)) + row).getString()
             for row in range(4)]
    if len(set(texts)) != 4:
        fail("{=ORVALIS.V(100;C1:C4;1)} gives %r, not four results" % texts)
    document.close(True)


def extension_types(oxt, work):
    """The file of the extension's own types, XOrvalis.rdb."""
    if oxt == "--bundled":
        return "/usr/lib/libreoffice/share/extensions/orvalis/XOrvalis.rdb"
    with zipfile.ZipFile(oxt) as extension:
        return extension.extract("XOrvalis.rdb", work)


def column_name(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


def area(column, row, rows, columns):
    return "%s%d:%s%d" % (column_name(column), row + 1, column_name(column + columns - 1), row + rows)


def check_shape_table(office):
    """The table of shapes design's and the Excel add-in's tests run
    (tests/data/sheet_shapes.tsv): Calc's own operator over the same ranges
    has its elements exactly where the table's Calc column says, #N/A
    beyond, and ORVALIS.V has its elements there too."""
    table = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sheet_shapes.tsv")
    with open(table, encoding="utf-8") as file:
        cases = [line.rstrip("\n").split("\t") for line in file if line.strip() and not line.startswith("#")]
    extents = lambda field: tuple(int(x) for x in field.split("x"))
    document = office.load("private:factory/scalc")
    sheet = document.Sheets.getByIndex(0)
    placed = []
    for k, (first, second, calc, excel, _) in enumerate(cases):
        top = 6 * k
        (ar, ac), (br, bc) = extents(first), extents(second)
        rows, columns = extents(excel)
        sheet.getCellRangeByName(area(0, top, ar, ac)).setDataArray(
            tuple(tuple(float(10 * (r + 1) + c + 1) for c in range(ac)) for r in range(ar)))
        sheet.getCellRangeByName(area(5, top, br, bc)).setDataArray(
            tuple(tuple(float(100 * (r + 1) + c + 1) for c in range(bc)) for r in range(br)))
        arguments = (area(0, top, ar, ac), area(5, top, br, bc))
        sheet.getCellRangeByName(area(10, top, rows, columns)).setArrayFormula(
            "=ORVALIS.V(%s;%s)" % arguments)
        sheet.getCellRangeByName(area(15, top, rows, columns)).setArrayFormula(
            "=%s*3600/(%s*4186)" % arguments)
        placed.append((top, rows, columns, extents(calc), first, second))
    document.calculateAll()
    for top, rows, columns, (calc_rows, calc_columns), first, second in placed:
        for r in range(rows):
            for c in range(columns):
                inside = r < calc_rows and c < calc_columns
                for column, who in ((10, "ORVALIS.V"), (15, "Calc's own operator")):
                    error = sheet.getCellByPosition(column + c, top + r).getError()
                    if (error == 0) != inside or (not inside and error != NOT_AVAILABLE):
                        fail("%s over %s and %s: row %d column %d gives error %d, where Calc's "
                             "shape is %dx%d" % (who, first, second, r + 1, c + 1, error,
                                                 calc_rows, calc_columns))
    document.close(True)


def check_function_access(office, cli, types):
    """A script outside LibreOffice computes through its FunctionAccess, as
    calc/README.md shows: numbers, a text with the locale setting's mark,
    and the text form."""
    access = office.service("com.sun.star.sheet.FunctionAccess")
    calls = ((("v", "100", "20"), (100.0, 20.0)), (("q", "2,5", "20"), ("2,5", 20.0)))
    for (op, first, second), arguments in calls:
        (result, message), = orvalis_cli(cli, [(op, first, second)])
        value, _ = expected_number(result, message)
        got = access.callFunction(FUNCTION_OF[op], arguments)
        if got != value:
            fail("FunctionAccess's %s%r gives %r, not %r" % (FUNCTION_OF[op], arguments, got, value))
        # FunctionAccess takes a number of its caller's, not a boolean: True
        # reaches a function as 0.
        text = access.callFunction(FUNCTION_OF[op], arguments + (1,))
        if text != result:
            fail("FunctionAccess's %s%r as text gives %r, not %r"
                 % (FUNCTION_OF[op], arguments, text, result))
    # The functions' own object, created by its service's name, once the
    # script's own type manager knows the extension's types.
    uno.getComponentContext().getValueByName(
        "/singletons/com.sun.star.reflection.theTypeDescriptionManager").insert(
            uno.systemPathToFileUrl(os.path.abspath(types)))
    functions = office.service("cz.orvalis.calc.Functions")
    (result, message), = orvalis_cli(cli, [("v", "100", "20")])
    got = functions.v(((100.0,),), ((20.0,),), None)
    if got != expected_number(result, message)[0]:
        fail("cz.orvalis.calc.Functions' v(100; 20) gives %r" % got)


# --- As a hostile user would ---------------------------------------------------------

# What Calc's own =SUMPRODUCT gives for a matrix larger than it allows, as
# the office gives it: Err:538.
MATRIX_SIZE = 538
HUGE = 10 ** 7


def check_hostile(office, cli):
    """A text of 10^7 characters quoted by every row's message, ranges whose
    cross product Calc would refuse, and results no double holds the digits
    of; the office, limited to 4 GiB of address space, lives on."""
    document = office.load("private:factory/scalc")
    sheet = document.Sheets.getByIndex(0)
    huge = ("Orvalis " * (HUGE // 8 + 1))[:HUGE]
    sheet.getCellByPosition(0, 0).setString(huge)
    sheet.getCellRangeByName("B1:B1000").setDataArray(tuple((5.0,) for _ in range(1000)))
    sheet.getCellRangeByName("C1:C1000").setArrayFormula("=ORVALIS.V(A1;B1:B1000;1)")
    sheet.getCellRangeByName("D1:D1000").setArrayFormula("=ORVALIS.V(A1;B1:B1000)")
    document.calculateAll()
    # The message as the error box shows it: its first 100 UTF-16 units,
    # " … " and its last 50, of "'" + the text + "' is not a valid floating
    # point value.".
    shown = "'" + huge[:99] + " \u2026 " + huge[-12:] + "' is not a valid floating point value."
    for row in (0, 999):
        text = sheet.getCellByPosition(2, row).getString()
        if text != shown:
            fail("a text of 10^7 characters beside a column shows %r in row %d"
                 % (text[:200], row + 1))
        if sheet.getCellByPosition(3, row).getError() != NO_VALUE:
            fail("a text of 10^7 characters beside a column gives error %d in row %d"
                 % (sheet.getCellByPosition(3, row).getError(), row + 1))
    sheet.getCellRangeByName("A1:D1000").clearContents(1023)

    # A column of 10^5 crossed with a row of 16,384, and whole columns with
    # whole rows, in a plain cell: refused at once as Calc refuses its own.
    sheet.getCellRangeByName("A2:A100001").setDataArray(tuple((100.0,) for _ in range(100000)))
    sheet.getCellRangeByName("B1:XFD1").setDataArray((tuple(20.0 for _ in range(16383)),))
    formulas = ("=SUMPRODUCT(A2:A100001*B1:XFD1)", "=ORVALIS.V(A2:A100001;B1:XFD1)",
                "=ORVALIS.V(A2:A100001;B1:XFD1;1)", "=ORVALIS.V(A:A;1:1)", "=ORVALIS.DT(A:A;1:1;1)")
    # Outside column A and row 1: a range that holds an error is Err:504.
    cells = [sheet.getCellByPosition(2, 2 + k) for k in range(len(formulas))]
    for cell, formula in zip(cells, formulas):
        cell.setFormula(formula)
    document.calculateAll()
    for cell, formula in zip(cells, formulas):
        if cell.getError() != MATRIX_SIZE:
            fail("%s gives error %d, not Calc's own for a matrix too large, %d"
                 % (formula, cell.getError(), MATRIX_SIZE))
    document.close(True)

    # Results below the least normal double, whose digits no double holds:
    # #NUM!, with the window's text in the text form.
    document = office.load("private:factory/scalc")
    sheet = document.Sheets.getByIndex(0)
    small = (("dt", "5", "1E310"), ("q", "1E-320", "1"), ("v", "1E-320", "1"))
    expected = orvalis_cli(cli, small)
    for row, (op, first, second) in enumerate(small):
        arguments = '"%s";"%s"' % (first, second)
        sheet.getCellByPosition(0, row).setFormula("=%s(%s)" % (FUNCTION_OF[op], arguments))
        sheet.getCellByPosition(1, row).setFormula("=%s(%s;1)" % (FUNCTION_OF[op], arguments))
    document.calculateAll()
    for row, ((op, first, second), (result, message)) in enumerate(zip(small, expected)):
        name = "%s(%s; %s)" % (FUNCTION_OF[op], first, second)
        value, error = expected_number(result, message)
        if error != ILLEGAL_FP_OPERATION or sheet.getCellByPosition(0, row).getError() != error:
            fail("%s gives error %d and value %r, not #NUM! for %s"
                 % (name, sheet.getCellByPosition(0, row).getError(),
                    sheet.getCellByPosition(0, row).getValue(), result))
        if sheet.getCellByPosition(1, row).getString() != result:
            fail("%s as text gives %r, not %r" % (name, sheet.getCellByPosition(1, row).getString(),
                                                  result))
    document.close(True)
    if not office.alive():
        fail("the office no longer computes after the hostile sheets")


# Results of 89,000 x 1,000 doubles (712 MB, within Calc's limit for a
# matrix) and of 89,000 x 200 texts (over 1 GB), where the office may map
# only this many bytes beyond what it has.
HEADROOM = 400 * 2 ** 20


def check_out_of_memory(office):
    """An allocation of the component that fails: the element's #NUM!, what
    was made given back, and the office computing on."""
    document = office.load("private:factory/scalc")
    sheet = document.Sheets.getByIndex(0)
    sheet.getCellRangeByName("A1:A89000").setDataArray(tuple((100.0,) for _ in range(89000)))
    sheet.getCellRangeByName("B1:ALM1").setDataArray((tuple(20.0 for _ in range(1000)),))
    # The doubles, whose rows are made first; then 17.8 million texts,
    # within what 1 GiB of strings holds, whose strings run out of memory
    # one by one.
    for formula in ("=ORVALIS.V(A1:A89000;B1:ALM1)", "=ORVALIS.V(A1:A89000;B1:GS1;1)"):
        cell = sheet.getCellByPosition(2, 1)
        cell.setFormula(formula)
        try:
            document.calculateAll()
        except Exception as error:
            raise SystemExit("FAIL: the office died computing %s: %s" % (formula, error))
        if cell.getError() != ILLEGAL_FP_OPERATION:
            fail("%s, which the office has no memory for, gives error %d and %r, not #NUM!"
                 % (formula, cell.getError(), cell.getString()[:100]))
        cell.setString("")
    document.close(True)
    if not office.alive():
        fail("the office no longer computes after its memory ran out")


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
        check_extension_manager(office, "cs", "bundled" if oxt == "--bundled" else "user")
        document = office.load("private:factory/scalc")
        sheet = document.Sheets.getByIndex(0)
        fill(sheet, rows)
        document.calculateAll()
        check(sheet, rows, expected, "new sheet")
        ranges = document.Sheets.getByIndex(0)
        document.Sheets.insertNewByName("ranges", 1)
        ranges = document.Sheets.getByName("ranges")
        ordered = fill_ranges(ranges, rows)
        document.calculateAll()
        check(ranges, ordered, orvalis_cli(cli, cli_lines(ordered)), "new sheet, ranges")
        check_beside(ranges, ordered, orvalis_cli(cli, cli_lines(
            [(op, first, BESIDE) for op, first, _ in ordered])), "new sheet")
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
        ranges = document.Sheets.getByName("ranges")
        loaded = [tuple(row) for row in
                  ranges.getCellRangeByPosition(0, 0, 2, len(rows) - 1).getDataArray()]
        check(ranges, loaded, orvalis_cli(cli, cli_lines(loaded)), "saved and loaded, ranges")
        document.close(True)
        check_shapes(office, cli)
        check_shape_table(office)
        check_function_access(office, cli, extension_types(oxt, work))
        office.stop()
        office.start(address_space=4 * 2 ** 30)
        check_hostile(office, cli)
        office.stop()
        office.start()
        office.alive()
        mapped = office.mapped_bytes()
        office.stop()
        office.start(address_space=mapped + HEADROOM)
        check_out_of_memory(office)
        office.stop()
        office.start()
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
        check_extension_manager(office, "en-US", "bundled" if oxt == "--bundled" else "user")
    finally:
        office.stop()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d of %d cells wrong" % (len(failures), 2 * len(rows)), file=sys.stderr)
        return 1
    print("Calc extension (%s): %d lines as text and %d as numbers, each as a number and as text, "
          "cell by cell and over ranges, as orvalis-cli gives them, in a new sheet and in one saved "
          "as .ods and loaded again (%d rows hold other values after loading); ranges of two shapes "
          "as Calc's own operators; the Function Wizard's texts in Czech and English"
          % ("bundled" if oxt == "--bundled" else os.path.basename(oxt), len(text_rows),
             len(number_rows), changed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
