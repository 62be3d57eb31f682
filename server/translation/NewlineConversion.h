// Line ends between the client's text and the pipeline. Inside the pipeline a line end is one LF;
// a client's text may end its lines with CR LF, a lone CR or a lone LF, and gets CR LF back.
#pragma once

#include <string>

class TextOffsetAdjuster;

// Every CR becomes LF; the LF of a CR LF pair is dropped, and the adjuster learns of each such
// drop (position n + 1, delta -1, flag false, n being the characters written so far).
std::u16string NativeToNL(std::u16string_view text, TextOffsetAdjuster& adjuster);

// Every LF gets a CR before it; the adjuster learns of each insertion (position n, delta 1, flag
// true) before the CR is written.
std::u16string NLToNative(std::u16string_view text, TextOffsetAdjuster& adjuster);

// NLToNative over a text in place; a null text is left alone.
void NLToNativeInPlace(std::u16string* text, TextOffsetAdjuster& adjuster);
