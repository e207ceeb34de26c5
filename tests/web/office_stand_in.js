// SPDX-License-Identifier: MIT
// Stand-ins for Office's script, written from Office's published
// documentation, for the Excel add-in's tests under Node (imported) and in
// chromium (served in place of office.js): CustomFunctions with
// associate(id, function), Error (an ErrorCode and an optional message) and
// ErrorCode, whose values are the error values' texts; Office with
// onReady() and its context's languages and requirement sets; Excel.run
// with the application's separators and the system culture's (ExcelApi
// 1.11), read after load() and sync(). officeStandIn makes others.
(() => {
  const associated = new Map();
  class ExcelError {
    constructor(code, message) {
      this.code = code;
      this.message = message;
    }
  }
  function excelWith({ decimalSeparator = ',', useSystemSeparators = true, culture = ',' } = {}) {
    return {
      run: async (batch) => batch({
        application: {
          decimalSeparator,
          useSystemSeparators,
          cultureInfo: { numberFormat: { numberDecimalSeparator: culture, load() {} } },
          load() {},
        },
        sync: async () => {},
      }),
    };
  }
  function officeWith({ excelApi11 = true, contentLanguage = 'cs-CZ' } = {}) {
    return {
      onReady: async () => ({ host: 'Excel', platform: 'PC' }),
      context: {
        contentLanguage,
        displayLanguage: 'en-US',
        requirements: {
          isSetSupported: (set, version) => excelApi11 && set === 'ExcelApi' && version === '1.11',
        },
      },
    };
  }
  globalThis.CustomFunctions = {
    associate: (id, f) => associated.set(id, f),
    Error: ExcelError,
    ErrorCode: {
      invalidValue: '#VALUE!',
      notAvailable: '#N/A',
      divisionByZero: '#DIV/0!',
      invalidNumber: '#NUM!',
      nullReference: '#NULL!',
      invalidName: '#NAME?',
      invalidReference: '#REF!',
    },
  };
  globalThis.Office = officeWith();
  globalThis.Excel = excelWith();
  globalThis.officeStandIn = { associated, ExcelError, officeWith, excelWith };
})();
