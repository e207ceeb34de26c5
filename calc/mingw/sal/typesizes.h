/* SPDX-License-Identifier: MIT */
/* The sizes of LibreOffice's types on 64-bit Windows, read by sal/types.h in
 * place of the SDK's (those of 64-bit Linux, where a long is 8 bytes): a
 * long is 4 bytes on Windows, so sal_Int64 must be a long long. */
#ifndef CONFIG_TYPESIZES_H
#define CONFIG_TYPESIZES_H

#define SAL_TYPES_ALIGNMENT2 2
#define SAL_TYPES_ALIGNMENT4 4
#define SAL_TYPES_ALIGNMENT8 8
#define SAL_TYPES_SIZEOFSHORT 2
#define SAL_TYPES_SIZEOFINT 4
#define SAL_TYPES_SIZEOFLONG 4
#define SAL_TYPES_SIZEOFLONGLONG 8
#define SAL_TYPES_SIZEOFPOINTER 8

#endif
