// Batch bilingual lookups through the tool's stream format.
#include "tools/lexicon/BilingualLookup.h"

#include "tools/lexicon/LexicalForm.h"
#include "tools/lexicon/LexiconImportError.h"
#include "tools/lexicon/StreamFormat.h"
#include "tools/lexicon/ToolProcess.h"

// Turns lexical forms into one stream unit per line, sends them to the lookup tool in a single run
// and reads back each line's alternatives. Nothing but position ties an answer to its form, so the
// parser throws when the number of lines differs from the number of forms. A text that does not
// parse as a lexical form throws before the tool is started.
std::string BilingualQuery(const std::vector<std::string>& forms) {
  std::string query;
  for (const std::string& text : forms) {
    LexicalForm form;
    if (!ParseLexicalForm(text, form)) throw LexiconImportError("not a lexical form: \"" + text + "\"");
    query += "^" + EscapeStreamText(form.lemma) + JoinTags(form.tags) + "$\n";
  }
  return query;
}

std::vector<std::vector<std::string>> ParseBilingualAnswer(const std::string& answer, std::size_t forms,
                                                           const std::string& name) {
  std::vector<std::vector<std::string>> alternatives;
  std::size_t start = 0, lineNumber = 0;
  while (start < answer.size()) {
    std::size_t end = answer.find('\n', start);
    if (end == std::string::npos) end = answer.size();
    const std::string_view line(answer.data() + start, end - start);
    start = end + 1;
    ++lineNumber;
    // A single final newline already ends the loop; this lets one blank line more pass, as in
    // "a\n\n".
    if (line.empty() && start >= answer.size()) break;  // the last newline
    // Tested before parsing, so a surplus line is reported as surplus whatever it holds.
    if (alternatives.size() == forms)
      throw LexiconImportError(name + ":" + std::to_string(lineNumber) + ": more answers than the " +
                               std::to_string(forms) + " forms asked");
    alternatives.push_back(ParseStreamLine(line, name, lineNumber).alternatives);
  }
  if (alternatives.size() != forms)
    throw LexiconImportError(name + ": " + std::to_string(alternatives.size()) + " answers to " +
                             std::to_string(forms) + " forms asked");
  return alternatives;
}

BilingualOrder ToolBilingualOrder(const std::string& ltProc, const std::string& bilingual) {
  // Both strings are captured by copy, because the returned function can outlive the arguments.
  return [ltProc, bilingual](const std::vector<std::string>& forms) {
    const std::string answer = RunTool(ltProc, {"-b", bilingual}, BilingualQuery(forms));
    return ParseBilingualAnswer(answer, forms.size(), ltProc + " -b");
  };
}
