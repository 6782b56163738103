#pragma once
// One stored record type: any text is read or refused with RecordFormatError, and what is read
// writes back to a text that reads the same.
#include "fuzz/FuzzSupport.h"
#include "game/data/CarRecords.h"
#include "game/data/WorldRecords.h"

namespace fuzz {

template <class Record>
int recordTarget(const std::uint8_t* data, std::size_t size) {
    quiet();
    Record r;
    try {
        r = Record::fromJson(text(data, size));
    } catch (const game::RecordFormatError&) {
        return 0;
    }
    const std::string once = r.toJson();
    try {
        const std::string twice = Record::fromJson(once).toJson();
        if (twice != once) finding("a record changes when read back", once + "\n" + twice);
    } catch (const game::RecordFormatError&) {
        finding("a record the game wrote cannot be read back");
    }
    return 0;
}

}  // namespace fuzz
