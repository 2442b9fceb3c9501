/*
 * Takes the image's present fill as the target, empties the image and lets a routine fill it again
 * after a short delay; without a set image it tries the first child's.
 */
#include "hud/common/FillImageAnim.h"

#include "engine/assets/Fields.h"
#include "engine/scene/SceneObject.h"
#include "ui/widgets/Image.h"

namespace kv {

void FillImageAnim::OnEnable() {
  if (!loadingFill && transform().childCount() > 0)
    loadingFill = transform().GetChild(0).sceneObject().GetComponent<ui::Image>();
  ui::Image* image = loadingFill.get();
  if (!image) return;
  defaultFill = image->fillAmount;
  image->fillAmount = 0;
  StartRoutine(Fill());
}

engine::Routine FillImageAnim::Fill() {
  co_await engine::WaitForSeconds{kStartDelay};
  while (ui::Image* image = loadingFill.get()) {
    if (!(image->fillAmount < defaultFill)) break;
    // A target of 0.5 takes about 25 frames; the last step can pass the target by less than kStep.
    image->fillAmount += kStep;
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
}

void FillImageAnim::Fields(engine::FieldVisitor& visitor) { visitor.Field("loadingFill", loadingFill); }

}  // namespace kv
