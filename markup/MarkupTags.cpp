// The questions about tags that every markup scheme answers the same way, from its tables.
#include "markup/MarkupTags.h"

#include <string_view>

#include "core/text/StringUtilities.h"
#include "core/pipeline/TokenTextStore.h"

namespace {

// The type before classification has set one. It lets callers compare the type even when the
// classification failed.
constexpr int kNoType = -1;

// What ClassifyMarkup says about one text.
struct Classification {
  // classified and type are separate answers: type can be set while classified is false, which
  // IsEmptyElement relies on. Callers that need a name have to test classified as well.
  bool classified = false;
  int type = kNoType;
  std::u16string name;
};

Classification Classify(const MarkupTags& tags, const char16_t* text) {
  Classification result;
  result.classified = tags.ClassifyMarkup(text, &result.name, &result.type);
  return result;
}

Classification Classify(const MarkupTags& tags, const char16_t* text, uint32_t length) {
  Classification result;
  // Null gives the unclassified defaults, as it does in the overload without a length, so the
  // callers need no null test of their own.
  if (text == nullptr) return result;
  result.classified = tags.ClassifyMarkup(text, length, &result.name, &result.type);
  return result;
}

bool IsTagType(const Classification& markup) {
  return markup.classified &&
         (markup.type == MarkupType::StartTag || markup.type == MarkupType::EndTag);
}

std::u16string UpperCased(std::u16string name) {
  MakeUpperWide(name);
  return name;
}

// A reference's name: after one leading "&", up to ";", LF or the end.
std::u16string_view ReferenceName(const char16_t* reference) {
  // The result is a view into the caller's text. "&amp;" gives "amp", and so does "amp" alone;
  // when neither ";" nor LF is found, the rest of the text is the name.
  std::u16string_view text(reference);
  if (!text.empty() && text.front() == u'&') text.remove_prefix(1);
  return text.substr(0, text.find_first_of(u";\n"));
}

}  // namespace

bool IsMarkupNameUnit(char16_t unit) {
  if (unit == u'.' || unit == u'-') return true;
  // Letters and digits are judged by the low byte alone, so U+0141 counts through its 0x41. The
  // "." and "-" above are compared as whole units, so U+012E does not count.
  const unsigned low = unit & 0xFFu;
  return (low >= '0' && low <= '9') || (low >= 'A' && low <= 'Z') || (low >= 'a' && low <= 'z');
}

MarkupTags::MarkupTags() {
  // Every empty object shares one empty set of tables; the first addition makes its own.
  static const std::shared_ptr<Tables> empty = std::make_shared<Tables>();
  tables_ = empty;
}

// The copy shares the tables until one side adds something, and it does not take over store_.
// Assign, in contrast, does.
MarkupTags::MarkupTags(const MarkupTags& other) : tables_(other.tables_) {}

MarkupTags::~MarkupTags() = default;

// Takes over the other's store in every case, then either shares its tables or merges them into
// its own. In a merge the entries already here win, because insert skips existing keys: if both
// sides have P and the other also has B, this object keeps its own P and gains B.
void MarkupTags::Assign(const MarkupTags& other) {
  if (&other == this) return;
  store_ = other.store_;
  if (Empty()) {
    tables_ = other.tables_;
    return;
  }
  // With nothing to add, returning here avoids a needless private copy of the tables.
  if (other.Empty() || other.tables_ == tables_) return;
  Tables& mine = MutableTables();
  // This reference stays valid although MutableTables may have replaced the tables of this object,
  // because other still holds its own pointer to them.
  const Tables& theirs = *other.tables_;
  mine.tags.insert(theirs.tags.begin(), theirs.tags.end());
  mine.charRefs.insert(theirs.charRefs.begin(), theirs.charRefs.end());
  mine.preserved.insert(theirs.preserved.begin(), theirs.preserved.end());
  mine.globalTranslate.insert(theirs.globalTranslate.begin(), theirs.globalTranslate.end());
}

MarkupTags::Tables& MarkupTags::MutableTables() {
  // Only this object can reach tables it owns alone, so no other thread copies them meanwhile.
  if (tables_.use_count() != 1) tables_ = std::make_shared<Tables>(*tables_);
  return *tables_;
}

bool MarkupTags::Empty() const {
  return tables_->tags.empty() && tables_->charRefs.empty() && tables_->preserved.empty() &&
         tables_->globalTranslate.empty();
}

