// Selectional restrictions and semantic closeness over the argument slots.
#include "translator/scoring/SelectionalRestrictions.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/model/Entry_EX.h"
#include "dictionary/codes/ArgumentFrame.h"
#include "dictionary/model/EntryRep_EX.h"
#include "grammar/GrammarTables.h"
#include "translator/selection/ParseForest.h"
#include "translator/sentence/SentenceState.h"

namespace {

// Scores how well the argument slots of two joined parse items fit and builds the slots of the
// joined item. SelectionalRestrictionFeature zeroes three results in the ScoringContext, then
// ApplySemanticOperations runs the rule's packed operation words, comparing child slots and
// copying or merging them. The other two feature functions read their result from the context, so
// they must follow it for the same item. The context also carries frameClass, frameDepth and
// similarity down to the class scoring, and gate back up.
constexpr float kNoScore = -1e30f;
// Results are tested against this bound rather than for equality with kNoScore; a value at or
// below it means that no common ancestor was found.
constexpr float kNoScoreBelow = -1e29f;

// Operation word fields.
constexpr unsigned SlotT(uint16_t w) { return w & 3u; }
// For example, 0x1220 decodes to category 1, kind 4, S 1 and T 0: shifted by 7 it is 36, whose low
// five bits are 4, and shifted by 5 it is 145, whose low two bits are 1.
constexpr unsigned SlotS(uint16_t w) { return (w >> 5) & 3u; }
constexpr unsigned Kind(uint16_t w) { return (w >> 7) & 31u; }
constexpr unsigned Category(uint16_t w) { return (w >> 12) & 7u; }

// strnlen keeps the read inside the buffer when a name has no closing NUL. The view points into
// the slot and must not outlive it.
std::string_view WordOf(const ArgumentSlotInfo& slot, size_t i) {
  return {slot.words[i], strnlen(slot.words[i], ArgumentSlotInfo::kWordSize)};
}

// Zeroes the buffer before copying, so text must not be a view of the same word. Longer text is
// cut to kWordSize - 1 bytes, which keeps the closing NUL.
void SetWord(ArgumentSlotInfo& slot, size_t i, std::string_view text) {
  std::memset(slot.words[i], 0, ArgumentSlotInfo::kWordSize);
  if (!text.empty()) {
    std::memcpy(slot.words[i], text.data(), std::min(text.size(), ArgumentSlotInfo::kWordSize - 1));
  }
}

// Exact match, without walking the hierarchy. Code 0 is refused because it stands for a class the
// grammar lacks, which must match no slot.
bool HasCode(const ArgumentSlotInfo& slot, uint16_t code) {
  if (code == 0) return false;
  for (size_t i = 0; i < slot.CodeCount(); ++i) {
    if (slot.codes[i] == code) return true;
  }
  return false;
}

void AddClassCode(ArgumentSlotInfo& slot, uint16_t code) {
  const size_t count = slot.CodeCount();
  if (HasCode(slot, code) || count >= ArgumentSlotInfo::kMaxCodes) return;
  slot.codes[count] = code;
  if (count + 1 < ArgumentSlotInfo::kMaxCodes) slot.codes[count + 1] = 0;
}

void ClearSlot(ArgumentSlotInfo& slot) {
  slot.flags = 0;
  std::memset(slot.codes, 0, sizeof slot.codes);
  std::memset(slot.words, 0, sizeof slot.words);
}

// Names: B's when A has "all", A's when B has "all", else the names both have.
void TakeNames(const ScoringContext& context, ArgumentSlotInfo& out, const ArgumentSlotInfo& a,
               const ArgumentSlotInfo& b) {
  const uint16_t all = context.classes.all;
  const ArgumentSlotInfo* source = nullptr;
  // If both sides have "all", b's names win. Names are read after out is wiped, so out must be
  // neither a nor b.
  if (HasCode(a, all)) {
    source = &b;
  } else if (HasCode(b, all)) {
    source = &a;
  }
  std::memset(out.words, 0, sizeof out.words);
  if (source != nullptr) {
    for (size_t i = 0; i < ArgumentSlotInfo::kWordCount; ++i) SetWord(out, i, WordOf(*source, i));
    return;
  }
  size_t kept = 0;
  for (size_t i = 0; i < ArgumentSlotInfo::kWordCount; ++i) {
    const std::string_view name = WordOf(a, i);
    if (name.empty()) continue;
    for (size_t j = 0; j < ArgumentSlotInfo::kWordCount; ++j) {
      if (WordOf(b, j) == name && kept < ArgumentSlotInfo::kWordCount) {
        SetWord(out, kept++, name);
        break;
      }
    }
  }
}

std::string_view IdiomKeyOf(const ArgumentSlotInfo& slot) {
  for (size_t i = 0; i < ArgumentSlotInfo::kWordCount; ++i) {
    const std::string_view name = WordOf(slot, i);
    if (!name.empty() && name[0] == '!') return name;
  }
  return {};
}

// When a slot carries several idiom classes, the order of classes.idioms decides, not the order of
// the slot's codes.
uint16_t IdiomClassOf(const ScoringContext& context, const ArgumentSlotInfo& slot) {
  for (uint16_t idiom : context.classes.idioms) {
    if (HasCode(slot, idiom)) return idiom;
  }
  return 0;
}

// The slot's flag bits, idiom class and idiom key.
void TakeIdiom(ArgumentSlotInfo& out, uint8_t flags, uint16_t idiomClass, std::string_view key) {
  out.flags = static_cast<uint8_t>(flags & ArgumentSlotInfo::kValueFlags);
  std::memset(out.codes, 0, sizeof out.codes);
  out.codes[0] = idiomClass;
  SetWord(out, 0, key);
  SetWord(out, 1, {});
}

// Reads a NUL-ended text that starts at an 8-byte unit of the operation area.
std::string OperationText(const GrammarTables& grammar, uint16_t unit) {
  const auto words = grammar.Operations();
  std::string text;
  // A unit is four 16-bit words, each holding two characters, low byte first: 0x6261 gives "ab".
  // Without a NUL the text ends with the area.
  for (size_t w = size_t{unit} * 4; w < words.size(); ++w) {
    for (int shift : {0, 8}) {
      const char c = static_cast<char>((words[w] >> shift) & 0xFF);
      if (c == '\0') return text;
      text.push_back(c);
    }
  }
  return text;
}

void ApplyLexicalFrame(ScoredItem& item) {
  const Paraphrase_EX& translation = item.readings->translation;
  auto* rep = translation.GetRep();
  const ArgumentFrame* stored = rep->GetArgumentFramePointer(translation.GetIndex());
  const ArgumentFrame frame =
      stored != nullptr ? *stored : rep->GetArgumentFrame(translation.GetIndex());
  ArgumentFrame::Merge(item.slots.data(), frame);
  ArgumentSlotInfo& subject = item.slots[0];
  // A nominal subject also gets the last word of its headword, so that name comparisons can match
  // it; other subjects keep the names the frame gave.
  if ((subject.flags & ArgumentSlotInfo::kNominal) == 0) return;
  const std::string headword = Entry_EX(translation.GetFinePOS().GetRep()).GetHeadword();
  const size_t space = headword.rfind(' ');
  std::string_view last(headword);
  if (space != std::string::npos) last.remove_prefix(space + 1);
  // Names are cut to ten characters, and a leading '!' does not count towards the ten.
  const size_t limit = !last.empty() && last[0] == '!' ? 11 : 10;
  const bool wasEmpty = WordOf(subject, 0).empty();
  SetWord(subject, 0, last.substr(0, limit));
  if (wasEmpty) SetWord(subject, 1, {});
}

}  // namespace

