// Builds the fixture transducers of the lexicon tests.
#include "lexicon/AttFixtures.h"

#include <algorithm>

namespace {

// "go<vblex>" -> g, o, <vblex>; bytes of other characters stay single symbols, which is enough
// since paths only concatenate them.
std::vector<std::string> Symbols(const std::string& text) {
  std::vector<std::string> symbols;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i);
      symbols.push_back(text.substr(i, close - i + 1));
      i = close;
    } else {
      symbols.push_back(text.substr(i, 1));
    }
  }
  return symbols;
}

}  // namespace

std::string PrintedSection(const Pairs& pairs) {
  std::string text;
  const int final = 1;
  int next = 2;
  for (const auto& [input, output] : pairs) {
    const std::vector<std::string> in = Symbols(input), out = Symbols(output);
    const std::size_t length = std::max(in.size(), out.size());
    int from = 0;
    for (std::size_t i = 0; i < length; ++i) {
      const int to = i + 1 == length ? final : next++;
      text += std::to_string(from) + "\t" + std::to_string(to) + "\t" + (i < in.size() ? in[i] : "\xCE\xB5") +
              "\t" + (i < out.size() ? out[i] : "\xCE\xB5") + "\t0.000000\t\n";
      from = to;
    }
  }
  return text + std::to_string(final) + "\t0.000000\n";
}

std::string PrintedTransducer(const std::vector<std::string>& sections) {
  std::string text;
  for (std::size_t i = 0; i < sections.size(); ++i) text += (i ? "--\n" : "") + sections[i];
  return text;
}
