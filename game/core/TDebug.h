#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The developer log: silent unless the debug switch is on; then it writes to the on-screen log
// (when there is one) and to the engine log. The first instance survives scene loads.
class TDebug : public engine::Component {
  public:
    static bool isEnabled;
    static engine::WeakRef<engine::ui::Text> messageTxt;  // may be absent
    static TDebug* instance;

    static bool IsEnabled() { return isEnabled; }
    static void IsEnabled(bool value) { isEnabled = value; }

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    ~TDebug() override;
    void awake() override;
    void onDestroy() override;

    static void ResetStatics();
};

}  // namespace game
