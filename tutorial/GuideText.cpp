#include "tutorial/GuideText.h"

#include "platform/services/Localization.h"

namespace qv {

void GuideText::Bind(const std::string& tableName, const std::string& entry) {
  table = tableName;
  key = entry;
  Refresh();
}

void GuideText::Refresh() {
  if (Label* l = label.get(); l && !key.empty()) l->text = Localization::Instance().Text(table, key);
}

Task WaitForTap(bool& flag) {
  bool* f = &flag;
  co_await WaitUntil([f] { return *f; });
  flag = false;
}

}  // namespace qv
