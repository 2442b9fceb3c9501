#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "engine/scene/Object.h"
#include "ui/events/UiEvent.h"
#include "ui/widgets/Selectable.h"

namespace ui {

class DropdownItem;
class Image;
class Text;

// A choice among options (a text and a picture each): the caption shows the chosen
// one; a click opens the list, a row of `itemTemplate` per option in `listContent`,
// drawn over everything else, with the chosen row checked. Choosing a row, or a
// click anywhere else, closes it. The value is the chosen option's index (refused
// outside the options, -1 when there are none).
class Dropdown : public Selectable, public PointerClickHandler, public SubmitHandler {
 public:
  struct OptionData {
    std::string text;
    const engine::Sprite* image = nullptr;

    void Fields(engine::FieldVisitor& visitor);
  };

  engine::Ref<RectTransform> listTemplate;  // the list: a hidden child, shown while open
  engine::Ref<RectTransform> listContent;   // where the rows go (the list itself when none)
  const engine::Template* itemTemplate = nullptr;
  engine::Ref<Text> captionText;
  engine::Ref<Image> captionImage;
  std::vector<OptionData> options;
  UiEvent<int> onValueChanged;

  int value() const { return value_; }
  void value(int index) { Set(index, true); }
  void SetValueWithoutNotify(int index) { Set(index, false); }
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // Shows the chosen option in the caption (after the options changed).
  void RefreshShownValue();

  void Show();
  void Hide();
  bool expanded() const { return expanded_; }

  void OnPointerClick(PointerEventData& event) override;
  void OnSubmit(BaseEventData& event) override;
  void Fields(engine::FieldVisitor& visitor) override;

  // A row was chosen.
  void Choose(int index);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(int index, bool notify);
  RectTransform* RootRect() const;

  int value_ = 0;
  bool expanded_ = false;
  std::vector<engine::Ref<engine::SceneObject>> rows_;
  engine::Ref<engine::SceneObject> blocker_;
};

}  // namespace ui
