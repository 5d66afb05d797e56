// The first screen's answer to broken designer files: it says that the game cannot start and why (file,
// entry and field of the first problems), and offers nothing that would start on bad data.
#include <string>
#include <vector>

#include "battle/DesignerDataCheck.h"
#include "platform/engine/World.h"
#include "platform/services/Assets.h"
#include "platform/services/Localization.h"
#include "platform/ui/UiFactory.h"
#include "scenes/Scenes.h"

namespace qv {

bool ShowDesignerDataProblems(GameObject* canvas) {
  const std::vector<std::string> problems = CheckDesignerData();
  if (problems.empty()) return false;
  constexpr std::size_t kShown = 8;
  const std::string folder = AssetPath("");
  std::string lines;
  for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) {
    std::string line = problems[i];
    for (auto at = line.find(folder); !folder.empty() && at != std::string::npos; at = line.find(folder))
      line.erase(at, folder.size());
    lines += "- " + line + "\n";
  }
  auto& l10n = Localization::Instance();
  if (problems.size() > kShown) {
    std::string more = l10n.Text("Login", "DataProblemsMore");
    const std::string mark = "(count)";
    if (auto at = more.find(mark); at != std::string::npos)
      more.replace(at, mark.size(), std::to_string(problems.size() - kShown));
    lines += more;
  }
  GameObject* root = World::Create("DesignerDataProblems", canvas);
  RectOf(root)->Stretch();
  Label* heading = ui::CreateLabel(root, l10n.Text("Login", "DataProblems"), 32, Color::FromRGBA8(255, 170, 150),
                                   TextAnchor::MiddleCenter, "Heading");
  heading->shrinkToFit = true;
  RectOf(heading->gameObject())->Place({0.5f, 1}, {0, -420}, {660, 90});
  Label* list = ui::CreateLabel(root, lines, 20, Color::FromRGBA8(255, 200, 190), TextAnchor::UpperLeft, "Problems");
  list->richText = false;
  list->wrap = true;
  RectOf(list->gameObject())->Place({0.5f, 1}, {0, -530}, {660, 640});
  return true;
}

}  // namespace qv
