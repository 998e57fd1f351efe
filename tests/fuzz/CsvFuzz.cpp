// The CSV reader and everything built on it: the three catalogues (with the start-up's expansion
// of their export-file patterns) and the map points.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "FuzzTarget.h"
#include "data/DownQuorbelCSV.h"
#include "data/HCSVFile.h"
#include "data/KelvoCSVData.h"
#include "data/NamePattern.h"
#include "data/QuorbelCSVData.h"
#include "data/UpQuorbelCSV.h"
#include "engine/storage/FileUtils.h"

namespace {

// The input is written as a resource file of a private root in front of the build's resources.
std::string writeInput(const std::string& bytes) {
    static const std::filesystem::path root = [] {
        std::error_code ec;
        auto dir = std::filesystem::temp_directory_path(ec) / ("quorbel-fuzz-csv-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir, ec);
        return dir;
    }();
    engine::FileUtils::getInstance()->setResourceRoots({root.string(), QUORBEL_DEFAULT_RESOURCE_ROOT});
    std::ofstream(root / "input.csv", std::ios::binary | std::ios::trunc) << bytes;
    return "input.csv";
}

} // namespace

QUORBEL_FUZZ_TARGET(csv) {
    quorbel_fuzz::setUpOnce();
    const std::string bytes = quorbel_fuzz::text(data, size);
    HCSVFile direct(",");
    direct.parseText(bytes);
    for (unsigned r = 0; r < direct.getRowCount(); ++r) (void)direct.getData(r, 3);
    (void)direct.findColsData(0, "key");

    const std::string name = writeInput(bytes);
    QuorbelCSVData::destroyInstance();
    DownQuorbelCSV::destroyInstance();
    UpQuorbelCSV::destroyInstance();
    KelvoCSVData::destroyInstance();
    auto* bubbles = QuorbelCSVData::SharedBubbleDate();
    bubbles->initData(name);
    for (const auto& row : bubbles->GetBubbleDate()) (void)expandArmatureFiles(row.armatureFile, row.armatureFileCount);
    (void)bubbles->GetBubbleDateByKey("hong");
    auto* tiles = DownQuorbelCSV::SharedDownDate();
    tiles->initData(name);
    for (const auto& row : tiles->GetDownDate()) (void)expandArmatureFiles(row.armatureFile, row.armatureFileCount);
    auto* overlays = UpQuorbelCSV::SharedUpDate();
    overlays->initData(name);
    for (const auto& row : overlays->GetUpDate()) (void)expandArmatureFiles(row.armatureFile, row.armatureFileCount);
    // The map points (their reader's shared instance loads the file it was told to).
    KelvoCSVData::destroyInstance();
    KelvoCSVData::setFilePath(name);
    (void)KelvoCSVData::ShareLevelMapData()->GetUserLevelDataByID(1);
    KelvoCSVData::destroyInstance();
    KelvoCSVData::setFilePath(KelvoCSVData::DEFAULT_FILE);
    QuorbelCSVData::destroyInstance();
    DownQuorbelCSV::destroyInstance();
    UpQuorbelCSV::destroyInstance();
    return 0;
}
