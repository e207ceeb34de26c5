# SPDX-License-Identifier: MIT
# ORVALIS.V, ORVALIS.Q and ORVALIS.DT for LibreOffice Calc: the Orvalis
# window's conversions, through the C interface of liborvalis.so or
# orvalis.dll, whichever this platform loads, both carried in the extension.
#
# A text argument is read as the window reads a box, with the decimal mark of
# LibreOffice's locale setting; a number as the shortest decimal text that
# gives back its double; an argument left out as an empty text (Calc hands
# an empty cell over as the number 0, as to its own functions). The result
# is the double nearest to the window's 15 digits, or with a third argument
# TRUE the window's text: the result, or the error's message as its error
# box shows it. A failed conversion gives Calc's nearest error value for its
# kind.
import ctypes
import math
import os
import struct
import sys

import unohelper
from com.sun.star.beans import PropertyValue
from com.sun.star.lang import Locale, XLocalizable, XServiceInfo, XServiceName
from com.sun.star.sheet import XAddIn
from com.sun.star.util import XChangesListener
from cz.orvalis.calc import XOrvalis

IMPLEMENTATION_NAME = "cz.orvalis.calc.Functions"
SERVICE_NAMES = ("com.sun.star.sheet.AddIn", IMPLEMENTATION_NAME)

# The kinds that orvalis.h returns.
OK, CONVERT_ERROR, ZERO_DIVIDE, INVALID_OP, OVERFLOW, NO_MEMORY = range(6)

# Calc's error values, as a function gives them: a NaN whose low 32 bits are
# the error's code (LibreOffice's CreateDoubleError).
NO_VALUE = 519  # #VALUE!
DIVISION_BY_ZERO = 532  # #DIV/0!
ILLEGAL_FP_OPERATION = 503  # #NUM!
ERROR_OF_KIND = {
    CONVERT_ERROR: NO_VALUE,
    ZERO_DIVIDE: DIVISION_BY_ZERO,
    INVALID_OP: ILLEGAL_FP_OPERATION,
    OVERFLOW: ILLEGAL_FP_OPERATION,
    NO_MEMORY: ILLEGAL_FP_OPERATION,
}


def error_value(code):
    return struct.unpack("<d", struct.pack("<Q", 0x7FF8000000000000 | code))[0]


# The functions: the programmatic name, the C function's name, the name the
# user types, and in Czech and English the function's and its arguments'
# names and descriptions.
TEXT_ARGUMENT = {
    "cs": ("jako_text", "PRAVDA: místo čísla text okna Orvalis, výsledek nebo chybové hlášení"),
    "en": ("as_text", "TRUE: the Orvalis window's text instead of a number, the result or the error's message"),
}
FUNCTIONS = {
    "v": ("orvalis_v", "ORVALIS.V", {
        "cs": ("Objemový průtok V [m3/hod] z tepelného výkonu Q [kW] a teplotního spádu dT [K], "
               "s číslicemi okna Orvalis.",
               [("Q", "Tepelný výkon v kW: číslo nebo text"),
                ("dT", "Teplotní spád v K: číslo nebo text")]),
        "en": ("Volume flow V [m3/h] from heat power Q [kW] and temperature difference dT [K], "
               "with the Orvalis window's digits.",
               [("Q", "Heat power in kW: a number or a text"),
                ("dT", "Temperature difference in K: a number or a text")]),
    }),
    "q": ("orvalis_q", "ORVALIS.Q", {
        "cs": ("Tepelný výkon Q [kW] z objemového průtoku V [m3/hod] a teplotního spádu dT [K], "
               "s číslicemi okna Orvalis.",
               [("V", "Objemový průtok v m3/hod: číslo nebo text"),
                ("dT", "Teplotní spád v K: číslo nebo text")]),
        "en": ("Heat power Q [kW] from volume flow V [m3/h] and temperature difference dT [K], "
               "with the Orvalis window's digits.",
               [("V", "Volume flow in m3/h: a number or a text"),
                ("dT", "Temperature difference in K: a number or a text")]),
    }),
    "dt": ("orvalis_dt", "ORVALIS.DT", {
        "cs": ("Teplotní spád dT [K] z tepelného výkonu Q [kW] a objemového průtoku V [m3/hod], "
               "s číslicemi okna Orvalis.",
               [("Q", "Tepelný výkon v kW: číslo nebo text"),
                ("V", "Objemový průtok v m3/hod: číslo nebo text")]),
        "en": ("Temperature difference dT [K] from heat power Q [kW] and volume flow V [m3/h], "
               "with the Orvalis window's digits.",
               [("Q", "Heat power in kW: a number or a text"),
                ("V", "Volume flow in m3/h: a number or a text")]),
    }),
}
CATEGORY = "Add-In"


