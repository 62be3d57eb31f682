// The translate command's options, kept in one table that both the parser and the help text read.
#include "tools/translate_command/TranslateOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

namespace {

// Reads the translate command line by way of kOptions. ParseTranslateOptions walks the arguments
// in order, finds an option's row, works out from the row's shape where its value comes from, and
// calls the row's apply, which checks the value and stores it in the options. The first error ends
// the walk; conflicts with --server are checked after it, when all the options are known.
// TranslateHelpText lays out the same rows, so a new row is accepted and described without further
// code.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  // The length check above keeps this start from falling before the text.
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) {
                      // tolower is undefined for most negative values, and a plain char above 0x7F
                      // can be negative.
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// Sets an option from its value (empty for a switch); returns what is wrong, or nothing.
using ApplyOption = std::optional<std::string> (*)(TranslateOptions& options, const std::string& value);

// The rows below fill these fields by position, so a new field belongs at the end, with a default.
struct OptionRow {
  std::string_view name;   // with its dashes
  std::string_view value;  // the value's placeholder; empty for a switch
  std::string_view help;
  ApplyOption apply;
  // A switch that may take a value after "=" (never from the next argument); value shows it.
  bool valueAfterEqualsOnly = false;
};

// Returns the message that apply passes on, or nothing when the suffix fits. Case does not matter:
// "Law.TDES" passes for ".tdes".
std::optional<std::string> NeedSuffix(const std::string& value, std::string_view suffix,
                                      std::string_view option) {
  if (EndsWithIgnoringCase(value, suffix)) return std::nullopt;
  return std::string(option) + " needs a " + std::string(suffix) + " file, not \"" + value + "\"";
}

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr. The help lists the rows in this order.
constexpr OptionRow kOptions[] = {
    {"--dictionary", "FILE.sdes",
     "the system dictionary (default: the build's, or $ENGINE_SYSTEM_DICTIONARY)",
     [](TranslateOptions& o, const std::string& v) -> std::optional<std::string> {
       // The suffix is not checked here, and a later --dictionary replaces an earlier one.
       o.systemDictionary = v;
       return std::nullopt;
     }},
    {"--technical", "FILE.tdes", "a technical dictionary; may be given more than once",
     [](TranslateOptions& o, const std::string& v) -> std::optional<std::string> {
       // Checked first, so that a file with the wrong suffix is not added to the list.
       if (auto wrong = NeedSuffix(v, ".tdes", "--technical")) return wrong;
       o.technicalDictionaries.push_back(v);
       return std::nullopt;
     }},
    {"--user-dictionary", "FILE.qbues", "a user dictionary",
     [](TranslateOptions& o, const std::string& v) -> std::optional<std::string> {
       if (auto wrong = NeedSuffix(v, ".qbues", "--user-dictionary")) return wrong;
       // An accepted value ends in .qbues and so is never empty, which lets a non-empty field mean
       // that one is already set.
       if (!o.userDictionary.empty()) return std::string("--user-dictionary is given twice");
       o.userDictionary = v;
       return std::nullopt;
     }},
    {"--grammar", "FILE",
     "a grammar source (.grammar, compiled on the spot) or a compiled grammar image instead of "
     "the built-in grammar",
     [](TranslateOptions& o, const std::string& v) -> std::optional<std::string> {
       o.grammar = v;
       return std::nullopt;
     }},
    {"--html", "", "the input is an HTML document: its markup is kept and only its text translated",
     [](TranslateOptions& o, const std::string&) -> std::optional<std::string> {
       // The --sgml row makes the same test the other way round, so the pair is refused in either
       // order.
       if (o.document == DocumentKind::SGML) return std::string("--html and --sgml exclude each other");
       o.document = DocumentKind::HTML;
       return std::nullopt;
     }},
    {"--sgml", "DOCTYPE",
     "the input is an SGML document of this public document type, whose markup scheme the "
     "SGML catalog names",
     [](TranslateOptions& o, const std::string& v) -> std::optional<std::string> {
       if (o.document == DocumentKind::HTML) return std::string("--html and --sgml exclude each other");
       if (v.empty()) return std::string("--sgml needs a document type");
       o.document = DocumentKind::SGML;
       o.sgmlDocType = v;
       return std::nullopt;
     }},
    {"--strict", "", "refuse input that is not valid UTF-8 instead of replacing the bad bytes",
     [](TranslateOptions& o, const std::string&) -> std::optional<std::string> {
       o.strict = true;
       return std::nullopt;
     }},
    {"--progress", "",
     "report progress on standard error (done on long input when standard error is a terminal)",
     [](TranslateOptions& o, const std::string&) -> std::optional<std::string> {
       o.progress = true;
       return std::nullopt;
     }},
    {"--trace", "[=rules]",
     "trace each sentence on standard error: words and readings, parse tree and score, the "
     "tree after each transfer pass with the grammar rules (file:line) that applied, the "
     "Spanish; =rules: only the rules",
     [](TranslateOptions& o, const std::string& v) -> std::optional<std::string> {
       if (v != "" && v != "rules") {
         return "--trace takes \"rules\" or no value, not \"" + v + "\"";
       }
       // An empty value, from "--trace" or "--trace=", asks for the full trace; the last --trace
       // given wins.
       o.trace = v == "rules" ? TraceRequest::Rules : TraceRequest::Full;
       return std::nullopt;
     },
     /*valueAfterEqualsOnly=*/true},
    {"--trace-file", "FILE",
     "write the trace to FILE instead of standard error (a full trace unless --trace=rules)",
     [](TranslateOptions& o, const std::string& v) -> std::optional<std::string> {
       if (v.empty()) return std::string("--trace-file needs a file name");
       o.traceFile = v;
       // Only fills in a missing request, so --trace=rules holds whether it stands before or after
       // this option.
       if (o.trace == TraceRequest::None) o.trace = TraceRequest::Full;
       return std::nullopt;
     }},
    {"--server", "",
     "translate through the translation server (started when none runs; a server this command "
     "starts uses its dictionaries) instead of an engine in this process",
     [](TranslateOptions& o, const std::string&) -> std::optional<std::string> {
       o.server = true;
       return std::nullopt;
     }},
    {"--jobs", "N",
     "plain text in N worker processes (-j N; default: one per processor above 64 KB; "
     "1: none); HTML, SGML, --server and --trace stay in this process",
     [](TranslateOptions& o, const std::string& v) -> std::optional<std::string> {
       int jobs = 0;
       // from_chars stops at the first character that is no digit: "8x" parses as 8 but leaves end
       // short of the value's end, so it is refused, as are "", "+8" and "0".
       const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), jobs);
       if (error != std::errc() || end != v.data() + v.size() || jobs < 1 || jobs > 256) {
         return "--jobs needs a number of processes from 1 to 256, not \"" + v + "\"";
       }
       o.jobs = jobs;
       return std::nullopt;
     }},
    {"--help", "", "print this text and exit",
     [](TranslateOptions& o, const std::string&) -> std::optional<std::string> {
       o.help = true;
       return std::nullopt;
     }},
};

