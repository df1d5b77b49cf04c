// ClosePanel: click, hide.
#include "menus/close_panel.h"

#include "menus/click.h"

namespace menus {

void ClosePanel::onTap() {
  playClick(audio);
  if (panel != nullptr) panel->setActive(false);
}

}  // namespace menus
