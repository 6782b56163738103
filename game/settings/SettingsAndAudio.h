#pragma once

namespace game {

// The long-lived objects of settings and sound (the preference keeper when none exists yet, the
// settings manager, the audio manager with its music and effects), made once per run before the
// first scene that needs them. Calling it again changes nothing.
void installSettingsAndAudio();

}  // namespace game
