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

/// One overlay kind: a row of "DataCSV/CircleUp.csv".
struct Up_Ddata : CatalogueRow9 {};

/// The overlay catalogue ("DataCSV/CircleUp.csv"), a process-wide singleton.
class UpQuorbelCSV : public engine::Ref {
public:
    static UpQuorbelCSV* SharedUpDate();
    /// Start-up teardown (and tests).
    static void destroyInstance();

    /// Loads the file the first time; later calls do nothing, even when the file was missing.
    void initData();
    /// Loads from another resource file (tests); same once-only rule.
    void initData(const std::string& path);
    bool isLoaded() const { return m_csv != nullptr; }

    /// Every row after the header, in file order.
    const std::vector<Up_Ddata>& GetUpDate() const { return m_records; }
    /// A copy of the row with this key; an unknown key gives the last row, an empty catalogue a
    /// blank record (as last looked at).
    Up_Ddata GetUpDateByKey(const std::string& key);

protected:
    friend class engine::SharedInstance<UpQuorbelCSV>;
    UpQuorbelCSV();
    ~UpQuorbelCSV() override;

private:
    std::unique_ptr<HCSVFile> m_csv;
    std::vector<Up_Ddata> m_records;
    Up_Ddata m_scratch;
};