def library_path():
    """The library of this platform, carried beside this file, or None."""
    folder = os.path.dirname(os.path.abspath(__file__))
    machine = "x86_64" if sys.maxsize > 2**32 else ""
    if sys.platform == "win32" and machine:
        return os.path.join(folder, "lib", "windows-x86_64", "orvalis.dll")
    if sys.platform.startswith("linux") and os.uname().machine == "x86_64":
        return os.path.join(folder, "lib", "linux-x86_64", "liborvalis.so")
    return None


def load_library():
    path = library_path()
    if path is None:
        return None
    library = ctypes.CDLL(path)
    for name, _, _ in FUNCTIONS.values():
        function = getattr(library, name)
        function.restype = ctypes.c_int
        function.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_char_p, ctypes.c_size_t,
                             ctypes.c_uint32, ctypes.c_char_p, ctypes.c_size_t,
                             ctypes.POINTER(ctypes.c_size_t)]
    return library


def number_text(value, mark):
    """The shortest decimal text that gives back the double, with the mark."""
    text = repr(float(value))
    if text.endswith(".0"):
        text = text[:-2]
    return text.replace(".", mark)


def result_number(text, mark):
    """The double nearest to the window's result, or None beyond the range of
    doubles (a non-zero result that would show as 0 or as infinity)."""
    number = float(text.replace(mark, "."))
    if math.isinf(number) or (number == 0 and any(c in "123456789" for c in text.split("E")[0])):
        return None
    return number