// Turns the short forms into the long names that the table holds; null means an unknown option.
// Names must match in full, so "--dict" does not find --dictionary.
const OptionRow* FindOption(std::string_view name) {
  if (name == "-h") name = "--help";
  if (name == "-j") name = "--jobs";
  for (const OptionRow& row : kOptions) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace

// Starts from the defaults, which the options then overwrite. After an error, result.options still
// holds what was applied before it, so a caller has to look at error before using the options.
TranslateCommandLine ParseTranslateOptions(std::span<const std::string> arguments,
                                           TranslateOptions defaults) {
  TranslateCommandLine result{std::move(defaults), {}};
  bool inputNamed = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" is an input name and not an option; after "--" so is everything else, even
    // "-notes.txt" or a second "--".
    if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
      if (inputNamed) {
        result.error = "only one input file can be given (\"" + result.options.input + "\" and \"" +
                       argument + "\")";
        return result;
      }
      inputNamed = true;
      result.options.input = argument;
      continue;
    }
    // Only the first '=' divides: "--grammar=a=b" gives the value "a=b". Without one, equals is
    // npos and the name is the whole argument.
    std::size_t equals = argument.find('=');
    std::string name = argument.substr(0, equals);
    // "-j8" is "-j 8".
    std::string attached;
    // "-j=8" is left to the split at '=' above, and a bare "-j" takes the next argument.
    if (argument.size() > 2 && argument.starts_with("-j") && argument[2] != '=') {
      name = "-j";
      attached = argument.substr(2);
      equals = std::string::npos;
    }
    const OptionRow* row = FindOption(name);
    if (row == nullptr) {
      result.error = "unknown option \"" + name + "\"";
      return result;
    }
    std::string value;
    // "--trace rules" therefore asks for a full trace and takes "rules" as the input file.
    if (row->valueAfterEqualsOnly) {
      if (equals != std::string::npos) value = argument.substr(equals + 1);
    } else if (row->value.empty()) {
      if (equals != std::string::npos) {
        result.error = name + " takes no value";
        return result;
      }
    } else if (!attached.empty()) {
      value = attached;
    } else if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // The next argument is taken whatever it looks like, even with a leading dash, and ++i keeps
      // the loop from reading it again.
      value = arguments[++i];
    } else {
      result.error = name + " needs a value (" + std::string(row->value) + ")";
      return result;
    }
    if (std::optional<std::string> wrong = row->apply(result.options, value)) {
      result.error = std::move(*wrong);
      return result;
    }
  }
  // The server translates with its built-in grammar; a grammar loaded here would not reach it.
  if (result.options.server && !result.options.grammar.empty()) {
    result.error = "--grammar and --server exclude each other";
  }
  // The trace follows the engine of this process; the server's sentences are out of its sight.
  if (result.options.server && result.options.trace != TraceRequest::None) {
    // With both conflicts present, this message replaces the one about --grammar.
    result.error = "--trace and --server exclude each other";
  }
  return result;
}