bool MarkupTags::AddTagRecord(std::u16string_view name, const MarkupTagRecord& record) {
  // The test comes before MutableTables so that a duplicate does not cause a copy of shared
  // tables. The first record for a name stays. Lookups use upper-case names, so name has to be
  // given in upper case.
  if (TagRecords().contains(name)) return false;
  return MutableTables().tags.emplace(std::u16string(name), record).second;
}

bool MarkupTags::AddCharRef(char16_t unit, std::u16string_view name) {
  // The unit is the key, so each unit keeps the first name declared for it, while one name may
  // belong to several units.
  if (CharRefs().contains(unit)) return false;
  return MutableTables().charRefs.emplace(unit, std::u16string(name)).second;
}

void MarkupTags::AddPreservedCharRef(std::u16string_view name) {
  // The name is stored without "&" and ";", the form in which IsPreservedCharRef looks it up.
  if (PreservedCharRefs().contains(name)) return;
  MutableTables().preserved.emplace(name);
}

void MarkupTags::AddGlobalTranslateAttribute(std::u16string_view name) {
  if (GlobalTranslateAttributes().contains(name)) return;
  MutableTables().globalTranslate.emplace(name);
}

bool MarkupTags::ClassifyMarkup(const char16_t* text, std::u16string* name, int* type) const {
  // On null, name and type are left untouched, so callers see the values they put there.
  if (text == nullptr) return false;
  const std::u16string_view view(text);
  return ClassifyMarkup(text, static_cast<uint32_t>(view.size()), name, type);
}

const char16_t* MarkupTags::MarkupTokenText(TokenId token) const {
  // Null stands for a token that is not markup, for a missing store and for a token without text
  // in the store; the callers treat all three alike.
  if (!IsMarkupToken(token) || store_ == nullptr) return nullptr;
  const char16_t* text = nullptr;
  if (!store_->GetText(token, &text)) return nullptr;
  return text;
}

std::u16string MarkupTags::EndTagForToken(TokenId token) const {
  const char16_t* text = MarkupTokenText(token);
  if (text == nullptr) return {};
  const Classification markup = Classify(*this, text);
  // An empty element has no end tag to give back, so it yields the empty string just like an end
  // tag or a reference.
  if (!markup.classified || markup.type != MarkupType::StartTag || IsEmptyElementText(text)) {
    return {};
  }
  return EndTagFor(text);
}

std::u16string MarkupTags::StartTagForToken(TokenId token) const {
  const char16_t* text = MarkupTokenText(token);
  if (text == nullptr) return {};
  const Classification markup = Classify(*this, text);
  if (!markup.classified || markup.type != MarkupType::EndTag) return {};
  return StartTagFor(text);
}

bool MarkupTags::IsDeclarationText(const char16_t* text) const {
  if (text == nullptr) return false;
  return IsDeclaration(text, static_cast<uint32_t>(std::u16string_view(text).size()));
}

bool MarkupTags::IsDeclarationToken(TokenId token) const {
  const char16_t* text = MarkupTokenText(token);
  return text != nullptr && IsDeclarationText(text);
}

bool MarkupTags::IsEmptyElement(const char16_t* text, uint32_t length) const {
  // The type decides even when no name was read: a lone "&" counts as a reference.
  const Classification markup = Classify(*this, text, length);
  if (markup.type == MarkupType::Reference) return true;
  // An end tag is never an empty element, even if its tag is declared EMPTY: with such a record
  // for BR, the start tag gives true and the end tag false. A tag without a record gives false as
  // well.
  if (markup.type == MarkupType::EndTag) return false;
  const auto record = FindTagRecord(text, length);
  return record != TagRecords().end() && record->second.flags.empty;
}

bool MarkupTags::IsEmptyElementText(const char16_t* text) const {
  if (text == nullptr) return false;
  return IsEmptyElement(text, static_cast<uint32_t>(std::u16string_view(text).size()));
}

