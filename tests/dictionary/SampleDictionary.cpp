// Test support: a small dictionary description that uses every part of the compiled format.
#include "SampleDictionary.h"

namespace {

FinePOSDescription Noun(uint16_t symbol) {
  FinePOSDescription f;
  f.grammarSymbol = symbol;
  f.codes = {"SSSC1101110M0__", "000000000000000", ""};
  return f;
}

RenderingDescription Rendering(uint8_t dialect, std::string code, std::vector<FormDescription> forms) {
  RenderingDescription r;
  r.dialect = dialect;
  r.translationCode = std::move(code);
  r.forms = std::move(forms);
  return r;
}

}  // namespace

CompiledDictionaryDescription SampleDictionary() {
  CompiledDictionaryDescription d;
  d.dictionaryNumber = 100;
  d.categoryMask = {0x80000001u, 0x00000010u, 0x0000FFFFu};
  d.keptWord = 0xDEADBEEFu;

  // "bill": a noun with two paraphrases and a verb reading with every flag.
  {
    EntryDescription e{"bill", {}};
    FinePOSDescription noun = Noun(214);
    noun.firstPValue = -32768;
    noun.secondPValue = 32767;
    noun.features = {{1, 7}, {80, 65535}};
    ParaphraseDescription cuenta;
    cuenta.translationKey = -123456;
    cuenta.pValue = 1200;
    cuenta.translationPOS = 3;
    RenderingDescription common = Rendering(0, "NFS0", {{0, "cuenta"}, {1, "cuentas"}});
    common.transferPattern = "(PREP :=de)";
    common.fallback = FormDescription{2, "cuenta"};
    cuenta.renderings = {common, Rendering(2, "NFS0", {{0, "factura"}}),
                         Rendering(5, "NFS0", {{0, "boleta"}, {1, "boletas"}, {2, "boletita"}, {3, "boletitas"}})};
    ArgumentFrameDescription frame;
    frame.slots[0] = {1, {426, 321, 346}, "", ""};
    frame.slots[1] = {2, {151, 198, 65487, 437, 1, 2, 3, 4}, "twelve_bytes", "second"};
    frame.slots[2] = {4, {}, "!x", ""};
    cuenta.argumentFrame = frame;  // a frame and no bitset
    ParaphraseDescription billete;
    billete.translationKey = 7;
    billete.blocked = true;
    billete.featureMask = std::array<uint32_t, 3>{0x1u, 0x0u, 0x8000u};  // a bitset and no frame
    billete.renderings = {Rendering(1, "NMS0", {{0, "billete"}})};
    noun.paraphrases = {cuenta, billete};
    e.finePOSes.push_back(noun);

    FinePOSDescription verb = Noun(1500);
    verb.priority = 7;
    verb.primed = verb.lexicalFlag = verb.hidden = verb.blocked = true;
    verb.cannotBeginSent = verb.cannotEndSent = verb.cannotBeginAndEndSent = true;
    verb.codes = {"V_000000000000", "123456789012345678901234", "x"};
    ParaphraseDescription facturar;
    facturar.translationKey = 2147483647;
    facturar.translationPOS = 511;
    facturar.argumentFrame = ArgumentFrameDescription{};  // an empty frame, and a bitset
    facturar.featureMask = std::array<uint32_t, 3>{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFu};
    facturar.renderings = {Rendering(0, "V_000000000000", {{0, "facturar"}})};
    verb.paraphrases = {facturar};
    e.finePOSes.push_back(verb);
    d.entries.push_back(e);
  }
  d.entries.push_back({"Bill", {Noun(300)}});
  d.entries.push_back({"billboard", {Noun(214)}});

  // "go", "went", "gone": one CF group across three entries, its base with a feature list.
  {
    FinePOSDescription go = Noun(1600);
    go.features = {{12, 3}};
    ParaphraseDescription ir;
    ir.translationKey = 99;
    ir.renderings = {Rendering(0, "V_000000000000", {{0, "ir"}})};  // no pattern, one form
    go.paraphrases = {ir};
    d.entries.push_back({"go", {go}});
    FinePOSDescription went = Noun(1601);
    went.cfBase = kGoBase;
    went.blocked = true;
    d.entries.push_back({"went", {went}});
    FinePOSDescription gone = Noun(1602);
    gone.cfBase = kGoBase;
    d.entries.push_back({"gone", {gone}});
  }
  // "walk": a CF base without a feature list; its member is the entry's second fine POS.
  {
    FinePOSDescription walk = Noun(1600);
    ParaphraseDescription caminar;
    caminar.renderings = {};  // no renderings at all
    walk.paraphrases = {caminar};
    FinePOSDescription walked = Noun(1601);
    walked.cfBase = kWalkBase;
    d.entries.push_back({"walk", {walk, walked}});
  }
  d.entries.push_back({"zebra", {}});

  d.hasAlmightyIdiomTable = true;
  d.almightyIdioms[0] = {{"Mr.", 1}, {"etc.", 0xFFFFFFFFu}};
  d.almightyIdioms[3] = {{"--", 5}};
  d.almightyIdioms[7] = {{"]", 0}};
  d.grammaticalFormWords = {"of", "The", "and", "a", "\xE9l"};
  return d;
}
