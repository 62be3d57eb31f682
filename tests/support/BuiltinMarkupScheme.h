// The built-in HTML markup scheme, read once per test process. Header-only; used by the markup
// tests.
#pragma once

#include "markup/MarkupSchemeReader.h"
#include "markup/SGMLMarkupTags.h"

// Tables without a token store; copy them to attach one.
inline const SGMLMarkupTags& BuiltinHTMLScheme() {
  static const SGMLMarkupTags tables = [] {
    SGMLMarkupTags read;
    MarkupSchemeReader reader;
    reader.Read(read, "builtin://HTMLMarkup", /*store=*/nullptr, /*errorObject=*/nullptr);
    return read;
  }();
  return tables;
}
