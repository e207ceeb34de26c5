/* SPDX-License-Identifier: MIT */
/* orvalis.h from C, as another program calls it: the known conversions of
 * tests/data, with their error kinds and the messages as the error box shows
 * them; texts cut to the caller's buffer; texts that are empty, hold a null
 * or take a mark of several bytes. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "capi/orvalis.h"

static int failures = 0;

static void Fail(const char* what, const char* detail) {
  fprintf(stderr, "FAIL: %s: %s\n", what, detail);
  ++failures;
}

typedef int (*Conversion)(const char*, size_t, const char*, size_t, uint32_t, char*, size_t,
                          size_t*);

static Conversion Named(const char* word) {
  if (strcmp(word, "v") == 0) return orvalis_v;
  if (strcmp(word, "q") == 0) return orvalis_q;
  if (strcmp(word, "dt") == 0) return orvalis_dt;
  return NULL;
}

static int KindNamed(const char* name) {
  if (strcmp(name, "") == 0) return ORVALIS_OK;
  if (strcmp(name, "EConvertError") == 0) return ORVALIS_CONVERT_ERROR;
  if (strcmp(name, "EZeroDivide") == 0) return ORVALIS_ZERO_DIVIDE;
  if (strcmp(name, "EInvalidOp") == 0) return ORVALIS_INVALID_OP;
  if (strcmp(name, "EOverflow") == 0) return ORVALIS_OVERFLOW;
  return -1;
}

/* Fields: name, conversion, the two texts, the error's kind (empty for a
 * result), the result or the message. Every message of the table ends in a
 * letter, so the error box shows it with a closing period. */
static void KnownConversions(const char* path) {
  FILE* file = fopen(path, "rb");
  char line[4096];
  int rows = 0;
  if (file == NULL) {
    Fail("the known conversions", path);
    return;
  }
  while (fgets(line, sizeof line, file) != NULL) {
    char* fields[6];
    int count = 0;
    char* at = line;
    line[strcspn(line, "\r\n")] = '\0';
    if (line[0] == '#' || line[0] == '\0') continue;
    while (count < 6) {
      fields[count++] = at;
      at = strchr(at, '\t');
      if (at == NULL) break;
      *at++ = '\0';
    }
    if (count != 6 || Named(fields[1]) == NULL || KindNamed(fields[4]) < 0) {
      Fail("a row of the known conversions", fields[0]);
      continue;
    }
    {
      char expected[4096];
      char text[4096];
      size_t size = 0;
      const int kind = Named(fields[1])(fields[2], strlen(fields[2]), fields[3], strlen(fields[3]),
                                        ',', text, sizeof text, &size);
      snprintf(expected, sizeof expected, "%s%s", fields[5], fields[4][0] != '\0' ? "." : "");
      if (kind != KindNamed(fields[4])) Fail(fields[0], "the kind");
      if (strcmp(text, expected) != 0 || size != strlen(expected)) Fail(fields[0], text);
    }
    ++rows;
  }
  fclose(file);
  if (rows < 30) Fail("the known conversions", "fewer rows read than the table holds");
}

/* "4,30004777830865" is 16 bytes: with room for 4 and the null, its first
 * 4; with none, nothing written and its size given all the same. */
static void CutToTheBuffer(void) {
  char text[5] = "????";
  char untouched = 'x';
  size_t size = 0;
  if (orvalis_v("100", 3, "20", 2, ',', text, sizeof text, &size) != ORVALIS_OK) {
    Fail("cut", "the kind");
  }
  if (memcmp(text, "4,30", 5) != 0 || size != 16) Fail("cut", text);
  size = 0;
  if (orvalis_v("100", 3, "20", 2, ',', &untouched, 0, &size) != ORVALIS_OK || size != 16 ||
      untouched != 'x') {
    Fail("no room", "a byte written or the size not given");
  }
  if (orvalis_v("100", 3, "20", 2, ',', text, sizeof text, NULL) != ORVALIS_OK) {
    Fail("no size asked for", "the kind");
  }
}

