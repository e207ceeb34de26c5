// SPDX-License-Identifier: MIT
// Stand-ins for Office's script, written from Office's published
// documentation, for the Excel add-in's tests under Node (imported) and in
// chromium (served in place of office.js): CustomFunctions with
// associate(id, function), Error (an ErrorCode and an optional message) and
// ErrorCode, whose values are the error values' texts; Office with
// onReady() and its context's languages and requirement sets; Excel.run
// with the application's separators and the system culture's (ExcelApi
// 1.11), which throw where they are read before load() and sync().
// officeStandIn makes others.
(() => {
  const associated = new Map();
  class ExcelError {
    constructor(code, message) {
      this.code = code;
      this.message = message;
    }
  }
  // An object of Excel's whose properties, as Excel's, give their values
  // only once load() named them and context.sync() ran: before, reading one
  // throws, as Excel's PropertyNotLoaded does.
  function loadable(values, contexts) {
    const loaded = new Set();
    const synced = new Set();
    const object = {
      load(names) {
        for (const name of String(names).split(',')) loaded.add(name.trim());
      },
      sync() {
        for (const name of loaded) synced.add(name);
      },
    };
    contexts.push(object);
    for (const [name, value] of Object.entries(values)) {
      Object.defineProperty(object, name, {
        get() {
          if (!synced.has(name)) {
            throw new Error(`PropertyNotLoaded: ${name} was not loaded and synced`);
          }
          return value;
        },
      });
    }
    return object;
  }
  function excelWith({ decimalSeparator = ',', useSystemSeparators = true, culture = ',' } = {}) {
    return {
      run: async (batch) => {
        const objects = [];
        const numberFormat = loadable({ numberDecimalSeparator: culture }, objects);
        const application = loadable({ decimalSeparator, useSystemSeparators }, objects);
        application.cultureInfo = { numberFormat };
        return batch({
          application,
          sync: async () => objects.forEach((object) => object.sync()),
        });
      },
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
