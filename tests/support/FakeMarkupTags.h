// A markup tag table for tests of stages that must see markup as transparent: it reads "<NAME",
// "</NAME" and "&NAME" the simple way and knows no scheme, so any tag name (such as "PRE")
// classifies. Everything else is the SGML tables' behaviour over empty tables. Header-only; used
// by the English and markup tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "markup/MarkupTags.h"
#include "markup/SGMLMarkupTags.h"

class FakeMarkupTags : public SGMLMarkupTags {
public:
  using MarkupTags::ClassifyMarkup;

  bool ClassifyMarkup(const char16_t* text, uint32_t length, std::u16string* name,
                      int* type) const override {
    ++classifyCalls;
    uint32_t at = 0;
    int kind = 0;
    if (length >= 2 && text[0] == u'<' && text[1] == u'/') {
      kind = MarkupType::EndTag;
      at = 2;
    } else if (length >= 1 && text[0] == u'<') {
      kind = MarkupType::StartTag;
      at = 1;
    } else if (length >= 1 && text[0] == u'&') {
      kind = MarkupType::Reference;
      at = 1;
    } else {
      return false;
    }
    std::u16string found;
    for (; at < length && IsNameUnit(text[at]); ++at) found.push_back(text[at]);
    if (found.empty()) return false;
    if (name != nullptr) *name = found;
    if (type != nullptr) *type = kind;
    return true;
  }

  std::unique_ptr<MarkupTags> Clone() const override {
    return std::make_unique<FakeMarkupTags>(*this);
  }

  mutable int classifyCalls = 0;

private:
  static bool IsNameUnit(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
           (unit >= u'0' && unit <= u'9') || unit == u'.' || unit == u'-' || unit == u'!';
  }
};
