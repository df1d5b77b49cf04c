// The authorization page the player's browser shows, and the short pages around it.
#pragma once

#include <string>
#include <vector>

#include "standin/routes.h"

namespace standin {

// "Continue as NAME" for each known account, a new account's first and last name, and "Cancel".
// `problem` (may be empty) is shown above the form, e.g. after a name was left out.
std::string authorizePage(const std::string& requestId, const std::vector<Account>& accounts,
                          const std::string& problem);
// A page with one title and one line of text (errors, "you can go back to the game").
std::string messagePage(const std::string& title, const std::string& text);

}  // namespace standin
