/*
 * Gives each felt index the exact name that table lists are matched against, so changing a
 * spelling here makes lists using the old one fail.
 */
#include "menu/theme_data.h"

namespace VelModel {

const char* VelThemeIndexName(VelThemeIndex index) {
  switch (index) {
    case VelThemeIndex::Green: return "Green";
    case VelThemeIndex::Red: return "Red";
    case VelThemeIndex::Blue: return "Blue";
    case VelThemeIndex::Pink: return "Pink";
    case VelThemeIndex::Orange: return "Orange";
    case VelThemeIndex::Purple: return "Purple";
  }
  return "";
}

}  // namespace VelModel
