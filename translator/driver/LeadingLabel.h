// Finds the short label in parentheses that opens a sentence of a manual.
#pragma once

#include <cstddef>
#include <span>

#include "core/pipeline/TokenId.h"

class TokenTextStore;

// A manual marks a description that holds for some protocols or systems only with a label in
// parentheses before it: "(HTTP) Tells curl to ...", "(ARM only) Do not fix binaries ...",
// "(Solaris only) Be very lax about ...". The label is no part of the sentence after it, which
// reads as it would without the label.
struct LeadingLabel {
  // The tokens [0, end) hold the label and the blanks before it; the sentence after it starts at
  // end, with the blanks that follow the closing parenthesis. end is 0 when there is no label.
  std::size_t end = 0;
  // Every word of the label is written in capitals and there are two or more of them, none of
  // them "AND", "OR", "NOT" or "ONLY": a list of names ("(HTTP FTP FILE)"), which stays as it is
  // written.
  bool names = false;
  // The label's first word starts with a capital letter.
  bool capitalised = false;
};

// The label that opens tokens (a sentence without its end token): an opening parenthesis, one to
// five words (letters and digits, with a letter; "/" may join two), a closing parenthesis, a
// blank, and a word that starts with a capital letter. Anything else inside, such as a comma or
// a number, makes it a parenthesis of the sentence instead.
LeadingLabel FindLeadingLabel(std::span<const TokenId> tokens, const TokenTextStore* store);
