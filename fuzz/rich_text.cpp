// The rich-text parser of labels: any markup parses without a crash, and the visible text of the spans
// is what StripRichText gives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  const std::string_view markup(reinterpret_cast<const char*>(data), size);
  std::string visible;
  for (const TextSpan& s : ParseRichText(markup)) visible += s.text;
  if (visible != StripRichText(markup)) std::abort();
  (void)ParseColorValue(markup);
  return 0;
}
