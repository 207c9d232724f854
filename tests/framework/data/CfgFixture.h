// A small configuration document for table tests, loaded through CfgLoader's text source.
#pragma once

#include <string>

#include "framework/data/CfgLoader.h"

namespace cfg_fixture {

// item ids in the order "10", "2", "1" (not sorted), level "1" with three waves, a weapon with
// two levels, two plain-array rows, one keyed row of each ad table.
inline const char* kSmallDocument = R"({
  "item_db": {
    "10": {"id": "10", "name": "item_name_10", "type": 2},
    "2": {"id": "2", "name": "item_name_2", "type": 1, "initCount": 100},
    "1": {"id": "1", "name": "item_name_1", "type": 1}
  },
  "level_db": {
    "1": [
      {"id": "1", "idx": 0, "finishCount": 10, "waveId": "101"},
      {"id": "1", "idx": 1, "finishCount": 20, "waveId": "102"},
      {"id": "1", "idx": 2, "finishCount": 30, "waveId": "103"}
    ]
  },
  "weapon_up_db": {"1": [{"id": "1", "cost": 100, "level": 1}, {"id": "1", "cost": 200, "level": 2}]},
  "view_method_call_point_event_db": {"Panel_a": [{"panelName": "Panel_a", "index": 0}]},
  "item_add_sub_statis_db": [{"index": 0, "desc": "gain", "bAddItem": true}, {"index": 1, "desc": "spend"}],
  "sub_vex": {"k": {"subVexKey": "k", "vexKey": "ad_video_ratios", "idx": 1}},
  "adv_db": {
    "revieve": {"advName": "revieve", "advType": "video", "defaultRate": 100},
    "free_box": {"advName": "free_box", "advType": "video", "defaultRate": 50}
  },
  "adv_banner_int_db": {
    "banner_main": {"advName": "banner_main", "rewardItemId": 7, "rewardAmount": 3, "advId": "b1",
                    "advType": "banner", "defaultRate": 40, "vexKey": "ad_banner_ratios", "vexIndex": 2,
                    "vexCdKey": "cd", "vexCdIndex": 3, "vexCountKey": "cnt", "vexCountIndex": 4,
                    "pauseSound": true, "tag": "bm", "desc": "main banner"}
  }
})";

// Installs a source that answers `text` at once and counts the reads.
inline int* serveText(std::string text) {
  static int reads = 0;
  reads = 0;
  CfgLoader::setSource([text](const std::string&, std::function<void(std::optional<std::string>)> done) {
    ++reads;
    done(text);
  });
  return &reads;
}

}  // namespace cfg_fixture