static void UnusualTexts(void) {
  char text[256];
  size_t size = 0;
  /* No pointer and no size: an empty text, which is no number. */
  static const char empty[] = "'' is not a valid floating point value.";
  if (orvalis_q(NULL, 0, "1", 1, ',', text, sizeof text, &size) != ORVALIS_CONVERT_ERROR ||
      strcmp(text, empty) != 0) {
    Fail("an empty text", text);
  }
  /* A null inside a text is a character like any other: quoted whole. */
  {
    static const char quoted[] = "'1\0002' is not a valid floating point value.";
    if (orvalis_v("1\0002", 3, "1", 1, ',', text, sizeof text, &size) != ORVALIS_CONVERT_ERROR ||
        size != sizeof quoted - 1 || memcmp(text, quoted, sizeof quoted) != 0) {
      Fail("a null inside a text", "not quoted whole");
    }
  }
  /* The Arabic decimal separator, U+066B, two bytes in UTF-8. */
  if (orvalis_v("2\xD9\xAB" "5", 4, "20", 2, 0x066B, text, sizeof text, &size) != ORVALIS_OK ||
      strcmp(text, "0\xD9\xAB" "107501194457716") != 0) {
    Fail("a mark of two bytes", text);
  }
  if (strcmp(orvalis_version(), ORVALIS_EXPECTED_VERSION) != 0) Fail("the version", orvalis_version());
}

/* The longest result: a sign, 15 digits, the mark and "E-4901". With a mark
 * of four bytes, U+1F600 (F0 9F 98 80), it is 26 bytes, as the header says:
 * -1,1E-4900 · 3600 / 4186 = -9,46010511227903E-4901. */
static void LongestResult(void) {
  static const char q[] = "-1\xF0\x9F\x98\x80" "1E-4900";
  static const char expected[] = "-9\xF0\x9F\x98\x80" "46010511227903E-4901";
  char text[27];
  size_t size = 0;
  if (orvalis_v(q, sizeof q - 1, "1", 1, 0x1F600, text, sizeof text, &size) != ORVALIS_OK ||
      size != 26 || strcmp(text, expected) != 0) {
    Fail("the longest result with a mark of four bytes", text);
  }
}

/* A mark with which a result would read back as another number or split a
 * line, or that is no Unicode scalar value, is refused, writing nothing. */
static void RefusedMarks(void) {
  static const uint32_t refused[] = {'0', '9', '+', '-', 'E', 'e', ' ', '\t', '\n', '\r', 0x7F,
                                     0x85, 0xD800, 0xDFFF, 0x110000};
  size_t k;
  for (k = 0; k < sizeof refused / sizeof refused[0]; ++k) {
    char text[64] = "untouched";
    size_t size = 99;
    if (orvalis_v("105", 3, "20", 2, refused[k], text, sizeof text, &size) != ORVALIS_INVALID_MARK ||
        size != 0 || text[0] != '\0') {
      char mark[16];
      snprintf(mark, sizeof mark, "U+%04lX", (unsigned long)refused[k]);
      Fail("a refused mark", mark);
    }
  }
}

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && (defined(__x86_64__) || defined(__i386__))
/* Memory that runs out: the test's own malloc, which the library's C++
 * runtime calls too, refuses the allocation numbered `failing` (from 0). */
extern void* __libc_malloc(size_t size);
static long failing = -1;
static long allocations = 0;
void* malloc(size_t size) {
  if (failing >= 0 && allocations++ == failing) return NULL;
  return __libc_malloc(size);
}

static unsigned short ControlWord(void) {
  unsigned short word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}
static unsigned short StatusWord(void) {
  unsigned short word;
  __asm__ volatile("fnstsw %0" : "=m"(word));
  return word;
}

/* Whichever allocation fails, a caller whose control word is not the
 * default (53-bit precision, rounding to zero with 24-bit, division by zero
 * or every exception but the inexact result unmasked) gets it back, and no
 * flag raised, with ORVALIS_NO_MEMORY. Long texts make the conversion
 * allocate. */
