// The sign-in sheet of the sandboxes: what a person sees instead of a real provider's page, a
// panel over the game listing test accounts, with Cancel and a button that makes it fail.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// What the person chose: an account's index, or one of these.
inline constexpr int kSheetCancelled = -1;
inline constexpr int kSheetFailed = -2;

// Shows the sheet over the running scene (it survives scene changes) and calls chosen once,
// when a button is tapped; the sheet then goes. False when no engine is running.
bool ShowSignInSheet(const std::string& title, const std::vector<std::string>& accounts,
                     std::function<void(int choice)> chosen);

}  // namespace engine