// Flag bits outside kValueFlags are ignored, so a slot carrying just those still counts as empty.
bool IsEmptySlot(const ArgumentSlotInfo& slot) {
  return (slot.flags & ArgumentSlotInfo::kValueFlags) == 0 && slot.CodeCount() == 0 &&
         WordOf(slot, 0).empty() && WordOf(slot, 1).empty();
}

float SelectionalRestrictionFeature(ScoringContext& context, ScoredItem& item,
                                    const ForestNode* left, const ForestNode* right,
                                    uint16_t rule) {
  // The operations add to these fields and may return early, so without the reset an item with no
  // operations would repeat the previous item's values.
  context.selres = 0.0f;
  context.nselres = 0.0f;
  context.dist = 0.0f;
  ApplySemanticOperations(context, item, left, right, rule);
  return context.selres;
}

float SecondRestrictionFeature(ScoringContext& context, ScoredItem&, const ForestNode*,
                               const ForestNode*, uint16_t) {
  return context.nselres;
}

float ClosenessFeature(ScoringContext& context, ScoredItem&, const ForestNode*, const ForestNode*,
                       uint16_t) {
  return context.dist;
}

void ApplySemanticOperations(ScoringContext& context, ScoredItem& item, const ForestNode* left,
                             const ForestNode* right, uint16_t rule) {
  if (item.IsLexical()) {
    if (item.readings) ApplyLexicalFrame(item);
    return;
  }
  if ((item.flags & kScoredRawWordsFlag) != 0 || rule == kNoRule) return;
  const GrammarTables& grammar = *context.grammar;
  if (rule >= grammar.Rules().size()) return;
  const GrammarRule& record = grammar.Rule(rule);
  const auto area = grammar.Operations();
  // operationStart counts 8-byte units but operationCount counts 16-bit words: start 3 with count
  // 5 covers words 12 to 16.
  const size_t start = size_t{record.features.operationStart} * 4;
  const size_t end = std::min(area.size(), start + record.features.operationCount);
  if (start >= end) return;

  // Carries a slot between operations: category 1 fills it and category 4 stores it in the item,
  // so the order of the words matters.
  ArgumentSlotInfo scratch;
  for (size_t i = start; i < end; ++i) {
    const uint16_t w = area[i];
    const unsigned kind = Kind(w);
    // Two operand words follow kind 1 and one follows kind 11. The step at the loop's end jumps
    // over them, or they would be decoded as operations.
    const size_t extra = kind == 1 ? 2 : kind == 11 ? 1 : 0;
    const uint16_t extraWord = i + 1 < end ? area[i + 1] : 0;
    if (kind > 3) {
      const unsigned s = SlotS(w), t = SlotT(w);
      switch (Category(w)) {
        case 1: {
          if (left == nullptr || right == nullptr) break;
          const ArgumentSlotInfo& l = left->item.slots[s];
          const ArgumentSlotInfo& r = right->item.slots[t];
          if (kind == 4) {
            const float x = RestrictionScore(context, l, r);
            const bool third = ((l.flags | r.flags) & ArgumentSlotInfo::kThird) != 0;
            if (third) {
              context.nselres = context.nselres + x;
            } else {
              context.selres = context.selres + x;
            }
          } else if (kind == 5) {
            // Kinds 5, 6 and 8 differ in what they keep: 5 the score and the combined slot, 6 the
            // slot alone, 8 the score alone, leaving scratch as it was.
            const float c = Closeness(context, scratch, l, r);
            context.dist = context.dist + c + AgreementBonus(context, left, right);
          } else if (kind == 6) {
            Closeness(context, scratch, l, r);
          } else if (kind == 7) {
            // The left slot is passed on unless it is partitive and the right one has content to
            // offer. Kind 9 is the mirror image.
            const bool takeRight =
                SlotHasClass(context.classes, l, context.classes.partitive, true) &&
                !IsEmptySlot(r);
            scratch = takeRight ? r : l;
          } else if (kind == 8) {
            ArgumentSlotInfo fresh;
            const float c = Closeness(context, fresh, l, r);
            context.dist = context.dist + c + AgreementBonus(context, left, right);
          } else if (kind == 9) {
            const bool takeLeft =
                SlotHasClass(context.classes, r, context.classes.partitive, true) &&
                !IsEmptySlot(l);
            scratch = takeLeft ? l : r;
          }
          break;
        }
        case 2:
        case 3: {
          const ForestNode* child = Category(w) == 2 ? left : right;
          if (child == nullptr) break;
          item.slots[s] = child->item.slots[t];
          if (kind == 14) RemoveVsfClasses(context.classes, item.slots[s]);
          break;
        }
        case 4:
          item.slots[s] = scratch;
          break;
        case 5:
          if (kind == 10) {
            const bool place =
                SlotHasClass(context.classes, item.slots[0], context.classes.place, true);
            context.selres = context.selres + (place ? 0.001f : -0.01f);
          } else if (kind == 11) {
            const ArgumentFrame frame =
                ParseArgumentFrame(OperationText(grammar, extraWord).c_str());
            for (size_t k = 0; k < 3; ++k) {
              ClearSlot(item.slots[k]);
              item.slots[k] = frame.slots[k];
            }
            ClearSlot(item.slots[3]);
          } else if (kind == 12) {
            for (const ArgumentSlotInfo& slot : item.slots) {
              if (SlotHasClass(context.classes, slot, context.classes.vsfNonagent, false) ||
                  SlotHasClass(context.classes, slot, context.classes.asfStative, false)) {
                context.selres = context.selres - 1.5f;
                // Leaves the slot loop, so 1.5 is deducted once however many slots match.
                break;
              }
            }
          }
          break;
        default:
          break;
      }
    }
    i += extra;
  }
}

