/*
 * Turns CSV text into rows of string cells held in memory. openFile fetches a resource's text and
 * hands it to parseText, which cuts it into lines with StringSplit and each line into fields with
 * split. For each field, split calls advquoted or advplain, depending on the character it starts
 * with, and gets back the index where the field ended. Rows of successive reads pile up in m_rows,
 * so the row numbers of getData and findColsData run over everything the object has read. Lines
 * are cut before quotes are looked at, so a quoted field cannot span two lines.
 */
#include "data/HCSVFile.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/SharedInstance.h"
#include "engine/storage/FileUtils.h"


HCSVFile::HCSVFile(const std::string& separator) : m_fieldSeparator(separator) {}

HCSVFile* HCSVFile::sharedHCSVFile() { return engine::SharedInstance<HCSVFile>::get(); }

void HCSVFile::destroyInstance() { engine::SharedInstance<HCSVFile>::destroy(); }

bool HCSVFile::openFile(const std::string& path) {
    auto* files = engine::FileUtils::getInstance();
    if (files->fullPathForFilename(path).empty()) {
        ELOG_WARN("CSV file \"%s\" not found; it gives no rows", path.c_str());
        return false;
    }
    const std::string text = files->getStringFromFile(path);
    if (text.empty()) ELOG_WARN("CSV file \"%s\" is empty or cannot be read; it gives no rows", path.c_str());
    // Rows of earlier reads stay in front, so this file's header lands at index first: after ten
    // rows from another file it is m_rows[10].
    const size_t first = m_rows.size();
    parseText(text);
    // Every line of the game's files ends in a line feed and has the header's cells: anything
    // else means a cut-off or garbled file. Its rows still load (missing cells read as empty);
    // one line names the file.
    const std::string body = text.substr(0, text.find('\0'));
    // Returning here keeps it to one warning per file, as a cut-off last row would often fail the
    // cell count below too.
    if (!body.empty() && body.back() != '\n') {
        ELOG_WARN("CSV file \"%s\" does not end with a line end (cut off or garbled?); its last row may lack cells",
                  path.c_str());
        return true;
    }
    // When the text gave no rows, first + 1 is already past the end, so m_rows[first] is not
    // touched.
    for (size_t r = first + 1; r < m_rows.size(); ++r) {
        if (m_rows[r].size() == m_rows[first].size()) continue;
        ELOG_WARN("CSV file \"%s\": row %zu has %zu cells, its header %zu (cut off or garbled?); missing cells "
                  "read as empty", path.c_str(), r - first, m_rows[r].size(), m_rows[first].size());
        break;
    }
    return true;
}

void HCSVFile::parseText(const std::string& text) {
    // The text ends at its first NUL byte, if any.
    std::string body = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    StringSplit(body, lines, '\n');
    for (const auto& line : lines) {
        std::vector<std::string> fields;
        split(fields, line);
        m_columnCount = std::max(m_columnCount, static_cast<int>(fields.size()));
        m_rows.push_back(std::move(fields));
    }
}

std::string HCSVFile::getData(unsigned row, unsigned col) const {
    // A negative index from a caller converts to a huge unsigned value and so reads as empty too.
    if (row >= m_rows.size() || col >= m_rows[row].size()) return "";
    return m_rows[row][col];
}

int HCSVFile::findColsData(int col, const std::string& value) const {
    if (col < 0) return -1;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const auto& row = m_rows[r];
        if (static_cast<size_t>(col) < row.size() && row[col] == value) return static_cast<int>(r);
    }
    return -1;
}

void HCSVFile::split(std::vector<std::string>& fields, const std::string& line) const {
    if (line.empty()) return;
    size_t i = 0;
    size_t j = 0;
    // The loop tests j, not i, so that a separator at the very end gets one more round: "a," ends
    // its first field at j = 1, then i = 2 equals the length and an empty second field is added.
    do {
        std::string fld;
        if (i < line.size() && line[i] == '"')
            j = advquoted(line, fld, i + 1);
        else
            j = advplain(line, fld, i);
        fields.push_back(std::move(fld));
        i = j + 1;
    } while (j < line.size());
}

size_t HCSVFile::advquoted(const std::string& s, std::string& fld, size_t i) const {
    fld.clear();
    while (i < s.size()) {
        if (s[i] == '"') {
            if (i + 1 < s.size() && s[i + 1] == '"') {
                fld.push_back('"');
                i += 2;
                continue;
            }
            // Closing quote: whatever stands between it and the next separator joins the field.
            size_t after = i + 1;
            // With a comma as separator, the line "ab"cd,e gives the fields abcd and e.
            size_t sep = s.find_first_of(m_fieldSeparator, after);
            if (sep == std::string::npos) sep = s.size();
            fld.append(s, after, sep - after);
            return sep;
        }
        fld.push_back(s[i]);
        ++i;
    }
    return s.size(); // no closing quote: the field takes the rest of the line
}

size_t HCSVFile::advplain(const std::string& s, std::string& fld, size_t i) const {
    size_t j = i < s.size() ? s.find_first_of(m_fieldSeparator, i) : std::string::npos;
    if (j == std::string::npos) j = s.size();
    // std::string::assign throws when its start lies past the end, hence the cap on i.
    fld.assign(s, std::min(i, s.size()), j - std::min(i, s.size()));
    return j;
}

void HCSVFile::StringSplit(const std::string& s, std::vector<std::string>& out, char delimiter) {
    size_t start = 0;
    while (start < s.size()) {
        size_t end = s.find(delimiter, start);
        if (end == std::string::npos) end = s.size();
        if (end > start) out.push_back(s.substr(start, end - start));
        start = end + 1;
    }
}