// Permissive by design of its tests: false results only when the container has a record, the
// child's name has one too, and the container's canContain lacks that name. Unknown tags, plain
// text and references may stand anywhere.
bool MarkupTags::CanContain(const char16_t* container, const char16_t* child) const {
  const Classification outer = Classify(*this, container);
  if (outer.classified && outer.type == MarkupType::EndTag) return true;
  const Classification inner = Classify(*this, child);
  if (!inner.classified || inner.type == MarkupType::Reference) return true;
  const auto record = FindTagRecordForMarkup(container);
  if (record == TagRecords().end()) return true;
  // The sets and the table hold upper-case names, so the child's name has to be raised before both
  // lookups.
  const std::u16string childName = UpperCased(inner.name);
  if (record->second.canContain.contains(childName)) return true;
  return !TagRecords().contains(childName);
}

// Here doubt gives false, unlike in CanContain. False also results when the child requires no
// container at all, so it does not by itself mean that the child is misplaced.
bool MarkupTags::IsRequiredContainer(const char16_t* container, const char16_t* child) const {
  const Classification outer = Classify(*this, container);
  if (outer.classified && outer.type == MarkupType::EndTag) return false;
  const Classification inner = Classify(*this, child);
  if (!inner.classified || inner.type == MarkupType::Reference) return false;
  const auto record = FindTagRecordForMarkup(child);
  if (record == TagRecords().end() || record->second.requiredContainers.empty()) return false;
  // A container that does not classify has no name and is in no set.
  if (!outer.classified) return false;
  return record->second.requiredContainers.contains(UpperCased(outer.name));
}

bool MarkupTags::IsMatchingEndTag(const char16_t* startTag, const char16_t* endTag) const {
  if (endTag == nullptr) return false;
  // The end tag's length is measured here; the variant with a length serves end tags that are not
  // null-terminated at their end.
  return IsMatchingEndTagChars(startTag, endTag,
                               static_cast<uint32_t>(std::u16string_view(endTag).size()));
}

bool MarkupTags::IsMatchingEndTagChars(const char16_t* startTag, const char16_t* endTag,
                                       uint32_t endLength) const {
  const Classification start = Classify(*this, startTag);
  const Classification end = Classify(*this, endTag, endLength);
  return start.classified && end.classified && start.type == MarkupType::StartTag &&
         end.type == MarkupType::EndTag && EqualsNoCaseAsciiWide(start.name, end.name);
}

bool MarkupTags::IsSameTag(const char16_t* first, const char16_t* second) const {
  const Classification a = Classify(*this, first);
  const Classification b = Classify(*this, second);
  // The types have to agree too, so a start tag and an end tag of one name differ, while two start
  // tags that differ only in ASCII case are the same.
  return a.classified && b.classified && a.type == b.type && EqualsNoCaseAsciiWide(a.name, b.name);
}

bool MarkupTags::TagNameIs(const MarkupTags& tags, const char16_t* text,
                           std::u16string_view name) {
  std::u16string tagName;
  // The type is not asked for, so start and end tags of the name both match.
  if (!tags.ClassifyMarkup(text, &tagName)) return false;
  return EqualsNoCaseAsciiWide(tagName, name);
}

MarkupTags::TagTable::const_iterator MarkupTags::FindTagRecord(const char16_t* text,
                                                               uint32_t length) const {
  const Classification markup = Classify(*this, text, length);
  // References have names too; without this test a reference could match the record of a tag with
  // the same name. The result is valid only against the current tables, so compare it with end()
  // before anything is added.
  if (!IsTagType(markup)) return TagRecords().end();
  return TagRecords().find(UpperCased(markup.name));
}

MarkupTags::TagTable::const_iterator MarkupTags::FindTagRecordForMarkup(
    const char16_t* markup) const {
  if (markup == nullptr) return TagRecords().end();
  return FindTagRecord(markup, static_cast<uint32_t>(std::u16string_view(markup).size()));
}

bool MarkupTags::FindCharRef(const char16_t* reference, char16_t* unit) const {
  if (reference == nullptr) return false;
  const std::u16string_view name = ReferenceName(reference);
  // The table is keyed by unit, so finding a name means walking through it. The comparison
  // respects case, which keeps "Auml" and "auml" apart. If several units share the name, the first
  // one met is returned.
  for (const auto& [code, declared] : CharRefs()) {
    if (declared == name) {
      if (unit != nullptr) *unit = code;
      return true;
    }
  }
  return false;
}

bool MarkupTags::IsPreservedCharRef(const char16_t* reference) const {
  if (reference == nullptr) return false;
  // Only the preserved set is asked, so a name can be found here whether or not FindCharRef knows
  // a unit for it.
  return PreservedCharRefs().contains(ReferenceName(reference));
}
