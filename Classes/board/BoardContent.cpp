/*
 * Loads the three catalogues and registers the animation files a board draws with. Rows are read
 * only after each catalogue's initData, then expanded into file paths that pass through
 * registerFile, as do the fixed effects.
 */
#include "board/BoardContent.h"

#include <string>

#include "data/DownQuorbelCSV.h"
#include "data/NamePattern.h"
#include "data/QuorbelCSVData.h"
#include "data/UpQuorbelCSV.h"
#include "engine/armature/ArmatureDataManager.h"

namespace {

// Registered on every call, whatever the catalogue rows name.
const char* const FIXED_EFFECTS[] = {
    "qev_effect/qev_maoqiu_hong/qev_maoqiu_hong.ExportJson",
    "qev_effect/qev_maoqiu_huang/qev_maoqiu_huang.ExportJson",
    "qev_effect/qev_maoqiu_lan/qev_maoqiu_lan.ExportJson",
    "qev_effect/qev_fireball/qev_fireball.ExportJson",
    "qev_effect/qev_zhadan/qev_zhadan.ExportJson",
    "qev_effect/qev_caiqiu/qev_caiqiu.ExportJson",
    "qev_effect/qev_tube/qev_tube.ExportJson",
    "qev_effect/qev_shandianEnd/qev_shandianEnd.ExportJson",
    "qev_effect/qev_glowEnd/qev_glowEnd.ExportJson",
    "qev_effect/qev_lightball/qev_lightball.ExportJson",
    "qev_effect/qev_coin/qev_coin.ExportJson",
};

void registerFile(const std::string& path) {
    // An empty path is skipped, so a row without an animation file needs no special case.
    if (path.empty()) return;
    engine::ArmatureDataManager* manager = engine::ArmatureDataManager::getInstance();
    if (!manager->isFileRegistered(path)) manager->addArmatureFileInfo(path);
}

// Works for any row type that has armatureFile and armatureFileCount, which lets the three
// catalogues share it.
template <class Row> void registerRows(const std::vector<Row>& rows) {
    for (const Row& row : rows)
        for (const std::string& file : expandArmatureFiles(row.armatureFile, row.armatureFileCount)) registerFile(file);
}

} // namespace

void loadBoardContent() {
    QuorbelCSVData* bubbles = QuorbelCSVData::SharedBubbleDate();
    DownQuorbelCSV* tiles = DownQuorbelCSV::SharedDownDate();
    UpQuorbelCSV* overlays = UpQuorbelCSV::SharedUpDate();
    bubbles->initData();
    tiles->initData();
    overlays->initData();
    registerRows(bubbles->GetBubbleDate());
    registerRows(tiles->GetDownDate());
    registerRows(overlays->GetUpDate());
    for (const char* file : FIXED_EFFECTS) registerFile(file);
}
