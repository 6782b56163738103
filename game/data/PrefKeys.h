#pragma once
// Every preference key SaveManager stores, in one table: the names are part of the stored format
// (a renamed key loses the player's value), so they are written here once and used by name.
// Per-level keys are the level's name followed by a suffix (LevelNameSuffix, LevelBestScoreSuffix); the
// profile's own key is GameProgress::kKey.

namespace game {

enum class PrefStoreKind { Plain, Encrypted };

namespace PrefKeys {
inline constexpr const char* AntiAlias = "AntiAlias";
inline constexpr const char* CarControlType = "CarControlType";
inline constexpr const char* CarVolume = "CarVolume";
inline constexpr const char* ConsentApprovalState = "ConsentApprovalState";
inline constexpr const char* EUState = "EUState";
inline constexpr const char* EarnedStars = "EarnedStars";
inline constexpr const char* EffectVolume = "EffectVolume";
inline constexpr const char* HeadlightEnabled = "HeadlightEnabled";
inline constexpr const char* IsChallengingUnlocked = "IsChallengingUnlocked";
inline constexpr const char* Iubenda = "Iubenda";
inline constexpr const char* KmOrMPH = "KmOrMPH";
inline constexpr const char* LastPlayedCar = "LastPlayedCar";
inline constexpr const char* LastPlayedWorld = "LastPlayedWorld";
inline constexpr const char* Minimap = "Minimap";
inline constexpr const char* MusicVolume = "MusicVolume";
inline constexpr const char* NewLevelUp = "NewLevelUp";
inline constexpr const char* OldUser = "OldUser";
inline constexpr const char* Reflection = "Reflection";
inline constexpr const char* Shadow = "Shadow";
inline constexpr const char* SkidmarkEnabled = "SkidmarkEnabled";
inline constexpr const char* Smoke = "Smoke";
inline constexpr const char* TermsOfUse = "TermsOfUse";
inline constexpr const char* TotalStars = "TotalStars";
inline constexpr const char* TotalStarsWithChallenging = "TotalStarsWithChallenging";
inline constexpr const char* UnseenMaps = "UnseenMaps";
inline constexpr const char* unclickedItems = "unclickedItems";
inline constexpr const char* firstTimeCh = "firstTimeCh";        // first race of the game type
inline constexpr const char* firstSpeedTrap = "firstSpeedTrap";  // first race of the game type
inline constexpr const char* firstSprint = "firstSprint";        // first race of the game type
inline constexpr const char* LevelNameSuffix = "Name";
inline constexpr const char* LevelBestScoreSuffix = "BestScore";
}  // namespace PrefKeys

struct PrefKeyEntry {
    const char* name;
    PrefStoreKind store;
};
inline constexpr PrefKeyEntry kPrefKeys[] = {
    {PrefKeys::AntiAlias, PrefStoreKind::Plain},
    {PrefKeys::CarControlType, PrefStoreKind::Plain},
    {PrefKeys::CarVolume, PrefStoreKind::Plain},
    {PrefKeys::ConsentApprovalState, PrefStoreKind::Encrypted},
    {PrefKeys::EUState, PrefStoreKind::Encrypted},
    {PrefKeys::EarnedStars, PrefStoreKind::Encrypted},
    {PrefKeys::EffectVolume, PrefStoreKind::Plain},
    {PrefKeys::HeadlightEnabled, PrefStoreKind::Encrypted},
    {PrefKeys::IsChallengingUnlocked, PrefStoreKind::Encrypted},
    {PrefKeys::Iubenda, PrefStoreKind::Encrypted},
    {PrefKeys::KmOrMPH, PrefStoreKind::Encrypted},
    {PrefKeys::LastPlayedCar, PrefStoreKind::Encrypted},
    {PrefKeys::LastPlayedWorld, PrefStoreKind::Encrypted},
    {PrefKeys::Minimap, PrefStoreKind::Plain},
    {PrefKeys::MusicVolume, PrefStoreKind::Plain},
    {PrefKeys::NewLevelUp, PrefStoreKind::Plain},
    {PrefKeys::OldUser, PrefStoreKind::Encrypted},
    {PrefKeys::Reflection, PrefStoreKind::Plain},
    {PrefKeys::Shadow, PrefStoreKind::Plain},
    {PrefKeys::SkidmarkEnabled, PrefStoreKind::Plain},
    {PrefKeys::Smoke, PrefStoreKind::Plain},
    {PrefKeys::TermsOfUse, PrefStoreKind::Encrypted},
    {PrefKeys::TotalStars, PrefStoreKind::Encrypted},
    {PrefKeys::TotalStarsWithChallenging, PrefStoreKind::Encrypted},
    {PrefKeys::UnseenMaps, PrefStoreKind::Plain},
    {PrefKeys::unclickedItems, PrefStoreKind::Encrypted},
    {PrefKeys::firstTimeCh, PrefStoreKind::Plain},
    {PrefKeys::firstSpeedTrap, PrefStoreKind::Plain},
    {PrefKeys::firstSprint, PrefStoreKind::Plain},
};

}  // namespace game