// A frame with the reflex class demands it of the filler: 1 when met, -40 when not. An unmarked
// filler counts as a miss whatever classes it has.
float RequiredReflexScore(const ScoringContext& context, const ArgumentSlotInfo& frame,
                          const ArgumentSlotInfo& filler, bool unmarked) {
  const uint16_t reflex = context.classes.reflex;
  if (!HasCode(frame, reflex)) return 0.0f;
  if (unmarked) return -40.0f;
  return HasCode(filler, reflex) ? 1.0f : -40.0f;
}

float RestrictionScore(ScoringContext& context, const ArgumentSlotInfo& a,
                       const ArgumentSlotInfo& b) {
  constexpr uint8_t kFiller = ArgumentSlotInfo::kNominal;
  constexpr uint8_t kExpects = ArgumentSlotInfo::kPresent;
  const ArgumentSlotInfo* frame = nullptr;
  const ArgumentSlotInfo* filler = nullptr;
  bool unmarked = false;
  // Decides which slot states the expectation and which fills it. The filler is nominal and the
  // frame is present without being nominal; two fillers, two pure expectations or two bare slots
  // score 0. A slot with neither flag may face a frame as an unmarked filler, which is judged
  // without comparing classes.
  if ((a.flags & kFiller) != 0) {
    if ((b.flags & kExpects) == 0 || (b.flags & kFiller) != 0) return 0.0f;
    frame = &b;
    filler = &a;
  } else if ((a.flags & kExpects) != 0) {
    if ((b.flags & kFiller) != 0) {
      frame = &a;
      filler = &b;
    } else if ((b.flags & kExpects) != 0) {
      return 0.0f;
    } else {
      frame = &a;
      filler = &b;
      unmarked = true;
    }
  } else {
    if ((b.flags & kExpects) == 0 || (b.flags & kFiller) != 0) return 0.0f;
    frame = &b;
    filler = &a;
    unmarked = true;
  }

  float names = 0.0f;
  bool idiomRequired = false, idiomMet = false;
  for (size_t i = 0; i < ArgumentSlotInfo::kWordCount; ++i) {
    const std::string_view wanted = WordOf(*frame, i);
    if (wanted.empty()) continue;
    // A name with '!' is mandatory: "!bucket" is met by the filler name "bucket", and one such
    // match is enough. Plain names are optional and add 1.5 per matching pair.
    if (wanted[0] == '!') idiomRequired = true;
    for (size_t j = 0; j < ArgumentSlotInfo::kWordCount; ++j) {
      const std::string_view given = WordOf(*filler, j);
      if (given.empty()) continue;
      if (wanted[0] == '!') {
        if (wanted.substr(1) == given) idiomMet = true;
      } else if (wanted == given) {
        names = names + 1.5f;
      }
    }
  }
  float r = names + RequiredReflexScore(context, *frame, *filler, unmarked);
  if (idiomRequired) r = r + (idiomMet ? 7.0f : -40.0f);
  if (unmarked) return r;

  // ClassPairScore can raise the gate but does not lower it, so it is cleared before the pairs are
  // walked.
  context.gate = 0;
  float best = kNoScore;
  for (size_t i = 0; i < frame->CodeCount(); ++i) {
    const uint16_t c = frame->codes[i];
    // AncestorScore reads these two fields from the context, so they must describe the frame class
    // before its pairs are scored.
    context.frameClass = c;
    context.frameDepth = context.classes.Depth(c);
    for (size_t j = 0; j < filler->CodeCount(); ++j) {
      const float v = ClassPairScore(context, c, filler->codes[j], c == context.classes.dospeak, 0);
      if (v > best) best = v;
    }
  }
  // Without a common ancestor the whole result is 0, which keeps the huge negative marker out of
  // the sums.
  if (best <= kNoScoreBelow) return 0.0f;
  if (best >= 0.0f) return best + r;
  // A negative best is a class mismatch. The class any on the filler waives it, as does nonhuman
  // once the gate is raised; names, reflex and idiom still count through r.
  if (HasCode(*filler, context.classes.any) ||
      (HasCode(*filler, context.classes.nonhuman) && context.gate != 0)) {
    return r;
  }
  return best + r;
}

