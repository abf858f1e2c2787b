/*
 * Maps a numeric code to its fixed text through one switch. The returned views point at string
 * literals, so they stay valid for the whole run and callers need not copy them. The switch works
 * on the plain number and covers more codes than the ErrorCode enumeration names.
 */
#include "wire/error_codes.h"

namespace wire {

// Accepts any 32-bit number: a code without a case, such as 202 or kUnknownAnswer (-1), falls to
// the default, so the result is never empty.
std::string_view ErrorMessage(std::int32_t code) {
  switch (code) {
    // Zero has a text of its own, so getting a message does not by itself mean failure.
    case 0: return "Nothing went wrong!";
    case 1:
      return "General error, this typically means the player is unable to connect to the server";
    case 2: return "Invalid game credentials. Make sure you use the right public and private keys";
    case 3: return "Request timed out";
    case 4: return "Invalid request";
    case 100: return "GeoIP API has been disabled for this game";
    case 200: return "Leaderboard API has been disabled for this game";
    case 201: return "The player's name wasn't provided";
    case 203: return "Player is banned from submitting scores in this game";
    case 204:
      return "Score was not saved because it was not the player's best, you can allow players to "
             "have more than one score by specifying allowduplicates=true in your save options";
    case 207: return "The leaderboard table wasn't provided";
    case 300: return "GameVars API has been disabled for this game";
    case 400: return "Level sharing API has been disabled for this game";
    case 401: return "Invalid rating (must be 1 - 10)";
    case 402: return "Player has already rated that level";
    case 403: return "Missing level name";
    case 404: return "Missing level id";
    case 405: return "Level already exists";
    case 500: return "Achievements API has been disabled for this game";
    case 501: return "Missing playerid";
    case 502: return "Missing player name";
    case 503: return "Missing achievementid";
    case 504: return "Invalid achievementid or achievement key";
    case 505:
      return "Player already had the achievement, you can overwrite old achievements with "
             "overwrite=true or save each time the player is awarded with allowduplicates=true";
    // Unlike 505, this text reports a save that went through, although it sits among the error
    // codes.
    case 506:
      return "Player already had the achievement and it was overwritten or a duplicate was saved "
             "successfully";
    case 600: return "Newsletter API has been disabled for this game";
    case 601: return "MailChimp API Key has not been configured";
    case 602: return "MailChimp API returned an error";
    default: return "Unknown error...";
  }
}

}  // namespace wire
