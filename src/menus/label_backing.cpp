// LabelBacking: the sprite's tint follows the label's opacity.
#include "menus/label_backing.h"

#include "platform/engine/game_object.h"

namespace menus {

void LabelBacking::onFrame(float) {
  auto& o = object();
  if (!o.sprite || !o.label) return;
  const float want = o.label->color.a * opacity;
  if (o.sprite->tint.a != want) o.sprite->tint.a = want;
}

}  // namespace menus
