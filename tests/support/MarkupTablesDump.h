// Compact text forms of markup tag tables and of the reports an error sink received, for tables
// of cases in the markup tests and for the markup scheme fuzz target. Header-only.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "markup/MarkupTags.h"
#include "platform/CodePage.h"
#include "platform/Variant.h"
#include "tests/support/RecordingTranslationError.h"

inline std::string DumpUtf8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

// One entry per item, joined by " | ": "tag NAME FLAGS... cancontain=A B required=... dontcopy=...
// translate=..." (empty parts left out, an empty name as ''), "ref 00E9 eacute", "preserve nbsp",
// "translate TITLE" (global).
inline std::string DumpMarkupTables(const MarkupTags& tables) {
  std::string dump;
  const auto add = [&dump](const std::string& item) {
    if (!dump.empty()) dump += " | ";
    dump += item;
  };
  const auto names = [](const char* label, const MarkupNameSet& set) {
    if (set.empty()) return std::string();
    std::string text = std::string(" ") + label + "=";
    bool first = true;
    for (const std::u16string& name : set) {
      if (!first) text += ' ';
      text += DumpUtf8(name);
      first = false;
    }
    return text;
  };
  for (const auto& [name, record] : tables.TagRecords()) {
    std::string item = "tag " + (name.empty() ? std::string("''") : DumpUtf8(name));
    if (record.flags.empty) item += " EMPTY";
    if (record.flags.treatAsEmpty) item += " TREATASEMPTY";
    if (record.flags.breaking) item += " BREAKING";
    if (record.flags.dontCopy) item += " DONTCOPY";
    if (record.flags.dontTranslate) item += " DONTTRANSLATE";
    item += names("cancontain", record.canContain);
    item += names("required", record.requiredContainers);
    item += names("dontcopy", record.dontCopyAttributes);
    item += names("translate", record.translateAttributes);
    add(item);
  }
  for (const auto& [unit, name] : tables.CharRefs()) {
    char code[8];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(unit));
    add(std::string("ref ") + code + " " + DumpUtf8(name));
  }
  for (const std::u16string& name : tables.PreservedCharRefs()) add("preserve " + DumpUtf8(name));
  for (const std::u16string& name : tables.GlobalTranslateAttributes()) {
    add("translate " + DumpUtf8(name));
  }
  return dump;
}

// "code severity 'first argument'" per report, joined by " | ".
inline std::string DumpReports(const RecordingTranslationError& sink) {
  std::string dump;
  for (const auto& report : sink.reports) {
    if (!dump.empty()) dump += " | ";
    dump += std::to_string(report->code) + " " + std::to_string(report->severity);
    const platform::VARIANT* argument = report->arguments[0].Get();
    if (argument->vt == platform::VT_BSTR) {
      dump += " '" + DumpUtf8(platform::BstrToString(argument->bstrVal)) + "'";
    }
  }
  return dump;
}
