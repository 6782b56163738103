/*
 * Translates the world progress and unseen-map records to and from JSON text. Both directions walk
 * the same nesting of worlds, tracks and game types, and list order is kept because entries carry
 * no identifier of their own. Reading accepts absent or null lists as empty, while each element is
 * checked under a path that tells where in the record it stands.
 */
#include "game/data/WorldRecords.h"

#include "game/data/RecordJson.h"

namespace game {

using namespace recordjson;

// Builds from the inside out: each finished list is moved into its parent object, which avoids
// copying the subtree at every level. The ordered type keeps keys in the order they are inserted.
std::string AllWorldsClassForJson::toJson() const {
    ordered_json ws = ordered_json::array();
    for (auto& w : wrlds) {
        ordered_json ts = ordered_json::array();
        for (auto& t : w.trcks) {
            ordered_json gs = ordered_json::array();
            for (auto& g : t.gmtyps) gs.push_back(ordered_json{{"st", g.st}, {"sc", g.sc}});
            ts.push_back(ordered_json{{"gmtyps", std::move(gs)}});
        }
        ws.push_back(ordered_json{{"trcks", std::move(ts)}});
    }
    return dump(ordered_json{{"wrlds", std::move(ws)}});
}

AllWorldsClassForJson AllWorldsClassForJson::fromJson(const std::string& text) {
    auto j = parse(text, "world records");
    AllWorldsClassForJson out;
    if (!j.contains("wrlds") || j["wrlds"].is_null()) return out;
    std::size_t i = 0;
    for (auto& w : array(j["wrlds"], "wrlds")) {
        // The path grows with each level, so a bad value is located as, for example,
        // "wrlds[0].trcks[2].gmtyps[1].st".
        std::string wp = "wrlds[" + std::to_string(i++) + "]";
        WorldClassForJson wr;
        // Called for its check alone. Without it a number or string in the list would pass as a
        // world without tracks, since contains is simply false for them.
        object(w, wp);
        if (w.contains("trcks") && !w["trcks"].is_null()) {
            std::size_t k = 0;
            for (auto& t : array(w["trcks"], wp + ".trcks")) {
                std::string tp = wp + ".trcks[" + std::to_string(k++) + "]";
                TrackClassForJson tr;
                object(t, tp);
                if (t.contains("gmtyps") && !t["gmtyps"].is_null()) {
                    std::size_t n = 0;
                    for (auto& g : array(t["gmtyps"], tp + ".gmtyps")) {
                        std::string gp = tp + ".gmtyps[" + std::to_string(n++) + "]";
                        object(g, gp);
                        GameTypeClassForJson r;
                        // An absent field leaves the value the record was constructed with.
                        if (g.contains("st")) r.st = int32(g["st"], gp + ".st");
                        if (g.contains("sc")) r.sc = int32(g["sc"], gp + ".sc");
                        tr.gmtyps.push_back(r);
                    }
                }
                wr.trcks.push_back(std::move(tr));
            }
        }
        // A world without tracks is still added, so that the worlds after it keep their positions.
        out.wrlds.push_back(std::move(wr));
    }
    return out;
}

std::string AllUnseenMapsData::toJson() const {
    ordered_json list = ordered_json::array();
    for (auto& m : mapList) list.push_back(ordered_json{{"name", m.name}, {"isMapSeen", m.isMapSeen}});
    return dump(ordered_json{{"mapList", std::move(list)}});
}

AllUnseenMapsData AllUnseenMapsData::fromJson(const std::string& text) {
    auto j = parse(text, "unseen-maps record");
    AllUnseenMapsData out;
    if (!j.contains("mapList") || j["mapList"].is_null()) return out;
    std::size_t i = 0;
    for (auto& m : array(j["mapList"], "mapList")) {
        std::string p = "mapList[" + std::to_string(i++) + "]";
        object(m, p);
        UnseenMapsData d;
        // Qualified because the parameter named text hides the helper of the same name.
        if (m.contains("name")) d.name = recordjson::text(m["name"], p + ".name");
        if (m.contains("isMapSeen")) d.isMapSeen = int32(m["isMapSeen"], p + ".isMapSeen");
        out.mapList.push_back(std::move(d));
    }
    return out;
}

}  // namespace game
