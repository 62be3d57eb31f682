// The grammar-code rows and the lookups by row name.
#include "dictionary/codes/GrammarCodeTable.h"

#include "core/symbols/GrammarSymbolNames.h"
#include "dictionary/codes/CodeAlphabet.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>

namespace {

// The tables write p-values as 16-bit patterns; 0xFBD1 is -1071.
constexpr int16_t PValue(uint16_t pattern) { return static_cast<int16_t>(pattern); }

// Verb rows use code string 1 by form: base "P1I0__0000______________", third person
// "S1____0000______________", past "C2____0000______________", gerund "0_G__10000______________";
// past participles and participle-only forms differ by verb family.
// clang-format off
constexpr GrammarCodeRecord kGrammarCodeRows[kGrammarCodeRowCount] = {
    {"sb.", "N", 0, {"SSSC1101110M0__", "000000000000000", "________________________"}, "NMS0", PValue(0xFBD1)},
    {"intr.", "VI01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"trans.", "VT01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"adj.", "ADJ", 0, {"00000000__0_____________", "", ""}, "A3_B0__", PValue(0xFBD1)},
    {"adv.", "ADV", 0, {"111100100000____________", "", ""}, "D", PValue(0xFBD1)},
    {"TRANS_GERUND", "VT01", 0, {"0_G__10000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_GERUND", "VI01", 0, {"0_G__10000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PPL", "VT01", 0, {"C2_D110000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PPL", "VI01", 0, {"C2_D__0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_3RD", "VT01", 0, {"S1____0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_3RD", "VI01", 0, {"S1____0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PAST", "VT01", 0, {"C2____0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PAST", "VI01", 0, {"C2____0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PPL_ONLY", "VT01", 0, {"0__D110000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PPL_ONLY", "VI01", 0, {"0__D__0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"PL_N", "N", 0, {"PPPC1100120M0__", "000000000000000", "________________1_______"}, "NMP3", PValue(0xFBD1)},
    {"SSSN", "N", 0, {"SSSC1101110M0__", "000000000000000", "________________1_______"}, "NMS0", PValue(0xFBD1)},
    {"PN_SING", "N", 0, {"SSSC1112110U00_", "014000000000000", "_____________0__1_______"}, "NMS0", PValue(0xFCD1)},
    {"PN_PL", "N", 0, {"CCCC1110120U001", "014000000000000", "_____________0__1_______"}, "NMP3", PValue(0xFCD1)},
    {"TBE_S", "S", 0, {"", "", ""}, "S", PValue(0xFFA2)},
    {"UD_N", "N", 0, {"SSSC1101110N0__", "000000000000000", "________________________"}, "NMS0", PValue(0xFE39)},
    {"UD_PL_N", "N", 0, {"PPPC1100120N0__", "000000000000000", "________________1_______"}, "NMP3", PValue(0xFE39)},
    {"UD_PN_SING", "N", 0, {"SSSC1112110900_", "014000000000000", "_____________0__1_______"}, "NMS0", PValue(0xFE39)},
    {"UD_PN_PL", "N", 0, {"PPPC11001209001", "014000000000000", "_____________0__1_______"}, "NMP3", PValue(0xFE39)},
    {"UD_ADJ", "ADJ", 0, {"00000000_00_____________", "", ""}, "A3_B0__", PValue(0xFE39)},
    {"UD_ADV", "ADV", 0, {"111100100000____________", "", ""}, "D", PValue(0xFE39)},
    {"UD_INTR", "VI01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xFE39)},
    {"UD_INTR_3RD", "VI01", 0, {"S1____0000______________", "", ""}, "V_000000000000", PValue(0xFE39)},
    {"UD_INTR_PAST", "VI01", 0, {"C2____0000______________", "", ""}, "V_000000000000", PValue(0xFE39)},
    {"UD_INTR_PPL", "VI01", 0, {"C2_D__0000______________", "", ""}, "V_000000000000", PValue(0xFE39)},
    {"UD_INTR_PPL_ONLY", "VI01", 0, {"0__D__0000______________", "", ""}, "V_000000000000", PValue(0xFE39)},
    {"UD_INTR_GERUND", "VI01", 0, {"0_G__10000______________", "", ""}, "V_000000000000", PValue(0xFE39)},
    {"UD_TRANS", "VT01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xFE39)},
    {"UD_TRANS_3RD", "VT01", 0, {"S1____0000______________", "", ""}, "V_000000000000", PValue(0xFE39)},
    {"UD_TRANS_PAST", "VT01", 0, {"C2____0000______________", "", ""}, "V_000000000000", PValue(0xFE39)},
    {"UD_TRANS_PPL", "VT01", 0, {"C2_D110000______________", "", ""}, "V_000000000000", PValue(0xFE39)},
    {"UD_TRANS_PPL_ONLY", "VT01", 0, {"0__D110000______________", "", ""}, "V_000000000000", PValue(0xFE39)},
    {"UD_TRANS_GERUND", "VT01", 0, {"0_G__10000______________", "", ""}, "V_000000000000", PValue(0xFE39)},
    {"INTR_PREP_INF", "VI03", 0, {"P1I0__0000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PREP_3RD", "VI03", 0, {"S1____0000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PREP_PAST", "VI03", 0, {"C2____0000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PREP_PPL_ONLY", "VI03", 0, {"0__D110000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PREP_GERUND", "VI03", 0, {"0_G__10000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PREP_PPL", "VI03", 0, {"C2_D1_0000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PREP_INF", "VT03b", 0, {"P1I0__0000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PREP_3RD", "VT03b", 0, {"S1____0000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PREP_PAST", "VT03b", 0, {"C2____0000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PREP_PPL_ONLY", "VT03b", 0, {"0__D110000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PREP_GERUND", "VT03b", 0, {"0_G__10000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PREP_PPL", "VT03b", 0, {"C2_D1_0000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PART_INF", "VI01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PART_3RD", "VI01", 0, {"S1____0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PART_PAST", "VI01", 0, {"C2____0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PART_PPL_ONLY", "VI01", 0, {"0__D110000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PART_GERUND", "VI01", 0, {"0_G__10000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PART_PPL", "VI01", 0, {"C2_D1_0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PART_INF", "VT07", 0, {"P1I0__0000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PART_3RD", "VT07", 0, {"S1____0000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PART_PAST", "VT07", 0, {"C2____0000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PART_PPL_ONLY", "VT07", 0, {"0__D110000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PART_GERUND", "VT07", 0, {"0_G__10000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PART_PPL", "VT07", 0, {"C2_D1_0000______________", "#", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PART_PREP_INF", "VI04", 0, {"P1I0__0000______________", "#", "#"}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PART_PREP_3RD", "VI04", 0, {"S1____0000______________", "#", "#"}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PART_PREP_PAST", "VI04", 0, {"C2____0000______________", "#", "#"}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PART_PREP_PPL_ONLY", "VI04", 0, {"0__D110000______________", "#", "#"}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PART_PREP_GERUND", "VI04", 0, {"0_G__10000______________", "#", "#"}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_PART_PREP_PPL", "VI04", 0, {"C2_D__0000______________", "#", "#"}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PART_PREP_INF", "VT07e", 0, {"P1I0__0000______________", "#", "#"}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PART_PREP_3RD", "VT07e", 0, {"S1____0000______________", "#", "#"}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PART_PREP_PAST", "VT07e", 0, {"C2____0000______________", "#", "#"}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PART_PREP_PPL_ONLY", "VT07e", 0, {"0__D110000______________", "#", "#"}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PART_PREP_GERUND", "VT07e", 0, {"0_G__10000______________", "#", "#"}, "V_000000000000", PValue(0xFBD1)},
    {"TRANS_PART_PREP_PPL", "VT07e", 0, {"C2_D__0000______________", "#", "#"}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_REPORTING_INF", "VT16", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_REPORTING_3RD", "VT16", 0, {"S1____0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_REPORTING_PAST", "VT16", 0, {"C2____0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_REPORTING_PPL_ONLY", "VT16", 0, {"0__D110000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_REPORTING_GERUND", "VT16", 0, {"0_G__10000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"INTR_REPORTING_PPL", "VT16", 0, {"C2_D1_0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"ADJ_PREP", "ADJ04", 0, {"10000000__0_____________", "#", ""}, "A3_B0__", PValue(0xFBD1)},
    {"PREP_Adjectival", "PREP", 0, {"#", "00010__________", ""}, "P", PValue(0xF800)},
    {"PREP_Adverbial", "PREP", 0, {"#", "01101__________", ""}, "P", PValue(0xFE39)},
    {"CONJ", "CONJ", 0, {"", "", ""}, "C", PValue(0xFBD1)},
    {"PP", "PP", 0, {"#", "00010__________", ""}, "R", PValue(0xFBD1)},
    {"PREPADJ", "PREP", 0, {"#", "01110__________", ""}, "P", PValue(0xFA68)},
    {"PREPADV", "PREP", 0, {"#", "01101__________", ""}, "P", PValue(0xFBD1)},
    {"N_S", "N", 0, {"CCCC1101110M01_", "000000000000000", "________________________"}, "NMS0", PValue(0x0268)},
    {"VI01_S", "VI01", 0, {"S1____0000______________", "", ""}, "V_000000000000", PValue(0xD7FF)},
    {"VT01_S", "VT01", 0, {"S1____0000______________", "", ""}, "V_000000000000", PValue(0xD7FF)},
    {"ADJ_S", "ADJ", 0, {"00000001__0_____________", "", ""}, "A3_B0__", PValue(0xD000)},
    {"ADV_S", "ADV", 0, {"111100100000____________", "", ""}, "D", PValue(0xBFFF)},
    {"N_ED", "N", 0, {"SSSC1101110M0__", "000000000000000", "________________1_______"}, "NMS0", PValue(0xF3D1)},
    {"VI01_ED_1", "VI01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xF800)},
    {"VT01_ED_1", "VT01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xF800)},
    {"VI01_ED_2", "VI01", 0, {"C2_D__0000______________", "", ""}, "V_000000000000", PValue(0xFCD1)},
    {"VT01_ED_2", "VT01", 0, {"C2_D110000______________", "", ""}, "V_000000000000", PValue(0xFCD1)},
    {"ADJ_ED", "ADJ", 0, {"00000001__0_____________", "", ""}, "A3_B0__", PValue(0xF597)},
    {"ADV_ED", "ADV", 0, {"111100100000____________", "", ""}, "D", PValue(0xD000)},
    {"N_IC", "N", 0, {"SSSC1101110M0__", "000000000000000", "________________1_______"}, "NMS0", PValue(0xFBD1)},
    {"VI01_IC", "VI01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xF3D1)},
    {"VT01_IC", "VT01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xF3D1)},
    {"ADJ_IC", "ADJ", 0, {"00000001__0_____________", "", ""}, "A3_B0__", PValue(0xFFA2)},
    {"N_ING", "N", 0, {"SSSC1101110M0__", "000000000000000", "________________1_______"}, "NMS0", PValue(0xFBD1)},
    {"VI01_ING_1", "VI01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xF800)},
    {"VT01_ING_1", "VT01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xF800)},
    {"VI01_ING_2", "VI01", 0, {"0_G__10000______________", "", ""}, "V_000000000000", PValue(0xFCD1)},
    {"VT01_ING_2", "VT01", 0, {"0_G__10000______________", "", ""}, "V_000000000000", PValue(0xFCD1)},
    {"ADJ_ING", "ADJ", 0, {"00000001__0_____________", "", ""}, "A3_B0__", PValue(0xF597)},
    {"ADV_ING", "ADV", 0, {"111100100000____________", "", ""}, "D", PValue(0xD000)},
    {"N_LY", "N", 0, {"SSSC1101110M0__", "000000000000000", "________________1_______"}, "NMS0", PValue(0xFBD1)},
    {"VI01_LY", "VI01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"VT01_LY", "VT01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xFBD1)},
    {"ADJ_LY", "ADJ", 0, {"00000001__0_____________", "", ""}, "A3_B0__", PValue(0xFBD1)},
    {"ADV_LY", "ADV", 0, {"111100100000____________", "", ""}, "D", PValue(0xFE39)},
    {"N_GENERIC", "N", 0, {"SSSC1101110M0__", "000000000000000", "________________1_______"}, "NMS0", PValue(0xFFA2)},
    {"VI01_GENERIC", "VI01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xD7FF)},
    {"VT01_GENERIC", "VT01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xD7FF)},
    {"ADJ_GENERIC", "ADJ", 0, {"00000001__0_____________", "", ""}, "A3_B0__", PValue(0xBFFF)},
    {"ADV_GENERIC", "ADV", 0, {"111100100000____________", "", ""}, "D", PValue(0xBFFF)},
    {"N_SETPOS", "N", 0, {"CCCC110111000__", "000000000000000", "_________________1______"}, "NMS0", PValue(0xFA68)},
    {"VI01_SETPOS", "VI01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xF000)},
    {"VT01_SETPOS", "VT01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xF000)},
    {"ADJ_SETPOS", "ADJ", 0, {"00000001__0_____________", "", ""}, "A3_B0__", PValue(0xF000)},
    {"ADV_SETPOS", "ADV", 0, {"111100100000____________", "", ""}, "D", PValue(0xD000)},
    {"NP_SETPOS", "NP", 0, {"CCCC1120100010_", "000000010000000", "_________________1______"}, "NMS0", PValue(0xFA68)},
    {"ADJP_SETPOS", "ADJP", 0, {"00000001__0_____________", "", ""}, "A3_B0__", PValue(0xF268)},
    {"ADVP_SETPOS", "ADVP", 0, {"111100100000____________", "", ""}, "D", PValue(0xD000)},
    {"VP_SETPOS", "VP", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xF597)},
    {"PP_SETPOS", "PP", 0, {"xyzzy", "01101___", ""}, "D", PValue(0xF268)},
    {"AUX_SETPOS", "AUX", 0, {"C11100______", "", ""}, "A3_B0__", PValue(0xF000)},
    {"CONJ_SETPOS", "CONJ", 0, {"", "", ""}, "C", PValue(0xF000)},
    {"N_HYPHEN", "N", 0, {"SSSC1101110M0__", "000000000000000", "________________2_______"}, "NMS0", PValue(0xF000)},
    {"VI01_HYPHEN", "VI01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xDD97)},
    {"VT01_HYPHEN", "VT01", 0, {"P1I0__0000______________", "", ""}, "V_000000000000", PValue(0xDD97)},
    {"ADJ_HYPHEN", "ADJ", 0, {"00000001__0_____________", "", ""}, "A3_B0__", PValue(0xDA68)},
    {"ADV_HYPHEN", "ADV", 0, {"111100100000____________", "", ""}, "D", PValue(0xD597)},
    {"N_MINNUM", "MINNUM", 0, {"", "", ""}, "NMS0", PValue(0xFBD1)},
    {"N_HOURNUM", "HOURNUM", 0, {"", "", ""}, "NMS0", PValue(0xFBD1)},
    {"N_ORDNUM", "ORDNUM", 0, {"", "", ""}, "NMS0", PValue(0xFBD1)},
    {"N_YEAR", "YEAR", 0, {"", "", ""}, "NMS0", PValue(0xFBD1)},
    {"N_NUMBER", "NUMBER", 0, {"", "", ""}, "NMS0", PValue(0xFBD1)},
    {"N_DECINUM", "DECINUMBER", 0, {"", "", ""}, "NMS0", PValue(0xFBD1)},
    {"DECIHYPHENDECI", "DECINUMBER", 0, {"", "", ""}, "NMS0", PValue(0xFBD1)},
    {"N_IDENTIFIER", "N", 0, {"SSSC1101110F0__", "000000000000000", "________________1_______"}, "NMS0", PValue(0xFBD1)},
    {"N_PHONENUM", "NUMBER", 0, {"", "", ""}, "NMS0", PValue(0xFBD1)},
    {"N_INTERNET_ADDRESS", "N", 0, {"CCCC1110100G401", "014000000000000", "_____________0__1_______"}, "NMS0", PValue(0xFCD1)},
    {"N_ALLCAPWORD", "ALLCAPWORD", 0, {"", "", ""}, "NMS0", PValue(0xF3D1)},
    {"N_CAPSEQ", "N", 0, {"CCCC1100110U20_", "020000000000000", "________________1_______"}, "NMS0", PValue(0xD000)},
    {"INITIALSEQUENCE", "N", 0, {"SSSN1100110A00_", "000000000000000", "________________________"}, "NMS0", PValue(0xF800)},
    {"N_CODE_TEXT", "IDENTIFIER", 0, {"", "", ""}, "NMS0", PValue(0xFBD1)},
    {"N_ENTRY_TERM", "CHAPTHEAD", 0, {"", "", ""}, "NMS0", PValue(0xFBD1)},
    {"N_ENTRY_TITLE", "LineTitle", 0, {"", "", ""}, "NMS0", PValue(0xFBD1)},
};
// clang-format on

}  // namespace

// Serves a constant table of grammar-code rows and finds them by name. LookupGrammarCodeRecord
// gets its row from FindGrammarCodeRecord, then has GrammarCodeSymbol and
// GrammarCodeTranslationPOS turn the row's texts into numbers at the time of the call. An unknown
// row name gives null or false, while a known row whose text has no number gives 0. The table and
// the name index built on first use do not change afterwards, so row pointers stay valid for the
// whole run. StringInList stands apart and searches a list of the caller's.
std::span<const GrammarCodeRecord, kGrammarCodeRowCount> GrammarCodeTable() {
  return kGrammarCodeRows;
}

// Matches the whole name byte for byte, so "intr." finds the first intransitive row while "INTR."
// finds nothing. The result points into the static table: the caller does not own it and may keep
// it as long as the program runs.
const GrammarCodeRecord* FindGrammarCodeRecord(const char* name) {
  // A string_view cannot be made from a null pointer, so null has to leave before the search
  // below. It also leaves before the index is built.
  if (name == nullptr) return nullptr;
  // Rows are asked for by name for every recognised word: an index by name, made once, instead
  // of a walk over the table. The first row of a name is the one found.
  static const std::unordered_map<std::string_view, const GrammarCodeRecord*> rowsByName = [] {
    // The keys are views of the rows' names, not copies. That works because the rows and their
    // names live as long as the program; rows built at run time would need keys that own their
    // text. The static is initialised once even when several threads make the first call together,
    // and later calls just read it.
    std::unordered_map<std::string_view, const GrammarCodeRecord*> index;
    // The row must be taken by reference, since its address is stored; a copy would leave each
    // pointer aimed at a dead loop variable. emplace leaves an existing key alone, which is what
    // makes the first of two equal names win, whereas assigning through operator[] would let the
    // last one win.
    for (const GrammarCodeRecord& row : kGrammarCodeRows) index.emplace(row.name, &row);
    return index;
  }();
  // The name is measured up to its terminating 0 and hashed in place, so a search allocates no
  // string. A buffer without that 0 would be read past its end.
  const auto found = rowsByName.find(name);
  return found == rowsByName.end() ? nullptr : found->second;
}

// Each output pointer may be null when the caller has no use for that value. For "adv." the
// outputs are the symbol code of "ADV", the texts "111100100000____________", "" and "", letter
// position 11 (the place of "D" in POSLetters) and p-value -1071.
bool LookupGrammarCodeRecord(const char* name, uint32_t* grammarSymbol, char (*codes)[3][25],
                             uint32_t* letterPosition, int16_t* pValue) {
  const GrammarCodeRecord* row = FindGrammarCodeRecord(name);
  // Leaves before the first write, so after a false result the caller's variables still hold what
  // they held before. A caller that reuses them in a loop must test the result, or it will read
  // the values of an earlier name.
  if (row == nullptr) return false;
  // A row whose symbol name is not known still counts as found: the symbol becomes 0 and the
  // function goes on to return true. True therefore says that the row exists, not that its numbers
  // are usable.
  if (grammarSymbol != nullptr) *grammarSymbol = GrammarCodeSymbol(*row);
  // The parameter is a pointer to the complete array of three 25-byte fields, not to its first
  // character, so the compiler rejects a buffer of another shape and the copy needs no length
  // argument.
  if (codes != nullptr) {
    // The three fields are written even when the row's text is empty. A buffer that held "sb." and
    // is filled again for "intr." thus loses the old second text "000000000000000" and gets ""
    // there, with no leftover from the earlier row.
    for (std::size_t i = 0; i < 3; ++i) {
      // The row's strings fit by construction; copying the whole field keeps the terminator.
      std::copy(std::begin(row->codes[i]), std::end(row->codes[i]), (*codes)[i]);
    }
  }
  // The position comes from the translation code, not from the grammar symbol, and rows with the
  // same symbol can differ: "PP" has "R" and gives 7, while "PP_SETPOS" has "D" and gives 11.
  if (letterPosition != nullptr) *letterPosition = GrammarCodeTranslationPOS(*row);
  // The value is signed and already converted in the table: 0xD7FF was stored as 55295 - 65536 =
  // -10241. It need not be negative, as "N_S" has 0x0268, which is 616.
  if (pValue != nullptr) *pValue = row->pValue;
  return true;
}

// Walks the list from the front and reports the position of the first equal text. With the list
// "S", "P" and a closing null pointer, "P" gives true and index 1, and "X" gives false. The cost
// grows with the list's length, as no index is kept for it, unlike for the grammar-code rows.
bool StringInList(const char* const* list, const char* text, uint32_t& index) {
  // A missing list or text gives the same false as a text that is not listed, so the caller cannot
  // tell these cases apart from the result.
  if (list == nullptr || text == nullptr) return false;
  // The null pointer is the one thing that ends the walk, as no length is passed; a list without
  // it would be read past its end. A list that holds nothing but the null pointer gives false at
  // once.
  for (uint32_t i = 0; list[i] != nullptr; ++i) {
    // Compares the complete texts and their case: "N" matches neither "N_S" nor "n". With
    // duplicates in the list, the earlier position is returned.
    if (std::strcmp(list[i], text) == 0) {
      // The one place where index is written. After a false result it keeps the caller's value, so
      // a 0 set beforehand must not be read as a match at the first position.
      index = i;
      return true;
    }
  }
  return false;
}

// The table holds symbol names instead of numbers, so it can be a compile-time constant and does
// not have to change when symbols are renumbered. The price is a search by name at each call; a
// caller that needs the number repeatedly can keep it.
uint32_t GrammarCodeSymbol(const GrammarCodeRecord& row) {
  const int code = FindGrammarSymbol(row.grammarSymbolName);
  // The sign has to be tested before the cast: a -1 turned straight into uint32_t would become
  // 4294967295 and look like a huge symbol code.
  return code < 0 ? 0 : static_cast<uint32_t>(code);  // 0 is "<<BAD>>"
}

// Uses just the first character of the translation code; the rest plays no part. "NMS0" and "NMP3"
// both give "N" and so 3, "A3_B0__" gives "A" and so 2, and "V_000000000000" gives "V" and so 6.
uint32_t GrammarCodeTranslationPOS(const GrammarCodeRecord& row) {
  // CodeOf compares complete names, so passing the full code "NMS0" would match nothing; the
  // letter is first made a text of its own. The second byte ends that text, as the conversion to
  // string_view looks for a 0. An empty translation code makes an empty text, which equals no name
  // in the list.
  const char letter[2] = {row.translationCode[0], '\0'};
  const int position = POSLetters.CodeOf(letter);
  // A letter outside the alphabet ends up at 0, the place of "<<BAD>>". This happens for the row
  // "TBE_S", whose code "S" is not among the part-of-speech letters, so callers must expect 0 even
  // from a row that was found. As with the symbol, the test comes before the cast so that -1 does
  // not turn into a large position.
  return position < 0 ? 0 : static_cast<uint32_t>(position);
}
