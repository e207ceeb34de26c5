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
  // Each error of the module as Excel's error value, by its name in
  // sheetErrors; made once, as Excel takes the same value for every cell.
  const errors = {
    value: new ExcelError(ErrorCode.invalidValue),
    divisionByZero: new ExcelError(ErrorCode.divisionByZero),
    number: new ExcelError(ErrorCode.invalidNumber),
  };

  // A function's result over Excel's matrices (a single value is one of
  // 1 x 1): the rows of numbers, texts and Excel's error values. `asText`
  // left out is null, as Excel gives it.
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
