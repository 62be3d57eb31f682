// The tokens of the markup scheme text, as its scanner gives them to the reader.
#pragma once

enum class MarkupSchemeTokenKind {
  None = 0,                     // no token (an empty push-back slot)
  UnrecognizedStartMarkup = 1,  // "<" that starts no keyword, up to and including ">"
  UnrecognizedEndMarkup = 2,    // "</" that starts no keyword, up to and including ">"
  EndOfScheme = 3,              // the end of the text; empty text
  SchemeComment = 4,            // "<!--" to "-->", markers included
  SchemeBlanks = 5,             // a run of space, TAB, LF, VT, FF, CR
  SchemeName = 6,               // a run of characters other than blanks, "<", ">" and "/"
  VersionLine = 7,
  TagStart = 8,
  TagEnd = 9,
  CanContainStart = 10,
  CanContainEnd = 11,
  RequiredContainersStart = 12,
  RequiredContainersEnd = 13,
  DontCopyAttributesStart = 14,
  DontCopyAttributesEnd = 15,
  TranslateAttributesStart = 16,
  TranslateAttributesEnd = 17,
  CharRefDeclaration = 18,
};
