#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game {

// Service settings (ids, file names, switches): content/settings.json, overridden member by
// member by the user's config file and then by the environment. The user file is
// $GATERUSH_CONFIG, else $XDG_CONFIG_HOME/gaterush/settings.json, else
// ~/.config/gaterush/settings.json. An environment variable GATERUSH_SETTING__a__b=v sets member
// a.b (v read as JSON when it parses, else as text). Values are never logged.
class Settings {
  public:
    // The merged settings, loaded on first use.
    static const nlohmann::json& get();
    // A member by its dotted path ("gameServices.leaderboards.TotalScore"); null when absent.
    static const nlohmann::json& at(const std::string& dottedPath);
    static std::string text(const std::string& dottedPath, const std::string& fallback = {});

    // Merges the three sources; `environment` as NAME=VALUE strings. Throws
    // design::DesignDataError when a file is malformed.
    static nlohmann::json merge(const std::string& contentDir, const std::string& userFile,
                                const std::vector<std::string>& environment);
    static std::string userConfigPath();

    static void ResetStatics();
};

}  // namespace game
