#include "platform/sdl/LineBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "platform/services/Log.h"

namespace qv {
namespace {

// Scripts without spaces between words, or whose lines break between characters.
bool NeedsSegmentation(std::uint32_t cp) {
  return (cp >= 0x0E00 && cp <= 0x0E7F) ||  // Thai
         (cp >= 0x1100 && cp <= 0x11FF) ||  // Hangul jamo
         (cp >= 0x2E80 && cp <= 0x9FFF) ||  // CJK radicals, punctuation, kana, ideographs
         (cp >= 0xAC00 && cp <= 0xD7AF) ||  // Hangul syllables
         (cp >= 0xF900 && cp <= 0xFAFF) ||  // CJK compatibility ideographs
         (cp >= 0xFF00 && cp <= 0xFFEF);    // half- and full-width forms
}

bool IsHangul(std::uint32_t cp) { return (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF); }

icu::BreakIterator* LineIterator() {
  static thread_local std::unique_ptr<icu::BreakIterator> it;
  static thread_local bool failed = false;
  if (!it && !failed) {
    UErrorCode status = U_ZERO_ERROR;
    it.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
      it.reset();
      failed = true;
      Log::Error("text layout: ICU line breaking is unavailable (", u_errorName(status),
                 "); lines break at spaces only");
    }
  }
  return it.get();
}

}  // namespace

std::vector<bool> LineBreakOpportunities(const std::vector<std::uint32_t>& cps) {
  std::vector<bool> after(cps.size(), false);
  icu::BreakIterator* it =
      std::any_of(cps.begin(), cps.end(), NeedsSegmentation) ? LineIterator() : nullptr;
  if (!it) {
    for (size_t i = 0; i < cps.size(); ++i) after[i] = cps[i] == ' ' || cps[i] == 0x200B;
    return after;
  }

  // UTF-16 for ICU, with the index of the code point each unit belongs to.
  icu::UnicodeString text;
  std::vector<int> owner;
  owner.reserve(cps.size() + 8);
  for (size_t i = 0; i < cps.size(); ++i) {
    const std::uint32_t cp = cps[i] > 0x10FFFF ? 0xFFFD : cps[i];
    text.append(static_cast<UChar32>(cp));
    while (owner.size() < static_cast<size_t>(text.length())) owner.push_back(static_cast<int>(i));
  }
  it->setText(text);
  for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next())
    if (b > 0 && b <= static_cast<int32_t>(owner.size())) after[owner[b - 1]] = true;
  // Korean separates words by spaces and reads best when a line ends only between words: no break
  // between two Hangul syllables (ICU allows one there). A word longer than its line still breaks, as
  // the layout breaks any text that has no opportunity left.
  for (size_t i = 0; i + 1 < cps.size(); ++i)
    if (IsHangul(cps[i]) && IsHangul(cps[i + 1])) after[i] = false;
  // The end of the text is no break inside it.
  if (!after.empty()) after.back() = false;
  return after;
}

}  // namespace qv
