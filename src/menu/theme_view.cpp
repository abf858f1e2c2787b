/*
 * Sets the selection mark from the registry's current index; without a registry the mark goes off.
 */
#include "menu/theme_view.h"

#include "menu/theme.h"

namespace VelModel {

void VelThemeView::Refresh() {
  const VelTheme* themes = VelTheme::Instance();
  SetIsSelected(themes && Index == themes->CurrentSelection());
}

}  // namespace VelModel
