#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/CatalogueRow9.h"
#include "engine/base/Ref.h"

namespace engine {
template <class T> class SharedInstance;
}

class HCSVFile;

/// One floor-tile kind: a row of "DataCSV/CircleDown.csv".
struct Down_Ddata : CatalogueRow9 {};

/// The floor-tile catalogue ("DataCSV/CircleDown.csv"), a process-wide singleton.
class DownQuorbelCSV : public engine::Ref {
public:
    static DownQuorbelCSV* SharedDownDate();
    /// Start-up teardown (and tests).
    static void destroyInstance();

    /// Loads the file the first time; later calls do nothing, even when the file was missing.
    void initData();
    /// Loads from another resource file (tests); same once-only rule.
    void initData(const std::string& path);
    bool isLoaded() const { return m_csv != nullptr; }

    /// Every row after the header, in file order.
    const std::vector<Down_Ddata>& GetDownDate() const { return m_records; }
    /// A copy of the row with this key; an unknown key gives the last row, an empty catalogue a
    /// blank record (as last looked at).
    Down_Ddata GetDownDateByKey(const std::string& key);

protected:
    friend class engine::SharedInstance<DownQuorbelCSV>;
    DownQuorbelCSV();
    ~DownQuorbelCSV() override;

private:
    std::unique_ptr<HCSVFile> m_csv;
    std::vector<Down_Ddata> m_records;
    Down_Ddata m_scratch;
};