// Tries the ancestor pairs of both classes and keeps the best common one, the first on a tie.
// Entries with a nonzero flag are skipped unless allowFlagged is set. Mode 0 scores against the
// context's frame class; mode 1 multiplies the lower specificity by similarity, so 40 and 60 at
// 0.05 give 2.
float ClassPairScore(ScoringContext& context, uint16_t a, uint16_t b, bool allowFlagged, int mode,
                     uint16_t* ancestor) {
  const auto ancestorsA = context.classes.Ancestors(a);
  const auto ancestorsB = context.classes.Ancestors(b);
  if ((context.classes.RowFlags(a) & 1) == 0 && a != context.classes.dospeak &&
      !ancestorsA.empty()) {
    context.gate = 1;
  }
  if (ancestor != nullptr) *ancestor = 0;
  if (ancestorsA.empty() || ancestorsB.empty()) return kNoScore;
  float best = kNoScore;
  for (const SemanticAncestorEntry& ea : ancestorsA) {
    for (const SemanticAncestorEntry& eb : ancestorsB) {
      if (ea.ancestor != eb.ancestor) continue;
      if (!allowFlagged && (ea.flag != 0 || eb.flag != 0)) continue;
      float v = 0.0f;
      if (mode == 0) {
        v = AncestorScore(context, ea.specificity, ea.ancestor, eb.specificity);
      } else if (mode == 1) {
        v = std::min(ea.specificity, eb.specificity) * context.similarity;
      }
      if (v > best) {
        best = v;
        if (ancestor != nullptr) *ancestor = ea.ancestor;
      }
    }
  }
  return best;
}