std::string TranslateHelpText() {
  std::string text =
      "usage: translate [OPTION]... [FILE]\n"
      "Translates English to Spanish: UTF-8 text from FILE (or standard input, also for \"-\")\n"
      "to standard output, each paragraph written as soon as it is translated.\n"
      "\n"
      "Options:\n";
  std::size_t width = 0;
  const auto left = [](const OptionRow& row) {
    std::string text(row.name);
    // "[=rules]" joins its name without a space, because that value cannot be an argument of its
    // own.
    if (!row.value.empty()) text += (row.valueAfterEqualsOnly ? "" : " ") + std::string(row.value);
    return text;
  };
  // The widest left column has to be known before the first row is written. It is
  // "--user-dictionary FILE.qbues" with 28 characters, so "--help" is followed by 28 - 6 + 2 = 24
  // spaces and the help texts line up.
  for (const OptionRow& row : kOptions) width = std::max(width, left(row).size());
  for (const OptionRow& row : kOptions) {
    const std::string name = left(row);
    text += "  " + name + std::string(width - name.size() + 2, ' ') + std::string(row.help) + "\n";
  }
  text +=
      "\n"
      "Layout: paragraphs, blank lines, list items, headings, the line breaks that end a\n"
      "sentence, trailing spaces and the final line end come back where they were; lines that\n"
      "wrap one sentence may come back joined. CR LF line ends stay CR LF, and a byte-order mark\n"
      "stays.\n"
      "Characters: input is UTF-8; bytes that are not UTF-8 are reported with their line and\n"
      "byte offset and replaced by U+FFFD (refused with --strict). A NUL byte ends the\n"
      "translation with an error naming its place; binary input is refused.\n"
      "\n"
      "Exit status: 0 when all went well, 1 when the input or a file could not be read or\n"
      "was refused or the translation failed, 2 when the command line was wrong.\n";
  return text;
}
