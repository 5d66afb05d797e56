#include <gtest/gtest.h>

#include "platform/services/Assets.h"
#include "platform/services/Log.h"

namespace qv {
namespace {

// A broken designer file gives an error and no document, whatever is broken in it.
TEST(AssetText, BrokenJsonGivesNoDocumentAndOneError) {
  const char* cases[] = {"{\"a\": 1,", "{\"e\":6e2525}", "[-1e999]", "{\"a\": \"\\ud800\"}", ""};
  for (const char* text : cases) {
    Log::ResetCounts();
    EXPECT_FALSE(ParseJsonText(text, "broken.json")) << text;
    EXPECT_EQ(Log::ErrorCount(), 1) << text;
  }
  EXPECT_TRUE(ParseJsonText("{\"a\": 1e300} // designers' note", "fine.json"));
}

}  // namespace
}  // namespace qv