float AncestorScore(const ScoringContext& context, float specificityA, uint16_t ancestor,
                    float specificityB) {
  const float m = std::min(specificityA, specificityB);
  const float distance = context.frameDepth - m;
  if (ancestor == context.classes.dospeak) return 0.4f + distance * -0.0416667f;
  if (ancestor == context.frameClass) return std::max(0.005f * m, 0.1f);
  return std::min(-0.035f * distance, -1.0f);
}

// Treats a's classes as the frame side, so in mode 0 swapping a and b can change the score. A null
// out asks for the score alone. Otherwise out must be a separate slot.
float BestCommonClass(ScoringContext& context, ArgumentSlotInfo* out, const ArgumentSlotInfo& a,
                      const ArgumentSlotInfo& b, bool dospeakRule, int mode) {
  float best = kNoScore;
  uint16_t bestAncestor = 0;
  for (size_t i = 0; i < a.CodeCount(); ++i) {
    const uint16_t ca = a.codes[i];
    context.frameClass = ca;
    context.frameDepth = context.classes.Depth(ca);
    const bool allow = dospeakRule && ca == context.classes.dospeak;
    for (size_t j = 0; j < b.CodeCount(); ++j) {
      uint16_t ancestor = 0;
      const float v = ClassPairScore(context, ca, b.codes[j], allow, mode, &ancestor);
      if (v > best) {
        best = v;
        bestAncestor = ancestor;
      }
    }
  }
  if (out == nullptr) return best;
  // With no common ancestor the codes in out stay as they were, so callers pass a slot without
  // codes.
  if (best > kNoScoreBelow) {
    std::memset(out->codes, 0, sizeof out->codes);
    out->codes[0] = bestAncestor;
  }
  // A slot with coord_any gives way to the other, which is copied whole; if both have it, b is
  // copied.
  if (HasCode(a, context.classes.coordAny)) {
    *out = b;
    return best;
  }
  if (HasCode(b, context.classes.coordAny)) {
    *out = a;
    return best;
  }
  for (size_t i = 0; i < a.CodeCount(); ++i) {
    if (a.codes[i] != bestAncestor && HasCode(b, a.codes[i])) AddClassCode(*out, a.codes[i]);
  }
  if (!IsEmptySlot(*out)) {
    out->flags = static_cast<uint8_t>(a.flags & b.flags & ArgumentSlotInfo::kValueFlags);
  }
  TakeNames(context, *out, a, b);
  return best;
}

