#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// Stored record text that cannot be read; the message names the member.
struct RecordFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The player's results on the world tree, matched to the design tree by position only.
struct GameTypeClassForJson {
    std::int32_t st = 0;  // best stars, 0 to 3
    std::int32_t sc = 0;  // best total race score
    GameTypeClassForJson() = default;
    GameTypeClassForJson(std::int32_t stars, std::int32_t score) : st(stars), sc(score) {}
    friend bool operator==(const GameTypeClassForJson&, const GameTypeClassForJson&) = default;
};
struct TrackClassForJson {
    std::vector<GameTypeClassForJson> gmtyps;
    friend bool operator==(const TrackClassForJson&, const TrackClassForJson&) = default;
};
struct WorldClassForJson {
    std::vector<TrackClassForJson> trcks;
    friend bool operator==(const WorldClassForJson&, const WorldClassForJson&) = default;
};
struct AllWorldsClassForJson {
    std::vector<WorldClassForJson> wrlds;

    std::string toJson() const;
    static AllWorldsClassForJson fromJson(const std::string& text);  // throws RecordFormatError
    friend bool operator==(const AllWorldsClassForJson&, const AllWorldsClassForJson&) = default;
};

// Worlds not yet looked at: 0 locked, 1 open and new, 2 looked at.
struct UnseenMapsData {
    std::string name;
    std::int32_t isMapSeen = 0;
    friend bool operator==(const UnseenMapsData&, const UnseenMapsData&) = default;
};
struct AllUnseenMapsData {
    std::vector<UnseenMapsData> mapList;

    std::string toJson() const;
    static AllUnseenMapsData fromJson(const std::string& text);  // throws RecordFormatError
    friend bool operator==(const AllUnseenMapsData&, const AllUnseenMapsData&) = default;
};

}  // namespace game
