// Fuzz target: any bytes read as a markup scheme. The tables hold no more entries and no longer
// names than the text could declare, every report is one of the reader's, and the tables dump and
// copy cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/text/StringUtilities.h"
#include "markup/MarkupSchemeReader.h"
#include "markup/SGMLMarkupTags.h"
#include "platform/ComPtr.h"
#include "server/ITranslationErrorHelper.h"
#include "tests/support/MarkupTablesDump.h"
#include "tests/support/RecordingTranslationError.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "markup_scheme_fuzzer: %s\n", what);
  std::abort();
}

bool IsUpperCase(const std::u16string& name) {
  std::u16string upper = name;
  MakeUpperWide(upper);
  return upper == name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::ComPtr<RecordingTranslationError> sink =
      platform::MakeComObject<RecordingTranslationError>();
  ITranslationErrorHelper errors(sink.Get());
  SGMLMarkupTags tables;
  std::istringstream input(text);
  MarkupSchemeReader reader;
  reader.Parse(tables, "fuzzed scheme", /*useFileTime=*/false, input, nullptr, errors);

  // Each entry takes at least a few bytes of text ("<TAG>", one name of a set, "<CHARREF ...>").
  const std::size_t entries = tables.TagRecords().size() + tables.CharRefs().size() +
                              tables.PreservedCharRefs().size() +
                              tables.GlobalTranslateAttributes().size();
  Check(entries <= size, "more entries than bytes");
  for (const auto& [name, record] : tables.TagRecords()) {
    Check(name.size() <= size, "a tag name longer than the text");
    Check(IsUpperCase(name), "a tag name that is not upper case");
    Check(!(record.flags.empty && record.flags.treatAsEmpty), "a tag both EMPTY and TREATASEMPTY");
    for (const MarkupNameSet* set : {&record.canContain, &record.requiredContainers,
                                     &record.dontCopyAttributes, &record.translateAttributes}) {
      Check(set->size() <= size, "a name set larger than the text");
      for (const std::u16string& member : *set) {
        Check(!member.empty() && IsUpperCase(member), "an empty or lower-case set member");
      }
    }
  }
  for (const auto& report : sink->reports) {
    Check(report->code >= 28 && report->code <= 31, "a report the reader does not make");
  }

  const std::string dump = DumpMarkupTables(tables);
  const SGMLMarkupTags copy(tables);
  Check(DumpMarkupTables(copy) == dump, "a copy differs from its original");
  Check(DumpMarkupTables(*tables.Clone()) == dump, "a clone differs from its original");
  DumpReports(*sink.Get());
  return 0;
}