float Closeness(ScoringContext& context, ArgumentSlotInfo& out, const ArgumentSlotInfo& l,
                const ArgumentSlotInfo& r) {
  ClearSlot(out);
  constexpr uint8_t kExpects = ArgumentSlotInfo::kPresent;
  const bool bothExpect = (l.flags & kExpects) != 0 && (r.flags & kExpects) != 0;
  // ClassPairScore multiplies by this in mode 1, so it must be set before BestCommonClass runs.
  // Two expectations get a tenth of the usual factor.
  context.similarity = bothExpect ? 0.005f : 0.05f;
  float s = BestCommonClass(context, &out, l, r, false, 1);
  if (s <= kNoScoreBelow) s = 0.0f;
  if ((l.flags & kExpects) == 0 && (r.flags & kExpects) == 0) {
    for (size_t i = 0; i < ArgumentSlotInfo::kWordCount; ++i) {
      for (size_t j = 0; j < ArgumentSlotInfo::kWordCount; ++j) {
        const std::string_view a = WordOf(l, i);
        if (!a.empty() && a == WordOf(r, j)) s = s + 10.0f;
      }
    }
  }
  if (!bothExpect) return s;

  int shared = 0;
  for (size_t i = 0; i < l.CodeCount(); ++i) {
    const std::string_view name = context.classes.Name(l.codes[i]);
    // Matched by exact code, not through ancestors; two shared classes add 2.5.
    if ((name.starts_with("vsf_") || name.starts_with("asf_")) && HasCode(r, l.codes[i])) ++shared;
  }
  s = s + 1.25f * static_cast<float>(shared);

  const std::string_view keyL = IdiomKeyOf(l), keyR = IdiomKeyOf(r);
  const uint16_t idiomL = IdiomClassOf(context, l), idiomR = IdiomClassOf(context, r);
  bool matched = false;
  if (!keyL.empty() && !keyR.empty()) {
    // Keys agree when their text is equal and their idiom classes do not contradict; a missing
    // class (0) is no contradiction. A clash costs 40 and goes on to the plain merge below. A key
    // on one side is taken over without changing the score.
    if ((idiomL != 0 && idiomR != 0 && idiomL != idiomR) || keyL != keyR) {
      s = s - 40.0f;
    } else {
      s = s + 7.0f;
      TakeIdiom(out, static_cast<uint8_t>(l.flags | r.flags), idiomL != 0 ? idiomL : idiomR, keyL);
      matched = true;
    }
  } else if (!keyL.empty()) {
    TakeIdiom(out, l.flags, idiomL, keyL);
    matched = true;
  } else if (!keyR.empty()) {
    TakeIdiom(out, r.flags, idiomR, keyR);
    matched = true;
  }

  if (matched) {
    // The slot has a key but no idiom class, so its classes come from the merge or, failing that,
    // the best common ancestor. Copying the codes alone preserves the key and flags.
    if (out.CodeCount() == 0) {
      ArgumentSlotInfo merged;
      MergeSlots(context, merged, l, r);
      if (merged.CodeCount() == 0) {
        BestCommonClass(context, &merged, l, r, false, 0);
      }
      std::memcpy(out.codes, merged.codes, sizeof out.codes);
    }
    // Scored both ways because mode 0 treats its first slot as the frame. The milder penalty
    // applies, and just when both are negative: -1.4 and -1 add -1, while -1.4 and 0 add nothing.
    float a = BestCommonClass(context, nullptr, l, r, true, 0);
    float b = BestCommonClass(context, nullptr, r, l, true, 0);
    if (a <= kNoScoreBelow) a = 0.0f;
    if (b <= kNoScoreBelow) b = 0.0f;
    if (a < 0.0f && b < 0.0f) s = s + std::max(a, b);
  } else {
    ArgumentSlotInfo merged;
    MergeSlots(context, merged, l, r);
    if (!IsEmptySlot(merged)) {
      ClearSlot(out);
      out = merged;
    }
  }
  return s;
}