class Functions(unohelper.Base, XOrvalis, XAddIn, XServiceName, XServiceInfo, XLocalizable):
    def __init__(self, context):
        self.context = context
        self.locale = Locale("en", "US", "")
        self.library = load_library()
        self.mark = None
        self.setting = None

    # --- The functions -------------------------------------------------------------

    def v(self, q, dT, asText):
        return self.convert("v", q, dT, asText)

    def q(self, v, dT, asText):
        return self.convert("q", v, dT, asText)

    def dt(self, q, v, asText):
        return self.convert("dt", q, v, asText)

    def convert(self, name, first, second, as_text):
        mark = self.decimal_mark()
        texts = [self.argument_text(value, mark) for value in (first, second)]
        if None in texts or self.library is None:
            return "" if as_text_wanted(as_text) else error_value(NO_VALUE)
        function = getattr(self.library, FUNCTIONS[name][0])
        encoded = [text.encode("utf-8") for text in texts]
        size = ctypes.c_size_t(0)
        buffer = ctypes.create_string_buffer(64)
        arguments = [encoded[0], len(encoded[0]), encoded[1], len(encoded[1]), ord(mark)]
        kind = function(*arguments, buffer, len(buffer), ctypes.byref(size))
        if size.value >= len(buffer):
            buffer = ctypes.create_string_buffer(size.value + 1)
            kind = function(*arguments, buffer, len(buffer), ctypes.byref(size))
        text = buffer.raw[:size.value].decode("utf-8", "replace")
        if as_text_wanted(as_text):
            return text
        if kind != OK:
            return error_value(ERROR_OF_KIND.get(kind, ILLEGAL_FP_OPERATION))
        number = result_number(text, mark)
        return error_value(ILLEGAL_FP_OPERATION) if number is None else number

    @staticmethod
    def argument_text(value, mark):
        """A cell's value as the text the window would read, None for a range."""
        if value is None:
            return ""
        if isinstance(value, str):
            return value
        if isinstance(value, bool):
            return number_text(1.0 if value else 0.0, mark)
        if isinstance(value, (int, float)):
            return number_text(value, mark)
        return None

    def decimal_mark(self):
        """The decimal mark of LibreOffice's locale setting (Tools - Options -
        Language Settings - Languages - Locale setting, or the system's where
        it says "Default"): the one with which Calc shows a number in the
        standard format, as 0.5 shows as "0,5" or "0.5". Asking the formatter
        costs some 100 µs, more than all the rest of a call, so the mark is
        kept until the setting changes."""
        if self.mark is None:
            smgr = self.context.getServiceManager()
            if self.setting is None:
                provider = smgr.createInstanceWithContext(
                    "com.sun.star.configuration.ConfigurationProvider", self.context)
                node = PropertyValue()
                node.Name = "nodepath"
                node.Value = "/org.openoffice.Setup/L10N"
                self.setting = provider.createInstanceWithArguments(
                    "com.sun.star.configuration.ConfigurationAccess", (node,))
                self.setting.addChangesListener(SettingChanged(self))
            supplier = smgr.createInstanceWithContext("com.sun.star.util.NumberFormatsSupplier",
                                                      self.context)
            formatter = smgr.createInstanceWithContext("com.sun.star.util.NumberFormatter",
                                                       self.context)
            formatter.attachNumberFormatsSupplier(supplier)
            standard = supplier.getNumberFormats().getStandardIndex(Locale())
            half = formatter.convertNumberToString(standard, 0.5)
            self.mark = half[1:-1] if len(half) > 2 else ","
        return self.mark

    # --- The add-in's description ----------------------------------------------------

    def language(self):
        return "cs" if self.locale.Language == "cs" else "en"

    def getProgrammaticFuntionName(self, displayName):
        for name, (_, display, _) in FUNCTIONS.items():
            if display == displayName:
                return name
        return ""

    def getDisplayFunctionName(self, programmaticName):
        return FUNCTIONS[programmaticName][1] if programmaticName in FUNCTIONS else ""

    def getFunctionDescription(self, programmaticName):
        if programmaticName not in FUNCTIONS:
            return ""
        return FUNCTIONS[programmaticName][2][self.language()][0]

    def argument(self, programmaticName, argument):
        if programmaticName not in FUNCTIONS or argument < 0 or argument > 2:
            return ("", "")
        if argument == 2:
            return TEXT_ARGUMENT[self.language()]
        return FUNCTIONS[programmaticName][2][self.language()][1][argument]

    def getDisplayArgumentName(self, programmaticName, argument):
        return self.argument(programmaticName, argument)[0]

    def getArgumentDescription(self, programmaticName, argument):
        return self.argument(programmaticName, argument)[1]

    def getProgrammaticCategoryName(self, programmaticName):
        return CATEGORY

    def getDisplayCategoryName(self, programmaticName):
        return CATEGORY

    # --- Services and locale ---------------------------------------------------------

    def getServiceName(self):
        return IMPLEMENTATION_NAME

    def getImplementationName(self):
        return IMPLEMENTATION_NAME

    def supportsService(self, name):
        return name in SERVICE_NAMES

    def getSupportedServiceNames(self):
        return SERVICE_NAMES

    def setLocale(self, locale):
        self.locale = locale

    def getLocale(self):
        return self.locale


class SettingChanged(unohelper.Base, XChangesListener):
    """Forgets the decimal mark when the locale setting changes."""

    def __init__(self, functions):
        self.functions = functions

    def changesOccurred(self, event):
        self.functions.mark = None

    def disposing(self, source):
        pass


def as_text_wanted(value):
    """An omitted third argument is void; TRUE arrives as a number."""
    if value is None:
        return False
    if isinstance(value, str):
        return value.upper() in ("TRUE", "PRAVDA")
    try:
        return float(value) != 0
    except (TypeError, ValueError):
        return False


g_ImplementationHelper = unohelper.ImplementationHelper()
g_ImplementationHelper.addImplementation(Functions, IMPLEMENTATION_NAME, SERVICE_NAMES)