static void NoMemory(void) {
  static const unsigned short words[] = {0x027F, 0x0F7F, 0x007F, 0x037B, 0x0360};
  char q[200];
  char text[256];
  size_t w;
  memset(q, '1', sizeof q);
  for (w = 0; w < sizeof words / sizeof words[0]; ++w) {
    long tried = 0;
    for (failing = 0;; ++failing) {
      const unsigned short word = words[w];
      size_t size = 0;
      int kind;
      allocations = 0;
      __asm__ volatile("fninit\n\tfldcw %0" : : "m"(word));
      kind = orvalis_v(q, sizeof q, "20", 2, ',', text, sizeof text, &size);
      {
        const long made = allocations;
        const unsigned short after = ControlWord();
        const unsigned short status = StatusWord();
        __asm__ volatile("fninit");
        if (made <= failing) break; /* no allocation failed: every one was tried */
        ++tried;
        if (kind != ORVALIS_NO_MEMORY || size != 0) Fail("no memory", "the kind or the text");
        if (after != word) {
          char detail[64];
          snprintf(detail, sizeof detail, "control word %04X left as %04X", word, after);
          Fail("no memory", detail);
        }
        if ((status & 0x3F) != 0) Fail("no memory", "a flag left raised");
      }
    }
    failing = -1;
    if (tried == 0) Fail("no memory", "no allocation made to fail");
  }
}
/* A caller that unmasks exceptions, division by zero (0x037B) or every one
 * but the inexact result (0x0360), gets its control word back from a result
 * and from every error, with no flag left raised that its next x87
 * instruction would trap on: the test runs on after one. 10^-4940 ·
 * 3600 / (10^10 · 4186) underflows. */
static void UnmaskedExceptions(void) {
  static const unsigned short words[] = {0x037B, 0x0360};
  static const struct {
    const char* q;
    const char* dt;
    int kind;
  } calls[] = {
      {"100", "20", ORVALIS_OK},           {"5", "0", ORVALIS_ZERO_DIVIDE},
      {"0", "0", ORVALIS_INVALID_OP},      {"1E4000", "1E-4000", ORVALIS_OVERFLOW},
      {"x", "20", ORVALIS_CONVERT_ERROR}, {"1E-4940", "1E10", ORVALIS_OK},
  };
  size_t w, c;
  for (w = 0; w < sizeof words / sizeof words[0]; ++w) {
    for (c = 0; c < sizeof calls / sizeof calls[0]; ++c) {
      const unsigned short word = words[w];
      char text[256];
      size_t size = 0;
      unsigned short after, status;
      int kind;
      __asm__ volatile("fninit\n\tfldcw %0" : : "m"(word));
      kind = orvalis_v(calls[c].q, strlen(calls[c].q), calls[c].dt, strlen(calls[c].dt), ',', text,
                       sizeof text, &size);
      after = ControlWord();
      status = StatusWord();
      {
        /* The caller's next x87 instruction, which traps on a flag left raised
         * under its mask. */
        volatile long double one = 1;
        volatile long double two = one + one;
        (void)two;
      }
      __asm__ volatile("fninit");
      if (kind != calls[c].kind) Fail("unmasked exceptions: the kind", calls[c].q);
      /* The flags of an inexact, denormal or underflowing result may stay
       * where the caller masks them; a fault's (invalid, division by zero,
       * overflow) never, nor any that the caller unmasks. */
      if (after != word || (status & 0x0D) != 0 || (status & ~word & 0x3F) != 0) {
        char detail[96];
        snprintf(detail, sizeof detail, "%s / %s: control word %04X left as %04X, status %04X",
                 calls[c].q, calls[c].dt, word, after, status);
        Fail("unmasked exceptions", detail);
      }
    }
  }
}
#else
static void NoMemory(void) {}
static void UnmaskedExceptions(void) {}
#endif

int main(void) {
  KnownConversions(ORVALIS_KNOWN_CONVERSIONS);
  CutToTheBuffer();
  UnusualTexts();
  LongestResult();
  RefusedMarks();
  NoMemory();
  UnmaskedExceptions();
  if (failures == 0) puts("orvalis.h: every case as expected");
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
