#pragma once
// Where a wrapped line of text may break.
//
//   std::vector<bool> after = LineBreakOpportunities(DecodeUtf8(text));
//   if (after[i]) ...   // a line may end after code point i
//
// Text in scripts that separate words by spaces breaks after spaces only. Text holding Thai, Chinese,
// Japanese or Korean is segmented by ICU's line-break rules: Thai at word boundaries (Thai writes no
// spaces between words), Chinese and Japanese between characters but never before closing punctuation or
// a small kana, Korean between words only, and never inside a character with its combining marks. A zero-width space is a break opportunity in
// every script (translators may place one).
//
// Contracts: main thread (the ICU iterator is kept per thread). When ICU cannot open its rules the
// spaces-only answer is given and the failure is logged once.
#include <cstdint>
#include <vector>

namespace qv {

std::vector<bool> LineBreakOpportunities(const std::vector<std::uint32_t>& cps);

}  // namespace qv
