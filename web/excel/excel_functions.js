// SPDX-License-Identifier: MIT
// What the Excel add-in's functions do, apart from Excel: the page's
// module's sheet functions (web/orvalis_core.js, on design/sheet_cells.h)
// given Excel's values, their results as Excel takes them, and the decimal
// mark Excel shows numbers with. Imports without Office: functions.js hands
// it Office's objects, and the tests stand-ins written from Office's
// published documentation.
//
//   const functions = excelFunctions({ sheet, decimalMarkOf, CustomFunctions });
//   functions.compute('v', [[100]], [[20]], null, ',')   // [[4.30004777830865]]

/**
 * @param {{ sheet: Function, decimalMarkOf: (separator: string) => string,
 *           CustomFunctions: typeof CustomFunctions }} core
 */
export function excelFunctions({ sheet, decimalMarkOf, CustomFunctions }) {
  const { Error: ExcelError, ErrorCode } = CustomFunctions;
  // The module names each error value by its code's name in ErrorCode
  // (design/sheet_cells.h): Excel's error values, made once, as Excel takes
  // the same value for every cell; a #VALUE! of the program's carries its
  // message, which Excel shows in the cell's error menu.
  /** @type {Map<string, CustomFunctions.Error>} */
  const shared = new Map();
  /** @type {Map<string, string>} */
  const names = new Map(Object.entries(ErrorCode).map(([name, code]) => [code, name]));
  const errors = {
    /** @param {string} name @param {string} [message] */
    value(name, message) {
      const code = /** @type {CustomFunctions.ErrorCode} */ (ErrorCode[/** @type {keyof typeof ErrorCode} */ (name)]);
      if (message !== undefined) return new ExcelError(code, message);
      let value = shared.get(name);
      if (value === undefined) shared.set(name, (value = new ExcelError(code)));
      return value;
    },
    // An error cell Excel hands over (allowErrorForDataTypeAny): its code's
    // name, which its row's element gives on.
    /** @param {unknown} value */
    nameOf: (value) => (value instanceof ExcelError ? names.get(value.code) : undefined),
  };

  // A function's result over Excel's matrices (a single value is one of
  // 1 x 1): the rows of numbers, texts and Excel's error values. `asText`
  // left out is null, as Excel gives it.
  /**
   * @param {string} op @param {unknown} first @param {unknown} second @param {unknown} asText
   * @param {string} mark
   */
  function compute(op, first, second, asText, mark) {
    return sheet(op, first, second, asText ?? undefined, mark, errors);
  }

  // The decimal mark Excel shows numbers with, by the core's rule for a
  // separator. ExcelApi 1.11 tells it: the separator Excel is set to when
  // it does not use the system's, the system culture's otherwise. Where
  // the runtime has no ExcelApi 1.11 (Excel 2016 and 2019 bought once), the
  // separator of the language Office edits in is the best Office.js offers.
  /**
   * @param {typeof Office} Office
   * @param {typeof Excel} Excel
   * @returns {Promise<string>}
   */
  async function decimalMark(Office, Excel) {
    if (Office.context.requirements.isSetSupported('ExcelApi', '1.11')) {
      try {
        return decimalMarkOf(await Excel.run(async (/** @type {Excel.RequestContext} */ context) => {
          const { application } = context;
          const culture = application.cultureInfo.numberFormat;
          application.load('decimalSeparator, useSystemSeparators');
          culture.load('numberDecimalSeparator');
          await context.sync();
          return application.useSystemSeparators ? culture.numberDecimalSeparator : application.decimalSeparator;
        }));
      } catch {
        // As where the set is missing.
      }
    }
    return decimalMarkOf(languageSeparator(Office.context.contentLanguage ?? Office.context.displayLanguage));
  }

  return { compute, decimalMark };
}

// The decimal separator of a language tag ("cs-CZ"), as the browser's Intl
// writes 1.5 for it; "." where it knows none.
export function languageSeparator(language) {
  try {
    const part = new Intl.NumberFormat(language).formatToParts(1.5).find((p) => p.type === 'decimal');
    return part?.value ?? '.';
  } catch {
    return '.';
  }
}