// A code stays when it equals some code of the other slot or has it as an ordinary ancestor, so
// the narrower class survives: if X lists Y but Y does not list X, {X} and {Y} merge to {X}. out
// is cleared first and must be neither l nor r.
void MergeSlots(const ScoringContext& context, ArgumentSlotInfo& out, const ArgumentSlotInfo& l,
                const ArgumentSlotInfo& r) {
  ClearSlot(out);
  if (IsEmptySlot(l)) {
    out = r;
    return;
  }
  if (IsEmptySlot(r)) {
    out = l;
    return;
  }
  out.flags = static_cast<uint8_t>(l.flags & r.flags & ArgumentSlotInfo::kValueFlags);
  TakeNames(context, out, l, r);
  const SemanticClasses& classes = context.classes;
  auto related = [&](uint16_t code, const ArgumentSlotInfo& other) {
    for (size_t j = 0; j < other.CodeCount(); ++j) {
      if (classes.Covers(code, other.codes[j])) return true;
    }
    return false;
  };
  for (size_t i = 0; i < l.CodeCount(); ++i) {
    if (related(l.codes[i], r)) AddClassCode(out, l.codes[i]);
  }
  for (size_t i = 0; i < r.CodeCount(); ++i) {
    if (related(r.codes[i], l)) AddClassCode(out, r.codes[i]);
  }
  // At least one kept class must be all or lie under it; otherwise flags, names and codes are
  // dropped together and the caller sees an empty slot.
  bool underAll = false;
  for (size_t i = 0; i < out.CodeCount() && !underAll; ++i) {
    underAll = classes.Covers(out.codes[i], classes.all);
  }
  if (!underAll) ClearSlot(out);
}

// Gives 5 when both nodes have bundles of at least two words, the first words have their top four
// bits set and the second words are equal. A node without a bundle, cell or store gives 0.
float AgreementBonus(const ScoringContext& context, const ForestNode* left,
                     const ForestNode* right) {
  if (left == nullptr || right == nullptr) return 0.0f;
  auto bundleOf = [&](const ForestNode& node) -> std::span<const uint16_t> {
    if (node.item.featureOffset == 0) return {};
    const uint32_t index = ChartCellIndex(node.item.lengthMinusOne, node.item.lastWord);
    const auto& cells = context.state->cells;
    if (index >= cells.size() || !cells[index].FeatureStore) return {};
    return cells[index].FeatureStore->Bundle(node.item.featureOffset);
  };
  const auto a = bundleOf(*left);
  const auto b = bundleOf(*right);
  if (a.size() < 2 || b.size() < 2) return 0.0f;
  if ((a[0] & 0xF000) != 0xF000 || (b[0] & 0xF000) != 0xF000) return 0.0f;
  return a[1] == b[1] ? 5.0f : 0.0f;
}
