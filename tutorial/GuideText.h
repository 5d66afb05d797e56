#pragma once
// GuideText: the binding of a guide panel's label to one entry of a localisation table, and the shared
// "one line per tap" wait of the guides.
//
//   GuideText binding;  binding.label = Ref<Label>(label);
//   binding.Bind("Tutorial", "3");          // the label now shows that entry in the selected language
//   co_await WaitForTap(touchInput);         // resumes once the flag is set, and clears it
//
// A tap that came before the line was shown counts as that line's answer (the flag stays set until a
// line takes it). The label follows a change of language while it shows a line.
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/ui/Graphic.h"

namespace qv {

struct GuideText {
  Ref<Label> label;
  std::string table, key;

  void Bind(const std::string& tableName, const std::string& entry);
  void Refresh();
};

class Button;

// The text of a guide panel: the panel button's label in the guides' dark ink, wrapped and shrunk to
// fit between the given margins. Null when the button has no label.
Label* StyleGuideLabel(Button* panel, float fontSize, float left, float bottom, float right, float top);

// Waits (frames, not game time) until `flag` is set, then clears it.
Task WaitForTap(bool& flag);

}  // namespace qv
