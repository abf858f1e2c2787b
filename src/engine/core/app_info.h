// What the game may ask of the application and the machine it runs on.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace engine {

enum class ScreenOrientation { Portrait, Landscape };

class AppInfo {
 public:
  static std::string Version();       // the build's version, "1.1.0"
  static std::string PlatformName();  // "Linux", or "Web" in the browser build
  // $XDG_DATA_HOME/orvanta (default ~/.local/share/orvanta); created on first use.
  static std::filesystem::path PersistentFolder();
  // $XDG_CACHE_HOME/orvanta/tmp (default ~/.cache/orvanta/tmp); created on first use.
  static std::filesystem::path TemporaryFolder();
  // Tests and simulations point both folders elsewhere; empty restores the XDG defaults.
  static void OverrideFolders(const std::filesystem::path& persistent,
                              const std::filesystem::path& temporary);

  // Hands the URL to the desktop (xdg-open) without a shell, or to the platform's opener when
  // one is set; false when nothing could start.
  static bool OpenURL(const std::string& url);
  // The platform's way of opening URLs (the browser's, for instance); empty: xdg-open.
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);
  static void Quit();
  static bool QuitRequested();
  static void ClearQuitRequest();
};

}  // namespace engine
